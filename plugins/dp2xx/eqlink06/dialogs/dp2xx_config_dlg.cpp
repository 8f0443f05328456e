/*
 * Fills the configuration dialog from its public members and the unit, reacts to choices as they
 * are made, and leaves checked results in the same members. OnInitDialog asks the device to
 * configure itself from the unit, and the answer decides whether the stored configurations can be
 * used. OnCommand hands type, protocol and configuration choices to their handlers, which finish
 * in UpdateControlStates unless the user declines a configuration change. OK and the System
 * Control button both go through Accept, which copies the controls into the members before
 * checking them, so a refused dialog may already have changed members.
 */
#include "dp2xx_config_dlg.h"

#include <afx/DDX.h>
#include <afx/FieldChecks.h>
#include <win32/controls.h>

#include <cstring>

#include "CMyeq.h"
#include "dp2xx_dialog_ids.h"

namespace dp2xx {

namespace {
// Indexed by row like names and shows: the two inputs first, so output o, counted from 0, is row 2
// + o.
constexpr int kNameIds[CConfigDlg::kRows] = {IDC_DP2XX_NAME_IN_A, IDC_DP2XX_NAME_IN_B, IDC_DP2XX_NAME_OUT1,
                                             IDC_DP2XX_NAME_OUT2, IDC_DP2XX_NAME_OUT3, IDC_DP2XX_NAME_OUT4,
                                             IDC_DP2XX_NAME_OUT5, IDC_DP2XX_NAME_OUT6};
constexpr int kShowIds[CConfigDlg::kRows] = {IDC_DP2XX_SHOW_IN_A, IDC_DP2XX_SHOW_IN_B, IDC_DP2XX_SHOW_OUT1,
                                             IDC_DP2XX_SHOW_OUT2, IDC_DP2XX_SHOW_OUT3, IDC_DP2XX_SHOW_OUT4,
                                             IDC_DP2XX_SHOW_OUT5, IDC_DP2XX_SHOW_OUT6};
// Runs parallel to kTypes: the button at index i stands for the type at index i, so both must keep
// the same order.
constexpr int kTypeButtons[] = {IDC_DP2XX_TYPE_DP200, IDC_DP2XX_TYPE_DP202, IDC_DP2XX_TYPE_DP224,
                                IDC_DP2XX_TYPE_DP226};
constexpr int kTypes[] = {kTypeDP200, kTypeDP202, kTypeDP224, kTypeDP226};
}  // namespace

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent) : CDialog(IDD_DP2XX_CONFIG, parent), m_device(device) {}

int CConfigDlg::Say(const char* text, UINT flags) { return m_device.Tell(text, flags); }

// Works in both directions, and each DDV call must directly follow the DDX call of its field.
// Type, protocol and port are not exchanged here; Accept reads them from their controls.
void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_DP2XX_DEVICE_NAME, deviceName);
  DDV_MaxChars(dx, deviceName, 19);
  for (int r = 0; r < kRows; ++r) {
    DDX_Text(dx, kNameIds[r], names[r]);
    DDV_MaxChars(dx, names[r], 19);
    DDX_Check(dx, kShowIds[r], shows[r]);
  }
  DDX_Text(dx, IDC_DP2XX_UNIT_ID, unitId);
  DDV_MinMaxInt(dx, unitId, 1, 32);
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool live = m_device.ConfigureFromUnit();
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DP2XX_OPEN_CONTROL), live ? SW_SHOW : SW_HIDE);
  CString caption;
  caption.Format("%s Configuration", m_device.Names().longName);
  SetWindowText(caption);
  HWND configurations = ::GetDlgItem(m_hWnd, IDC_DP2XX_CONFIGURATION);
  ::SendMessageA(configurations, CB_RESETCONTENT, 0, 0);
  if (live) {
    // Configurations count from 1, list entries from 0, so configuration 1 is entry 0. The loop
    // ends at 254 even if the unit reports more.
    for (int n = 1; n <= m_device.ConfigurationCount() && n < 255; ++n)
      ::SendMessageA(configurations, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_device.ConfigName(n)));
    ::SendMessageA(configurations, CB_SETCURSEL, static_cast<WPARAM>(m_device.CurrentConfiguration()), 0);
  }
  ::EnableWindow(configurations, live);
  for (int i = 0; i < 4; ++i) CheckDlgButton(kTypeButtons[i], unitType == kTypes[i] ? BST_CHECKED : BST_UNCHECKED);
  // Port 0 means no port, which is valid with MIDI only. The lists are one lower than the members:
  // port 1 selects entry 0, and MIDI selects -1, which clears the port list.
  if (protocol != kMidi && port == 0) port = 1;
  ::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_PROTOCOL, CB_SETCURSEL, static_cast<WPARAM>(protocol - 1), 0);
  ::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_PORT, CB_SETCURSEL, static_cast<WPARAM>(protocol == kMidi ? -1 : port - 1), 0);
  // An empty name is taken as a device with no settings yet: the rows get default names, and only
  // the first two outputs are set to show.
  if (deviceName.IsEmpty()) {
    shows[0] = shows[1] = 0;
    shows[2] = shows[3] = 1;
    for (int r = 4; r < kRows; ++r) shows[r] = 0;
    const char* defaults[kRows] = {"In 1", "In 2", "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6"};
    for (int r = 0; r < kRows; ++r) names[r] = defaults[r];
    // Counts up from nameNumber until the host reports a free name: if eqlink061 is taken,
    // eqlink062 is tried next. Without a host the first name is kept untested.
    for (int number = nameNumber;; ++number) {
      deviceName.Format("eqlink06%d", number);
      IEqHost2* host = m_device.DialogHost2();
      // The host answers S_OK for a free name.
      if (!host || host->IsDeviceNameInUse(deviceName, hostDevice) == S_OK) break;
    }
  }
  UpdateData(FALSE);
  UpdateControlStates();
  return TRUE;
}

// A row is usable when the unit has the channel and the chosen type allows it. With six outputs
// and type DP224, rows 2 to 5 are enabled and rows 6 and 7 are not. A disabled row loses its show
// mark in the member and in the control but keeps its name; enabling it again does not bring the
// mark back.
void CConfigDlg::UpdateControlStates() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DP2XX_PORT), protocol != kMidi);
  bool enabled[kRows];
  enabled[0] = inputs >= 1 && unitType != kTypeDP202;
  enabled[1] = inputs >= 2 && unitType != kTypeDP202;
  for (int o = 0; o < 4; ++o) enabled[2 + o] = outputs >= o + 1 && !(o >= 2 && unitType == kTypeDP202);
  // Decided by exclusion, so a type that has no button here may also use outputs 5 and 6.
  const bool sixOut = unitType != kTypeDP200 && unitType != kTypeDP202 && unitType != kTypeDP224;
  enabled[6] = outputs >= 5 && sixOut;
  enabled[7] = outputs >= 6 && sixOut;
  for (int r = 0; r < kRows; ++r) {
    ::EnableWindow(::GetDlgItem(m_hWnd, kShowIds[r]), enabled[r]);
    ::EnableWindow(::GetDlgItem(m_hWnd, kNameIds[r]), enabled[r]);
    if (!enabled[r]) {
      shows[r] = 0;
      CheckDlgButton(kShowIds[r], BST_UNCHECKED);
    }
  }
}

// The channel counts come from the type's table only when the unit cannot be asked. unitType is
// set first because UpdateControlStates works from it.
void CConfigDlg::OnUnitType(int type) {
  unitType = type;
  if (!m_device.ConfigureFromUnit()) {
    inputs = TypeOf(type).inputs;
    outputs = TypeOf(type).outputs;
  }
  UpdateControlStates();
}

// Keeps port at 0 for MIDI and nonzero otherwise. The former port is not remembered: going from
// port 2 to MIDI and back selects port 1.
void CConfigDlg::OnProtocolChange() {
  const int index = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_PROTOCOL, CB_GETCURSEL, 0, 0));
  protocol = index + 1;
  if (protocol != kMidi && port == 0) {
    port = 1;
    ::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_PORT, CB_SETCURSEL, 0, 0);
  } else if (protocol == kMidi && port != 0) {
    port = 0;
    ::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_PORT, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
  UpdateControlStates();
}

// Warns, switches the unit, waits, then reads the channel counts again, since another
// configuration may have different ones.
void CConfigDlg::OnConfigurationChange() {
  HWND box = ::GetDlgItem(m_hWnd, IDC_DP2XX_CONFIGURATION);
  const int chosen = static_cast<int>(::SendMessageA(box, CB_GETCURSEL, 0, 0));
  const int answer = Say(
      "WARNING!  Changing unit configuration while the unit is\nin use can cause undesirable noise and damage "
      "drivers.\n\nContinue changing configuration?",
      MB_YESNO | MB_ICONEXCLAMATION);
  // The list already shows the new entry when this notice arrives, so a refusal has to select the
  // current configuration again.
  if (answer != IDYES) {
    ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(m_device.CurrentConfiguration()), 0);
    return;
  }
  // The device keeps the list index from 0, while the unit is sent the number from 1: entry 2 goes
  // out as configuration 3.
  m_device.SetCurrentConfiguration(chosen);
  m_device.Protocol().SendConfig(chosen + 1);
  IEqHost* host = m_device.DialogHost();
  // Gives the unit one second while the host keeps handling messages, in waits of 10 ms. The
  // unsigned difference stays right when the tick count wraps. Without a host there is no wait.
  const DWORD start = GetTickCount();
  while (host && GetTickCount() - start < 1000) {
    host->PumpMessages(0, 0);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, 0);
  }
  short previous = 0, ignored = 0;
  // The host's busy state is set to 0 for the read, and the value handed back here is put back
  // afterwards.
  if (host) host->SetBusy(0, &previous);
  UnitInfo info;
  const bool read = m_device.Protocol().GetUnitInfo(m_device.UnitId(), &info) == 1;
  if (host) host->SetBusy(previous, &ignored);
  // After a failed read the old channel counts stand.
  if (read) {
    m_device.RefreshSystemControl();
    inputs = info.inputs;
    outputs = info.outputs;
  }
  UpdateControlStates();
}

BOOL CConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;  // the configuration's warning asks once, for the item settled on
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  for (int i = 0; i < 4; ++i)
    if (id == kTypeButtons[i] && code == BN_CLICKED) {
      OnUnitType(kTypes[i]);
      return TRUE;
    }
  if (id == IDC_DP2XX_PROTOCOL && code == CBN_SELCHANGE) {
    OnProtocolChange();
    return TRUE;
  }
  if (id == IDC_DP2XX_CONFIGURATION && code == CBN_SELCHANGE) {
    OnConfigurationChange();
    return TRUE;
  }
  if (id == IDC_DP2XX_DEVICE_NAME && code == EN_KILLFOCUS) {
    // Exchanges the whole dialog, not just the name, so a unit id out of range is also reported on
    // leaving this field.
    if (FieldLeftToCheck(m_hWnd)) UpdateData(TRUE);
    return TRUE;
  }
  if (id == IDC_DP2XX_OPEN_CONTROL && code == BN_CLICKED) {
    // System Control opens only once the entries are accepted. EndDialog just marks the modal loop
    // to end, so this object still exists for the call after it.
    if (Accept()) {
      EndDialog(IDOK);
      m_device.OpenSystemControl();
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Returns false at the first check that fails, after a message, and the dialog then stays open.
// Type, protocol and port are taken over only when all checks have passed.
bool CConfigDlg::Accept() {
  if (!UpdateData(TRUE)) return false;
  if (deviceName.IsEmpty()) {
    Say("Please specify a primary device name.  This name will be used to identify the device in the \"External "
        "Device Information\" dialog.  You may choose not to display this name in the external device drop-down list",
        MB_OK | MB_ICONEXCLAMATION);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_DP2XX_DEVICE_NAME));
    return false;
  }
  bool anyShown = false;
  for (int r = 0; r < kRows; ++r) anyShown = anyShown || shows[r];
  if (!anyShown) {
    Say("You must show at least one name in the drop-down list.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // A hidden row may have an empty name; a shown one may not.
  for (int r = 0; r < kRows; ++r)
    if (shows[r] && names[r].IsEmpty()) {
      Say("All selected logical devices must have names.", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  IEqHost2* host = m_device.DialogHost2();
  if (host && host->IsDeviceNameInUse(deviceName, hostDevice) != S_OK) {
    CString text;
    text.Format("The name \"%s\" is in use by another device.", static_cast<const char*>(deviceName));
    Say(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Compares each pair once, hidden rows included, so a hidden "Out 1" still blocks a second one.
  // Empty names do not count as equal.
  for (int a = 0; a < kRows; ++a)
    for (int b = a + 1; b < kRows; ++b)
      if (!names[a].IsEmpty() && names[a] == names[b]) {
        Say("All channel names must be unique.", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
  // The loop looks at the first three buttons only; DP226 is the result when none of them is
  // checked.
  unitType = kTypeDP226;
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(kTypeButtons[i]) == BST_CHECKED) unitType = kTypes[i];
  if (m_device.HostBar()) m_device.SetDialogBar(m_device.HostBar());
  // List index plus 1. With MIDI the port list has no selection and answers -1, which gives port
  // 0.
  protocol = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_PROTOCOL, CB_GETCURSEL, 0, 0)) + 1;
  port = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_PORT, CB_GETCURSEL, 0, 0)) + 1;
  return true;
}

void CConfigDlg::OnOK() {
  if (Accept()) EndDialog(IDOK);
}

}  // namespace dp2xx
