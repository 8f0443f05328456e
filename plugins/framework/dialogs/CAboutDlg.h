// The plug-in's About box: its logo, its version and the version of the
// processor it found.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CDialog.h>

#include "dialog_device.h"

class CAboutDlg : public CDialog {
public:
  CAboutDlg(plugin::DialogDevice& device, CWnd* parent);
  BOOL OnInitDialog() override;

  // "DLL Version %s" and the hardware line, as the box shows them.
  static CString VersionText(const char* version);
  static CString HardwareText(const char* shortName, bool detected, int hardwareVersion);

private:
  plugin::DialogDevice& m_device;
  CBitmapButton m_logo;
};

namespace plugin {
// IEqDevice::About of a device with the shared dialogs: the box, modal over the main window; S_OK.
HRESULT ShowAboutBox(DialogDevice& device);
}  // namespace plugin
