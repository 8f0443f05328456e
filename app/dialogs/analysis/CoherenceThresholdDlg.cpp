/*
 * Edits a threshold owned by the caller as a whole percentage, from a slider or an edit field.
 * Both routes set m_percent and end in Store, which writes through the reference and runs the
 * callback. The dialog is allocated by Open and deletes itself in PostNcDestroy, and s_open keeps
 * it to one instance.
 */
#include "CoherenceThresholdDlg.h"

#include <afx/DDX.h>
#include <window_placement.h>
#include <win32/controls.h>

CCoherenceThresholdDlg* CCoherenceThresholdDlg::s_open = nullptr;

BEGIN_MESSAGE_MAP(CCoherenceThresholdDlg, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

void CCoherenceThresholdDlg::Open(CWnd* parent, double& threshold, std::function<void()> changed) {
  if (s_open) {
    s_open->SetFocus();
    return;
  }
  auto* dialog = new CCoherenceThresholdDlg(threshold, std::move(changed));
  s_open = dialog;
  if (!dialog->Create(IDD, parent)) {
    s_open = nullptr;
    delete dialog;
  }
}

double CCoherenceThresholdDlg::ThresholdOf(int percent) {
  // 50 percent becomes about 0.5001, slightly above the round value.
  return static_cast<double>((static_cast<float>(percent) + 0.01f) * 0.01f);
}

BOOL CCoherenceThresholdDlg::OnInitDialog() {
  MoveWindowToCursor(m_hWnd);
  // Rounds back to the percentage: 0.5001 gives 50.51, cut to 50. It must be set before the base
  // OnInitDialog, which transfers it to the edit.
  m_percent = static_cast<int>(m_threshold * 100.0 + 0.5);
  ::SendDlgItemMessageA(m_hWnd, kSlider, TBM_SETRANGE, FALSE, MAKELONG(0, 100));
  ::SendDlgItemMessageA(m_hWnd, kSlider, TBM_SETPOS, TRUE, m_percent);
  CDialog::OnInitDialog();  // shows the edit
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CCoherenceThresholdDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kPercentEdit, m_percent);
  DDV_MinMaxInt(dx, m_percent, 0, 100);
}

void CCoherenceThresholdDlg::OnHScroll(UINT, UINT, CScrollBar*) {
  m_percent = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kSlider, TBM_GETPOS, 0, 0));
  UpdateData(FALSE);
  Store();
}

void CCoherenceThresholdDlg::Finish() {
  if (!UpdateData(TRUE)) return;  // a bad value keeps the dialog open
  Store();
  // Destroying the window leads to PostNcDestroy and deletes this object, so the value is stored
  // first and no member may be used afterwards.
  DestroyWindow();
}

void CCoherenceThresholdDlg::Store() {
  m_threshold = ThresholdOf(m_percent);
  if (m_changed) m_changed();
}

void CCoherenceThresholdDlg::OnOK() { Finish(); }
// Escape stores the value just as Enter does. The base handler would call EndDialog, which does
// not destroy a modeless dialog.
void CCoherenceThresholdDlg::OnCancel() { Finish(); }

void CCoherenceThresholdDlg::PostNcDestroy() {
  if (s_open == this) s_open = nullptr;
  delete this;
}
