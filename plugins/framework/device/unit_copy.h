// What a unit holds as far as its device knows, kept beside the model the
// windows show: taken whenever every write has been answered, and put back
// over the model when an edit was refused (the unit not answering) or the
// unit stopped answering before it took what was sent, so that no value the
// unit does not hold is shown as its own.
#pragma once

namespace plugin {

template <class Model>
class UnitCopy {
public:
  // The model is what the unit holds now.
  void Take(const Model& model) { m_unit = model; }
  // An edit did not reach the unit (or may not have): the model goes back at the next PutBack.
  void Refuse() { m_refused = true; }
  // After a refusal the model is the unit's again; whether it went back (the windows are to show it).
  bool PutBack(Model& model) {
    if (!m_refused) return false;
    m_refused = false;
    model = m_unit;
    return true;
  }

private:
  Model m_unit{};
  bool m_refused = false;
};

// Every window of device shows its model again once it went back to the unit's: the program weighed
// against its stored copy, the host's curve, the System Control window and the EQ panels.
template <class Device>
void ShowModelAgain(Device& device) {
  device.UpdateModified();
  device.NotifyHostIfEnabled(0);
  device.RefreshSystemControl();
  device.UpdatePanel();
}

}  // namespace plugin
