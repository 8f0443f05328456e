// The device's side of the shared dialogs: configuration (MIDI channel,
// device and output names), program memories, EQ program files and About.
#include <unanswered_memory.h>
#include <CAboutDlg.h>
#include <CConfigDlg.h>
#include <CMemoryDlg.h>
#include <configure_scope.h>
#include <device_memory_dialog.h>
#include <afx/ModuleState.h>
#include <modeless_window.h>
#include <bss_sysex.h>
#include <eqp_file_dialogs.h>
#include <tqlog.h>

#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "CSystemControlDlg.h"
#include "dialog_templates.h"

using namespace jbl;

namespace {
// The dialog's channels are the outputs in minor-device order: Left A to D, Right A to D.
int SameChannel(int id) { return id; }
}  // namespace

const plugin::ConfigForm& CMyeq::ConfigurationForm() const {
  static const plugin::ConfigForm form = {IDD_JBL_CONFIG, IDC_JBL_DEVICE_NAME, IDC_JBL_MIDI_CHANNEL, 0, 0, 0, 0,
                                          {1005, 1006, 1007, 1008, 1009, 1010, 1026, 1031},
                                          {1011, 1012, 1013, 1014, 1020, 1022, 1025, 1030},
                                          0};
  return form;
}

const char* CMyeq::DefaultChannelName(int channel) const {
  static const char* const kNames[kMinorDevices] = {"A L", "B L", "C L", "D L", "A R", "B R", "C R", "D R"};
  // A channel outside the eight outputs gets an empty name instead of reading past the table.
  return channel >= 0 && channel < kMinorDevices ? kNames[channel] : "";
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  // MFC must look up dialog resources in this module and not in the host's, so each entry point
  // that opens a window switches the module state first.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The host applies the new MIDI channel through Connect.
  const plugin::ConfigureScope scope(m_configureFromPanel, m_channel);
  // The host's own text sets the channel the dialog starts from. A text that does not parse ends
  // the call before a dialog appears.
  if (!ParsePort(config)) return -1;
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceHandle = device;
  // The dialog counts channels from 1 and the member from 0, hence the one added here and taken
  // off again after OK.
  dialog.m_midiChannel = m_channel + 1;
  if (count && entries) dialog.TakeRecords(*entries, *count, SameChannel);
  // Stays the answer when the user cancels; config and the host's records are then not handed
  // over.
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    // Must come before HandOver, because PortDescription builds the port text from m_channel.
    m_channel = static_cast<uint8_t>(dialog.m_midiChannel - 1);
    result = dialog.HandOver(PortDescription(), config, length, count, entries, SameChannel, &m_configuredChannels);
  }
  return result;
}

bool CMyeq::ReadMemorySummary(int memory, plugin::MemorySummary* summary) {
  *summary = plugin::MemorySummary{};
  // The dump lands in m_scratch, from which the name and both lock flags below are taken; the
  // current program is not the source of the summary.
  const bool arrived = ReadProgramSync(memory);
  const std::string name = GetScratchProgramName();
  // An empty memory leaves the summary as just reset; the result still tells whether the unit
  // answered.
  if (name == "<None>") return arrived;
  summary->empty = false;
  summary->name = name;
  summary->locked = m_scratch[kLockFlag] != 0;
  summary->oemLocked = m_scratch[kOemLock] != 0;
  return arrived;
}

std::string CMyeq::MemoryStatus(const plugin::MemorySummary& summary, bool) const {
  // The plain lock is tested first, so the OEM flag shows only on a program that is locked as
  // well.
  if (!summary.locked) return "Unlocked";
  return summary.oemLocked ? "OEM Locked" : "Locked";
}

std::string CMyeq::BlankProgramName(int memory) const {
  char name[16];
  // The two-digit field keeps the name at eight characters for memories 1 to 60, the length of a
  // device name: 7 gives "PROG  7 " and 12 gives "PROG 12 ".
  std::snprintf(name, sizeof name, "PROG %2d ", memory);
  return name;
}

bool CMyeq::MapProgramName(const std::string& name, uint8_t codes[8]) const { return bss::ToDeviceName(name, codes); }

// The program takes the memory's name only when the store can go to a unit that answers.
bool CMyeq::StoreMemory(int memory, const uint8_t codes[8]) {
  // Asked before the image is touched, so a refused store leaves the current name and lock flag as
  // they were.
  if (RefusedOnUnit(memory, "stored")) return false;
  // Name and lock flag go into the current image itself, so the working program carries them from
  // here on, not just the stored copy.
  std::memcpy(m_current.bytes + kName, codes, 8);
  m_current[kLockFlag] = m_lockAfterStore ? 1 : 0;
  if (StoreProgram(memory) == 1) return true;
  _log(1, "CMyeq::StoreProgram: program %d not sent\n", memory);
  ShowMessage(std::string("Program ") + std::to_string(memory) + " could not be stored: the " +
                  m_identity.shortName + " is not connected.",
              MB_ICONEXCLAMATION);
  return false;
}

bool CMyeq::RefusedOnUnit(int program, const char* action) {
  // A device that is not open is not refused here: the caller goes on to StoreProgram or
  // RecallProgram, and their result decides. Only an open port without a detected unit brings the
  // message.
  if (!Active() || Detected()) return false;
  ShowMessage(plugin::UnansweredMemoryText("Program", program, action, m_identity.shortName), MB_ICONEXCLAMATION);
  return true;
}

// The refusal is asked first and ends the expression, so no recall is tried on a unit that does
// not answer.
bool CMyeq::RecallMemory(int memory) { return !RefusedOnUnit(memory, "recalled") && RecallProgram(memory) == 1; }

int CMyeq::DoRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::RunBusyDialog<CRecallMemoryDlg>(*this, *this);
  return 0;
}

int CMyeq::DoStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::RunBusyDialog<CStoreMemoryDlg>(*this, *this);
  return 0;
}

// Only the one type byte gives the fixed name; the other type, and a unit not yet detected, show
// the device's short name.
std::string CMyeq::DetectedUnitName() const { return m_type == kTypePByte ? "FDS-380" : m_identity.shortName; }

HRESULT CMyeq::About() { return plugin::ShowAboutBox(*this); }

HRESULT CMyeq::OpenSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const HRESULT result = plugin::OpenModelessWindow(
      m_systemControl, [this] { return new jbl::CSystemControlDlg(*this); },
      [this](jbl::CSystemControlDlg& dialog) {
        return dialog.Create(IDD_JBL_SYSTEM_CONTROL, CWnd::FromHandle(m_mainWindow)) != FALSE;
      });
  if (result != S_OK) _log(1, "CMyeq::OpenSystemControl: the window could not be made\n");
  return result;
}

HRESULT CMyeq::CloseSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return plugin::CloseModelessWindow(m_systemControl);
}

HRESULT CMyeq::IsSystemControlOpen() { return m_systemControl ? S_OK : -1; }

void CMyeq::SystemControlGone(jbl::CSystemControlDlg* dialog) {
  // Only the registered window clears the pointer, so word from an earlier dialog cannot drop one
  // opened since.
  if (m_systemControl == dialog) m_systemControl = nullptr;
}

HWND CMyeq::SystemControlWindow() const { return m_systemControl ? m_systemControl->m_hWnd : nullptr; }

void CMyeq::RefreshSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_systemControl) m_systemControl->RefreshFromModel();
}
