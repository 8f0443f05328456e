// The device's side of the dialogs: configuration (port, address, device
// name and the two channels), the program dialogs, EQ program files and
// About.
#include <CAboutDlg.h>
#include <afx/ModuleState.h>
#include <dialog_ids.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <serial_config_dlg.h>
#include <tqlog.h>
#include <unanswered_memory.h>

#include <cstdio>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "rpe_file.h"

using namespace rpe;

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  static const plugin::SerialConfigForm kForm = {
      IDD_RPE_CONFIG, kIdentity.shortName, IDC_RPE_DEVICE_NAME, IDC_RPE_ADDRESS, IDC_RPE_COM1, 0, 1, 250, 2,
      {IDC_RPE_CH1_SHOW, IDC_RPE_CH2_SHOW}, {IDC_RPE_CH1_NAME, IDC_RPE_CH2_NAME}, {"Ch 1", "Ch 2"}, "rpe"};
  const int port = m_port;
  const uint8_t address = m_address;
  HRESULT result = -1;
  if (ParsePort(config)) {
    plugin::SerialConfigActions actions;
    actions.host2 = m_host2;
    actions.refuse = [this](const std::string& text) { ShowMessage(text, MB_ICONEXCLAMATION); };
    plugin::SerialConfigValues values{m_port, m_address, 0};
    result = plugin::RunSerialConfig(
        kForm, std::move(actions), &values,
        [](const plugin::SerialConfigValues& v) {
          // The checked port; COM 4 when none of the four is.
          char text[64];
          std::snprintf(text, sizeof text, "COM %d, Addr %d", v.port >= 1 && v.port <= 4 ? v.port : 4, v.unitId);
          return std::string(text);
        },
        config, length, count, entries, sameTypeCount, device, parent, &m_configuredChannels);
  }
  // Connect applies what the dialog chose.
  m_port = port;
  m_address = address;
  return result;
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString hardware, firmware;
  hardware.Format("Hardware Rev %d", m_hardware);
  firmware.Format("Firmware Rev %.1f", m_firmware * 0.1);
  plugin::AboutContents contents{IDD_ABOUT_DEVICE, IDC_ABOUT_LOGO, LogoName(), kIdentity.shortName,
                                 CAboutDlg::VersionText(m_identity.version), hardware};
  contents.extraLine = firmware;
  contents.extraId = IDC_ABOUT_EXTRA;
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

void CMyeq::DoRecallDialog() {
  RunProgramDialog({IDD_RPE_RECALL, IDC_RPE_PROGRAM, kMemories, IDC_RPE_RECALL_DEVICE, {{IDC_RPE_RECALL_DISK, 0}}, {}},
                   false);
}

void CMyeq::DoStoreDialog() {
  RunProgramDialog({IDD_RPE_STORE, IDC_RPE_PROGRAM, kMemories, IDC_RPE_STORE_DEVICE, {{IDC_RPE_STORE_DISK, 0}}, {}},
                   true);
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment, int) {
  if (!SaveProgramFile(path, EncodeProgramFile(m_image, comment), comment)) return 0;
  TakeSnapshot();
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path, int) {
  ProgramFile file;
  const auto decode = [](const uint8_t* bytes, size_t size, ProgramFile* into) {
    return DecodeProgramFile(bytes, size, into) == FileCheck::kOk;
  };
  if (!LoadProgramFile(path, kFileSize, kFileDeviceName, decode, &file)) return 0;
  const std::string nameBefore = m_programName;
  const rpe::Image snapshotBefore = m_snapshot;
  const bool neededBefore = m_snapshotNeeded, found = m_detected;
  m_image = file.image;
  TakeProgramName(path, file.comment);
  TakeSnapshot();
  // With no unit detected the program is kept to be edited or stored; a unit found that does not take
  // it has the program back as it holds it, and the file is not named.
  if (WriteProgram() || !found || m_local) return 1;
  m_programName = nameBefore;
  m_snapshot = snapshotBefore;
  m_snapshotNeeded = neededBefore;
  UpdateModified(true);
  ShowMessage(plugin::UnansweredProgramText(m_identity.shortName), MB_ICONEXCLAMATION);
  return 0;
}

plugin::EqpDialogStyle CMyeq::FileDialogs() const { return uniteq::PreviewStyle<kFileSize, &PreviewProgramFile>(); }
