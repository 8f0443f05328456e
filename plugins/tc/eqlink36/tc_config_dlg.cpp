/*
 * Lets the user edit a device's name and number, proposing a free name when none was given. OK is
 * refused until the number is in range and the name is neither empty nor in use; the caller then
 * reads the members.
 */
#include "tc_config_dlg.h"

#include <afx/DDX.h>
#include <config_names.h>
#include <win32/controls.h>

#include "CMyeq.h"

namespace tc {

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent) : CDialog(IDD_TC_CONFIG, parent), m_device(device) {}

void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_TC_DEVICE_NAME, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, 19);
  DDX_Text(dx, IDC_TC_MIDI_DEVICE, m_midiDevice);
  DDV_MinMaxInt(dx, m_midiDevice, 1, kMaxDevice + 1);
}

bool CConfigDlg::NameInUse(const char* name) const {
  IEqHost2* host2 = m_device.DialogHost2();
  return host2 && host2->IsDeviceNameInUse(name, m_deviceRecord) != 0;
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_deviceName.IsEmpty())
    m_deviceName =
        plugin::FreeDeviceName("tc", m_nameNumber, [this](const std::string& name) { return NameInUse(name.c_str()); })
            .c_str();
  // The base class filled the controls before the free name was chosen, so they are filled again.
  UpdateData(FALSE);
  return TRUE;
}

void CConfigDlg::OnOK() {
  // A length or range check that fails has already told the user, and the dialog stays open.
  if (!UpdateData(TRUE)) return;
  const std::string name = static_cast<const char*>(m_deviceName);
  const char* refusal = name.empty()            ? "Please enter a device name."
                        : NameInUse(name.c_str()) ? "That device name is being used by another device."
                                                  : nullptr;
  if (refusal) {
    m_device.Tell(refusal, MB_ICONEXCLAMATION | MB_OK);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_TC_DEVICE_NAME));
    return;
  }
  EndDialog(IDOK);
}

}  // namespace tc
