#include "CNoteDlg.h"

#include <afx/DDX.h>

CNoteDlg::CNoteDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CNoteDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, kDontShowAgain, m_dontShow);
}
