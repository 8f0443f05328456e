// The base of a configuration dialog for units found by discovery on a
// serial port: the port's radio buttons (COM 1 to 4), the Discover button,
// the list of the units found on the port (choosing one takes its ID and
// channel count and shows every channel), and the discovery's progress
// controls, hidden until a discovery shows them. The device's own unit is
// chosen when the dialog opens, with the channels shown as they were.
#pragma once

#include <win32/types.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "named_config_dlg.h"

namespace plugin {

struct FoundUnit {
  int unitId = 0;
  int channels = 0;
};

struct DiscoveryForm {
  static constexpr int kPorts = 4;
  int firstComId, discoverId, unitListId, progressId, progressTextId;
  int channelsWithoutUnit;  // the channel count while no unit is found on the port
  int mostChannels = 0;     // a found unit's count is cut to 0 to this (0: taken as it is)
};

struct DiscoveryCalls {
  std::function<std::vector<FoundUnit>(int port)> unitsOn;  // the units found so far on port 1 to 4
  std::function<void(int port, HWND dialog)> discover;      // looks for units on the port
  std::function<int()> configuredUnit;                      // the device's unit ID (0: none yet)
};

// The calls of a device that answers UnitsOn, Discover and UnitId.
template <class Device>
DiscoveryCalls DiscoveryCallsOf(Device& device) {
  return {[&device](int port) {
            std::vector<FoundUnit> units;
            for (const auto& unit : device.UnitsOn(port)) units.push_back({unit.unitId, unit.channels});
            return units;
          },
          [&device](int port, HWND dialog) { device.Discover(port, dialog); },
          [&device] { return device.UnitId(); }};
}

class CDiscoveryConfigDlg : public CNamedConfigDlg {
public:
  int m_portNumber = 1;  // 1 to 4
  int m_unitId = 0;
  int m_channelCount = 0;

protected:
  CDiscoveryConfigDlg(const NamedConfigForm& form, SerialConfigActions actions, const DiscoveryForm& discovery,
                      DiscoveryCalls calls, CWnd* parent);

  // The named dialog's start, the port's units and radio button, the progress hidden; the
  // dialog then shows its fields (ShowFields).
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The fields shown from the members again (after a discovery or a unit chosen).
  virtual void ShowFields() { UpdateData(FALSE); }

private:
  std::vector<FoundUnit> Units() const;
  void FillUnitList();
  void TakeUnit(int index, const FoundUnit& unit);
  void OnDiscover();
  void OnUnitChosen();

  DiscoveryForm m_discovery;
  DiscoveryCalls m_calls;
  int m_savedShow[NamedConfigForm::kMaxChannels] = {};
  bool m_discovering = false;
};

}  // namespace plugin
