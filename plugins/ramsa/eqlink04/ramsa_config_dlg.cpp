/*
 * Lets the user edit the connection settings and channel names of one unit, together with its
 * configuration and output routing. Name, unit id and channel rows travel through the dialog data
 * exchange, while the port and speed buttons write their members directly. Configuration and
 * routing bypass those members: a selection goes straight to the device, and the device's image
 * then decides whether the routing list is visible.
 */
#include "ramsa_config_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <config_names.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "ramsa_dialog_ids.h"

namespace ramsa {
namespace {

const char* const kDefaultNames[kChannels] = {"Input A", "Input B", "Output 1", "Output 2", "Output 3", "Output 4"};
// The position in the list is the value of the configuration byte, so the order must stay: entries
// 0 to 2 are the ones ShowRouting treats as crossover configurations.
const char* const kConfigurationNames[kConfigurations] = {"X-Over 1", "X-Over 2", "X-Over 3",
                                                          "Delay 1",  "Delay 2",  "Delay 3"};
const char* const kRoutingNames[] = {"2 Way x 2", "3 Way + 1", "4 Way"};

}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, plugin::CNamedConfigDlg)
  ON_COMMAND_RANGE(IDC_RAMSA_COM1, IDC_RAMSA_COM1 + 3, OnPortRadio)
  ON_COMMAND_RANGE(IDC_RAMSA_SPEED1, IDC_RAMSA_SPEED1 + 2, OnSpeedRadio)
  ON_CBN_SELCHANGE(IDC_RAMSA_CONFIGURATION, OnConfigurationChange)
  ON_CBN_SELCHANGE(IDC_RAMSA_ROUTING, OnRoutingChange)
END_MESSAGE_MAP()

// OK leaves the System Control window open; its button opens it only once the names are accepted.
CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent)
    : CNamedConfigDlg({.templateId = IDD_RAMSA_CONFIG,
                       .longName = kIdentity.longName,
                       .deviceNameId = IDC_RAMSA_DEVICE_NAME,
                       .systemControlId = IDC_RAMSA_SYSTEM_CONTROL,
                       .firstShowId = IDC_RAMSA_SHOW1,
                       .firstNameId = IDC_RAMSA_NAME1,
                       .channels = kChannels,
                       .okClosesSystemControl = false,
                       .systemControlOnlyWhenAccepted = true},
                      plugin::ConfigActionsOf(device), parent),
      m_device(device) {}

// Port and speed are absent here because their radio handlers keep the members current. The range
// check has to follow the exchange of the unit id directly, since it applies to the control
// exchanged last.
void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  ExchangeDeviceName(dx);
  DDX_Text(dx, IDC_RAMSA_UNIT_ID, m_unitId);
  DDV_MinMaxInt(dx, m_unitId, 0, 0xFFFF);
  ExchangeChannels(dx);
}

BOOL CConfigDlg::OnInitDialog() {
  CNamedConfigDlg::OnInitDialog();
  // A stored port outside 1 to 4 leaves all four buttons unchecked; port 3 checks IDC_RAMSA_COM1 +
  // 2.
  if (m_portNumber >= 1 && m_portNumber <= 4)
    CheckRadioButton(IDC_RAMSA_COM1, IDC_RAMSA_COM1 + 3, IDC_RAMSA_COM1 + m_portNumber - 1);
  for (int i = 0; i < 3; ++i)
    if (kSpeeds[i] == m_speed) CheckRadioButton(IDC_RAMSA_SPEED1, IDC_RAMSA_SPEED1 + 2, IDC_RAMSA_SPEED1 + i);
  for (const char* name : kConfigurationNames)
    ::SendDlgItemMessageA(m_hWnd, IDC_RAMSA_CONFIGURATION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  for (const char* name : kRoutingNames)
    ::SendDlgItemMessageA(m_hWnd, IDC_RAMSA_ROUTING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // Both bytes serve directly as list indexes, so the strings have to be in the lists first. A
  // byte beyond the end of its list leaves nothing selected.
  const RamsaImage& image = m_device.Image();
  ::SendDlgItemMessageA(m_hWnd, IDC_RAMSA_CONFIGURATION, CB_SETCURSEL, WPARAM{image[kConfiguration]}, 0);
  ::SendDlgItemMessageA(m_hWnd, IDC_RAMSA_ROUTING, CB_SETCURSEL, WPARAM{image[kRouting]}, 0);
  if (m_deviceName.IsEmpty()) {
    // A device being added: every channel shown under its default name, the first free device name.
    for (int c = 0; c < kChannels; ++c) {
      m_show[c] = 1;
      m_channelNames[c] = kDefaultNames[c];
    }
    m_deviceName = plugin::FreeDeviceName("WZ-DM35", m_sameTypeCount,
                                          [this](const std::string& name) { return NameInUse(name); })
                       .c_str();
  }
  // The defaults above are set after the base class has initialised the dialog, so the controls
  // need this second transfer to show them.
  UpdateData(FALSE);
  ShowRouting();
  return TRUE;
}

// Reads the device's image and not the list, so after a selection it must run behind
// SetHeaderByte.
void CConfigDlg::ShowRouting() {
  const bool crossover = m_device.Image()[kConfiguration] <= 2;
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_RAMSA_ROUTING), crossover ? SW_SHOW : SW_HIDE);
}

void CConfigDlg::OnPortRadio(UINT id) { m_portNumber = static_cast<int>(id - IDC_RAMSA_COM1) + 1; }

void CConfigDlg::OnSpeedRadio(UINT id) { m_speed = kSpeeds[id - IDC_RAMSA_SPEED1]; }

void CConfigDlg::OnConfigurationChange() {
  const LRESULT selection = ::SendDlgItemMessageA(m_hWnd, IDC_RAMSA_CONFIGURATION, CB_GETCURSEL, 0, 0);
  // With nothing selected the list answers -1, which must not reach the header byte.
  if (selection >= 0) m_device.SetHeaderByte(kConfiguration, static_cast<int>(selection));
  ShowRouting();
}

void CConfigDlg::OnRoutingChange() {
  const LRESULT selection = ::SendDlgItemMessageA(m_hWnd, IDC_RAMSA_ROUTING, CB_GETCURSEL, 0, 0);
  if (selection >= 0) m_device.SetHeaderByte(kRouting, static_cast<int>(selection));
  ShowRouting();
}

}  // namespace ramsa
