/*
 * Shows the configured external devices in a table with the active channels of the selected one,
 * and carries out adding, configuring and removing on the host. Table rows hold pointers to the
 * host's records, so a change to the host is followed by FillList, which rebuilds the rows and
 * reselects m_pSelected. UpdateSelection then sets the buttons and channel list from the row
 * selected. Additions and removals take effect at once; OnOK decides only about the device-bar
 * setting.
 */
#include "DeviceInfoDlg.h"

#include "AddDeviceDlg.h"
#include "AssignDeviceBarDlg.h"

#include <CTqeqHost.h>
#include <DeviceBarButton.h>
#include <host_services.h>
#include <info_list.h>
#include <afx/MessageMap.h>
#include <tqlog.h>
#include <win32/gdi.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One value per column, in the order name, type, configuration.
constexpr int kFitMargins[] = {40, 20, 20};

// A 16x16 icon drawn as a small unit front: grey for a device, green lit for the current one.
HBITMAP MakeIcon(bool current) {
  // Pixels are 0x00RRGGBB, row by row: x = 10, y = 6 is element 106, the lamp's first pixel.
  std::vector<DWORD> pixels(16 * 16, 0x00C0C0C0);
  for (int y = 4; y < 12; ++y)
    for (int x = 1; x < 15; ++x) pixels[y * 16 + x] = (y == 4 || y == 11 || x == 1 || x == 14) ? 0x00000000 : 0x00808080;
  const DWORD lamp = current ? 0x0000FF00 : 0x00404040;
  for (int y = 6; y < 10; ++y)
    for (int x = 10; x < 13; ++x) pixels[y * 16 + x] = lamp;
  return ::CreateBitmap(16, 16, 1, 32, pixels.data());
}

bool IsActive(const MinorDevice& entry) { return (entry.flags & kMinorDeviceActive) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceInfoDlg, CDialog)
  ON_BN_CLICKED(kAddId, OnAdd)
  ON_BN_CLICKED(kEditId, OnEdit)
  ON_BN_CLICKED(kRemoveId, OnRemove)
  ON_BN_CLICKED(kRemoveAllId, OnRemoveAll)
  ON_BN_CLICKED(kAssignId, OnAssignToDeviceBar)
  ON_NOTIFY(LVN_ITEMCHANGED, kListId, OnListChanged)
  ON_NOTIFY(NM_CLICK, kListId, OnListChanged)
  ON_NOTIFY(NM_DBLCLK, kListId, OnListDoubleClick)
END_MESSAGE_MAP()

CDeviceInfoDlg::CDeviceInfoDlg(CTqeqHost& devices, CSwitchHost& switchers, CWnd* parent)
    : CDialog(IDD, parent), m_host(devices), m_switchers(switchers), m_services(devices.Services()) {}

CDeviceInfoDlg::~CDeviceInfoDlg() {
  if (m_icons) ::ImageList_Destroy(m_icons);
}

BOOL CDeviceInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kListId, this);
  m_icons = ::ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
  // The order gives the image indexes: false becomes 0, kIconDevice, and true becomes 1,
  // kIconCurrent. ImageList_Add copies the bitmap, so it can be deleted at once.
  for (bool current : {false, true}) {
    HBITMAP icon = MakeIcon(current);
    ::ImageList_Add(m_icons, icon, nullptr);
    ::DeleteObject(icon);
  }
  m_list.SetImageList(m_icons, LVSIL_SMALL);
  info_list::SetUp(m_list);
  m_bDeviceBar = m_services.GetDeviceBarSetting();
  CheckDlgButton(kShowBarId, m_bDeviceBar ? BST_CHECKED : BST_UNCHECKED);
  // Without a current device the first record becomes current on its first active channel, or with
  // an empty channel name when GetFirstActive finds none.
  if (!m_host.m_pCurrentDevice && !m_host.m_devices.empty()) {
    ExternalDevice& first = m_host.m_devices.front();
    const int active = first.GetFirstActive();
    m_host.SetDevice(first.GetName(), active >= 0 ? first.entries[active].name : "");
  }
  // Must precede FillList, which selects the row of m_pSelected.
  m_pSelected = m_host.m_pCurrentDevice;
  FillList(true);
  // Posted, not called, so that Add's dialog opens after OnInitDialog has returned.
  if (m_addOnOpen) PostMessage(WM_COMMAND, kAddId, 0);
  return TRUE;
}

void CDeviceInfoDlg::FillList(bool fitColumns) {
  m_list.DeleteAllItems();
  // Sorting pointers leaves the host's own order alone; devices with equal names keep that order
  // among themselves.
  std::vector<ExternalDevice*> devices;
  for (ExternalDevice& device : m_host.m_devices) devices.push_back(&device);
  // By display name, byte by byte (unsigned, case-sensitive): what strcmp compares.
  std::stable_sort(devices.begin(), devices.end(),
                   [](ExternalDevice* a, ExternalDevice* b) { return std::strcmp(a->GetName(), b->GetName()) < 0; });
  info_list::Fit fit(m_list);
  int row = 0;
  for (ExternalDevice* device : devices) {
    const int item =
        m_list.InsertItem(row++, device->GetName(), device == m_host.m_pCurrentDevice ? kIconCurrent : kIconDevice);
    m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(device));
    m_list.SetItemText(item, 1, device->typeName);
    m_list.SetItemText(item, 2, device->config);
    fit.Take(0, device->GetName());
    fit.Take(1, device->typeName);
    fit.Take(2, device->config);
    if (device == m_pSelected) m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  if (fitColumns) fit.Apply(kFitMargins);
  // Needed after the last row as well, so that an empty table clears the channel list and disables
  // the buttons that need a row.
  UpdateSelection();
}

ExternalDevice* CDeviceInfoDlg::SelectedRow() {
  if (m_list.GetSelectedCount() != 1) return nullptr;
  const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
  return item < 0 ? nullptr : reinterpret_cast<ExternalDevice*>(m_list.GetItemData(item));
}

void CDeviceInfoDlg::UpdateSelection() {
  m_bDeviceBar = IsDlgButtonChecked(kShowBarId) == BST_CHECKED;
  const bool one = m_list.GetSelectedCount() == 1;
  const bool any = m_list.GetItemCount() > 0;
  ::EnableWindow(::GetDlgItem(m_hWnd, kEditId), one);
  ::EnableWindow(::GetDlgItem(m_hWnd, kRemoveId), one);
  ::EnableWindow(::GetDlgItem(m_hWnd, kRemoveAllId), any);
  ::EnableWindow(::GetDlgItem(m_hWnd, kAssignId), any);
  HWND names = ::GetDlgItem(m_hWnd, kNamesId);
  ::SendMessageA(names, LB_RESETCONTENT, 0, 0);
  ExternalDevice* device = SelectedRow();
  // Leaves m_pSelected as it was, so the next FillList can select the last device again.
  if (!device) return;
  m_pSelected = device;
  for (int i = 0; i < device->count; ++i) {
    const MinorDevice& entry = device->entries[i];
    if (!IsActive(entry)) continue;
    CString line = entry.name;
    const CString usage = device->GetPresetUsage(m_host.Services(), entry.name);
    // A channel "Lead" with the usage text "Hall" is listed as "Lead ( Hall )"; an unused one
    // shows its bare name.
    if (!usage.IsEmpty()) line += " ( " + usage + " )";
    ::SendMessageA(names, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(line)));
  }
}

void CDeviceInfoDlg::OnListChanged(NMHDR*, LRESULT* result) {
  UpdateSelection();
  *result = 0;
}

void CDeviceInfoDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void CDeviceInfoDlg::ShowDeviceBarBySetting() { m_services.SetDeviceBarVisible(m_services.GetDeviceBarSetting()); }

void CDeviceInfoDlg::OnAdd() {
  CAddDeviceDlg add(m_host, this);
  if (add.DoModal() == IDOK && add.m_pType) {
    ShowDeviceBarBySetting();
    // The host configures the new record with the plug-in's dialog and takes
    // it out again when that is cancelled; with no current device it becomes
    // current on its first active channel.
    if (ExternalDevice* device = m_host.AddDevice(add.m_pType)) m_pSelected = device;
    SetFocus();
  }
  // Runs after a cancel too; the refill then reselects the previous device, since m_pSelected is
  // replaced above only when AddDevice returns a record.
  FillList(true);
  m_host.RebuildDeviceMenu();
  m_services.ValidateDeviceButtons();
  ShowDeviceBarBySetting();
}

void CDeviceInfoDlg::OnEdit() {
  if (ExternalDevice* device = SelectedRow()) ConfigureDevice(device);
}

int CDeviceInfoDlg::ConfigureDevice(ExternalDevice* device) {
  if (!device->Configure(m_host)) {
    SetFocus();
    return 0;
  }
  FillList(true);
  m_host.RebuildDeviceMenu();
  SetFocus();
  return 1;
}

void CDeviceInfoDlg::RemoveDevice(ExternalDevice* device) {
  // Clears the pointer before the record leaves the host, so FillList cannot look for a stale one;
  // device must not be used after the next call.
  if (device == m_pSelected) m_pSelected = nullptr;
  m_host.RemoveDevice(device);
  ShowDeviceBarBySetting();
  m_services.ValidateDeviceButtons();
}

void CDeviceInfoDlg::OnRemove() {
  ExternalDevice* device = SelectedRow();
  if (!device) return;
  if (device == m_host.m_pCurrentDevice && m_services.IsEqMode()) {
    m_services.HostMessageBox(
        "The device is in use.  Please switch to a different device or exit external device mode before removing "
        "this device.",
        MB_OK);
    return;
  }
  ::SendDlgItemMessageA(m_hWnd, kNamesId, LB_RESETCONTENT, 0, 0);
  if (device == m_host.m_pCurrentDevice) {
    // The successor is picked while device is still in the list: the first other record in the
    // host's order, not in the table's.
    ExternalDevice* next = nullptr;
    for (ExternalDevice& other : m_host.m_devices)
      if (&other != device) {
        next = &other;
        break;
      }
    RemoveDevice(device);
    if (next) {
      const CString name = next->GetName();
      for (int i = 0; i < next->count; ++i)
        if (IsActive(next->entries[i])) m_host.SetDevice(name, next->entries[i].name);
      if (!m_host.m_pCurrentDevice) m_host.SetDevice(name, "");  // a device without an active channel
    } else {
      m_host.SetDevice("", "");
    }
  } else {
    RemoveDevice(device);
  }
  // Focus moves to Add because the refill can disable Remove, and a disabled control that keeps
  // the focus blocks keyboard input.
  GotoDlgCtrl(GetDlgItem(kAddId));
  m_pSelected = m_host.m_pCurrentDevice;
  FillList(true);
  m_host.RebuildDeviceMenu();
  m_services.ValidateDeviceButtons();
  m_services.SetDeviceBarVisible(m_services.IsEqMode());
}

void CDeviceInfoDlg::OnRemoveAll() {
  if (m_services.HostMessageBox("Remove all configured devices?", MB_YESNO) != IDYES) return;
  // The whole removal is refused in EQ mode, whichever device is current.
  if (m_services.IsEqMode()) {
    m_services.HostMessageBox("You must exit external device mode before removing all external devices.", MB_OK);
    return;
  }
  // Buttons bound to switchers keep their binding, as StoreButton in CAssignDeviceBarDlg sets
  // isExternalDevice for devices alone.
  DeviceBarButton* buttons = m_services.DeviceButtons();
  for (int i = 0; i < kDeviceBarButtons; ++i)
    if (buttons[i].isExternalDevice) buttons[i].Clear();
  m_services.ValidateDeviceButtons();
  m_host.RemoveAllDevices();
  ::SendDlgItemMessageA(m_hWnd, kNamesId, LB_RESETCONTENT, 0, 0);
  GotoDlgCtrl(GetDlgItem(kAddId));
  // The records are gone, so the pointer must be cleared before FillList.
  m_pSelected = nullptr;
  FillList(true);
  m_host.RebuildDeviceMenu();
  m_services.ValidateDeviceButtons();
  m_services.SetDeviceBarVisible(FALSE);
}

void CDeviceInfoDlg::OnAssignToDeviceBar() {
  CAssignDeviceBarDlg assign(m_host, m_switchers, this);
  // Without exactly one selected row the preset stays empty and the assignment dialog starts from
  // the button's own device.
  if (ExternalDevice* device = SelectedRow()) assign.m_presetDevice = device->GetName();
  assign.DoModal();
}

void CDeviceInfoDlg::OnOK() {
  const int show = IsDlgButtonChecked(kShowBarId) == BST_CHECKED;
  // Both sides are reduced to 0 or 1, so a setting of 2 with the box checked counts as unchanged.
  if (show != (m_services.GetDeviceBarSetting() ? 1 : 0)) {
    m_services.SetDeviceBarSetting(show);
    m_services.SetDeviceBarVisible(show);
  }
  CDialog::OnOK();
}
