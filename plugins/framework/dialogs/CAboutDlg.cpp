#include "CAboutDlg.h"

#include <afx/ModuleState.h>
#include <device_object.h>

#include "dialog_ids.h"

CAboutDlg::CAboutDlg(plugin::DialogDevice& device, CWnd* parent) : CDialog(IDD_ABOUT_DEVICE, parent), m_device(device) {}

CString CAboutDlg::VersionText(const char* version) {
  CString text;
  text.Format("DLL Version %s", version);
  return text;
}

CString CAboutDlg::HardwareText(const char* shortName, bool detected, int hardwareVersion) {
  CString text;
  if (detected)
    text.Format("%s Version %.2f", shortName, 1 + hardwareVersion * 0.01);
  else
    text.Format("< No %s Detected >", shortName);
  return text;
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_LOGO, m_device.LogoName());
  m_logo.AutoLoad(IDC_ABOUT_LOGO, this);
  CString caption;
  caption.Format("About VEL Tessra DLL For %s", m_device.Names().longName);
  SetWindowText(caption);
  ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_VERSION, VersionText(m_device.Names().version));
  const bool detected = m_device.HardwareDetected();
  const std::string unit = detected ? m_device.DetectedUnitName() : m_device.Names().shortName;
  ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_HARDWARE, HardwareText(unit.c_str(), detected, m_device.HardwareVersion()));
  return TRUE;
}

namespace plugin {

HRESULT ShowAboutBox(DialogDevice& device) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAboutDlg dialog(device, CWnd::FromHandle(device.MainWindow()));
  dialog.DoModal();
  return S_OK;
}

}  // namespace plugin
