// The RAMSA EQ panel: the controls of the host's dialog bar (template 352)
// and of the plug-in's EQ window (template 353, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

class CMyeq;

namespace ramsa {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnFreqFocus() { BeginEdit(0); }
  void OnLevelFocus() { BeginEdit(0); }
  void OnBandwidthFocus() { BeginEdit(1); }
  void OnGainFocus() { BeginEdit(1); }
  void OnTypeOpened() { BeginEdit(0); }
  void OnTypeClosed() { EndEdit(); }
  void OnFreqLeft();
  void OnBandwidthLeft();
  void OnGainLeft();
  void OnLevelLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnTypeChange();
  void OnDeviceChange();
  void OnFlat();
  void OnUpdateFlat(CCmdUI* ui);
  void OnAllFlat();
  void OnEqOn();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnMute(UINT id);
  void OnConfig();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ window (template 353).
class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace ramsa
