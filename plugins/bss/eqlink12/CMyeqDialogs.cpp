// The device's side of the shared dialogs: configuration, configuration
// mismatch, program memories, EQ program files and About.
#include <CAboutDlg.h>
#include <CConfigDlg.h>
#include <CConfigMismatchDlg.h>
#include <CMemoryDlg.h>
#include "CNoteDlg.h"
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <tqlog.h>

#include <cstring>
#include <vector>

#include "CMyeq.h"

using namespace dms;

namespace {
// The dialog's channel (Input A, Input B, Output 1 to 6) of a minor-device id
// (outputs, then the inputs); -1 for a channel the dialog has no row for.
int ChannelOf(const Layout& layout, int minorId) {
  if (!layout.ValidMinor(minorId)) return -1;
  const int output = layout.OutputIndex(minorId);
  const int input = minorId - layout.firstMinor - layout.outputs;
  const int channel = output >= 0 ? output + 2 : (input < 2 ? input : -1);
  return channel < plugin::DialogDevice::kChannels ? channel : -1;
}

}  // namespace

const char* CMyeq::ConfigurationNameOf(int configuration) const {
  const char* name = L().ConfigurationName(configuration);
  return name ? name : "";
}

void CMyeq::SetConfigurationIndex(int configuration) {
  if (configuration >= 0 && configuration < L().configurations)
    m_model.image[L().configuration] = static_cast<uint8_t>(configuration);
}

void CMyeq::ResetCurrentChannel() {
  m_minorDevice = 0;
  SelectChannel();
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool serial = m_serial;
  const int comPort = m_comPort;
  const uint8_t channel = m_midiChannel;
  const uint8_t configuration = m_model.image[L().configuration];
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
  dialog.m_midiChannel = m_midiChannel + 1;
  dialog.m_serial = m_serial ? 1 : 0;
  dialog.m_comPort = m_comPort;
  std::vector<MinorDevice> kept;  // channels without a row in the dialog stay as they are
  for (WORD i = 0; count && entries && *entries && i < *count; ++i) {
    const MinorDevice& entry = (*entries)[i];
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id == kMinorDeviceWhole) {
      dialog.m_deviceName = name.c_str();
    } else if (ChannelOf(L(), entry.id) >= 0) {
      dialog.m_names[ChannelOf(L(), entry.id)] = name.c_str();
      dialog.m_show[ChannelOf(L(), entry.id)] = (entry.flags & kMinorDeviceActive) ? 1 : 0;
    } else if (L().ValidMinor(entry.id)) {
      kept.push_back(entry);
    }
  }
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    m_serial = dialog.m_serial != 0;
    m_comPort = dialog.m_comPort;
    m_midiChannel = static_cast<uint8_t>(dialog.m_midiChannel - 1);
    const std::string text = WriteConfig();
    if (!config || text.size() + 1 > length) {
      // The host would keep the old string with the new channels.
      _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
      ShowMessage("The configuration could not be passed to the program.", MB_ICONEXCLAMATION);
    } else if (count && entries) {
      std::memcpy(config, text.c_str(), text.size() + 1);
      m_configuredChannels.clear();
      m_configuredChannels.push_back(MakeMinorDevice(kMinorDeviceWhole, 0, dialog.m_deviceName));
      for (int id = L().firstMinor; id <= L().LastMinor(); ++id) {
        const int c = ChannelOf(L(), id);
        if (c < 0) {
          for (const MinorDevice& entry : kept)
            if (entry.id == id) m_configuredChannels.push_back(entry);
          continue;
        }
        if (dialog.m_names[c].IsEmpty()) continue;
        m_configuredChannels.push_back(
            MakeMinorDevice(static_cast<BYTE>(id), dialog.m_show[c] ? kMinorDeviceActive : 0, dialog.m_names[c]));
      }
      *count = static_cast<WORD>(m_configuredChannels.size());
      *entries = m_configuredChannels.data();
      result = S_OK;
    }
  }
  restore();
  return result;
}

void CMyeq::ConfigurationMismatch(int received) {
  _log(1, "CMyeq: the processor runs %s, the configuration says %s\n", ConfigurationNameOf(received),
       ConfigurationNameOf(m_model.Configuration()));
  if (m_inMismatch) return;
  m_inMismatch = true;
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

bool CMyeq::StoreMemory(int memory, const uint8_t codes[8]) {
  std::memcpy(m_model.image + kName, codes, 8);
  UpdateModified(true);
  return StoreToMemory(memory) == 1;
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
  m_noCrossoverWarning = dialog.DoModal() == IDOK ? dialog.m_dontShow : 0;
}

void CMyeq::RunStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  CStoreMemoryDlg dialog(*this);
  dialog.DoModal();
}

int CMyeq::StoreToDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path, comment;
  if (!plugin::AskEqpSavePath(m_lastFolder, m_mainWindow, &path, &comment)) return 0;
  return StoreToFile(path, comment);
}

int CMyeq::RecallFromDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastFolder, m_mainWindow, &path)) return 0;
  return RecallFromFile(path);
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAboutDlg dialog(*this, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
  return S_OK;
}
