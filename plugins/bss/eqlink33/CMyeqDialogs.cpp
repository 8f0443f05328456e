// The device's side of the dialogs: configuration (MIDI channel, device
// name and the four logical devices), the program dialogs, EQ program files
// and About.
#include <CAboutDlg.h>
#include <CConfigDlg.h>
#include <afx/ModuleState.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include <cstdio>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "program_file.h"

using namespace varicurve;

namespace {
// Adapts the decoder to the yes-or-no check LoadProgramFile takes; every result but kOk becomes
// false.
bool IsProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file) {
  return DecodeProgramFile(bytes, size, file) == FileCheck::kOk;
}
// The dialog's rows in minor-device order: Channel 1, Channel 2, Linked, Mono.
int SameRow(int id) { return id <= 3 ? id : -1; }
}  // namespace

const plugin::ConfigForm& CMyeq::ConfigurationForm() const {
  static const plugin::ConfigForm form = {IDD_VC_CONFIG, IDC_VC_DEVICE_NAME, IDC_VC_MIDI_CHANNEL, 0, 0, 0, 0,
                                          {1005, 1006, 1007, 1010, 0, 0, 0, 0, 0},
                                          {1011, 1012, 1013, 1020, 0, 0, 0, 0, 0},
                                          0,
                                          4,
                                          16,
                                          {},
                                          "Varicurve Configuration"};
  return form;
}

const char* CMyeq::DefaultChannelName(int channel) const {
  static const char* const kNames[4] = {"Ch 1", "Ch 2", "Linked", "Mono"};
  return channel >= 0 && channel < 4 ? kNames[channel] : "";
}

// Runs the configuration dialog on a borrowed m_channel: ParsePort and PortDescription both work
// through that member, so the device's real channel is saved first and put back before returning.
// The result is -1 for unusable port text, a cancelled dialog or a channel outside 1 to 16.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  // Must come before the dialog is made, so that MFC looks up its template in this module's
  // resources.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const uint8_t channel = m_channel;
  // Returning without a restore is fine here, because ParsePort changes m_channel only when it
  // succeeds.
  if (!ParsePort(config)) return -1;
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceHandle = device;
  // The dialog counts channels from 1: a stored 0 is shown as 1, and the subtraction after DoModal
  // turns it back.
  dialog.m_midiChannel = m_channel + 1;
  if (count && entries) dialog.TakeRecords(*entries, *count, SameRow, 0, 3);
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK && dialog.m_midiChannel >= 1 && dialog.m_midiChannel <= 16) {
    // The port text carries the new channel; Connect applies it.
    m_channel = static_cast<uint8_t>(dialog.m_midiChannel - 1);
    const std::string port = PortDescription();
    // Put back before HandOver, so the hand-over already runs with the channel still in use.
    m_channel = channel;
    result = dialog.HandOver(port, config, length, count, entries, SameRow, &m_configuredChannels);
  }
  // Needed on the cancel path too, since ParsePort has already replaced the channel with the one
  // in the port text.
  m_channel = channel;
  return result;
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool detected = Detected();
  // Any type other than the 926 gives the 920 name, which is harmless because the name is used
  // only when a unit is detected.
  const char* unit = m_unitType == kTypeFcs926 ? "VARICURVE FCS-926" : "VARICURVE FCS-920";
  plugin::AboutContents contents{IDD_VC_ABOUT,
                                 IDC_VC_LOGO,
                                 LogoName(),
                                 m_identity.longName,
                                 CAboutDlg::VersionText(m_identity.version),
                                 CAboutDlg::HardwareText(detected ? unit : "VARICURVE", detected, m_hardwareVersion)};
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

void CMyeq::DoRecallDialog() {
  RunProgramDialog({IDD_VC_RECALL, IDC_VC_PROGRAM, kStoredPrograms, IDC_VC_RECALL_DEVICE,
                    {{IDC_VC_LOAD, kStoreBoth}, {IDC_VC_LOAD_CH1, kStoreChannel1}, {IDC_VC_LOAD_CH2, kStoreChannel2}},
                    {}},
                   false);
}

void CMyeq::DoStoreDialog() {
  uniteq::ProgramDialogForm form = {
      IDD_VC_STORE, IDC_VC_PROGRAM, kStoredPrograms, IDC_VC_STORE_DEVICE,
      {{IDC_VC_STORE_BOTH, kStoreBoth}, {IDC_VC_STORE_CH1, kStoreChannel1}, {IDC_VC_STORE_CH2, kStoreChannel2}}, {}};
  // A Mono program has no channels of its own.
  if (m_model.access == kMono) form.disabled = {IDC_VC_STORE_CH1, IDC_VC_STORE_CH2};
  RunProgramDialog(form, true);
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment, int kind) {
  if (!SaveProgramFile(path, EncodeProgramFile(m_model, comment, kind), comment)) return 0;
  // The snapshot follows a successful save only, so a failed one leaves the modified state as it
  // was.
  TakeSnapshot();
  NotifyHost(1);
  return 1;
}

// Loads a program file into the model and sends it to the unit. All refusals come before the first
// change to the model, so a 0 means that the settings are untouched. The file's access mode is
// only compared, not taken over.
int CMyeq::RecallFromFile(const std::string& path, int target) {
  ProgramFile file;
  char text[1024];
  if (!LoadProgramFile(path, kProgramFileSize, kFileDeviceName, &IsProgramFile, &file)) return 0;
  if (IsStereo(file.model.access) != IsStereo(m_model.access)) {
    std::snprintf(text, sizeof text, "Program requires \"%s\" access mode, and this is a \"%s\" mode device.",
                  AccessModeName(file.model.access), AccessModeName(m_model.access));
    ShowMessage(text, MB_ICONEXCLAMATION);
    return 0;
  }
  if (target == kStoreBoth) {
    for (int c = 0; c < 2; ++c) {
      m_model.outputGain[c] = file.model.outputGain[c];
      m_model.peakFix[c] = file.model.peakFix[c];
    }
    for (int h = 0; h < kFilters; ++h) m_model.records[h] = file.model.records[h];
  } else {
    // A single-channel target needs a single-channel file; one holding both channels does not say
    // which to take.
    if (file.kind == kStoreBoth) {
      RefuseDualChannelFile(path);
      return 0;
    }
    // Source and target channel are independent: a Channel 1 file loaded to Channel 2 gives from =
    // 0 and to = 1, so record k lands at kChannelFilters + k.
    const int from = file.kind == kStoreChannel1 ? 0 : 1, to = target == kStoreChannel1 ? 0 : 1;
    m_model.outputGain[to] = file.model.outputGain[from];
    m_model.peakFix[to] = file.model.peakFix[from];
    for (int k = 0; k < kChannelFilters; ++k) {
      FilterRecord& r = m_model.records[to * kChannelFilters + k];
      const FilterRecord& s = file.model.records[from * kChannelFilters + k];
      // Copied field by field, so anything else in the target record keeps its value, unlike the
      // whole-record copy above.
      r.freq = s.freq;
      r.bandwidth = s.bandwidth;
      r.gain = s.gain;
    }
  }
  TakeProgramName(path, file.comment);
  // Taken once the model is complete and before sending, so the recalled program counts as
  // unmodified even if a send fails.
  TakeSnapshot();
  // The first refused send ends the filter loop, but the gains, the peak fix and the read request
  // below are still tried.
  for (int h = 0; h < kFilters; ++h)
    if (!SendFilterParams(h)) break;
  SendOutputGains();
  SendPeakFix();
  // Asks for the active program last, after the writes, so that the request follows the new
  // values.
  SendProgramRequest(kActiveChannel1);
  NotifyHost(1);
  return 1;
}

plugin::EqpDialogStyle CMyeq::FileDialogs() const { return uniteq::PreviewStyle<kProgramFileSize, &PreviewProgramFile>(); }
