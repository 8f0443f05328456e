// What the EQ panels of the program-at-a-time equalizers share beyond every panel's
// base: the handlers of the device list, "Flat", "All Flat", "Show
// Inverted", "Recall", "Store" and "Config...". Each plug-in's panel derives
// from it, maps its own controls and chains its message map to this one.
#pragma once

#include <number_text.h>
#include <panel_commands.h>

#include <string>

namespace uniteq {

class UnitEqDevice;

// The ids both panels give the same controls.
constexpr int kDeviceList = 4411;
constexpr int kAllFlat = 34400, kFlat = 34401, kShowInverted = 34402, kRecall = 34403, kStore = 34404;

class CPanelCommands : public plugin::PanelCommands {
public:
  CPanelCommands(UnitEqDevice& owner, bool bar, int logoId);

protected:
  // The host is told and the panels refreshed, the window being typed in too.
  void Refresh();
  void OnDeviceChange();
  void OnFlat();
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnConfig();
  DECLARE_MESSAGE_MAP()

  UnitEqDevice& m_owner;
};

}  // namespace uniteq
