// The configuration, memory, EQ program file and About dialogs.
#include <CAboutDlg.h>
#include <afx/ModuleState.h>
#include <config_names.h>
#include <configure_scope.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstring>

#include "CMyeq.h"
#include "ramsa_config_dlg.h"
#include "ramsa_dialog_ids.h"
#include "ramsa_memory_dlg.h"

using namespace ramsa;

namespace {
// The filter text is in the form MFC file dialogs take: description and pattern parted by bars,
// with a double bar at the end.
const plugin::ProgramFileForm kFiles = {
    {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_RAMSA_EQP_COMMENT, IDC_RAMSA_EQP_PREVIEW, " "}};
}  // namespace

// The flag chooses the dialog: false recalls, true stores.
void CMyeq::DoRecallDialog() { plugin::RunMemoryDialogBusy(*this, false, m_mainWindow); }

void CMyeq::DoStoreDialog() { plugin::RunMemoryDialogBusy(*this, true, m_mainWindow); }

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

HRESULT CMyeq::About() {
  // Makes the plug-in's own module current, so that the dialog and logo are looked up in its
  // resources and not in the host's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_RAMSA_ABOUT, IDC_RAMSA_LOGO, "RAMSALOGO", kIdentity.longName);
  contents.versionId = IDC_RAMSA_ABOUT_VERSION;
  contents.deviceId = IDC_RAMSA_ABOUT_DEVICE;
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

void CMyeq::SetHeaderByte(size_t offset, int value) {
  // An unchanged value stops here, so setting a control to what it already shows sends nothing to
  // the unit and does not notify the host.
  if (offset >= kImageSize || m_image[offset] == value) return;
  m_image[offset] = static_cast<uint8_t>(value);
  QueueWrite(offset, 1);
  NotifyHostIfEnabled(0);
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The new port takes effect when the host connects with the new text.
  const plugin::ConfigureScope scope(m_configFromPanel, m_portNumber, m_speed, m_unitId);
  // Parsing overwrites the port, speed and ID members with those of the host's text, which is why
  // the scope above is set up first. A text that does not parse ends the call before a dialog
  // appears.
  if (!ParsePortDescription(config)) return -1;
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceRecord = device;
  dialog.m_portNumber = m_portNumber;
  dialog.m_speed = m_speed;
  dialog.m_unitId = m_unitId;
  if (count && entries)
    plugin::TakeChannelRecords(*entries, *count, kChannels, true, &dialog.m_deviceName, dialog.m_channelNames,
                               dialog.m_show);
  // Stays -1 when the dialog is cancelled, and the host's text and records are then not touched.
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    // PortDescription prints these three members, so they take the dialog's values before the
    // configuration is handed over.
    m_portNumber = dialog.m_portNumber;
    m_speed = dialog.m_speed;
    m_unitId = dialog.m_unitId;
    result = HandOverConfiguration(
        config, length, count, entries,
        plugin::MakeChannelRecords(dialog.m_deviceName, dialog.m_channelNames, dialog.m_show, kChannels));
  }
  return result;
}
