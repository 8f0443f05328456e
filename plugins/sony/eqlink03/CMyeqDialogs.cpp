// The device's side of its dialogs: the configuration, the memory dialogs and About.
#include <CAboutDlg.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>
#include <configure_scope.h>
#include <serial_config_dlg.h>
#include <tqlog.h>

#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "sony_dialog_ids.h"
#include "sony_memory_dlg.h"

using namespace sony;

// The result is -1, and no dialog appears, when ParsePortDescription rejects config. Otherwise the
// dialog starts from the port number and unit id as they stand after that parse, and its own
// result goes back to the caller.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  // The module state has to be switched before any dialog is built, or MFC would look for the
  // dialog template in the host's resources.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  static const plugin::SerialConfigForm kForm = {
      IDD_SONY_CONFIG, kIdentity.longName, IDC_SONY_DEVICE_NAME, IDC_SONY_UNIT_ID, IDC_SONY_COM1,
      IDC_SONY_SYSTEM_CONTROL, 1, kUnits, kChannels,
      {1045, 1047, 1046, 1048, 1049, 1050, 1051, 1052}, {1005, 1007, 1006, 1008, 1009, 1010, 1011, 1012},
      {"Input 1", "Input 2", "Output A", "Output B", "Output C", "Output D", "Output E", "Output F"},
      "SRP-F300"};
  // The scope is built before the parse and lives until the return, so it spans both the parse and
  // the dialog.
  const plugin::ConfigureScope scope(m_configFromPanel, m_portNumber, m_unitId);
  HRESULT result = -1;
  if (ParsePortDescription(config)) {
    plugin::SerialConfigValues values{m_portNumber, m_unitId};
    result = plugin::RunSerialConfig(
        kForm, plugin::ConfigActionsOf(*this), &values, plugin::ComPortUnitText, config, length, count, entries, sameTypeCount, device, parent, &m_configuredChannels);
  }
  return result;
}

// Recall and store run through the same helper; the flag alone tells them apart, false for recall
// and true for store.
void CMyeq::DoRecallDialog() { plugin::RunMemoryDialogBusy(*this, false, m_mainWindow); }

void CMyeq::DoStoreDialog() { plugin::RunMemoryDialogBusy(*this, true, m_mainWindow); }

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_SONY_ABOUT, IDC_SONY_LOGO, "SONYLOGO", kIdentity.longName);
  return plugin::ShowAboutBox(contents, m_mainWindow);
}
