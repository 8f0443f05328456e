// The EQ panel of the 280 processor: the selected filter or crossover edge
// of the current output (frequency, bandwidth, gain, type, slope), the
// output's mutes, the stereo link and the buttons to the memories, the
// configuration and System Control. One handler object serves a window that
// holds the panel's controls: the host's dialog bar (commands routed
// through IEqDevice::OnCmdMsg) or the free-floating EQ window.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <CScrollingDlg.h>

#include <string>

class CMyeq;

namespace jbl {

// What the edit fields read: numbers rounded to three decimals (an empty
// text is 0); the gain keeps current for an empty or unknown text and gives
// the lowest gain for a text beginning with n.
float ReadPanelNumber(const char* text);
float ReadPanelGain(const char* text, float current);

class CEqPanelDlg : public CCmdTarget {
public:
  // The bar's and the EQ window's handlers behave alike.
  CEqPanelDlg(CMyeq& device, bool bar);

  void SetPanelWindow(HWND window) { m_panelWindow = window; }
  HWND PanelWindow() const { return m_panelWindow; }
  // Set while one of the panel's edits or combo boxes has the keyboard focus.
  bool EditInProgress() const { return m_focus; }
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  void LoadLogo();

private:
  std::string FieldText(int id) const;
  void Focus(int accelerators);
  bool FocusLeft();
  void OnFreqFocus() { Focus(1); }
  void OnBandwidthFocus() { Focus(1); }
  void OnOtherFocus() { Focus(0); }
  void OnComboLeft() { FocusLeft(); }
  void OnFreqLeft();
  void OnBandwidthLeft();
  void OnGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnTypeChange();
  void OnSlopeChange();
  void OnDeviceChange();
  void OnFlat();
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnMute(UINT id);
  void OnStereoLink();
  void OnConfig();
  void OnSystemControl();
  void Changed();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  HWND m_panelWindow = nullptr;
  bool m_focus = false;
  CBitmapButton m_logo;
};

// The EQ panel in a window of its own, shown while the device is current in
// the host's external-device mode; it scrolls when smaller than its
// contents. Escape and the close box leave the mode.
class CEqWindowDlg : public CScrollingDlg {
public:
  static constexpr UINT kExternalDeviceModeCommand = 32906;
  explicit CEqWindowDlg(CMyeq& device);

  CEqPanelDlg& Commands() { return m_commands; }
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
  void OnOK() override;
  void OnCancel() override;
  void PlaceFirstTime() override;
  IEqHost2* PopupHost() const override;

private:
  CMyeq& m_device;
  CEqPanelDlg m_commands;
};

}  // namespace jbl
