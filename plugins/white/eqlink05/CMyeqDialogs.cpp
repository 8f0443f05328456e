// The dialogs the device object runs itself: configuration, memories and About.
#include <CAboutDlg.h>
#include <afx/ModuleState.h>
#include <configure_scope.h>
#include <config_names.h>

#include "CMyeq.h"
#include "white_config_dlg.h"
#include "white_dialog_ids.h"
#include "white_memory_dlg.h"

using namespace white;

// Returns -1 with nothing handed over when the text does not parse or the dialog ends in anything
// but IDOK.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  // Makes this library's module state current, so MFC looks up the dialog template in the
  // plug-in's own resources.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The host applies the new configuration through Connect.
  const plugin::ConfigureScope scope(m_configFromPanel, m_portNumber, m_unitId, m_model.channelCount);
  HRESULT result = -1;
  // Parsing also stores what it reads: "COM 2, CHANNELS 4, ID 17" sets port 2, four channels and
  // unit 17, which the dialog is then filled from.
  if (ParsePortDescription(config)) {
    CConfigDlg dialog(*this, CWnd::FromHandle(parent));
    dialog.m_nameNumber = static_cast<int>(sameTypeCount);
    dialog.m_deviceRecord = device;
    dialog.m_portNumber = m_portNumber;
    dialog.m_unitId = m_unitId;
    dialog.m_channelCount = m_model.channelCount;
    // With either pointer null, a null list of length 0 is passed, so neither is dereferenced
    // here.
    plugin::TakeChannelRecords(count && entries ? *entries : nullptr, count ? *count : 0, kChannels, false,
                               &dialog.m_deviceName, dialog.m_channelNames, dialog.m_show);
    if (dialog.DoModal() == IDOK) {
      // PortDescription() prints these three members, so they take the chosen values before the
      // handover.
      m_unitId = dialog.m_unitId;
      m_model.channelCount = dialog.m_channelCount;
      m_portNumber = dialog.m_portNumber;
      result = HandOverConfiguration(
          config, length, count, entries,
          plugin::MakeChannelRecords(dialog.m_deviceName, dialog.m_channelNames, dialog.m_show, kChannels));
    }
  }
  return result;
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_WHITE_ABOUT, IDC_WHITE_LOGO, "WHITELOGO", kIdentity.longName);
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

// The flag separates the two uses of the shared helper: false recalls, true stores.
void CMyeq::ShowRecallMemoryDlg() { plugin::RunMemoryDialogBusy(*this, false, m_mainWindow); }

void CMyeq::ShowStoreMemoryDlg() { plugin::RunMemoryDialogBusy(*this, true, m_mainWindow); }
