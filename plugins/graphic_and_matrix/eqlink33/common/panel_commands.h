// What the EQ panels of the MIDI equalizers share: the window whose
// controls they use (the host's dialog bar or the EQ window), the host's
// accelerators while an edit has the keyboard, the logo, and the handlers
// of the device list, "Flat", "All Flat", "Show Inverted", "Recall", "Store"
// and "Config...". Each plug-in's panel derives from it, maps its own
// controls and chains its message map to this one.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <plugins/eq_device.h>
#include <plugins/eq_host.h>

#include <string>

namespace midieq {

// What the panel asks of its device object beyond its IEqDevice slots.
class PanelOwner {
public:
  virtual IEqDevice& Device() = 0;
  virtual IEqHost* DialogHost() const = 0;
  virtual EqHostCookie Cookie() const = 0;
  virtual EqFilterHandle Selected() const = 0;
  virtual void Select(EqFilterHandle handle) = 0;
  virtual const char* LogoName() const = 0;
  // The host hears of the change; the bar and the EQ window show the model again.
  virtual void ReportStatus(DWORD changed) = 0;
  virtual void RefreshPanels() = 0;
  virtual void DoRecallDialog() = 0;
  virtual void DoStoreDialog() = 0;

protected:
  ~PanelOwner() = default;
};

// A value as a panel field shows it ("%.1f", "%.2f").
std::string FormatValue(const char* format, double value);

// The ids both panels give the same controls.
constexpr int kDeviceList = 4411;
constexpr int kAllFlat = 34400, kFlat = 34401, kShowInverted = 34402, kRecall = 34403, kStore = 34404;

class CPanelCommands : public CCmdTarget {
public:
  CPanelCommands(PanelOwner& owner, int logoId);

  void SetPanelWindow(HWND window) { m_panelWindow = window; }
  HWND PanelWindow() const { return m_panelWindow; }
  bool EditInProgress() const { return m_focus; }
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  void LoadLogo();

protected:
  std::string FieldText(int id) const;
  // An edit took the keyboard: the host's reduced accelerators (which: 1 or 0), no refresh of this window.
  void Focus(DWORD which);
  // It left: the normal accelerators; false (the typed value is not applied) when that failed.
  bool FocusLeft();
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

  PanelOwner& m_owner;

private:
  int m_logoId;
  HWND m_panelWindow = nullptr;
  bool m_focus = false;
  CBitmapButton m_logo;
};

}  // namespace midieq
