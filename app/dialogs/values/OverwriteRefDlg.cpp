/*
 * Exchanges the dialog's one check box with m_doNotWarn.
 */
#include "OverwriteRefDlg.h"

#include <afx/DDX.h>

void COverwriteRefDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, kDoNotWarn, m_doNotWarn);
}
