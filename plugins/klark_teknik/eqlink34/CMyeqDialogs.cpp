// The device's side of the dialogs: configuration (unit address, device
// name and the two channels), the program dialogs, EQ program files and
// About.
#include <CAboutDlg.h>
#include <CConfigDlg.h>
#include <afx/ModuleState.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include <cstring>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "kt_file.h"
#include "kt_wire.h"
#include "dialog_ids.h"

using namespace kt;

namespace {
// Connects the device to its dialogs and program files. Configure hands the host a new port text
// without changing the live address. Recall and store dialogs pass their choice of both channels,
// A or B as a kind. StoreToFile encodes the image under that kind, while RecallFromFile decodes a
// file, copies all settings or one channel block into the image, and then sends everything to the
// unit.
bool IsProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file) {
  return DecodeProgramFile(bytes, size, file) == FileCheck::kOk;
}
// Rows 0 and 1 stand for themselves; an id above 1 has no row and gives -1.
int SameRow(int id) { return id <= 1 ? id : -1; }
}  // namespace

const plugin::ConfigForm& CMyeq::ConfigurationForm() const {
  static const plugin::ConfigForm form = {IDD_KT_CONFIG, IDC_KT_DEVICE_NAME, IDC_KT_ADDRESS, 0, 0, 0, 0,
                                          {1005, 1006, 0, 0, 0, 0, 0, 0, 0},
                                          {1011, 1012, 0, 0, 0, 0, 0, 0, 0},
                                          0,
                                          2,
                                          126,
                                          {},
                                          "eqlink34 Configuration"};
  return form;
}

const char* CMyeq::DefaultChannelName(int channel) const {
  return channel == 0 ? "Ch A" : channel == 1 ? "Ch B" : "";
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const uint8_t address = m_address;
  // ParsePort writes m_address, which serves here only to fill the dialog; the saved address is
  // put back before returning.
  if (!ParsePort(config)) return -1;
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceHandle = device;
  dialog.m_midiChannel = m_address;
  if (count && entries) dialog.TakeRecords(*entries, *count, SameRow, 0, 1);
  HRESULT result = -1;
  // Cancel or an address outside 1 to 126 leaves the result at -1 and hands nothing over. Address
  // 0 is accepted in a port text but not from the dialog.
  if (dialog.DoModal() == IDOK && dialog.m_midiChannel >= 1 && dialog.m_midiChannel <= 126) {
    // The port text carries the new address; Connect applies it.
    const std::string port = "Addr " + std::to_string(dialog.m_midiChannel);
    result = dialog.HandOver(port, config, length, count, entries, SameRow, &m_configuredChannels);
  }
  m_address = address;
  return result;
}

HRESULT CMyeq::About() {
  // MFC looks up dialog templates in the current module state, so it must be this DLL's before the
  // box is built.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::AboutContents contents{IDD_ABOUT_DEVICE, IDC_ABOUT_LOGO, LogoName(), m_identity.longName,
                                 CAboutDlg::VersionText(m_identity.version), CString()};
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

void CMyeq::DoRecallDialog() {
  RunProgramDialog({IDD_KT_RECALL, IDC_KT_MEMORY, kMemories, IDC_KT_RECALL_DEVICE,
                    {{IDC_KT_LOAD_BOTH, kStoreBoth}, {IDC_KT_LOAD_A, kStoreA}, {IDC_KT_LOAD_B, kStoreB}}, {}},
                   false);
}

void CMyeq::DoStoreDialog() {
  RunProgramDialog({IDD_KT_STORE, IDC_KT_MEMORY, kMemories, IDC_KT_STORE_DEVICE,
                    {{IDC_KT_STORE_BOTH, kStoreBoth}, {IDC_KT_STORE_A, kStoreA}, {IDC_KT_STORE_B, kStoreB}}, {}},
                   true);
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment, int kind) {
  if (!SaveProgramFile(path, EncodeProgramFile(m_image, comment, kind), comment)) return 0;
  // The snapshot moves only after the file is written; a failed save leaves the settings counted
  // as they were.
  TakeSnapshot();
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path, int target) {
  ProgramFile file;
  if (!LoadProgramFile(path, kFileSize, kFileDeviceName, &IsProgramFile, &file)) return 0;
  if (target == kStoreBoth) {
    std::memcpy(m_image.data(), file.settings, kSettingsSize);
  } else {
    // A file of both channels does not say which one a single target should get, so it is refused
    // before the image is touched.
    if (file.kind == kStoreBoth) {
      RefuseDualChannelFile(path);
      return 0;
    }
    // Source and target are chosen apart, so a channel can change sides: a file of kind A recalled
    // to B has from = 0 and to = 1, and its first block lands on the second block of the image.
    const int from = file.kind == kStoreA ? 0 : 1, to = target == kStoreA ? 0 : 1;
    std::memcpy(m_image.data() + BlockOf(to), file.settings + BlockOf(from), kBlockSize);
  }
  TakeProgramName(path, file.comment);
  TakeSnapshot();
  // The result is not looked at: without a writable unit the file still counts as recalled, and
  // the image holds its settings.
  SendAll();
  return 1;
}

plugin::EqpDialogStyle CMyeq::FileDialogs() const { return uniteq::PreviewStyle<kFileSize, &PreviewProgramFile>(); }
