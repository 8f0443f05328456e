// The White EQ panel: the controls of the host's dialog bar (template 353)
// and of the plug-in's EQ window (template 367, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

class CMyeq;

namespace white {

// A panel edit's text as a value: decimal, rounded through decimals places.
float RoundedEditValue(const std::string& text, int decimals);

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

  // What an edit reads, rounded to two decimals (the filter gain to three).
  float ReadEdit(int id) const;

private:
  void OnFreqFocus() { BeginEdit(0); }
  void OnBandwidthFocus() { BeginEdit(1); }
  void OnGainFocus() { BeginEdit(1); }
  void OnChannelGainFocus() { BeginEdit(0); }
  void OnFreqLeft();
  void OnBandwidthLeft();
  void OnGainLeft();
  void OnChannelGainLeft();
  void OnMasterGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnTypeChange();
  void OnDeviceChange();
  void OnOut();
  void OnFlat();
  void OnUpdateFlat(CCmdUI* ui);
  void OnAllFlat();
  void OnNew();
  void OnDelete();
  void OnGraphic();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnMute(UINT id);
  void OnMasterMute();
  void OnConfig();
  void OnSystemControl();
  // A typed filter value applied through the device's slot.
  void ApplyFilterEdit(int id, HRESULT (CMyeq::*set)(LONG, float));
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ window (template 367).
class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace white
