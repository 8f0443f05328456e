// The plug-in's About box: its logo, its version and the device it speaks
// to (for DMS 1 plug-ins the version of the processor it found).
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CDialog.h>
#include <afx/CString.h>

#include "dialog_device.h"

namespace plugin {

// What an About box shows, on which of the plug-in's templates.
struct AboutContents {
  UINT templateId;
  int logoId;
  const char* logoName;  // the bitmap resources' name, without the state letter
  const char* longName;  // in the caption
  CString versionLine;   // control versionId
  CString deviceLine;    // control deviceId
  int versionId = 1004;
  int deviceId = 1005;
  CString extraLine{};  // a third line on control extraId, when it is not 0
  int extraId = 0;
};

}  // namespace plugin

class CAboutDlg : public CDialog {
public:
  CAboutDlg(plugin::DialogDevice& device, CWnd* parent);
  CAboutDlg(const plugin::AboutContents& contents, CWnd* parent);
  BOOL OnInitDialog() override;

  // "DLL Version %s" and the hardware line, as the box shows them.
  static CString VersionText(const char* version);
  static CString HardwareText(const char* shortName, bool detected, int hardwareVersion);

private:
  plugin::AboutContents m_contents;
  CBitmapButton m_logo;
};

namespace plugin {
// IEqDevice::About of a device with the shared dialogs: the box, modal over the main window; S_OK.
HRESULT ShowAboutBox(DialogDevice& device);
// The box of contents, modal over parent, with the resources current (the caller's module); S_OK.
HRESULT ShowAboutBox(const AboutContents& contents, HWND parent);
// The version line of the plug-in whose resources are current: its string 2 after "DLL Version".
CString ModuleVersionText();
// The contents of a plug-in's own About template that names the device by the plug-in's long name
// and shows the version line of the resources current.
AboutContents NamedAboutContents(UINT templateId, int logoId, const char* logoName, const char* longName);
}  // namespace plugin
