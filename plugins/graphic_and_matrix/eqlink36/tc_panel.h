// The TC 1128 EQ panel: the controls of the host's dialog bar (template
// 129) and of the plug-in's EQ window (template 356, the same controls
// without the device list). Neither keeps a value of its own: each action
// changes the device's model and both are filled again from it.
#pragma once

#include <panel_window.h>
#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>

#include <string>

class CMyeq;

namespace tc {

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

  // What the gain edits read: empty or unknown text keeps the present value; "n..." (band)
  // and "m..." (gain) give the lowest step.
  float ReadGainEdit() const;
  float ReadOutputGainEdit() const;

private:
  std::string Text(int id) const;
  void BeginEdit();
  // Ends an edit; true when the host took back its normal table, so the typed value counts.
  bool EndEdit();
  void Refresh();
  void OnBandGainLeft();
  void OnGainLeft();
  void OnOutGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnDeviceChange();
  void OnRange(UINT id);
  void OnEqIn();
  void OnFlat();
  void OnUpdateFlat(CCmdUI* ui);
  void OnAllFlat();
  void OnShowInverted();
  void OnRecall();
  void OnStore();
  void OnConfig();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  bool m_bar;
  HWND m_window = nullptr;
  bool m_editing = false;
  CBitmapButton m_logo;
};

// The EQ window (template 356).
class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace tc
