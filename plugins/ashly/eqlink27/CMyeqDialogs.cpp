// The device's side of its dialogs: configuration, About, the program
// memories, the delay warning and the System Control window.
#include <CAboutDlg.h>
#include <CConfigDlg.h>
#include <configure_scope.h>
#include <dialog_ids.h>
#include <eqp_file_dialogs.h>
#include <afx/ModuleState.h>
#include <modeless_window.h>
#include <tqlog.h>

#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "ashly_memory_dlg.h"
#include "ashly_system_control.h"
#include "value_tables.h"

using namespace ashly;

namespace {
// The dialog's rows are the EQ channels in minor-device order.
int SameChannel(int id) { return id >= 0 && id < CMyeq::kChannels ? id : -1; }
}  // namespace

const plugin::ConfigForm& CMyeq::ConfigurationForm() const {
  // Built once, on the first call; the returned reference stays valid because the form is static.
  static const plugin::ConfigForm form = [] {
    plugin::ConfigForm f{IDD_ASHLY_CONFIG, IDC_ASHLY_DEVICE_NAME, 0, 0, IDC_ASHLY_MIDI, IDC_ASHLY_SERIAL, IDC_ASHLY_COM1,
                         {1005, 1006, 1007, 1010}, {1011, 1012, 1013, 1020}, 0};
    f.countedEnd = kChannels;
    const int midi[kChannels] = {1002, 1003, 1004, 1008};
    for (int c = 0; c < kChannels; ++c) f.channelMidi[c] = midi[c];
    f.caption = "eqlink27 Configuration";
    return f;
  }();
  return form;
}

// A channel outside 0 to 3 gets an empty string, never a null pointer.
const char* CMyeq::DefaultChannelName(int channel) const {
  static const char* const kNames[kChannels] = {"Ch 1", "Ch 2", "Ch 3", "Ch 4"};
  return channel >= 0 && channel < kChannels ? kNames[channel] : "";
}

// Loads the port text into the members, lets the dialog edit copies of them, and on OK builds the
// new text from the members again. Cancelling returns -1 without handing anything over.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  // MFC looks up dialog templates in the current module's resources; without this switch it would
  // search the host program's instead of the plug-in's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The host applies the new port text through Connect.
  const plugin::ConfigureScope scope(m_configureFromPanel, m_serialMode, m_comPort, m_midi);
  // The dialog is filled from the members that ParsePort sets, so a text that cannot be read ends
  // here, before any window appears.
  if (!ParsePort(config)) return -1;
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount);
  dialog.m_deviceHandle = device;
  dialog.m_serial = m_serialMode ? 1 : 0;
  dialog.m_comPort = m_comPort;
  // The dialog shows channels from 1, the members count from 0: a stored 4 is shown as 5, and 5 is
  // stored back as 4.
  for (int c = 0; c < kChannels; ++c) dialog.m_channelMidi[c] = m_midi[c] + 1;
  if (count && entries) dialog.TakeRecords(*entries, *count, SameChannel, 0, kChannels - 1);
  HRESULT result = -1;
  {
    BusyScope busy(m_host, 1);
    if (dialog.DoModal() == IDOK) {
      // The members must be written before HandOver, because PortDescription composes the text
      // from them and not from the dialog.
      for (int c = 0; c < kChannels; ++c) m_midi[c] = static_cast<uint8_t>(dialog.m_channelMidi[c] - 1);
      m_serialMode = dialog.m_serial != 0;
      m_comPort = dialog.m_comPort;
      result = dialog.HandOver(PortDescription(), config, length, count, entries, SameChannel, &m_configuredChannels);
    }
  }
  return result;
}

plugin::EqpDialogStyle CMyeq::FileDialogStyle() const {
  plugin::EqpDialogStyle style;
  style.previewSeparator = " ";
  return style;
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  // The shared About template, without a hardware line.
  plugin::AboutContents contents{IDD_ABOUT_DEVICE, IDC_ABOUT_LOGO, "LOGO", m_identity.longName,
                                 CAboutDlg::VersionText(m_identity.version), "", IDC_ABOUT_VERSION, 0};
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

// The flag false opens the shared memory dialog for recalling, true in DoStoreDialog for storing.
// Both return 0 whatever the user did there.
int CMyeq::DoRecallDialog() {
  plugin::RunMemoryDialogBusy(*this, false, m_mainWindow);
  return 0;
}

int CMyeq::DoStoreDialog() {
  plugin::RunMemoryDialogBusy(*this, true, m_mainWindow);
  return 0;
}

// While the model is unknown the record's delay is not read, and the text is "0.00".
std::string CMyeq::FormatDelay() const {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", KnownModel() ? DelaySamplesToMs(m_channel.Delay()) : 0.0);
  return text;
}

// The record takes the new delay at once; it goes to the unit (as the whole
// channel: the delay has no controller) once confirmed, or at once while the
// warning is switched off.
void CMyeq::SetDelay(double ms) {
  if (!KnownModel()) return;
  const long samples = DelayMsToSamples(ms);
  // The limit is applied while the value is still a long, so a large typed delay is cut to the
  // maximum before it is narrowed to int.
  m_channel.SetDelay(static_cast<int>(samples > m_channel.MaxDelay() ? m_channel.MaxDelay() : samples));
  // Done before the check for an open link, so a delay edited offline also updates the modified
  // state.
  UpdateModified();
  if (!Active()) return;
  bool confirmed = true;
  if (!m_noDelayWarning) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    BusyScope busy(m_host, 1);
    CDelayWarningDlg dialog(CWnd::FromHandle(m_mainWindow));
    confirmed = dialog.DoModal() == IDOK;
    // Read whichever button closed the dialog. Cancelling stops only the sending: the record keeps
    // the new delay.
    m_noDelayWarning = dialog.m_dontShow != 0;
  }
  if (confirmed) SendWholeEq();
}

// Returns an empty string when there is no host, the host's call fails, or no record has the whole
// device's id.
std::string CMyeq::PrimaryName() const {
  WORD count = 0;
  MinorDevice* records = nullptr;
  if (m_host && m_host->GetMinorDevices(m_cookie, &count, &records) == S_OK && records) {
    for (WORD i = 0; i < count; ++i)
      if (records[i].id == kMinorDeviceWhole) return std::string(records[i].name, strnlen(records[i].name, 20));
  }
  return {};
}

HRESULT CMyeq::OpenSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The first function makes the dialog object, the second creates its window from the template.
  // The helper is given m_systemControl itself, the pointer by which the other methods tell
  // whether the window is open.
  const HRESULT result = plugin::OpenModelessWindow(
      m_systemControl, [this] { return new CSystemControlDlg(*this); },
      [this](CSystemControlDlg& dialog) {
        return dialog.Create(IDD_ASHLY_SYSTEM_CONTROL, CWnd::FromHandle(m_mainWindow)) != FALSE;
      });
  if (result != S_OK) _log(1, "CMyeq::OpenSystemControl: the window could not be made\n");
  return result;
}

HRESULT CMyeq::CloseSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return plugin::CloseModelessWindow(m_systemControl);
}

void CMyeq::SystemControlGone(CSystemControlDlg* dialog) {
  // The comparison keeps a notice from an earlier dialog from clearing the pointer to a newer one.
  if (m_systemControl == dialog) m_systemControl = nullptr;
}

void CMyeq::RefreshSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The pointer is null while the window is closed, so callers may ask for a refresh at any time.
  if (m_systemControl) m_systemControl->RefreshIfChanged();
}
