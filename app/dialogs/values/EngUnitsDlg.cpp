/*
 * Runs the calibration dialog, in which one button allows a new level to be typed and the other
 * chooses full scale. Each click handler clears the other button and enables or disables the edit
 * to match. The data exchange moves both levels between edits and members and holds them within
 * the limit.
 */
#include "EngUnitsDlg.h"

#include <afx/DDX.h>
#include <tqlog.h>

namespace {
constexpr float kLimit = 1000.0f;
}

BEGIN_MESSAGE_MAP(CEngUnitsDlg, CDialog)
  ON_BN_CLICKED(kFullScale, OnDefcal)
  ON_BN_CLICKED(kSetValue, OnSetcal)
END_MESSAGE_MAP()

BOOL CEngUnitsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  SetDlgItemText(kSourceText, m_fromLockedCursor ? "( Current Value From Locked Cursor )"
                                                 : "( Current Value From Tracking Cursor )");
  CheckDlgButton(kSetValue, BST_CHECKED);
  CheckDlgButton(kFullScale, BST_UNCHECKED);
  if (CWnd* edit = GetDlgItem(kNewEdit)) {
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SetFocus();
  }
  return FALSE;  // the focus is set
}

void CEngUnitsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kNewEdit, m_newValue);
  // Each range check directly follows its own DDX_Text, because a failed check returns the focus
  // to the control exchanged last.
  DDV_MinMaxFloat(dx, m_newValue, -kLimit, kLimit);
  DDX_Text(dx, kCurrentEdit, m_currentValue);
  DDV_MinMaxFloat(dx, m_currentValue, -kLimit, kLimit);
}

void CEngUnitsDlg::OnDefcal() {
  CheckDlgButton(kSetValue, BST_UNCHECKED);
  _log(256, "CEngUnitsDlg::OnDefcal\n");
  if (CWnd* edit = GetDlgItem(kNewEdit)) edit->EnableWindow(FALSE);
}

void CEngUnitsDlg::OnSetcal() {
  CheckDlgButton(kFullScale, BST_UNCHECKED);
  _log(256, "CEngUnitsDlg::OnSetcal\n");
  if (CWnd* edit = GetDlgItem(kNewEdit)) edit->EnableWindow(TRUE);
}

void CEngUnitsDlg::OnOK() {
  // The button is read while the dialog is still open, before the base class closes it.
  m_fullScale = IsDlgButtonChecked(kFullScale) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}
