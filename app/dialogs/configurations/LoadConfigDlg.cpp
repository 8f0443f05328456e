/*
 * Lets the user pick one stored configuration by selecting it and pressing OK or by
 * double-clicking. Both ways end in OnOK, which copies the entry's text into m_name before the
 * dialog closes.
 */
#include "LoadConfigDlg.h"

#include "ConfigList.h"

#include <win32/controls.h>
#include <win32/user.h>

BEGIN_MESSAGE_MAP(CLoadConfigDlg, CDialog)
  ON_LBN_SELCHANGE(kListId, OnSelectionChange)
  ON_LBN_DBLCLK(kListId, OnDoubleClick)
END_MESSAGE_MAP()

BOOL CLoadConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  FillConfigList(m_hWnd, kListId, m_config);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
  return TRUE;
}

void CLoadConfigDlg::OnSelectionChange() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !SelectedListText(m_hWnd, kListId).IsEmpty());
}

void CLoadConfigDlg::OnDoubleClick() { OnOK(); }

void CLoadConfigDlg::OnOK() {
  m_name = SelectedListText(m_hWnd, kListId);
  // Without a selection the dialog stays open, so OK implies a non-empty m_name.
  if (m_name.IsEmpty()) return;
  CDialog::OnOK();
}
