// The EQ panel of the equalizer: the selected filter's frequency,
// bandwidth and gain, the output gain of the access mode, peak fix, EQ in
// and out, and the buttons to flatten, to the program dialogs and to the
// configuration. One handler object serves a window that holds the panel's
// controls: the host's dialog bar (commands routed through
// IEqDevice::OnCmdMsg) or the free-floating EQ window.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <panel_window.h>

#include <string>

class CMyeq;

namespace varicurve {

// What the edit fields read: numbers rounded to three decimals; the filter gain keeps current for an
// empty or unknown text and is the notch for "n..."; the output gain is rounded to one decimal and
// muted for "m...".
float ReadPanelNumber(const char* text);
float ReadPanelGain(const char* text, float current);
float ReadPanelOutputGain(const char* text, float current);

class CEqPanelDlg : public CCmdTarget {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

  void SetPanelWindow(HWND window) { m_panelWindow = window; }
  HWND PanelWindow() const { return m_panelWindow; }
  bool EditInProgress() const { return m_focus; }
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  void LoadLogo();

private:
  std::string FieldText(int id) const;
  void Focus(DWORD accelerators);
  bool FocusLeft();
  void OnFreqFocus() { Focus(1); }
  void OnGainFocus() { Focus(0); }
  void OnFreqLeft();
  void OnBandwidthLeft();
  void OnGainLeft();
  void OnOutputGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnDeviceChange();
  void OnFlat();
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnEqIn();
  void OnEqOut();
  void OnPeakFix();
  void OnConfig();
  void Refresh();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  HWND m_panelWindow = nullptr;
  bool m_focus = false;
  CBitmapButton m_logo;
};

class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace varicurve
