// The equalizer's EQ panel: the selected element of the current EQ channel
// (frequency, bandwidth or shelf slope, gain, "Out"), the channel gain, the
// mute, the EQ switch and the buttons to flattening, memories, configuration
// and System Control. One handler object serves a window holding the panel's
// controls: the host's dialog bar (template 358, commands routed through
// IEqDevice::OnCmdMsg) or the free-floating EQ window (template 357).
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <panel_window.h>

#include <string>

class CMyeq;

namespace ashly {

// The channel gain typed in: empty keeps current, "-inf" in any case is off (kOff), else one decimal.
float ReadChannelGain(const char* text, float current);

class CEqPanelDlg : public CCmdTarget {
public:
  CEqPanelDlg(CMyeq& device, bool bar);
  void SetPanelWindow(HWND window) { m_window = window; }
  HWND PanelWindow() const { return m_window; }
  bool EditInProgress() const { return m_editing; }
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
  }
  void LoadLogo();

private:
  std::string Text(int id) const;
  void BeginEdit(DWORD table);
  bool EndEdit();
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
  bool m_bar;
  HWND m_window = nullptr;
  bool m_editing = false;
  CBitmapButton m_logo;
};

class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace ashly
