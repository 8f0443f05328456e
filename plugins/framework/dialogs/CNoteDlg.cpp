#include "CNoteDlg.h"

#include <afx/DDX.h>
#include <win32/controls.h>

CNoteDlg::CNoteDlg(CWnd* parent, int checkId) : CDialog(kTemplate, parent), m_checkId(checkId) {}

void CNoteDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, m_checkId, m_dontShow);
}

CYesNoNoteDlg::CYesNoNoteDlg(CWnd* parent, int yesId, int noId, int checkId)
    : CNoteDlg(parent, checkId), m_yesId(yesId), m_noId(noId) {}

BOOL CYesNoNoteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == m_yesId || id == m_noId || id == IDCANCEL)) {
    m_dontShow = ::IsDlgButtonChecked(m_hWnd, m_checkId) == BST_CHECKED ? 1 : 0;
    EndDialog(id);
    return TRUE;
  }
  return CNoteDlg::OnCommand(wParam, lParam);
}
