// The device's side of the shared dialogs: configuration, configuration
// mismatch, program memories, EQ program files and About.
#include <unanswered_memory.h>
#include <CAboutDlg.h>
#include <CConfigDlg.h>
#include <CConfigMismatchDlg.h>
#include <CMemoryDlg.h>
#include <CNoteDlg.h>
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <tqlog.h>

#include <cstring>
#include <vector>

#include "CMyeq.h"

using namespace dms;

namespace {
// The dialog's channel (Input A, Input B, Output 1 to 6, Input C) of a
// minor-device id (outputs, then the inputs); -1 for a channel the dialog
// has no row for.
int ChannelOf(const Layout& layout, int minorId) {
  // An id outside the build's range leaves before any arithmetic, so the offsets below are
  // computed for valid channels alone.
  if (!layout.ValidMinor(minorId)) return -1;
  const int output = layout.OutputIndex(minorId);
  // Inputs are numbered after the outputs. With firstMinor 0 and six outputs, id 3 is an output
  // and gives channel 5, id 6 is input 0 and gives channel 0, and id 8 is input 2 and gives
  // channel 8. A seventh output or a fourth input gives -1.
  const int input = minorId - layout.firstMinor - layout.outputs;
  const int channel = output >= 0 ? (output < 6 ? output + 2 : -1) : (input < 2 ? input : input == 2 ? 8 : -1);
  if (channel < 0 || channel >= plugin::DialogDevice::kChannels) return -1;
  // A build's own template may have no row for it.
  return kBuild.dialogs && kBuild.dialogs->names[0][channel][0] == '\0' ? -1 : channel;
}
}  // namespace

// The form is built once, on the first call, and the same object is returned from then on. A build
// without its own dialogs keeps the standard form unchanged.
const plugin::ConfigForm& CMyeq::ConfigurationForm() const {
  static const plugin::ConfigForm form = [] {
    plugin::ConfigForm f = plugin::ConfigForm::Standard();
    const BuildDialogs* d = kBuild.dialogs;
    if (!d) return f;
    // Input A, Input B, Output 1 to 6, Input C; no row where the build has no such channel.
    const int names[plugin::kConfigChannels] = {1210, 1211, 1213, 1214, 1215, 1216, 1217, 1218, 1212};
    f.templateId = d->configTemplate;
    for (int c = 0; c < plugin::kConfigChannels; ++c) {
      // Whether a row exists is judged by the names of configuration 0 alone. A missing row gets
      // control id 0 for both fields; a present one has its second control 10 above the name, as
      // 1210 and 1220 for Input A.
      const bool row = d->names[0][c][0] != '\0';
      f.names[c] = row ? names[c] : 0;
      f.shows[c] = row ? names[c] + 10 : 0;
    }
    return f;
  }();
  return form;
}

const char* CMyeq::DefaultChannelName(int channel) const {
  const BuildDialogs* d = kBuild.dialogs;
  if (!d) return DialogDevice::DefaultChannelName(channel);
  // The configuration comes from a byte of the program image, so it is checked against the table
  // before it is used as an index. The names follow the model: after SetConfigurationIndex the
  // same channel may answer with another name.
  const int configuration = m_model.Configuration();
  if (configuration < 0 || configuration >= kMaxConfigurations || channel < 0 || channel >= BuildDialogs::kChannels)
    return "";
  const char* name = d->names[configuration][channel];
  return name ? name : "";
}

bool CMyeq::DefaultChannelShown(int channel) const {
  const BuildDialogs* d = kBuild.dialogs;
  if (!d) return DialogDevice::DefaultChannelShown(channel);
  const int configuration = m_model.Configuration();
  if (configuration < 0 || configuration >= kMaxConfigurations || channel < 0 || channel >= BuildDialogs::kChannels)
    return false;
  return d->shown[configuration][channel];
}

std::string CMyeq::DeviceNamePrefix() const {
  return kBuild.dialogs ? kBuild.dialogs->namePrefix : DialogDevice::DeviceNamePrefix();
}

std::vector<const char*> CMyeq::ConfigurationChoices() const {
  const BuildDialogs* d = kBuild.dialogs;
  if (!d) return DialogDevice::ConfigurationChoices();
  // The position in this list is the choice number that ConfigurationOfChoice and
  // ChoiceOfConfiguration translate, so the list and both tables must keep the same order.
  return {d->choiceNames, d->choiceNames + d->choices};
}

int CMyeq::ConfigurationOfChoice(int choice) const {
  const BuildDialogs* d = kBuild.dialogs;
  if (!d) return choice;
  // A choice outside the list, such as -1 for no selection, falls back to configuration 0.
  return choice >= 0 && choice < d->choices ? d->choiceConfiguration[choice] : 0;
}

int CMyeq::ChoiceOfConfiguration(int configuration) const {
  const BuildDialogs* d = kBuild.dialogs;
  if (!d) return configuration;
  return configuration >= 0 && configuration < L().configurations ? d->configurationChoice[configuration] : 0;
}

const char* CMyeq::OemLockedRefusal() const {
  // Where both gates refuse a store, the owner's lock is named too.
  return L().ownerLockBytes == 2 ? "Program is OEM or Owner locked.  Unable to overwrite."
                                 : DialogDevice::OemLockedRefusal();
}

const char* CMyeq::ConfigurationNameOf(int configuration) const {
  const char* name = L().ConfigurationName(configuration);
  return name ? name : "";
}

// Changes the model's image and sends nothing to the processor. An index outside the layout's
// range is ignored and the old configuration stays.
void CMyeq::SetConfigurationIndex(int configuration) {
  if (configuration >= 0 && configuration < L().configurations)
    m_model.image[L().configuration] = static_cast<uint8_t>(configuration);
}

void CMyeq::ResetCurrentChannel() {
  // The first output: minor device 0 on most builds, where the build's channels start otherwise.
  m_minorDevice = static_cast<uint8_t>(L().firstMinor);
  // The minor device was written straight to the field, so the channel state has to be selected
  // here, with the same call MinorDeviceChanged makes.
  SelectChannel();
}

// Borrows the device's own connection fields as working storage: the string is parsed into them,
// the dialog's answers are written to them, WriteConfig turns them into text, and the old values
// come back at the end. The running connection therefore keeps its settings whether the user
// accepts or cancels.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  // The dialog templates are in this module's resources, so MFC must look here and not in the
  // host.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool serial = m_serial;
  const int comPort = m_comPort;
  const uint8_t channel = m_midiChannel;
  const uint8_t configuration = m_model.image[L().configuration];
  // Every exit after this point has to call it. It also clears the flag ConfigurationMismatch
  // sets, so that flag lasts for one dialog.
  auto restore = [&] {
    m_serial = serial;
    m_comPort = comPort;
    m_midiChannel = channel;
    m_model.image[L().configuration] = configuration;
    m_configureFromPanel = false;
  };
  if (!ParseConfig(config) && !ParseConfig(kDefaultConfig)) {
    restore();
    return -1;
  }
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceHandle = device;
  // The device counts MIDI channels from 0 and the dialog from 1: channel 0 shows as 1 and is
  // turned back after OK.
  dialog.m_midiChannel = m_midiChannel + 1;
  dialog.m_serial = m_serial ? 1 : 0;
  dialog.m_comPort = m_comPort;
  const Layout& layout = L();
  const auto channelOf = [&layout](int id) { return ChannelOf(layout, id); };
  // Channels without a row in the dialog stay as they are.
  if (count && entries) dialog.TakeRecords(*entries, *count, channelOf, layout.firstMinor, layout.LastMinor());
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    // These must be set before WriteConfig runs, because it takes its values from the members; for
    // the same reason restore comes after HandOver.
    m_serial = dialog.m_serial != 0;
    m_comPort = dialog.m_comPort;
    m_midiChannel = static_cast<uint8_t>(dialog.m_midiChannel - 1);
    result = dialog.HandOver(WriteConfig(), config, length, count, entries, channelOf, &m_configuredChannels);
  }
  restore();
  return result;
}

void CMyeq::ConfigurationMismatch(int received) {
  _log(1, "CMyeq: the processor runs %s, the configuration says %s\n", ConfigurationNameOf(received),
       ConfigurationNameOf(m_model.Configuration()));
  // The dialog below runs a message loop, in which another mismatch can be reported. The flag
  // drops it, so no second dialog is stacked on the first.
  if (m_inMismatch) return;
  m_inMismatch = true;
  // The choice is carried out of the block so that the busy scope and the module state end before
  // the host is called back.
  int changeHardware = 0;
  {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    BusyScope busy(m_host, 1);
    CConfigMismatchDlg dialog(m_identity.shortName, ConfigurationNameOf(received),
                              ConfigurationNameOf(m_model.Configuration()), CWnd::FromHandle(m_mainWindow));
    dialog.DoModal();
    changeHardware = dialog.m_changeHardware;
  }
  if (changeHardware) {
    SendConfiguration();
    m_pollTimer = 250;
  } else {
    // Both fields are set before the host call because the configuration dialog asks for them
    // while it is open.
    m_detectedConfiguration = received;
    m_configureFromPanel = true;
    if (m_host) m_host->ConfigureDevice(m_cookie);
    m_detectedConfiguration = kNoDetectedConfiguration;
  }
  m_inMismatch = false;
}

bool CMyeq::ReadMemorySummary(int memory, plugin::MemorySummary* summary) {
  *summary = plugin::MemorySummary{};
  const bool arrived = ReadMemory(memory) == 1;
  // A memory that did not arrive returns false, while one whose name starts with 0 returns true
  // with the summary left at its defaults, which is how an empty memory is told from a failed
  // read.
  if (!arrived || m_received.image[kName] == 0) return arrived;
  summary->empty = false;
  summary->name = GetReadProgramName();
  summary->locked = m_received.image[L().programLock] != 0;
  summary->configuration = m_received.image[L().configuration];
  summary->linked = m_received.image[L().link] == 1;
  summary->filters = m_received.filterCount;
  return true;
}

bool CMyeq::CurrentProgramLocked() const { return m_model.image[L().programLock] != 0; }

bool CMyeq::CurrentProgramOemLocked() const {
  // The image last read from the processor: gate B, or either gate where the processor has an owner lock.
  for (int g = 2 - L().ownerLockBytes; g < 2; ++g)
    if (L().gate[g] >= 0 && m_received.image[L().gate[g]] != 0) return true;
  return false;
}

bool CMyeq::MapProgramName(const std::string& name, uint8_t codes[8]) const { return bss::ToDeviceName(name, codes); }

// A store or recall on a unit that is not found is refused before anything is sent or named.
bool CMyeq::StoreMemory(int memory, const uint8_t codes[8]) {
  if (Detected()) {
    // StoreToMemory takes just the memory number, so the name has to be in the model before the
    // call. Nothing here puts the old name back if the store fails.
    std::memcpy(m_model.image + kName, codes, 8);
    UpdateModified(true);
    if (StoreToMemory(memory) == 1) return true;
  }
  return TellUnanswered(memory, "stored");
}

bool CMyeq::RecallMemory(int memory) {
  // The order matters: no program change goes out to an undetected unit, and the message appears
  // when either step fails.
  return (Detected() && ProgramChange(memory) == 1) || TellUnanswered(memory, "recalled");
}

// Returns false so that a caller can show the message and report its failure in one expression.
bool CMyeq::TellUnanswered(int memory, const char* action) {
  ShowMessage(plugin::UnansweredMemoryText("Program", memory, action, m_identity.shortName), MB_ICONEXCLAMATION);
  return false;
}

void CMyeq::RunRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  CRecallMemoryDlg dialog(*this);
  dialog.DoModal();
}

void CMyeq::ShowCrossoverWarning() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 0);
  if (m_noCrossoverWarning) return;
  CNoteDlg dialog(CWnd::FromHandle(m_mainWindow));
  // The tick counts just when the dialog is closed with OK; cancelling leaves 0, and the warning
  // comes back next time.
  m_noCrossoverWarning = dialog.DoModal() == IDOK ? dialog.m_dontShow : 0;
}

void CMyeq::RunStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  CStoreMemoryDlg dialog(*this);
  dialog.DoModal();
}

HRESULT CMyeq::About() { return plugin::ShowAboutBox(*this); }
