/*
 * Shows a modal note and hands back the state of its check box; the asking variant also turns the
 * button that ended it into an answer.
 */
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

CYesNoNoteDlg::Answer CYesNoNoteDlg::AskUnless(bool* declined, Answer other) {
  if (*declined) return Answer::kRecallOnly;
  const INT_PTR result = DoModal();
  *declined = m_dontShow != 0;
  if (result == m_yesId) return Answer::kStoreFirst;
  if (result == m_noId) return Answer::kRecallOnly;
  // Any result besides the three buttons, including a dialog that failed to open, gives the
  // caller's default.
  return result == IDCANCEL ? Answer::kCancel : other;
}

BOOL CYesNoNoteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == m_yesId || id == m_noId || id == IDCANCEL)) {
    // The check box is read before EndDialog because this path bypasses the data exchange, and
    // Cancel must report the box as well.
    m_dontShow = ::IsDlgButtonChecked(m_hWnd, m_checkId) == BST_CHECKED ? 1 : 0;
    EndDialog(id);
    return TRUE;
  }
  return CNoteDlg::OnCommand(wParam, lParam);
}
