// The device's side of its dialogs: the configuration, the memory dialogs,
// the EQ program file dialogs and About.
#include <CAboutDlg.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>
#include <config_names.h>
#include <eqp_file_dialogs.h>
#include <tqlog.h>

#include <cstring>

#include "CMyeq.h"
#include "sony_config_dlg.h"
#include "sony_dialog_ids.h"
#include "sony_memory_dlg.h"

using namespace sony;

namespace {
// Shared by the save and load dialogs, so both offer the same file type and use the same control
// ids.
const plugin::EqpDialogStyle kFileDialogs = {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_SONY_EQP_COMMENT,
                                              IDC_SONY_EQP_PREVIEW, " "};
}  // namespace

// The configuration text is parsed into m_portNumber and m_unitId, and the dialog works on copies
// of them. After OK the members hold the chosen values just while HandOverConfiguration runs.
// Every way out then restores the old port and unit, so configuring does not itself change the
// ones the device holds. A text that can't be parsed and a cancelled dialog both return -1.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  // Makes this DLL's module state current, so that dialog templates and strings are looked up in
  // its own resources. It has to come before any dialog is built.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int port = m_portNumber, unit = m_unitId;
  auto restore = [&] {
    m_portNumber = port;
    m_unitId = unit;
    m_configFromPanel = false;
  };
  if (!ParsePortDescription(config)) {
    restore();
    return -1;
  }
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  // A sameTypeCount of 2 makes the search for a free default name start at number 3.
  dialog.m_nameNumber = static_cast<int>(sameTypeCount) + 1;
  dialog.m_deviceRecord = device;
  dialog.m_portNumber = m_portNumber;
  dialog.m_unitId = m_unitId;
  // Without records from the host the device name stays empty, which the dialog takes as a device
  // being added.
  if (count && entries)
    plugin::TakeChannelRecords(*entries, *count, kChannels, false, &dialog.m_deviceName, dialog.m_channelNames,
                               dialog.m_show);
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    m_portNumber = dialog.m_portNumber;
    m_unitId = dialog.m_unitId;
    result = HandOverConfiguration(
        config, length, count, entries,
        plugin::MakeChannelRecords(dialog.m_deviceName, dialog.m_channelNames, dialog.m_show, kChannels));
  }
  restore();
  return result;
}

void CMyeq::DoRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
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

int CMyeq::StoreToDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CEqpSaveDlg dialog(m_lastOpenFolder.c_str(), CWnd::FromHandle(m_mainWindow), kFileDialogs);
  // Cancelling returns 0 without touching a file; otherwise the result is that of StoreToFile.
  if (dialog.DoModal() != IDOK) return 0;
  return StoreToFile(static_cast<const char*>(dialog.GetPathName()), static_cast<const char*>(dialog.m_comment));
}

int CMyeq::RecallFromDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CEqpLoadDlg dialog(m_lastOpenFolder.c_str(), CWnd::FromHandle(m_mainWindow), kFileDialogs);
  if (dialog.DoModal() != IDOK) return 0;
  return RecallFromFile(static_cast<const char*>(dialog.GetPathName()));
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString version;
  version.LoadString(2);
  plugin::AboutContents contents{IDD_SONY_ABOUT, IDC_SONY_LOGO, "SONYLOGO", kIdentity.longName,
                                 CAboutDlg::VersionText(version), kIdentity.longName};
  CAboutDlg dialog(contents, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
  return S_OK;
}
