// The dbx EQ panel: the controls of the host's dialog bar (template 353) and
// of the plug-in's EQ window (template 367, the same controls without the
// device list). They keep no values: each handler edits the device model's
// channel objects, and both forms are filled again from the model.
#pragma once

#include <panel_window.h>
#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>

#include <string>

class CMyeq;

namespace dbx {

// What the edit fields read: the bandwidth to two decimals; the gain to
// three, the filter's own gain for an empty text and 0 for no number.
float ReadPanelBandwidth(const std::string& text);
float ReadPanelGain(const std::string& text, float current);

class CEqPanelDlg : public CCmdTarget {
public:
  // bar: the dialog bar's form (refreshed through SetDialogBar); else the EQ window's.
  CEqPanelDlg(CMyeq& device, bool bar);
  void SetPanelWindow(HWND window) { m_window = window; }
  HWND PanelWindow() const { return m_window; }
  bool EditInProgress() const { return m_editing; }
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
  }
  // The logo button takes its bitmap's name and loads it.
  void LoadLogo();

private:
  std::string Text(int id) const;
  void BeginEdit(DWORD table);
  bool EndEdit();
  void Refresh();
  void OnFreqFocus() { BeginEdit(1); }
  void OnBandwidthFocus() { BeginEdit(1); }
  void OnGainFocus() { BeginEdit(0); }
  void OnChannelGainFocus() { BeginEdit(0); }
  void OnFreqLeft();
  void OnBandwidthLeft();
  void OnGainLeft();
  void OnChannelGainLeft();
  void OnSpin(UINT id, NMHDR* header, LRESULT* result);
  void OnTypeChange();
  void OnSectionChange();
  void OnDeviceChange();
  void OnBypass();
  void OnMute(UINT id);
  void OnFlat();
  void OnUpdateFlat(CCmdUI* ui);
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnConfig();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  bool m_bar;
  HWND m_window = nullptr;
  bool m_editing = false;
  CBitmapButton m_logo;
};

// The EQ window (template 367).
class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace dbx
