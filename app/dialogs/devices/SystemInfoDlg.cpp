/*
 * Keeps its own copy of the device list and, once the window exists, writes two texts per device
 * into consecutive controls.
 */
#include "SystemInfoDlg.h"

CSystemInfoDlg::CSystemInfoDlg(const MediaDeviceInUse (&devices)[kMediaDeviceSlots], CWnd* parent)
    : CDialog(IDD, parent) {
  // The names are copied into CStrings; a null name becomes an empty one.
  for (int i = 0; i < kMediaDeviceSlots; ++i)
    m_devices[i] = {devices[i].id, devices[i].name ? devices[i].name : "", devices[i].driverVersion};
}

void CSystemInfoDlg::Describe(int id, const char* name, DWORD version, CString& nameText, CString& versionText) {
  if (id == -1) {
    nameText = "None";
    versionText.Empty();
    return;
  }
  nameText = name;
  // Major is bits 8..15, minor bits 0..7: 0x030A gives "Version 3.10".
  versionText.Format("Version %u.%u", static_cast<unsigned>((version >> 8) & 0xFF), static_cast<unsigned>(version & 0xFF));
}

BOOL CSystemInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // In control order: wave in, MIDI in, MIDI out, wave out.
  int control = kFirstText;
  // Each device takes two IDs: 289 and 290, then 291 and 292.
  for (const Line& d : m_devices) {
    CString name, version;
    Describe(d.id, d.name, d.driverVersion, name, version);
    SetDlgItemText(control++, name);
    SetDlgItemText(control++, version);
  }
  return TRUE;
}
