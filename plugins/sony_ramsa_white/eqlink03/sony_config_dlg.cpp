#include "sony_config_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "sony_dialog_ids.h"

namespace sony {
namespace {

constexpr int kMaxName = 19;
constexpr int kNameRounds = 1000;
const char* const kDefaultNames[kChannels] = {"Input 1",  "Input 2",  "Output A", "Output B",
                                              "Output C", "Output D", "Output E", "Output F"};
// Channel c's check box and name edit.
int ShowId(int c) { return c == 0 ? 1045 : c == 1 ? 1047 : c == 2 ? 1046 : 1046 + c - 1; }
int NameId(int c) { return c == 0 ? 1005 : c == 1 ? 1007 : c == 2 ? 1006 : 1006 + c - 1; }

}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
  ON_COMMAND_RANGE(IDC_SONY_COM1, IDC_SONY_COM1 + 3, OnPortRadio)
  ON_EN_KILLFOCUS(IDC_SONY_DEVICE_NAME, OnNameFocusLost)
  ON_BN_CLICKED(IDC_SONY_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent) : CDialog(IDD_SONY_CONFIG, parent), m_device(device) {}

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
  UpdateData(FALSE);
  return TRUE;
}

void CConfigDlg::OnPortRadio(UINT id) { m_portNumber = static_cast<int>(id - IDC_SONY_COM1) + 1; }

void CConfigDlg::OnNameFocusLost() { UpdateData(TRUE); }

void CConfigDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  auto refuse = [this](const std::string& text) { m_device.Tell(text, MB_ICONEXCLAMATION); };
  if (m_deviceName.IsEmpty()) {
    refuse("Please specify a primary device name.  This name will be used to identify the device in the "
           "\"External Device Information\" dialog.  You may choose not to display this name in the external "
           "device drop-down list");
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_SONY_DEVICE_NAME));
    return;
  }
  bool anyShown = false;
  for (int c = 0; c < kChannels; ++c) anyShown = anyShown || m_show[c];
  if (!anyShown) return refuse("You must show at least one name in the drop-down list.");
  for (int c = 0; c < kChannels; ++c)
    if (m_show[c] && m_channelNames[c].IsEmpty()) return refuse("All selected logical devices must have names.");
  if (NameInUse()) return refuse("The name \"" + std::string(m_deviceName) + "\" is in use by another device.");
  for (int a = 0; a < kChannels; ++a)
    for (int b = a + 1; b < kChannels; ++b)
      if (!m_channelNames[a].IsEmpty() && m_channelNames[a] == m_channelNames[b])
        return refuse("All channel names must be unique.");
  m_device.CloseSystemControl();
  EndDialog(IDOK);
}

void CConfigDlg::OnSystemControl() {
  OnOK();
  m_device.OpenSystemControl();
}

}  // namespace sony
