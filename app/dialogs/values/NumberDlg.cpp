/*
 * Opens the prompt at the mouse under the caller's caption and exchanges its edit with m_value.
 */
#include "NumberDlg.h"

#include <afx/DDX.h>
#include <window_placement.h>

BOOL CNumberDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MoveWindowToCursor(m_hWnd);
  SetWindowText(m_caption);
  return TRUE;
}

void CNumberDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kValueId, m_value);
}
