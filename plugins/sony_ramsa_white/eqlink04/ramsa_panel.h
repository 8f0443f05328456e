// The RAMSA EQ panel: the controls of the host's dialog bar (template 352)
// and of the plug-in's EQ window (template 353, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <panel_window.h>
#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>

#include <string>

class CMyeq;

namespace ramsa {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public CCmdTarget {
public:
  CEqPanelDlg(CMyeq& device, bool bar);
  void SetPanelWindow(HWND window) { m_window = window; }
  HWND PanelWindow() const { return m_window; }
  bool EditInProgress() const { return m_editing; }
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
  }
  // The logo button takes its name and bitmap.
  void LoadLogo();

private:
  std::string Text(int id) const;
  void BeginEdit(DWORD table);
  // Ends an edit; true when the host's reduced table was active, so the typed value counts.
  bool EndEdit();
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
  bool m_bar;
  HWND m_window = nullptr;
  bool m_editing = false;
  CBitmapButton m_logo;
};

// The EQ window (template 353).
class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace ramsa
