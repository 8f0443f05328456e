// The modal dialogs of the device: Recall Program (both halves, the inputs
// or the outputs from a file), Store Program (to a file) and About.
#include <CAboutDlg.h>
#include <CDiskMemoryDlg.h>
#include <afx/CDialog.h>
#include <afx/ModuleState.h>
#include <dialog_ids.h>
#include <eqp_file_dialogs.h>

#include <config_names.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "richmond_config_dlg.h"

namespace {

// The open dialog previews a program file as "tag <comment>".
plugin::ProgramFileForm FileForm() {
  plugin::ProgramFileForm form;
  form.dialogs.previewSeparator = " ";
  form.storeAnswersOne = true;
  return form;
}

}  // namespace

void CMyeq::DoRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  // Three buttons, each recalls its halves (1 inputs, 2 outputs) and closes the dialog.
  CDiskMemoryDlg dialog(IDD_RSD_RECALL, {{IDC_RSD_RECALL_BOTH, 3}, {IDC_RSD_RECALL_INPUTS, 1}, {IDC_RSD_RECALL_OUTPUTS, 2}},
                        [this](int halves) { RecallFromDisk((halves & 1) != 0, (halves & 2) != 0); },
                        CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
}

void CMyeq::DoStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  CDiskMemoryDlg dialog(IDD_RSD_STORE, IDC_RSD_STORE_DISK, [this] { StoreToDisk(); }, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
}

int CMyeq::StoreToDisk() { return StoreProgramToDisk(FileForm()); }

int CMyeq::RecallFromDisk(bool inputs, bool outputs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastFolder, m_mainWindow, &path, FileForm().dialogs)) return 0;
  return RecallFromFile(path, inputs, outputs);
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  // The unit does not report a version: the device line stays empty.
  const plugin::DeviceIdentity& names = richmond::kIdentity;
  plugin::AboutContents contents{IDD_ABOUT_DEVICE, IDC_ABOUT_LOGO, kLogoName, names.longName,
                                 CAboutDlg::VersionText(names.version), ""};
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG, EqDeviceHandle device,
                         HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The new unit id takes effect when the host connects with the text handed back.
  const int unit = m_unitId;
  HRESULT result = -1;
  bool openSystemControl = false;
  if (ParsePortDescription(config)) {
    BusyScope busy(m_host, 1);
    richmond::CConfigDlg dialog(*this, CWnd::FromHandle(parent));
    dialog.m_deviceRecord = device;
    dialog.m_unitId = m_unitId;
    plugin::TakeChannelRecords(count && entries ? *entries : nullptr, count ? *count : 0, richmond::kChannels, false,
                               &dialog.m_deviceName, dialog.m_names, dialog.m_shown);
    if (dialog.DoModal() == IDOK) {
      m_unitId = dialog.m_unitId;
      result = HandOverConfiguration(config, length, count, entries,
                                     plugin::MakeChannelRecords(dialog.m_deviceName, dialog.m_names, dialog.m_shown,
                                                                richmond::kChannels));
      openSystemControl = dialog.m_openSystemControl && result == S_OK;
    }
  }
  m_unitId = unit;
  m_configFromPanel = false;
  if (openSystemControl) OpenSystemControl();
  return result;
}
