#include "CNoteDlg.h"

#include <afx/DDX.h>

CNoteDlg::CNoteDlg(CWnd* parent, int checkId) : CDialog(kTemplate, parent), m_checkId(checkId) {}

void CNoteDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, m_checkId, m_dontShow);
}
