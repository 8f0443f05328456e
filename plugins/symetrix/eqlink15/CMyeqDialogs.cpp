// The device's side of its dialogs: About and the configuration.
#include <CAboutDlg.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>
#include <configure_scope.h>
#include <serial_config_dlg.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"

using namespace symetrix;

// Runs the device's two dialogs, the About box and the serial configuration. Both switch to this
// module's state first, so that dialog templates and bitmaps are looked up in the plug-in's
// resources and not in the host's. Configure starts from the configuration string it is given and
// hands the dialog a formatter that writes the chosen values in that same form.
HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_SYMETRIX_ABOUT, IDC_SYMETRIX_LOGO, "SYMETRIXLOGO", kIdentity.longName);
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  static const plugin::SerialConfigForm kForm = {
      IDD_SYMETRIX_CONFIG, kIdentity.longName, IDC_SYMETRIX_DEVICE_NAME, IDC_SYMETRIX_UNIT_ID, IDC_SYMETRIX_COM1,
      IDC_SYMETRIX_SYSTEM_CONTROL, 0, 0xFFFF, kChannels, {IDC_SYMETRIX_SHOW1, IDC_SYMETRIX_SHOW2},
      {IDC_SYMETRIX_NAME1, IDC_SYMETRIX_NAME2}, {"Output 1", "Output 2"}, "9022",
      {IDC_SYMETRIX_19200, IDC_SYMETRIX_38400}, {19200, 38400}};
  const plugin::ConfigureScope scope(m_configFromPanel, m_portNumber, m_unitId, m_speed);
  HRESULT result = -1;
  // A string that does not parse shows no dialog and returns -1; otherwise the dialog opens with
  // the port, unit and speed just parsed.
  if (ParsePortDescription(config)) {
    plugin::SerialConfigValues values{m_portNumber, m_unitId, m_speed};
    result = plugin::RunSerialConfig(
        kForm, plugin::ConfigActionsOf(*this), &values,
        [](const plugin::SerialConfigValues& v) {
          // Port 1, speed 38400 and unit 1 give the form of DefaultPortDescription.
          char text[64];
          std::snprintf(text, sizeof text, "COM %d, SPEED %d, ID %d", v.port, v.speed, v.unitId);
          return std::string(text);
        },
        config, length, count, entries, sameTypeCount, device, parent, &m_configuredChannels);
  }
  return result;
}
