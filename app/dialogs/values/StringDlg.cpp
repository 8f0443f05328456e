/*
 * Opens the prompt at the mouse under the caller's caption and exchanges its edit with m_text.
 */
#include "StringDlg.h"

#include <afx/DDX.h>
#include <window_placement.h>

BOOL CStringDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MoveWindowToCursor(m_hWnd);
  SetWindowText(m_caption);
  return TRUE;
}

void CStringDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kTextId, m_text);
}
