/*
 * Lists the stored configurations and removes the selected one from the store. Selecting an entry
 * enables the Delete button; OnDelete then reads the entry again, refuses the configuration in
 * use, and refills the list so the dialog can go on with another.
 */
#include "DeleteConfigDlg.h"

#include "ConfigList.h"

#include <CConfig.h>
#include <KaAppServices.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <strings.h>

BEGIN_MESSAGE_MAP(CDeleteConfigDlg, CDialog)
  ON_LBN_SELCHANGE(kListId, OnSelectionChange)
  ON_BN_CLICKED(kDeleteId, OnDelete)
END_MESSAGE_MAP()

BOOL CDeleteConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  FillConfigList(m_hWnd, kListId, m_config);
  ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteId), FALSE);
  return TRUE;
}

void CDeleteConfigDlg::OnSelectionChange() {
  ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteId), !SelectedListText(m_hWnd, kListId).IsEmpty());
}

void CDeleteConfigDlg::OnDelete() {
  const CString name = SelectedListText(m_hWnd, kListId);
  if (name.IsEmpty()) return;
  // The store finds keys without regard to case: so does this refusal.
  if (!strcasecmp(name, m_current)) {
    KaApp()->AppMessageBox("Current configuration cannot be deleted.");
    return;
  }
  CString key;
  key.Format("%s\\%s", kConfigSection, static_cast<LPCTSTR>(name));
  if (!m_config.RemoveSubKey(nullptr, key)) _log(1, "CDeleteConfigDlg::OnDelete: \"%s\" not removed\n", static_cast<LPCTSTR>(name));
  // Refilling also drops the selection, and a list box sends no LBN_SELCHANGE for that, so the
  // button is disabled by hand.
  FillConfigList(m_hWnd, kListId, m_config);
  ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteId), FALSE);
}
