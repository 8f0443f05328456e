/*
 * Lets the user edit a device's name, port, unit id and channels, and accepts them only when the
 * names pass the checks. The public members hold the values: the caller fills them before DoModal,
 * DoDataExchange moves them to and from the controls, and the caller reads them after OK. The port
 * is the exception, as its radio buttons are set once at the start and each click writes
 * m_portNumber directly.
 */
#include "sony_config_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <config_names.h>
#include <win32/controls.h>

#include <cstdio>
#include <vector>

#include "CMyeq.h"
#include "sony_dialog_ids.h"

namespace sony {
namespace {

constexpr int kMaxName = 19;
// Bounds the search for a free default name. If every try is taken, the last one stays in the
// field and is checked again on OK.
constexpr int kNameRounds = 1000;
const char* const kDefaultNames[kChannels] = {"Input 1",  "Input 2",  "Output A", "Output B",
                                              "Output C", "Output D", "Output E", "Output F"};
// Channel c's check box and name edit.
int ShowId(int c) { return c == 0 ? 1045 : c == 1 ? 1047 : c == 2 ? 1046 : 1046 + c - 1; }
// Channels 1 and 2 have their ids crossed: channels 0 to 3 give 1005, 1007, 1006 and 1008, and the
// rest run on to 1012 for channel 7.
int NameId(int c) { return c == 0 ? 1005 : c == 1 ? 1007 : c == 2 ? 1006 : 1006 + c - 1; }

}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
  ON_COMMAND_RANGE(IDC_SONY_COM1, IDC_SONY_COM1 + 3, OnPortRadio)
  ON_EN_KILLFOCUS(IDC_SONY_DEVICE_NAME, OnNameFocusLost)
  ON_BN_CLICKED(IDC_SONY_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent) : CDialog(IDD_SONY_CONFIG, parent), m_device(device) {}

// Each DDV check directly follows the DDX call for its field, because the framework puts the focus
// back on the control exchanged last when a check fails.
void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_SONY_DEVICE_NAME, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, kMaxName);
  DDX_Text(dx, IDC_SONY_UNIT_ID, m_unitId);
  DDV_MinMaxInt(dx, m_unitId, 1, 99);
  for (int c = 0; c < kChannels; ++c) {
    DDX_Check(dx, ShowId(c), m_show[c]);
    DDX_Text(dx, NameId(c), m_channelNames[c]);
    DDV_MaxChars(dx, m_channelNames[c], kMaxName);
  }
}

bool CConfigDlg::NameInUse() const {
  IEqHost2* host2 = m_device.DialogHost2();
  // Without the host's second interface no name counts as in use.
  return host2 && host2->IsDeviceNameInUse(m_deviceName, m_deviceRecord) != 0;
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_device.ConfigFromPanel()) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SONY_SYSTEM_CONTROL), SW_HIDE);
  SetWindowText((std::string(kIdentity.longName) + " Configuration").c_str());
  if (m_portNumber >= 1 && m_portNumber <= 4)
    CheckRadioButton(IDC_SONY_COM1, IDC_SONY_COM1 + 3, IDC_SONY_COM1 + m_portNumber - 1);
  if (m_deviceName.IsEmpty()) {
    // A device being added: every channel shown, the first free default name.
    for (int c = 0; c < kChannels; ++c) m_show[c] = 1;
    for (int n = m_nameNumber, round = 0; round < kNameRounds; ++n, ++round) {
      char name[32];
      std::snprintf(name, sizeof name, "SRP-F300%d", n);
      m_deviceName = name;
      for (int c = 0; c < kChannels; ++c) m_channelNames[c] = kDefaultNames[c];
      if (!NameInUse()) break;
    }
  }
  // The base class has already filled the controls, so the defaults chosen above need a second
  // transfer to show.
  UpdateData(FALSE);
  return TRUE;
}

// Relies on the four radio buttons having consecutive ids: the third one is IDC_SONY_COM1 + 2 and
// gives port 3.
void CConfigDlg::OnPortRadio(UINT id) { m_portNumber = static_cast<int>(id - IDC_SONY_COM1) + 1; }

void CConfigDlg::OnNameFocusLost() { UpdateData(TRUE); }

void CConfigDlg::OnOK() {
  // A field that fails its check keeps the dialog open, with the members not to be relied on.
  if (!UpdateData(TRUE)) return;
  std::vector<plugin::ConfigChannel> channels;
  for (int c = 0; c < kChannels; ++c) channels.push_back({static_cast<const char*>(m_channelNames[c]), m_show[c] != 0});
  const std::string name = static_cast<const char*>(m_deviceName);
  // The host is asked about the name only when there is one; an empty name is a fault of its own,
  // and its refusal also moves the focus to the name field.
  const plugin::ConfigNameFault fault = plugin::CheckConfigNames(name, channels, !name.empty() && NameInUse());
  if (fault != plugin::ConfigNameFault::kNone) {
    m_device.Tell(plugin::ConfigNameRefusal(fault, name), MB_ICONEXCLAMATION);
    if (fault == plugin::ConfigNameFault::kNoDeviceName) ::SetFocus(::GetDlgItem(m_hWnd, IDC_SONY_DEVICE_NAME));
    return;
  }
  // Reached only with accepted names, so a refusal leaves an open System Control window alone.
  m_device.CloseSystemControl();
  EndDialog(IDOK);
}

void CConfigDlg::OnSystemControl() {
  OnOK();
  m_device.OpenSystemControl();
}

}  // namespace sony
