// The equalizer's EQ panel: the selected element of the current EQ channel
// (frequency, bandwidth or shelf slope, gain, "Out"), the channel gain, the
// mute, the EQ switch and the buttons to flattening, memories, configuration
// and System Control. One handler object serves a window holding the panel's
// controls: the host's dialog bar (template 358, commands routed through
// IEqDevice::OnCmdMsg) or the free-floating EQ window (template 357).
#pragma once

#include <panel_commands.h>
#include <panel_window.h>

#include <string>

class CMyeq;

namespace ashly {

// The channel gain typed in: empty keeps current, "-inf" in any case is off (kOff), else one decimal.
float ReadChannelGain(const char* text, float current);

class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnFreqFocus() { BeginEdit(0); }
  void OnGainFocus() { BeginEdit(0); }
  void OnChannelGainFocus() { BeginEdit(0); }
  void OnBandwidthFocus() { BeginEdit(1); }
  void OnFreqLeft();
  void OnGainLeft();
  void OnBandwidthLeft();
  void OnChannelGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnOut();
  void OnMute();
  void OnAllOut();
  void OnDeviceChange();
  void OnConfig();
  void OnSystemControl();
  void OnRecall();
  void OnStore();
  void OnAllFlat();
  void OnFlat();
  void OnShowInverted();
  void Refresh();
  void Report(DWORD flag);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace ashly
