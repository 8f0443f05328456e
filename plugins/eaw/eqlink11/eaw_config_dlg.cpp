/*
 * Runs the configuration dialog on top of a shared base that handles the device name and the
 * channel rows. Opening it sets the radio buttons, fills in defaults for a new device and then
 * copies the members to the controls. Unit ID and names travel through data exchange, while the
 * connection and port members are updated directly by the button handlers.
 */
#include "eaw_config_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <config_names.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "eaw_dialog_ids.h"

namespace eaw {
namespace {

const char* const kDefaultNames[kChannels] = {"Input A",  "Input B",  "Output 1", "Output 2", "Output 3",
                                              "Output 4", "Output 5", "Output 6", "Output 7", "Output 8"};

}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, plugin::CNamedConfigDlg)
  ON_BN_CLICKED(IDC_EAW_MIDI, OnMidi)
  ON_BN_CLICKED(IDC_EAW_SERIAL, OnSerial)
  ON_COMMAND_RANGE(IDC_EAW_COM1, IDC_EAW_COM1 + 3, OnPortRadio)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent)
    : CNamedConfigDlg({.templateId = IDD_EAW_CONFIG,
                       .longName = kIdentity.longName,
                       .deviceNameId = IDC_EAW_DEVICE_NAME,
                       .systemControlId = IDC_EAW_SYSTEM_CONTROL,
                       .firstShowId = IDC_EAW_SHOW_FIRST,
                       .firstNameId = IDC_EAW_NAME_FIRST,
                       .channels = kChannels},
                      plugin::ConfigActionsOf(device), parent) {}

// Runs in both directions: members to controls when the dialog opens, controls to members when the
// data is saved.
void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  ExchangeDeviceName(dx);
  // Any whole number: the processor's device number takes it modulo 16 (unit 17 is device 0).
  DDX_Text(dx, IDC_EAW_UNIT_ID, m_unitId);
  ExchangeChannels(dx);
}

BOOL CConfigDlg::OnInitDialog() {
  CNamedConfigDlg::OnInitDialog();
  CheckRadioButton(IDC_EAW_MIDI, IDC_EAW_SERIAL, m_serial ? IDC_EAW_SERIAL : IDC_EAW_MIDI);
  // Port 3 checks the third button; a number outside 1 to 4 checks none. The four button ids must
  // be consecutive, here and in OnPortRadio.
  if (m_portNumber >= 1 && m_portNumber <= 4)
    CheckRadioButton(IDC_EAW_COM1, IDC_EAW_COM1 + 3, IDC_EAW_COM1 + m_portNumber - 1);
  if (m_deviceName.IsEmpty()) {
    // A device being added: every channel shown under its own name, the first free device name.
    for (int c = 0; c < kChannels; ++c) {
      m_show[c] = 1;
      m_channelNames[c] = kDefaultNames[c];
    }
    m_deviceName = plugin::FirstFreeDeviceName("eqlink11", m_sameTypeCount,
                                               [this](const std::string& name) { return NameInUse(name); })
                       .c_str();
  }
  // The base class has already initialised, so the defaults set above reach the controls only
  // through this second transfer.
  UpdateData(FALSE);
  EnablePorts();
  return TRUE;
}

// The port buttons are usable only with the serial connection; m_portNumber is kept while they are
// disabled.
void CConfigDlg::EnablePorts() {
  for (int i = 0; i < 4; ++i) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EAW_COM1 + i), m_serial ? TRUE : FALSE);
}

void CConfigDlg::OnMidi() {
  m_serial = 0;
  EnablePorts();
}

void CConfigDlg::OnSerial() {
  m_serial = 1;
  EnablePorts();
}

void CConfigDlg::OnPortRadio(UINT id) { m_portNumber = static_cast<int>(id - IDC_EAW_COM1) + 1; }

}  // namespace eaw
