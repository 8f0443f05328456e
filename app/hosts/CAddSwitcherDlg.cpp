/*
 * Offers the host's switcher types in a combo box and leaves the chosen one in m_pType. Each item
 * carries the pointer to its type, not a copy, so the types must outlive the dialog.
 */
#include "CAddSwitcherDlg.h"

#include "CSwitchHost.h"
#include "host_lists.h"
#include "switcher_dialog_ids.h"

CAddSwitcherDlg::CAddSwitcherDlg(CSwitchHost& host, CWnd* parent) : CDialog(IDD_ADD_SWITCHER, parent), m_host(host) {}

BOOL CAddSwitcherDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND combo = ::GetDlgItem(m_hWnd, IDC_SWITCHER_TYPE);
  for (SwitcherType* type : Addresses(m_host.m_types)) {
    char name[kSwitcherTypeNameSize] = "";
    // Types without a switcher or a readable name are not offered.
    if (!type->switcher || type->switcher->GetTypeName(name, sizeof name) < 0) continue;
    name[sizeof name - 1] = '\0';
    auto item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The pointer is tied to the index that CB_ADDSTRING returned, so skipped types or a sorted
    // box cannot mismatch names and types.
    if (item >= 0) ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(type));
  }
  ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
  return TRUE;
}

void CAddSwitcherDlg::OnOK() {
  HWND combo = ::GetDlgItem(m_hWnd, IDC_SWITCHER_TYPE);
  auto item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (item < 0) return;  // nothing chosen: the dialog stays
  m_pType = reinterpret_cast<SwitcherType*>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  CDialog::OnOK();
}
