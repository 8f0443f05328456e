// The EQ panel's controls and handlers: the selected filter or edge of the
// current channel (frequency, bandwidth, gain, type), the output gain, the
// mutes and the stereo link, and the buttons to the memories, the
// configuration and System Control. One object serves a window that holds
// the panel's controls: the host's dialog bar (template 358, commands routed
// through IEqDevice::OnCmdMsg; a command target with no window of its own) or the EQ window
// (CEqWindowDlg routes its commands here).
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CCmdUI.h>
#include <afx/CCmdTarget.h>
#include <afx/SettledChoices.h>

#include <string>

#include "panel_device.h"

namespace plugin {
// Fills the panel's controls in window from the device; writes a text or an
// enable state only where it differs.
void RefreshEqPanel(HWND window, PanelDevice& device);
// What the edit fields read: numbers rounded to three decimals ("%.3f"); the
// gain fields take the current value for an empty or unknown text (a sign or
// point without a number among them), and the lowest value for "n..." (filter
// gain) or "m..." (output gain). A number field whose text is no number keeps
// its value: the panel applies nothing then (plugin::ReadTypedNumber tells).
float ReadPanelNumber(const char* text);
float ReadPanelGain(const char* text, float current);
float ReadPanelOutputGain(const char* text, float current);
// A bandwidth field: the number rounded to two decimals ("%.2f").
float ReadPanelBandwidth(const char* text);
}  // namespace plugin

class CEqPanelDlg : public CCmdTarget {
public:
  // bar: the dialog bar's form (refresh through IEqDevice::SetDialogBar);
  // otherwise the EQ window's (refresh through IEqPanel::UpdatePanel).
  CEqPanelDlg(plugin::PanelDevice& device, bool bar);

  // The window whose controls the handlers use.
  void SetPanelWindow(HWND window) { m_panelWindow = window; }
  HWND PanelWindow() const { return m_panelWindow; }
  // A field being typed in or a list held dropped: a refresh leaves the panel as the user holds it.
  bool EditInProgress() const { return m_editInProgress || m_choices.Dropped(); }
  // The panel's own handlers only (no further routing).
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  // The logo (once per window): its name into the button, the bitmap loaded.
  void LoadLogo();

private:
  void Refresh();
  std::string FieldText(int id) const;
  void EditFocus(bool gainField);
  bool EditLeft();
  void OnFreqFocus() { EditFocus(false); }
  void OnBandwidthFocus() { EditFocus(false); }
  void OnGainFocus() { EditFocus(true); }
  void OnOutputGainFocus() { EditFocus(true); }
  void OnFreqLeft();
  void OnBandwidthLeft();
  void OnGainLeft();
  void OnOutputGainLeft();
  void OnValueSpin(UINT id, NMHDR* header, LRESULT* result);
  void OnOutputGainSpin(NMHDR* header, LRESULT* result);
  void OnTypeChange();
  void OnDeviceChange();
  void OnFlat();
  void OnUpdateFlat(CCmdUI* ui);
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnNew();
  void OnMute(UINT id);
  void OnStereoLink();
  void OnConfig();
  void OnSystemControl();

  plugin::PanelDevice& m_device;
  bool m_bar;
  HWND m_panelWindow = nullptr;
  SettledChoices m_choices;  // a filter type or device is taken once, the one its list settled on
  bool m_editInProgress = false;
  CBitmapButton m_logo;
  DECLARE_MESSAGE_MAP()
};
