// The configuration, memory, EQ program file and About dialogs.
#include <CAboutDlg.h>
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstring>

#include "CMyeq.h"
#include "ramsa_config_dlg.h"
#include "ramsa_dialog_ids.h"
#include "ramsa_memory_dlg.h"

using namespace ramsa;

namespace {
const plugin::EqpDialogStyle kFileDialogs = {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_RAMSA_EQP_COMMENT,
                                              IDC_RAMSA_EQP_PREVIEW, " "};
}  // namespace

// The module state must be switched before the dialog is built, so that its template is looked up
// in the plug-in's own resources and not in the host's.
void CMyeq::DoRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // DoModal returns only when the dialog has closed, so this scope covers the whole time it is
  // open.
  BusyScope busy(m_host, 1);
  CRecallMemoryDlg dialog(*this, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
}

void CMyeq::DoStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  CStoreMemoryDlg dialog(*this, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
}

// Returns 0 when the user cancels the file dialog, otherwise the result of StoreToFile.
int CMyeq::StoreToDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path, comment;
  if (!plugin::AskEqpSavePath(m_lastOpenFolder, m_mainWindow, &path, &comment, kFileDialogs)) return 0;
  return StoreToFile(path, comment);
}

int CMyeq::RecallFromDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastOpenFolder, m_mainWindow, &path, kFileDialogs)) return 0;
  return RecallFromFile(path);
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString version;
  // String 2 comes from the plug-in's own resources, which again depends on the module state set
  // above.
  version.LoadString(2);
  plugin::AboutContents contents{IDD_RAMSA_ABOUT,
                                 IDC_RAMSA_LOGO,
                                 "RAMSALOGO",
                                 kIdentity.longName,
                                 CAboutDlg::VersionText(version),
                                 kIdentity.longName,
                                 IDC_RAMSA_ABOUT_VERSION,
                                 IDC_RAMSA_ABOUT_DEVICE};
  CAboutDlg dialog(contents, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
  return S_OK;
}

void CMyeq::SetHeaderByte(size_t offset, int value) {
  // An offset past the image or an unchanged value ends here, so neither a write to the unit nor a
  // notice to the host results.
  if (offset >= kImageSize || m_image[offset] == value) return;
  m_image[offset] = static_cast<uint8_t>(value);
  QueueWrite(offset, 1);
  NotifyHost(0);
}

// Hands its result back only through config, count and entries; the port, speed and unit members
// serve as working space and are put back on both exits. S_OK needs the OK button, a description
// that fits and both list pointers; everything else gives -1.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int port = m_portNumber, speed = m_speed, unit = m_unitId;
  // The new port takes effect when the host connects with the new text.
  auto restore = [&] {
    m_portNumber = port;
    m_speed = speed;
    m_unitId = unit;
    m_configFromPanel = false;
  };
  if (!ParsePortDescription(config)) {
    restore();
    return -1;
  }
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceRecord = device;
  dialog.m_portNumber = m_portNumber;
  dialog.m_speed = m_speed;
  dialog.m_unitId = m_unitId;
  // An id below kChannels names a channel, while any other id supplies the device name. A null
  // count or list leaves the dialog's own defaults.
  for (WORD i = 0; count && entries && *entries && i < *count; ++i) {
    const MinorDevice& entry = (*entries)[i];
    // The bounded length keeps a name that fills its whole field, without a closing zero, from
    // being read past its end.
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id < kChannels) {
      dialog.m_channelNames[entry.id] = name.c_str();
      dialog.m_show[entry.id] = (entry.flags & kMinorDeviceActive) ? 1 : 0;
    } else {
      dialog.m_deviceName = name.c_str();
    }
  }
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    m_portNumber = dialog.m_portNumber;
    m_speed = dialog.m_speed;
    m_unitId = dialog.m_unitId;
    // This describes the members just set from the dialog, so it must come after those assignments
    // and before restore.
    if (!config || GetPortDescription(config, length) != S_OK) {
      _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
      ShowMessage("The configuration could not be passed to the program.", MB_ICONEXCLAMATION);
    } else if (count && entries) {
      // The host receives a pointer into this member vector, so the list remains the plug-in's and
      // holds only until the vector is next changed.
      m_configuredChannels.clear();
      m_configuredChannels.push_back(MakeMinorDevice(kMinorDeviceWhole, 0, dialog.m_deviceName));
      for (int c = 0; c < kChannels; ++c) {
        // A channel without a name is left out even when it is marked as shown. The device itself
        // always comes first, so two named channels give a count of 3.
        if (dialog.m_channelNames[c].IsEmpty()) continue;
        m_configuredChannels.push_back(
            MakeMinorDevice(static_cast<BYTE>(c), dialog.m_show[c] ? kMinorDeviceActive : 0, dialog.m_channelNames[c]));
      }
      *count = static_cast<WORD>(m_configuredChannels.size());
      *entries = m_configuredChannels.data();
      result = S_OK;
    }
  }
  restore();
  return result;
}
