// What a unit holds as far as its device knows, kept beside the model the
// windows show: taken whenever every write has been answered. A write sent
// while the unit was found and left unanswered when the unit stops answering
// never reached it: the model goes back to the unit's copy, so that no value
// the unit does not hold is shown as its own. An edit made while no unit is
// found is sent nowhere and stays in the model: the model is the user's then.
#pragma once

namespace plugin {

template <class Model>
class UnitCopy {
public:
  // The model is what the unit holds now; nothing sent is waiting for its answer.
  void Take(const Model& model) {
    m_unit = model;
    m_unanswered = false;
  }
  // A write went to the unit found (or waits in the queue to go there); it has not answered it yet.
  void Sent() { m_unanswered = true; }
  // The unit stopped answering: what was sent since its last answer goes back at the next PutBack.
  void Lost() {
    if (m_unanswered) m_lost = true;
    m_unanswered = false;
  }
  // After a loss with writes unanswered the model is the unit's again; whether it went back (the
  // windows are to show it).
  bool PutBack(Model& model) {
    if (!m_lost) return false;
    m_lost = false;
    model = m_unit;
    return true;
  }

private:
  Model m_unit{};
  bool m_unanswered = false;
  bool m_lost = false;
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
