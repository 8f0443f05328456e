/*
 * Builds and shows the modal About box. Both ShowAboutBox forms end in one AboutContents record,
 * either gathered from a device or supplied by the caller, and OnInitDialog copies that record
 * into the controls once the window exists. The text helpers are shared, so version lines read
 * alike on both routes.
 */
#include "CAboutDlg.h"

#include <afx/ModuleState.h>
#include <dialog_module_state.h>
#include <device_object.h>

#include "dialog_ids.h"

#include <string>

namespace {
plugin::AboutContents ContentsOf(plugin::DialogDevice& device) {
  // A detected unit is named as it reported itself; otherwise by the plug-in's short name.
  const bool detected = device.HardwareDetected();
  // Name and detected flag come from one reading of HardwareDetected, so the hardware line cannot
  // mix the two cases.
  const std::string unit = detected ? device.DetectedUnitName() : device.Names().shortName;
  return {IDD_ABOUT_DEVICE,
          IDC_ABOUT_LOGO,
          device.LogoName(),
          device.Names().longName,
          CAboutDlg::VersionText(device.Names().version),
          CAboutDlg::HardwareText(unit.c_str(), detected, device.HardwareVersion()),
          IDC_ABOUT_VERSION,
          IDC_ABOUT_HARDWARE};
}
}  // namespace

CAboutDlg::CAboutDlg(plugin::DialogDevice& device, CWnd* parent) : CAboutDlg(ContentsOf(device), parent) {}

CAboutDlg::CAboutDlg(const plugin::AboutContents& contents, CWnd* parent)
    : CDialog(contents.templateId, parent), m_contents(contents) {}

CString CAboutDlg::VersionText(const char* version) {
  CString text;
  text.Format("DLL Version %s", version);
  return text;
}

CString CAboutDlg::HardwareText(const char* shortName, bool detected, int hardwareVersion) {
  CString text;
  // The version number counts hundredths above 1.00: 0 gives "Version 1.00", 25 gives "Version
  // 1.25". It is ignored when no unit is detected.
  if (detected)
    text.Format("%s Version %.2f", shortName, 1 + hardwareVersion * 0.01);
  else
    text.Format("< No %s Detected >", shortName);
  return text;
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, m_contents.logoId, m_contents.logoName);
  // AutoLoad finds its bitmaps by the control's caption, so the logo name has to be set as its
  // text first.
  m_logo.AutoLoad(static_cast<UINT>(m_contents.logoId), this);
  CString caption;
  caption.Format("About VEL Tessra DLL For %s", m_contents.longName);
  SetWindowText(caption);
  ::SetDlgItemTextA(m_hWnd, m_contents.versionId, m_contents.versionLine);
  ::SetDlgItemTextA(m_hWnd, m_contents.deviceId, m_contents.deviceLine);
  // An id of 0 means the template has no extra line.
  if (m_contents.extraId) ::SetDlgItemTextA(m_hWnd, m_contents.extraId, m_contents.extraLine);
  return TRUE;
}

namespace plugin {

HRESULT ShowAboutBox(DialogDevice& device) {
  // Set before the dialog is constructed, so that its template and bitmaps come from the device's
  // module.
  AFX_MANAGE_STATE(ModuleStateOf(device));
  CAboutDlg dialog(device, CWnd::FromHandle(device.MainWindow()));
  dialog.DoModal();
  return S_OK;
}

// Leaves the module state alone: the caller's current one decides where templateId is looked up.
HRESULT ShowAboutBox(const AboutContents& contents, HWND parent) {
  CAboutDlg dialog(contents, CWnd::FromHandle(parent));
  dialog.DoModal();
  return S_OK;
}

AboutContents NamedAboutContents(UINT templateId, int logoId, const char* logoName, const char* longName) {
  // The long name serves twice, for the caption and as the device line, so no hardware state is
  // shown.
  return {templateId, logoId, logoName, longName, ModuleVersionText(), longName};
}

CString ModuleVersionText() {
  CString version;
  // String resource 2 of the current module holds the version; if it cannot be loaded, the line
  // ends after "DLL Version ".
  version.LoadString(2);
  return CAboutDlg::VersionText(version);
}

}  // namespace plugin
