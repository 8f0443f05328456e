/*
 * Runs the configuration dialog on a template and control ids that the device supplies through its
 * form. OnInitDialog fills the window from the members, offers default names when the device
 * reports a detected configuration, and keeps the device's configuration index in step with the
 * layout list. Names come either from TakeRecords or from ApplyDefaults, which also looks for a
 * free device name. AcceptOk validates the fields and reads the port buttons back into the members
 * before it closes the dialog. The caller runs TakeRecords before the dialog and HandOver after
 * OK, and both need the same channel mapping.
 */
#include "CConfigDlg.h"

#include <afx/DDX.h>
#include <afx/FieldChecks.h>
#include <afx/MessageMap.h>
#include <device_object.h>
#include <plugins/minor_device.h>
#include <tqlog.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "config_names.h"
#include "dialog_ids.h"

namespace {
constexpr int kMaxName = 19;
constexpr int kConfigurations = 3;
const char* const kLayoutNames[kConfigurations] = {"Mono", "2 Channel 3 Way", "3 Channel 2 Way"};
// Indexed by configuration, then channel. Channel 3 of configuration 1 is "R Low", while in
// configuration 2 it is "C Low".
const char* const kDefaultNames[kConfigurations][plugin::DialogDevice::kChannels] = {
    {"In A", "In B", "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", ""},
    {"In A", "In B", "L Low", "R Low", "L Mid", "R Mid", "L High", "R High", ""},
    {"In A", "In B", "L Low", "C Low", "R Low", "L High", "C High", "R High", ""}};
// Each row gives eight values, so the channels after them are false by zero initialisation. In
// configuration 1 only channels 0, 2, 4 and 6 are shown, which are "In A" and the three left
// outputs.
const bool kDefaultShown[kConfigurations][plugin::DialogDevice::kChannels] = {
    {true, true, true, true, true, true, true, true},
    {true, false, true, false, true, false, true, false},
    {true, false, true, true, false, true, true, false}};

// The pattern must hold exactly one %s. A result longer than 511 characters is cut off, not
// overrun.
std::string Format(const char* pattern, const char* text) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, text);
  return buffer;
}
}  // namespace

// Only the control with a fixed id is mapped here. The ids that come from the form are known only
// at run time, so OnCommand compares them itself.
BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
  ON_BN_CLICKED(IDC_CFG_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(plugin::DialogDevice& device, CWnd* parent)
    : CDialog(device.ConfigurationForm().templateId, parent), m_device(device), m_form(device.ConfigurationForm()) {}

// The controls whose ids the device's template sets.
BOOL CConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The held choices see the command first, and one they take goes no further. That keeps a list
  // selection from reaching OnConfigurationChange, with its question, until it has settled.
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == m_form.deviceName && code == EN_KILLFOCUS) {
    OnNameFocusLost();
    return TRUE;
  }
  // The test for a nonzero layout id keeps a form without a layout list from matching a command
  // whose id is 0. The port radios below are guarded in the same way.
  if (m_form.layout && id == m_form.layout && code == CBN_SELCHANGE) {
    OnConfigurationChange();
    return TRUE;
  }
  if (m_form.midiRadio && (id == m_form.midiRadio || id == m_form.serialRadio) && code == BN_CLICKED) {
    SyncPortControls();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

const char* CConfigDlg::DefaultName(int configuration, int channel) {
  if (configuration < 0 || configuration >= kConfigurations || channel < 0 || channel >= plugin::DialogDevice::kChannels)
    return "";
  return kDefaultNames[configuration][channel];
}

std::vector<const char*> CConfigDlg::StandardChoices() { return {std::begin(kLayoutNames), std::end(kLayoutNames)}; }

bool CConfigDlg::DefaultShown(int configuration, int channel) {
  if (configuration < 0 || configuration >= kConfigurations || channel < 0 || channel >= plugin::DialogDevice::kChannels)
    return false;
  return kDefaultShown[configuration][channel];
}

void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  if (m_form.midiChannel) {
    DDX_Text(dx, m_form.midiChannel, m_midiChannel);
    // Each check directly follows the transfer of its own field, because a failed MFC check puts
    // the focus back on the control exchanged last.
    DDV_MinMaxInt(dx, m_midiChannel, 1, m_form.channelLimit);
  }
  DDX_Text(dx, m_form.deviceName, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, kMaxName);
  for (int c = 0; c < plugin::DialogDevice::kChannels; ++c) {
    if (!m_form.names[c]) continue;  // no row for this channel
    DDX_Text(dx, m_form.names[c], m_names[c]);
    DDV_MaxChars(dx, m_names[c], kMaxName);
    DDX_Check(dx, m_form.shows[c], m_show[c]);
  }
  for (int c = 0; c < plugin::DialogDevice::kChannels; ++c) {
    if (!m_form.channelMidi[c]) continue;
    DDX_Text(dx, m_form.channelMidi[c], m_channelMidi[c]);
    // A channel's own MIDI number is limited to 16, whatever limit the form sets for the device's
    // channel above.
    DDV_MinMaxInt(dx, m_channelMidi[c], 1, 16);
  }
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_CFG_SYSTEM_CONTROL), m_device.ConfigureFromPanel() ? SW_SHOW : SW_HIDE);
  if (m_form.midiRadio) {
    // The four port buttons must have consecutive ids. Port 3 checks firstComPort + 2, and a port
    // outside 1 to 4 leaves the buttons as the template has them.
    if (m_comPort >= 1 && m_comPort <= 4)
      CheckRadioButton(m_form.firstComPort, m_form.firstComPort + 3, m_form.firstComPort + m_comPort - 1);
    CheckRadioButton(m_form.midiRadio, m_form.serialRadio, m_serial ? m_form.serialRadio : m_form.midiRadio);
  }
  SetWindowText(m_form.caption ? m_form.caption : Format("%s Configuration", m_device.Names().longName).c_str());
  HWND combo = m_form.layout ? ::GetDlgItem(m_hWnd, m_form.layout) : nullptr;
  if (combo)
    for (const char* name : m_device.ConfigurationChoices())
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));

  // A device without a name gets the defaults without being asked. A detected configuration
  // becomes the current one whatever the answer; the answer only decides about the names.
  bool defaults = m_deviceName.IsEmpty();
  const int detected = m_device.DetectedConfiguration();
  if (detected != plugin::DialogDevice::kNoDetectedConfiguration) {
    const int answer =
        m_device.Tell(Format("Would you like the default name settings for \"%s\"?", m_device.ConfigurationNameOf(detected)),
                      MB_YESNO | MB_ICONQUESTION);
    m_device.SetConfigurationIndex(detected);
    defaults = defaults || answer == IDYES;
  }
  // The list position and the configuration index are separate numbers that the device translates.
  // This comes after the detected configuration is stored, so the list shows that one.
  if (combo)
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(m_device.ChoiceOfConfiguration(m_device.ConfigurationIndex())),
                   0);
  if (defaults) ApplyDefaults();
  UpdateData(FALSE);
  // Reads the serial button from the window, so it has to run after the radio buttons have been
  // checked above.
  SyncPortControls();
  return TRUE;
}

// Only the port controls: what is typed in the other fields stays.
void CConfigDlg::SyncPortControls() {
  if (!m_form.midiRadio) return;
  m_serial = IsDlgButtonChecked(m_form.serialRadio) == BST_CHECKED ? 1 : 0;
  for (int i = 0; i < 4; ++i) ::EnableWindow(::GetDlgItem(m_hWnd, m_form.firstComPort + i), m_serial);
}

void CConfigDlg::OnConfigurationChange() {
  // Saves what has been typed into the members first, since ApplyDefaults writes all members back
  // to the window. A field that fails its check ends the change here, before the device's index is
  // touched.
  if (!UpdateData(TRUE)) return;
  const int selection = static_cast<int>(::SendDlgItemMessageA(m_hWnd, m_form.layout, CB_GETCURSEL, 0, 0));
  if (selection < 0) return;
  const int configuration = m_device.ConfigurationOfChoice(selection);
  m_device.SetConfigurationIndex(configuration);
  const int answer =
      m_device.Tell(Format("Would you like the default name settings for \"%s\"?", m_device.ConfigurationNameOf(configuration)),
                    MB_YESNO | MB_ICONQUESTION);
  if (answer == IDYES) ApplyDefaults();
  SyncPortControls();
}

void CConfigDlg::OnNameFocusLost() {
  if (FieldLeftToCheck(m_hWnd)) UpdateData(TRUE);
}

void CConfigDlg::ApplyDefaults() {
  std::string prefix = m_device.DeviceNamePrefix();
  IEqHost2* host2 = m_device.DialogHost2();
  // A device name that is already set and not in use is kept: the empty prefix skips the search
  // for a numbered name below. Without a host to ask, any name that is not empty counts as free.
  if (!m_deviceName.IsEmpty() && (!host2 || host2->IsDeviceNameInUse(m_deviceName, m_deviceHandle) == 0))
    prefix.clear();
  m_device.ResetCurrentChannel();
  auto setNames = [&] {
    for (int c = 0; c < plugin::DialogDevice::kChannels; ++c) {
      m_names[c] = m_device.DefaultChannelName(c);
      m_show[c] = m_device.DefaultChannelShown(c) ? 1 : 0;
    }
  };
  setNames();
  if (!prefix.empty()) {
    // A name that never frees up ends after as many tries as there could be devices.
    for (int number = m_sameTypeCount, tries = 0; tries < 1000; ++number, ++tries) {
      // The number starts at m_sameTypeCount. With a prefix "Dev" and a count of 2 the tries are
      // "Dev2", "Dev3" and so on until CheckNames accepts one.
      char name[64];
      std::snprintf(name, sizeof name, "%s%d", prefix.c_str(), number);
      m_deviceName = name;
      if (CheckNames(!m_device.PassesTakenNamesQuietly())) break;
      setNames();
    }
  }
  UpdateData(FALSE);
}

bool CConfigDlg::CheckNames(bool say) {
  IEqHost2* host2 = m_device.DialogHost2();
  if (host2 && host2->IsDeviceNameInUse(m_deviceName, m_deviceHandle) != 0) {
    if (say) m_device.Tell(Format("The name \"%s\" is in use by another device.", m_deviceName), MB_ICONEXCLAMATION);
    return false;
  }
  // Compares each pair of channels once. Empty names are passed over, so several channels may stay
  // unnamed.
  for (int a = 0; a < plugin::DialogDevice::kChannels; ++a) {
    for (int b = a + 1; b < plugin::DialogDevice::kChannels; ++b) {
      if (!m_names[a].IsEmpty() && m_names[a] == m_names[b]) {
        if (say) m_device.Tell("All channel names must be unique.", MB_ICONEXCLAMATION);
        return false;
      }
    }
  }
  return true;
}

bool CConfigDlg::AcceptOk() {
  if (!UpdateData(TRUE)) return false;
  if (m_form.layout) {
    // The list is read again because OnConfigurationChange leaves the device's index alone when a
    // field fails its check.
    const int selection = static_cast<int>(::SendDlgItemMessageA(m_hWnd, m_form.layout, CB_GETCURSEL, 0, 0));
    if (selection >= 0) m_device.SetConfigurationIndex(m_device.ConfigurationOfChoice(selection));
  }
  IEqHost2* host2 = m_device.DialogHost2();
  const bool inUse = host2 && host2->IsDeviceNameInUse(m_deviceName, m_deviceHandle) != 0;
  const std::string name = static_cast<const char*>(m_deviceName);
  if (!plugin::AcceptConfigNames(m_hWnd, m_form.deviceName, name,
                                 plugin::ConfigChannels(m_names, m_show, plugin::DialogDevice::kChannels), inUse,
                                 [this](const std::string& text) { m_device.Tell(text, MB_ICONEXCLAMATION); },
                                 static_cast<size_t>(m_form.firstCountedChannel),
                                 static_cast<size_t>(m_form.countedEnd)))
    return false;
  if (m_form.midiRadio) {
    // Port 4 is the fallback: only the first three buttons are tested, so it also results when no
    // button is checked.
    m_comPort = 4;
    for (int i = 0; i < 3; ++i) {
      if (IsDlgButtonChecked(m_form.firstComPort + i) == BST_CHECKED) {
        m_comPort = i + 1;
        break;
      }
    }
    m_serial = IsDlgButtonChecked(m_form.serialRadio) == BST_CHECKED ? 1 : 0;
  }
  EndDialog(IDOK);
  return true;
}

void CConfigDlg::OnOK() { AcceptOk(); }

void CConfigDlg::OnSystemControl() {
  AcceptOk();
  m_device.OpenSystemControlWindow();
}

void CConfigDlg::TakeRecords(const MinorDevice* entries, WORD count, const ChannelOfId& channelOf, int firstId,
                             int lastId) {
  m_firstId = firstId;
  m_lastId = lastId;
  // Records kept from an earlier call are dropped even when entries is null. Channels that no
  // record mentions keep the name and flag they had.
  m_unrowed.clear();
  for (WORD i = 0; entries && i < count; ++i) {
    const MinorDevice& entry = entries[i];
    // The length is bounded by the field, since a name that fills it may have no terminating zero.
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id == kMinorDeviceWhole) {
      m_deviceName = name.c_str();
    } else if (entry.id >= firstId && entry.id <= lastId) {
      const int c = channelOf(entry.id);
      if (c >= 0 && c < plugin::DialogDevice::kChannels) {
        m_names[c] = name.c_str();
        m_show[c] = (entry.flags & kMinorDeviceActive) ? 1 : 0;
      } else {
        // The whole record is kept, so Records can return its flags and name unchanged.
        m_unrowed.push_back(entry);
      }
    }
  }
}

std::vector<MinorDevice> CConfigDlg::Records(const ChannelOfId& channelOf) const {
  std::vector<MinorDevice> records{MakeMinorDevice(kMinorDeviceWhole, 0, m_deviceName)};
  // Walks the id range remembered by TakeRecords. A channel whose name was cleared yields no
  // record, while the device's own record is there even with an empty name.
  for (int id = m_firstId; id <= m_lastId; ++id) {
    const int c = channelOf(id);
    if (c < 0 || c >= plugin::DialogDevice::kChannels) {
      for (const MinorDevice& kept : m_unrowed)
        if (kept.id == id) records.push_back(kept);
    } else if (!m_names[c].IsEmpty()) {
      records.push_back(MakeMinorDevice(static_cast<BYTE>(id), m_show[c] ? kMinorDeviceActive : 0, m_names[c]));
    }
  }
  return records;
}

HRESULT CConfigDlg::HandOver(const std::string& portText, char* config, WORD length, WORD* count,
                             MinorDevice** entries, const ChannelOfId& channelOf, std::vector<MinorDevice>* kept) {
  // The size counts the terminating zero: a length of 20 takes at most 19 characters. The test
  // comes before any output is written, so a refusal leaves the host's buffer and the kept records
  // as they were.
  if (!config || portText.size() + 1 > length) {
    // The host would keep the old text with the new names.
    _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
    m_device.Tell("The configuration could not be passed to the program.", MB_ICONEXCLAMATION);
    return -1;
  }
  if (!count || !entries) return -1;
  // The entries pointer goes straight into the storage of kept, so that vector must outlive the
  // host's use and must not be changed meanwhile.
  std::memcpy(config, portText.c_str(), portText.size() + 1);
  *kept = Records(channelOf);
  *count = static_cast<WORD>(kept->size());
  *entries = kept->data();
  return S_OK;
}
