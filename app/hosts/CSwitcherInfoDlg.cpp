/*
 * Lets the user manage the host's configured switchers in a list whose rows carry the address of
 * their record as item data. The handlers fetch the record through Selected, have CSwitchHost or
 * the record itself do the change, and then refill the list, so that no row keeps the address of a
 * freed record. Refilling also drops the selection and updates the buttons. Changes to switchers
 * reach the host at once; OK only decides on the device bar's visibility.
 */
#include "CSwitcherInfoDlg.h"

#include "CAddSwitcherDlg.h"
#include "CSwitchHost.h"
#include "host_lists.h"
#include "info_list.h"
#include "switcher_dialog_ids.h"

#include <afx/MessageMap.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kFitMargins[] = {20, 20, 20};
}  // namespace

BEGIN_MESSAGE_MAP(CSwitcherInfoDlg, CDialog)
  ON_BN_CLICKED(IDC_SWITCHER_ADD, OnAdd)
  ON_BN_CLICKED(IDC_SWITCHER_EDIT, OnEdit)
  ON_BN_CLICKED(IDC_SWITCHER_REMOVE, OnRemove)
  ON_BN_CLICKED(IDC_SWITCHER_REMOVE_ALL, OnRemoveAll)
  ON_BN_CLICKED(IDC_SWITCHER_ASSIGN, OnAssign)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_SWITCHER_LIST, OnListChanged)
  ON_NOTIFY(NM_CLICK, IDC_SWITCHER_LIST, OnListChanged)
  ON_NOTIFY(NM_DBLCLK, IDC_SWITCHER_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

CSwitcherInfoDlg::CSwitcherInfoDlg(CSwitchHost& host, CWnd* parent)
    : CDialog(IDD_SWITCHER_INFO, parent), m_host(host) {}

BOOL CSwitcherInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_SWITCHER_LIST, this);
  info_list::SetUp(m_list);
  // Remembered so that OnOK can tell whether the box was changed.
  m_showBar = m_host.Services().GetDeviceBarSetting();
  CheckDlgButton(IDC_SWITCHER_SHOW_BAR, m_showBar ? BST_CHECKED : BST_UNCHECKED);
  FillList(true);
  return TRUE;
}

void CSwitcherInfoDlg::FillList(bool fitColumns) {
  m_list.DeleteAllItems();
  // Only this vector of pointers is sorted; the host's own list keeps its order.
  std::vector<SwitcherDevice*> switchers = Addresses(m_host.m_switchers);
  std::stable_sort(switchers.begin(), switchers.end(),
                   [](SwitcherDevice* a, SwitcherDevice* b) { return std::strcmp(a->name, b->name) < 0; });
  info_list::Fit fit(m_list);
  int row = 0;
  for (SwitcherDevice* device : switchers) {
    CString text = device->name;
    CString usage = device->GetPresetUsage(m_host.Services());
    // The usage goes into the caption only, in parentheses after the name. The record is found
    // again by item data, not by this text.
    if (!usage.IsEmpty()) text.Format("%s (%s)", device->name, static_cast<const char*>(usage));
    int item = m_list.InsertItem(row++, text);
    m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(device));
    m_list.SetItemText(item, 1, device->typeName);
    m_list.SetItemText(item, 2, device->config);
    fit.Take(0, text);
    fit.Take(1, device->typeName);
    fit.Take(2, device->config);
  }
  if (fitColumns) fit.Apply(kFitMargins);
  UpdateButtons();
}

void CSwitcherInfoDlg::UpdateButtons() {
  // Edit and Remove need exactly one row, whereas Remove All and Assign only need a list that is
  // not empty.
  bool one = m_list.GetSelectedCount() == 1;
  bool any = m_list.GetItemCount() > 0;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SWITCHER_EDIT), one);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SWITCHER_REMOVE), one);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SWITCHER_REMOVE_ALL), any);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SWITCHER_ASSIGN), any);
}

SwitcherDevice* CSwitcherInfoDlg::Selected() {
  if (m_list.GetSelectedCount() != 1) return nullptr;
  int item = m_list.GetNextItem(-1, LVNI_SELECTED);
  return item < 0 ? nullptr : reinterpret_cast<SwitcherDevice*>(m_list.GetItemData(item));
}

void CSwitcherInfoDlg::OnListChanged(NMHDR*, LRESULT* result) {
  UpdateButtons();
  *result = 0;
}

void CSwitcherInfoDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void CSwitcherInfoDlg::OnAdd() {
  CAddSwitcherDlg add(m_host, this);
  if (add.DoModal() != IDOK || !add.m_pType) return;
  // The result is not needed: if the plug-in refuses, the host has already taken the record out
  // again, and the refill shows the list as it now is.
  m_host.AddSwitcher(add.m_pType);
  FillList(true);
  m_host.RebuildSwitcherMenu();
  m_host.Services().ValidateDeviceButtons();
  m_host.Services().ShowDeviceBar();
}

void CSwitcherInfoDlg::OnEdit() {
  SwitcherDevice* device = Selected();
  if (!device) return;
  if (device->Configure(m_host)) {
    FillList(true);
    m_host.RebuildSwitcherMenu();
  }
  SetFocus();
}

void CSwitcherInfoDlg::OnRemove() {
  SwitcherDevice* device = Selected();
  if (!device) return;
  // The record is freed here, so device must not be used below; the rows still hold its address
  // until FillList.
  m_host.RemoveSwitcher(device);
  // The focus leaves the Remove button first, because FillList clears the selection and thereby
  // disables it. A disabled button holding the focus would leave the keyboard without a target.
  GotoDlgCtrl(GetDlgItem(IDC_SWITCHER_ADD));
  FillList(true);
  m_host.RebuildSwitcherMenu();
}

void CSwitcherInfoDlg::OnRemoveAll() {
  if (m_host.Services().HostMessageBox("Remove all configured switchers?", MB_YESNO) != IDYES) return;
  m_host.RemoveAllSwitchers();
  FillList(true);
  m_host.RebuildSwitcherMenu();
}

void CSwitcherInfoDlg::OnAssign() {
  // Assign is enabled without a selection, in which case nothing happens.
  SwitcherDevice* device = Selected();
  if (device) m_host.Services().AssignToDeviceBar(device->name);
}

void CSwitcherInfoDlg::OnOK() {
  BOOL show = IsDlgButtonChecked(IDC_SWITCHER_SHOW_BAR) == BST_CHECKED;
  // An untouched box leaves both the stored setting and the bar as they are.
  if (show != m_showBar) {
    m_host.Services().SetDeviceBarSetting(show);
    m_host.Services().SetDeviceBarVisible(show);
  }
  CDialog::OnOK();
}
