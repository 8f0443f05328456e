/*
 * Offers the earlier comments in a combo box and preselects the current text, so that typing
 * replaces it; OnOK copies the edited text to m_comment.
 */
#include "RefCommentDlg.h"

#include "ref_pages_common.h"

#include <afx/CComboBox.h>
#include <window_placement.h>

BOOL CRefCommentDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_anchor) AlignWindowToControl(m_hWnd, kPlaceLeftBottom, m_anchor, kPlaceLeftTop);
  CComboBox combo;
  if (!combo.Attach(::GetDlgItem(m_hWnd, kComboId))) return TRUE;
  int added = 0;
  for (int i = 0; m_comments && i < kComments; ++i)
    if (!m_comments[i].IsEmpty()) {
      combo.AddString(m_comments[i]);
      ++added;
    }
  if (!added) combo.InsertString(-1, "<No Comment>");
  combo.LimitText(kCommentBytes);
  combo.SetWindowText(m_comment);
  combo.SetEditSel(0, -1);
  combo.SetFocus();
  // The control belongs to the dialog, so the local wrapper must let go of it before its
  // destructor runs.
  combo.Detach();
  return FALSE;  // the focus is set
}

void CRefCommentDlg::OnOK() {
  GetDlgItemText(kComboId, m_comment);
  EndDialog(IDOK);
}
