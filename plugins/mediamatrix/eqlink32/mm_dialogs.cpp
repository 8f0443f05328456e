/*
 * Runs the three dialogs with which the user sets up the device: its name, port and baud rate, and
 * its list of blocks. The block list itself belongs to the CMyeq object; the dialogs change it
 * through EditDevices, at once and not when the configuration dialog is accepted. The
 * configuration dialog shows that list sorted, opens the edit dialog for one entry, and during
 * discovery probes each id with each block type and opens the offer dialog for a block that
 * answers and is not yet listed. Discovery pumps messages itself, so its handler can be entered
 * again while it runs.
 */
#include "mm_dialogs.h"

#include <afx/DDX.h>
#include <afx/FieldChecks.h>
#include <afx/MessageMap.h>
#include <config_names.h>
#include <win32/controls.h>
#include <win32/window_text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "mm_dialog_ids.h"

namespace mm {

namespace {

// The texts serve both ways: OnInitDialog matches them against m_baud written in decimal, and
// ChosenBaud turns the chosen one back into a number.
constexpr const char* kBaudRates[] = {"300", "1200", "2400", "9600", "14400", "19200", "38400", "57600", "115200"};
constexpr COLORREF kListColour = 0xC0C0C0;

// The name a list shows for a type character: the type's name, or the character itself
// when the type file no longer has that type.
std::string TypeNameOf(const CMyeq& device, char typeChar) {
  const BlockType* type = device.FindBlockType(typeChar);
  return type ? type->name : std::string("unknown type ") + typeChar;
}

void Focus(CDialog& dialog, int id) {
  if (HWND control = ::GetDlgItem(dialog.m_hWnd, id)) ::SetFocus(control);
}

}  // namespace

// Clicks and item changes both end in OnListChange, so the buttons follow the selection however it
// was made.
BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
  ON_BN_CLICKED(IDC_MM_ADD, OnAdd)
  ON_BN_CLICKED(IDC_MM_EDIT, OnEdit)
  ON_BN_CLICKED(IDC_MM_REMOVE, OnRemove)
  ON_BN_CLICKED(IDC_MM_REMOVE_ALL, OnRemoveAll)
  ON_BN_CLICKED(IDC_MM_DISCOVER, OnDiscover)
  ON_EN_KILLFOCUS(IDC_MM_DEVICE_NAME, OnNameLeft)
  ON_NOTIFY(NM_DBLCLK, IDC_MM_DEVICES, OnListDoubleClick)
  ON_NOTIFY(NM_CLICK, IDC_MM_DEVICES, OnListChange)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_MM_DEVICES, OnListChange)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent) : CDialog(IDD_MM_CONFIG, parent), m_owner(device) {}

void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MM_DEVICE_NAME, m_name);
  DDV_MaxChars(dx, m_name, static_cast<int>(kMaxEntryName));
}

void CConfigDlg::Say(const std::string& text, UINT flags) { m_owner.Say(text, flags); }

// Without an IEqHost2 from the owner no name counts as in use.
bool CConfigDlg::NameInUse(const CString& name) const {
  IEqHost2* host2 = m_owner.DialogHost2();
  return host2 && host2->IsDeviceNameInUse(name, m_device) != 0;
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_running = false;
  SetWindowText((std::string(kDeviceName) + " Configuration").c_str());
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_MM_PROGRESS), SW_HIDE);
  // A name must be in m_name before UpdateData(FALSE) below, which is what puts it into the field.
  if (m_name.IsEmpty())
    m_name = plugin::FreeDeviceName("eqlink32", m_nameNumber,
                                    [this](const std::string& name) { return NameInUse(name.c_str()); })
                 .c_str();
  // The radio button ids are consecutive, so port 3 checks IDC_MM_COM1 + 2 = 1030. A port outside
  // 1 to 4 checks nothing here.
  if (m_port >= 1 && m_port <= 4) CheckRadioButton(IDC_MM_COM1, IDC_MM_COM4, IDC_MM_COM1 + m_port - 1);
  HWND baud = ::GetDlgItem(m_hWnd, IDC_MM_BAUD);
  const std::string wanted = std::to_string(m_baud);
  for (const char* rate : kBaudRates) {
    // The box reports where the string landed, which need not be its place in kBaudRates if the
    // box sorts. A rate that matches none of the texts selects nothing here, and ChosenBaud then
    // answers 38400.
    const LRESULT at = ::SendMessageA(baud, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rate));
    if (wanted == rate) ::SendMessageA(baud, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  // The list control has to be attached before the calls below, which all go through its window.
  m_list.SubclassDlgItem(IDC_MM_DEVICES, this);
  m_list.SetBkColor(kListColour);
  m_list.SetTextBkColor(kListColour);
  auto width = [this](const char* text) {
    return static_cast<int>(::SendMessageA(m_list.m_hWnd, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
  };
  m_list.InsertColumn(0, "Name", LVCFMT_LEFT, width("A very very long device name?") + 18);
  m_list.InsertColumn(1, "Type", LVCFMT_LEFT, width("A very very very very long type"));
  m_list.InsertColumn(2, "ID", LVCFMT_LEFT, width("555"));
  // This is an index into the device's entries, not a row: the first entry is selected wherever
  // its name sorts.
  m_lastSelected = 0;
  UpdateData(FALSE);
  // The columns above hold the longest texts there may be, wider together than the list: they are sized to
  // what the list holds, as every later filling sizes them, so that the "ID" heading shows as the dialog opens.
  FillDeviceList(true);
  return TRUE;
}

void CConfigDlg::FillDeviceList(bool size) {
  const std::vector<DeviceEntry>& devices = m_owner.Devices();
  m_list.DeleteAllItems();
  // Only indices are sorted, so the owner's entries keep their order. Names "B", "A" give the
  // order 1, 0: row 0 shows "A" and carries 1 as its item data. The comparison is by bytes,
  // capitals before small letters, and equal names stay in entry order.
  std::vector<int> order(devices.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&devices](int a, int b) {
    return std::strcmp(devices[static_cast<size_t>(a)].name.c_str(), devices[static_cast<size_t>(b)].name.c_str()) < 0;
  });
  auto width = [this](const std::string& text) {
    return static_cast<int>(
        ::SendMessageA(m_list.m_hWnd, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
  };
  // Starting from the padded headings keeps them readable when the list is empty or its texts are
  // short.
  int widths[3] = {width("  Name  "), width("  Type  "), width("  ID  ")};
  int row = 0;
  for (int entry : order) {
    const DeviceEntry& d = devices[static_cast<size_t>(entry)];
    const std::string texts[3] = {d.name, TypeNameOf(m_owner, d.type), std::string(1, d.unit)};
    const int item = m_list.InsertItem(row++, texts[0].c_str());
    // SelectedEntry reads this back to get from a row to its entry; without it the sorted rows
    // would point at the wrong ones.
    m_list.SetItemData(item, static_cast<DWORD_PTR>(entry));
    m_list.SetItemText(item, 1, texts[1].c_str());
    m_list.SetItemText(item, 2, texts[2].c_str());
    for (int c = 0; c < 3; ++c) widths[c] = std::max(widths[c], width(texts[c]));
    if (entry == m_lastSelected) m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  if (size)
    for (int c = 0; c < 3; ++c) m_list.SetColumnWidth(c, widths[c] + 20);
  // Deleting and inserting rows changes both the count and the selection, on which the buttons
  // depend.
  UpdateButtons();
}

void CConfigDlg::UpdateButtons() {
  auto enable = [this](int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); };
  const bool one = m_list.GetSelectedCount() == 1;
  // Adding and discovering need at least two entries in the type list. Entries with the type
  // character '?' are passed over by both the edit dialog and discovery.
  const bool typed = m_owner.BlockTypes().size() > 1;
  enable(IDC_MM_EDIT, one);
  enable(IDC_MM_REMOVE, one);
  enable(IDC_MM_REMOVE_ALL, m_list.GetItemCount() > 0);
  enable(IDC_MM_ADD, typed);
  enable(IDC_MM_DISCOVER, typed);
}

// Gives an index into the owner's entries, or -1 unless exactly one row is selected; callers must
// test for -1 before using it.
int CConfigDlg::SelectedEntry() const {
  if (m_list.GetSelectedCount() != 1) return -1;
  const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
  return item < 0 ? -1 : static_cast<int>(m_list.GetItemData(item));
}

void CConfigDlg::EditEntry(int entry) {
  CEditDeviceDlg dialog(m_owner, entry, GetParent());
  if (dialog.DoModal() == IDOK) {
    // An edited entry keeps its index, while an added one is pushed at the end of the vector, so
    // its index is the size less one.
    m_lastSelected = entry >= 0 ? entry : static_cast<int>(m_owner.Devices().size()) - 1;
    FillDeviceList(true);
  }
  SetFocus();
}

// Double-clicks come here as well; with no single row selected nothing opens.
void CConfigDlg::OnEdit() {
  const int entry = SelectedEntry();
  if (entry >= 0) EditEntry(entry);
}

void CConfigDlg::OnRemove() {
  const int entry = SelectedEntry();
  if (entry < 0) return;
  std::vector<DeviceEntry>& devices = m_owner.EditDevices();
  devices.erase(devices.begin() + entry);
  // Entries behind the removed one move down by one, and the remembered index moves with them:
  // with 3 remembered, removing entry 1 leaves 2, and removing entry 3 itself falls back to 0.
  if (entry == m_lastSelected) m_lastSelected = 0;
  else if (entry < m_lastSelected) --m_lastSelected;
  // The focus leaves the Remove button before the refill, because UpdateButtons may disable that
  // button, and a disabled control that holds the focus gets no keys.
  Focus(*this, IDC_MM_ADD);
  FillDeviceList(true);
}

void CConfigDlg::OnRemoveAll() {
  m_owner.EditDevices().clear();
  Focus(*this, IDC_MM_ADD);
  // With no rows left there is nothing to fit, so the columns keep their widths.
  FillDeviceList(false);
}

void CConfigDlg::OnNameLeft() {
  // A name that passes the length check is written back to the field.
  if (FieldLeftToCheck(m_hWnd) && UpdateData(TRUE)) UpdateData(FALSE);
}

void CConfigDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEdit();
}

void CConfigDlg::OnListChange(NMHDR*, LRESULT* result) {
  *result = 0;
  UpdateButtons();
}

int CConfigDlg::ChosenPort() const {
  for (int port = 1; port <= 3; ++port)
    if (::IsDlgButtonChecked(m_hWnd, IDC_MM_COM1 + port - 1) == BST_CHECKED) return port;
  return 4;
}

long CConfigDlg::ChosenBaud() const {
  const LRESULT at = ::SendDlgItemMessageA(m_hWnd, IDC_MM_BAUD, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers -1 when nothing is selected, which gives the default rate. Otherwise the
  // text is read from the box by its own index, so the order in the box does not matter; 16 bytes
  // hold the longest rate, "115200".
  if (at < 0 || at >= static_cast<LRESULT>(std::size(kBaudRates))) return 38400;
  char text[16] = "";
  ::SendDlgItemMessageA(m_hWnd, IDC_MM_BAUD, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  return std::atol(text);
}

// Any failed check returns with the dialog still open. The port and rate are taken over only after
// the name has passed.
void CConfigDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_name.IsEmpty()) {
    Say("Please specify a primary device name.  This name will be used to identify the device in the \"External "
        "Device Information\" dialog.  You may choose not to display this name in the external device drop-down "
        "list");
    Focus(*this, IDC_MM_DEVICE_NAME);
    return;
  }
  if (NameInUse(m_name)) {
    Say("The name \"" + std::string(m_name) + "\" is in use by another device.");
    return;
  }
  m_port = ChosenPort();
  m_baud = ChosenBaud();
  EndDialog(IDOK);
}

void CConfigDlg::OnDiscover() {
  if (!UpdateData(TRUE)) return;
  // While discovery runs, its message loop delivers a click on the same button to this handler
  // again. That inner call only raises m_stopped and returns; the outer call sees the flag and
  // winds down.
  if (m_running) {
    m_stopped = true;
    return;
  }
  m_running = true;
  m_stopped = false;
  ::SetDlgItemTextA(m_hWnd, IDC_MM_DISCOVER, "Stop Discovery");
  // Discovery runs on the port and rate now chosen in the dialog, but these become the dialog's
  // result only through OnOK, so the old values are put back at the end.
  const int savedPort = m_port;
  const long savedBaud = m_baud;
  m_port = ChosenPort();
  m_baud = ChosenBaud();
  m_owner.BeginDiscovery(m_port, m_baud);
  HWND progress = ::GetDlgItem(m_hWnd, IDC_MM_PROGRESS);
  ::SendMessageA(progress, PBM_SETPOS, 0, 0);
  ::ShowWindow(progress, SW_SHOW);
  int found = 0;
  // A copy, so the reference to the current type stays valid while messages and dialogs run inside
  // the loop.
  const std::vector<BlockType> types = m_owner.BlockTypes();
  const int n = static_cast<int>(types.size());
  const int ids = static_cast<int>(kIdAlphabet.size());
  for (int i = 0; i < ids && !m_stopped; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(GetIdChar(i))));
    // Progress is the share of id and type pairs already passed: t = 1, n = 4, i = 2 with 10 ids
    // gives 9 * 100 / 40 = 22 percent.
    for (int t = 0; t < n && !m_stopped; ++t) {
      ::SendMessageA(progress, PBM_SETPOS, static_cast<WPARAM>((t + n * i) * 100 / (n * ids)), 0);
      const BlockType& type = types[static_cast<size_t>(t)];
      if (type.typeChar == '?') continue;
      MSG message;
      // Emptying the queue before each probe lets the window repaint and the stop click arrive;
      // without it the dialog would seem frozen until the last pair.
      while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
      }
      // The click may just have been delivered, and this keeps one more probe from going out.
      if (m_stopped) break;
      if (!m_owner.ProbeBlock(type, c)) continue;
      const std::vector<DeviceEntry>& devices = m_owner.Devices();
      // A block whose type and id are both listed already is not offered again.
      if (std::any_of(devices.begin(), devices.end(),
                      [&](const DeviceEntry& d) { return d.type == type.typeChar && d.unit == c; }))
        continue;
      CDiscoveredDeviceDlg offer(m_owner, GetParent());
      offer.m_type = type.name.c_str();
      offer.m_id = std::string(1, c).c_str();
      // A short name "EQ" and the id 'A' suggest "EQ #A", which the user may change.
      offer.m_name = (type.shortName + " #" + c).c_str();
      if (offer.DoModal() == IDOK) {
        m_owner.EditDevices().push_back(DeviceEntry{W32CutText(std::string(offer.m_name), kMaxEntryName), type.typeChar, c});
        FillDeviceList(true);
        ++found;
      } else if (offer.m_stop) {
        m_stopped = true;
      }
      SetFocus();
    }
  }
  // Reached on a finished and on a stopped run alike. If the flag stayed set, the next click would
  // be taken for a stop.
  m_running = false;
  ::ShowWindow(progress, SW_HIDE);
  ::SetDlgItemTextA(m_hWnd, IDC_MM_DISCOVER, "Start Discovery");
  m_owner.EndDiscovery();
  m_port = savedPort;
  m_baud = savedBaud;
  Say(std::to_string(found) + " device" + (found == 1 ? "" : "s") + " added.", 64);
}

BEGIN_MESSAGE_MAP(CEditDeviceDlg, CDialog)
  ON_EN_CHANGE(IDC_MM_ENTRY_NAME, OnNameChange)
END_MESSAGE_MAP()

CEditDeviceDlg::CEditDeviceDlg(CMyeq& device, int entry, CWnd* parent)
    : CDialog(IDD_MM_EDIT_DEVICE, parent), m_owner(device), m_entry(entry) {}

// The limits hold on the way in from the fields: UpdateData(TRUE) fails for a name that is too
// long or an ID of more than one character.
void CEditDeviceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MM_ENTRY_NAME, m_name);
  DDV_MaxChars(dx, m_name, static_cast<int>(kMaxEntryName));
  DDX_Text(dx, IDC_MM_ENTRY_ID, m_id);
  DDV_MaxChars(dx, m_id, 1);
  DDX_CBString(dx, IDC_MM_ENTRY_TYPE, m_type);
}

BOOL CEditDeviceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND list = ::GetDlgItem(m_hWnd, IDC_MM_ENTRY_TYPE);
  std::string first;
  for (const BlockType& type : m_owner.BlockTypes()) {
    if (type.typeChar == '?') continue;
    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.name.c_str()));
    if (first.empty()) first = type.name;
  }
  // An index within the list fills the fields from that entry; -1 leaves name and ID blank and
  // proposes the first usable type. An entry whose type is no longer known gets a blank type.
  if (m_entry >= 0 && m_entry < static_cast<int>(m_owner.Devices().size())) {
    const DeviceEntry& d = m_owner.Devices()[static_cast<size_t>(m_entry)];
    m_name = d.name.c_str();
    m_id = std::string(1, d.unit).c_str();
    const BlockType* type = m_owner.FindBlockType(d.type);
    m_type = type ? type->name.c_str() : "";
  } else {
    m_type = first.c_str();
  }
  UpdateData(FALSE);
  // Called directly so that OK matches the opening text: disabled for a new entry, whose name is
  // still empty.
  OnNameChange();
  return TRUE;
}

void CEditDeviceDlg::OnNameChange() {
  // Only the first character matters here, so a name cut to 7 characters is enough.
  char text[8] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_MM_ENTRY_NAME, text, sizeof text);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), text[0] ? TRUE : FALSE);
}

void CEditDeviceDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const std::string id(m_id), name(m_name), typeName(m_type);
  // The empty test comes first because id[0] is looked at next.
  if (id.empty() || !IsValidUnitId(id[0])) {
    m_owner.Say("Please specify an ID in the range 0-9 or A-Z.");
    Focus(*this, IDC_MM_ENTRY_ID);
    return;
  }
  if (name.find(',') != std::string::npos) {
    m_owner.Say("The name must not contain a comma.");
    Focus(*this, IDC_MM_ENTRY_NAME);
    return;
  }
  const BlockType* type = nullptr;
  // The box gives only the type's name, so the type is found by that; of two types with one name
  // the first is taken.
  for (const BlockType& t : m_owner.BlockTypes())
    if (t.typeChar != '?' && t.name == typeName) {
      type = &t;
      break;
    }
  if (!type) {
    EndDialog(IDOK);
    return;
  }
  std::vector<DeviceEntry>& devices = m_owner.EditDevices();
  for (size_t i = 0; i < devices.size(); ++i)
    if (static_cast<int>(i) != m_entry && devices[i].type == type->typeChar && devices[i].unit == id[0]) {
      m_owner.Say("That ID is being used by \"" + devices[i].name + "\".");
      Focus(*this, IDC_MM_ENTRY_ID);
      return;
    }
  const DeviceEntry entry{name, type->typeChar, id[0]};
  // Replacing in place keeps the entry's index, which the configuration dialog uses to select it
  // again.
  if (m_entry >= 0 && m_entry < static_cast<int>(devices.size())) devices[static_cast<size_t>(m_entry)] = entry;
  else devices.push_back(entry);
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CDiscoveredDeviceDlg, CDialog)
  ON_BN_CLICKED(IDC_MM_STOP_DISCOVERY, OnStop)
END_MESSAGE_MAP()

CDiscoveredDeviceDlg::CDiscoveredDeviceDlg(CMyeq& device, CWnd* parent)
    : CDialog(IDD_MM_DISCOVERED, parent), m_owner(device) {}

// The caller fills name, type and ID before DoModal; UpdateData(FALSE) in OnInitDialog then shows
// them.
void CDiscoveredDeviceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MM_ENTRY_NAME, m_name);
  DDV_MaxChars(dx, m_name, static_cast<int>(kMaxEntryName));
  DDX_Text(dx, IDC_MM_FOUND_TYPE, m_type);
  DDX_Text(dx, IDC_MM_FOUND_ID, m_id);
}

BOOL CDiscoveredDeviceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_stop = false;
  UpdateData(FALSE);
  return TRUE;
}

void CDiscoveredDeviceDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const std::string name(m_name);
  if (name.empty() || name.find(',') != std::string::npos) {
    m_owner.Say(name.empty() ? "Please enter a name for this device." : "The name must not contain a comma.");
    Focus(*this, IDC_MM_ENTRY_NAME);
    return;
  }
  EndDialog(IDOK);
}

void CDiscoveredDeviceDlg::OnStop() {
  // Both this and a plain refusal end with IDCANCEL; the flag is how OnDiscover tells them apart.
  m_stop = true;
  EndDialog(IDCANCEL);
}

}  // namespace mm
