// The matrix's EQ panel: the controls of the host's dialog bar (template
// 353) and of the plug-in's EQ window (template 364, the same controls
// without the channel list). Neither keeps a value of its own: each action
// changes the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

class CMyeq;

namespace richmond {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnFreqFocus() { BeginEdit(1); }
  void OnWidthFocus() { BeginEdit(1); }
  void OnGainFocus() { BeginEdit(0); }
  void OnFreqLeft();
  void OnWidthLeft();
  void OnGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnTypeChange();
  void OnTypeDropDown();
  void OnTypeCloseUp();
  void OnDeviceChange();
  void OnNew();
  void OnDelete();
  void OnFlat();
  void OnUpdateFlat(CCmdUI* ui);
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnMute(UINT id);
  void OnConfig();
  void OnSystemControl();
  // The host hears of an edit; a field being typed shows the new value too.
  void Edited();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ window (template 364).
class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace richmond
