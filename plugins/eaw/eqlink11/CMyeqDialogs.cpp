// The dialogs the device object runs: configuration, the memory dialogs
// (local disk storage only) and About.
#include <CAboutDlg.h>
#include <CDiskMemoryDlg.h>
#include <configure_scope.h>
#include <device_memory_dialog.h>
#include <afx/ModuleState.h>
#include <config_names.h>
#include <tqlog.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "eaw_config_dlg.h"
#include "eaw_dialog_ids.h"

using namespace eaw;

// Hands back three things on OK: the configuration text in config, the channel records through
// entries and their number through count. S_OK needs all of them; a cancelled dialog, text that
// does not parse or text that does not fit in length gives -1.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The new settings take effect when the host opens or connects with the text handed back.
  const plugin::ConfigureScope scope(m_configFromPanel, m_serial, m_portNumber, m_unitId);
  // A null or malformed text ends here, before any dialog is shown. The parse fills the port,
  // serial and unit members that the dialog fields are loaded from below.
  if (!ParsePortDescription(config)) return -1;
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceRecord = device;
  dialog.m_portNumber = m_portNumber;
  dialog.m_serial = m_serial ? 1 : 0;
  dialog.m_unitId = m_unitId;
  // When count or entries is null, no records are passed in and the count is taken as 0.
  plugin::ConfigNames names = plugin::ReadConfigRecords(count && entries ? *entries : nullptr, count ? *count : 0, kChannels);
  dialog.m_deviceName = names.device.c_str();
  for (int c = 0; c < kChannels; ++c) {
    dialog.m_channelNames[c] = names.channels[c].name.c_str();
    dialog.m_show[c] = names.channels[c].shown ? 1 : 0;
  }
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    // The members must hold the dialog's values before GetPortDescription, because PortDescription
    // formats the text from them: serial, port 2 and unit 5 give "COM 2, ID 5".
    m_serial = dialog.m_serial != 0;
    m_portNumber = dialog.m_portNumber;
    m_unitId = dialog.m_unitId;
    names.device = static_cast<const char*>(dialog.m_deviceName);
    for (int c = 0; c < kChannels; ++c)
      names.channels[c] = {static_cast<const char*>(dialog.m_channelNames[c]), dialog.m_show[c] != 0};
    if (!config || GetPortDescription(config, length) != S_OK) {
      _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
      ShowMessage("The configuration could not be passed to the program.", MB_ICONEXCLAMATION);
    } else if (count && entries) {
      // The records are kept in a member because the host receives a pointer into them that must
      // outlive this call. The next successful Configure replaces them.
      m_configuredChannels = plugin::ConfigRecords(names);
      *count = static_cast<WORD>(m_configuredChannels.size());
      *entries = m_configuredChannels.data();
      result = S_OK;
    }
  }
  return result;
}

// The dialog gets a callback into the device object, so reading the file and replacing the model
// stay here and not in the dialog class.
void CMyeq::DoRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::RunBusyDialog<CDiskMemoryDlg>(*this, IDD_EAW_RECALL, IDC_EAW_RECALL_DISK, [this] { RecallFromDisk(); },
                                        CWnd::FromHandle(m_mainWindow));
}

void CMyeq::DoStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::RunBusyDialog<CDiskMemoryDlg>(*this, IDD_EAW_STORE, IDC_EAW_STORE_DISK, [this] { StoreToDisk(); },
                                        CWnd::FromHandle(m_mainWindow));
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_EAW_ABOUT, IDC_EAW_LOGO, kLogoName, kIdentity.longName);
  contents.versionId = IDC_EAW_ABOUT_VERSION;
  contents.deviceId = IDC_EAW_ABOUT_NAME;
  return plugin::ShowAboutBox(contents, m_mainWindow);
}
