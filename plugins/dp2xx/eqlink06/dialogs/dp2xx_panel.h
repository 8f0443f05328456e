// The DP2xx EQ panel's handlers: the selected filter or edge (frequency,
// bandwidth, gain, kind or slope, "Out", flat), the current channel's gain,
// the eight channel mutes, and the buttons to memories, configuration and
// System Control. One object serves a window holding the panel's controls:
// the host's dialog bar (template 353) or the EQ window (template 361).
#pragma once

#include <panel_commands.h>
#include <panel_window.h>

class CMyeq;

namespace dp2xx {

// The edits as the panel reads them: frequency and bandwidth rounded to three
// and four decimals; a filter gain of empty or unknown text keeps current,
// "n..." is the lowest gain; a channel gain of "mute" on a small unit type is
// the mute value (-500 dB), empty keeps current, else one decimal.
float ReadFreqEdit(const char* text);
float ReadBandwidthEdit(const char* text);
float ReadGainEdit(const char* text, float current);
float ReadOutputGainEdit(const char* text, float current, int unitType);

class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnFreqFocus() { BeginEdit(1); }
  void OnBandwidthFocus() { BeginEdit(1); }
  void OnGainFocus() { BeginEdit(0); }
  void OnChannelGainFocus() { BeginEdit(0); }
  void OnFreqLeft();
  void OnBandwidthLeft();
  void OnGainLeft();
  void OnChannelGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnKind();
  void OnOut();
  void OnFlat();
  void OnUpdateFlat(CCmdUI* ui);
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnMute(UINT id);
  void OnConfig();
  void OnSystemControl();
  void OnDeviceChange() { SelectChosenDevice(4411); }
  void Refresh();
  void Report(DWORD flag);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace dp2xx
