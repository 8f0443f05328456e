/*
 * Fills both text sections as the centred dialog opens and exchanges its check box with
 * m_doNotWarn.
 */
#include "WarningDlg.h"

#include <afx/DDX.h>

BOOL CWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  SetDlgItemText(kFirstText, m_first);
  SetDlgItemText(kSecondText, m_second);
  return TRUE;
}

void CWarningDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, kDoNotWarn, m_doNotWarn);
}
