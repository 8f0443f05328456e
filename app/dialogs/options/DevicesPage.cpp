/*
 * Fills the port and bits-per-sample lists and stores the choices partly at once, partly on OK. A
 * new wave device, bit size or old-format switch goes straight into the settings; a device or
 * format change also tells the host and refills the bits lists, because the host decides which
 * sizes are on offer. The MIDI ports, the other switches and the channel wait for OnApply, which
 * first compares them with the settings. Throughout, m_counts tells which lists hold real devices
 * and which only the placeholder.
 */
#include "DevicesPage.h"

#include "AdvancedDeviceDlg.h"
#include "OptionsSheet.h"

#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/mm.h>
#include <win32/user.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
enum DeviceKind { kWaveInKind = 0, kWaveOutKind = 1, kMidiKind = 2 };

void Add(HWND page, int id, const char* name) {
  ::SendDlgItemMessageA(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

// Lists the devices (or the no-device entry), selects the configured name
// (its prefix, as the list's own search finds it) and returns the count.
template <class Caps, class GetCaps>
int FillDevices(HWND page, int id, UINT devices, GetCaps getCaps, const char* configured, bool (*offered)(const Caps&)) {
  int count = 0;
  for (UINT i = 0; i < devices; ++i) {
    Caps caps{};
    // A device that fails the query or the filter is left out, so a list position need not equal
    // the device number. The page therefore works with names.
    if (getCaps(i, &caps, sizeof caps) != MMSYSERR_NOERROR || !offered(caps)) continue;
    Add(page, id, caps.szPname);
    ++count;
  }
  if (count == 0) {
    // The placeholder is a list entry like the others; the returned 0 is what keeps it from being
    // read as a device name.
    Add(page, id, CTabDevice::kNoDevices);
    ::SendDlgItemMessageA(page, id, CB_SETCURSEL, 0, 0);
    return 0;
  }
  ::SendDlgItemMessageA(page, id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(configured));
  return count;
}

// The selected text of a list; empty when nothing is selected or the list has no devices.
void SelectedText(HWND page, int id, int count, char* text, size_t size) {
  // Emptied first, so that the early return below leaves an empty string.
  text[0] = 0;
  const LRESULT item = ::SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
  if (count <= 0 || item < 0) return;
  // CB_GETLBTEXT takes no buffer length, so the text goes into a roomy buffer first and is then
  // cut to the caller's size.
  char buffer[256] = "";
  ::SendDlgItemMessageA(page, id, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(buffer));
  std::snprintf(text, size, "%s", buffer);
}

int SelectedNumber(HWND page, int id) {
  char text[32] = "";
  // The bits lists have no placeholder, so a count of 1 simply passes the device check. With
  // nothing selected the text is empty and the result 0, which the callers ignore.
  SelectedText(page, id, 1, text, sizeof text);
  return std::atoi(text);
}

// Rebuilds one bits list. bits refers to the stored value: a size that is no longer supported is
// replaced there by the last supported one, so with 16 and 24 on offer a stored 32 becomes 24. If
// no size is supported, bits keeps its value.
void FillBits(HWND page, int id, bool output, COptionsHost& host, int& bits) {
  int sizes[5], supported[5];
  host.SampleSizes(output, sizes, supported);
  ::SendDlgItemMessageA(page, id, CB_RESETCONTENT, 0, 0);
  int last = 0;
  bool found = false;
  for (int i = 0; i < 5; ++i) {
    if (!supported[i]) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d", sizes[i]);
    Add(page, id, text);
    last = sizes[i];
    found = found || sizes[i] == bits;
  }
  if (!found && last) bits = last;
  char current[16];
  std::snprintf(current, sizeof current, "%d", bits);
  ::SendDlgItemMessageA(page, id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
}

bool AnyWaveIn(const WAVEINCAPSA&) { return true; }
bool AnyWaveOut(const WAVEOUTCAPSA&) { return true; }
bool AnyMidiIn(const MIDIINCAPSA&) { return true; }
// Synthesizers and the MIDI mapper report other technologies, so only real output ports are
// listed.
bool MidiPort(const MIDIOUTCAPSA& caps) { return caps.wTechnology == MOD_MIDIPORT; }
}  // namespace

BEGIN_MESSAGE_MAP(CTabDevice, CPropertyPage)
  ON_CBN_SELCHANGE(kWaveIn, OnWaveInChanged)
  ON_CBN_SELCHANGE(kWaveOut, OnWaveOutChanged)
  ON_CBN_SELCHANGE(kInBits, OnInBitsChanged)
  ON_CBN_SELCHANGE(kOutBits, OnOutBitsChanged)
  ON_BN_CLICKED(kReceivePc, OnReceivePc)
  ON_BN_CLICKED(kOldFormat, OnOldWaveFormat)
  ON_BN_CLICKED(kAdvanced, OnAdvanced)
END_MESSAGE_MAP()

BOOL CTabDevice::OnInitDialog() {
  KaSettings& s = S();
  // Resolved before the list is filled, so that the selection uses the name as it stands after
  // this call.
  m_host.ResolveDevice(kWaveInKind);
  m_counts[0] = FillDevices<WAVEINCAPSA>(m_hWnd, kWaveIn, ::waveInGetNumDevs(), ::waveInGetDevCapsA, s.m_waveInName, AnyWaveIn);
  m_host.ResolveDevice(kWaveOutKind);
  m_counts[1] = FillDevices<WAVEOUTCAPSA>(m_hWnd, kWaveOut, ::waveOutGetNumDevs(), ::waveOutGetDevCapsA, s.m_waveOutName, AnyWaveOut);
  m_counts[2] = FillDevices<MIDIINCAPSA>(m_hWnd, kMidiIn, ::midiInGetNumDevs(), ::midiInGetDevCapsA, s.m_midiInName, AnyMidiIn);
  m_counts[3] = FillDevices<MIDIOUTCAPSA>(m_hWnd, kMidiOut, ::midiOutGetNumDevs(), ::midiOutGetDevCapsA, s.m_midiOutName, MidiPort);
  FillBitsLists();
  // The switches are brought to 0 or 1, because OnApply compares them with a bool, where any other
  // nonzero value would look like a change.
  m_closeWaveIn = s.m_bWaveInClose ? 1 : 0;
  m_oldFormat = s.m_bWaveOldFormat ? 1 : 0;
  m_slow = s.m_bSlowComputer ? 1 : 0;
  m_receivePc = s.m_bReceivePc ? 1 : 0;
  // The channel is stored from 0 and shown from 1: a stored 9 shows as 10, and OnApply takes the 1
  // off again.
  m_channel = static_cast<BYTE>(s.m_myPcChannel + 1);
  const BOOL result = CPropertyPage::OnInitDialog();  // fills the controls
  // Needs m_counts and the filled controls, since the channel field follows the check box on
  // screen.
  UpdateControlStates();
  return result;
}

void CTabDevice::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Check(dx, kCloseWaveIn, m_closeWaveIn);
  DDX_Check(dx, kOldFormat, m_oldFormat);
  DDX_Check(dx, kReceivePc, m_receivePc);
  DDX_Check(dx, kSlow, m_slow);
  DDX_Text(dx, kChannel, m_channel);
  DDV_MinMaxByte(dx, m_channel, 1, 16);
}

BOOL CTabDevice::OnSetActive() {
  S().m_lastTab = kOptionsDevices;
  const BOOL active = CPropertyPage::OnSetActive();
  m_fields.Remember(m_hWnd);
  return active;
}

BOOL CTabDevice::OnKillActive() { return m_fields.Take(*this); }

void CTabDevice::FillBitsLists() {
  FillBits(m_hWnd, kInBits, false, m_host, m_host.InputBits());
  FillBits(m_hWnd, kOutBits, true, m_host, S().m_outBits);
}

void CTabDevice::UpdateControlStates() {
  const int lists[4] = {kWaveIn, kWaveOut, kMidiIn, kMidiOut};
  for (int i = 0; i < 4; ++i) ::EnableWindow(::GetDlgItem(m_hWnd, lists[i]), m_counts[i] > 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kChannel), ::IsDlgButtonChecked(m_hWnd, kReceivePc) == BST_CHECKED);
}

// A device chosen in its list takes effect at once.
void CTabDevice::DeviceChosen(int list, char* name, size_t size, int kind) {
  // name is the settings' own buffer, so the new device is in place before the host resolves it.
  // Only the two wave lists come here, hence the choice between counts 0 and 1.
  SelectedText(m_hWnd, list, m_counts[list == kWaveIn ? 0 : 1], name, size);
  m_host.ResolveDevice(kind);
  m_host.DevicesChanged();
  FillBitsLists();
}

void CTabDevice::OnWaveInChanged() { DeviceChosen(kWaveIn, S().m_waveInName, sizeof S().m_waveInName, kWaveInKind); }
void CTabDevice::OnWaveOutChanged() { DeviceChosen(kWaveOut, S().m_waveOutName, sizeof S().m_waveOutName, kWaveOutKind); }

void CTabDevice::OnInBitsChanged() {
  const int bits = SelectedNumber(m_hWnd, kInBits);
  // InputBits() returns a reference, so this assignment changes the host's value.
  if (bits && bits != m_host.InputBits()) m_host.InputBits() = bits;
}

void CTabDevice::OnOutBitsChanged() {
  const int bits = SelectedNumber(m_hWnd, kOutBits);
  if (bits && bits != S().m_outBits) S().m_outBits = bits;
}

void CTabDevice::OnReceivePc() {
  m_fields.Take(*this);
  // Runs even if Take refused a field, as the enabled state is read from the check box itself.
  UpdateControlStates();
}

void CTabDevice::OnOldWaveFormat() {
  m_fields.Take(*this);
  S().m_bWaveOldFormat = m_oldFormat;
  m_host.DevicesChanged();
  FillBitsLists();
}

void CTabDevice::OnAdvanced() {
  CAdvancedDeviceDlg dialog(m_host, this);
  if (dialog.DoModal() != IDOK) return;
  m_changed = 1;
  m_host.DevicesChanged();
  FillBitsLists();
}

BOOL CTabDevice::OnApply() {
  if (!m_fields.Take(*this)) return FALSE;
  KaSettings& s = S();
  char names[4][32];
  const int lists[4] = {kWaveIn, kWaveOut, kMidiIn, kMidiOut};
  // A list without devices yields an empty name, so the placeholder text does not reach the
  // settings.
  for (int i = 0; i < 4; ++i) SelectedText(m_hWnd, lists[i], m_counts[i], names[i], sizeof names[i]);
  const int channel = m_channel - 1;
  const bool differs = std::strcmp(names[0], s.m_waveInName) || std::strcmp(names[1], s.m_waveOutName) ||
                       std::strcmp(names[2], s.m_midiInName) || std::strcmp(names[3], s.m_midiOutName) ||
                       m_closeWaveIn != (s.m_bWaveInClose != 0) || m_oldFormat != (s.m_bWaveOldFormat != 0) ||
                       m_slow != (s.m_bSlowComputer != 0) || m_receivePc != (s.m_bReceivePc != 0) ||
                       channel != s.m_myPcChannel;
  if (differs) {
    m_changed = 1;
    std::snprintf(s.m_waveInName, sizeof s.m_waveInName, "%s", names[0]);
    // Each wave name is resolved only after it has been copied; the MIDI names below are resolved
    // by one call after both are in place.
    m_host.ResolveDevice(kWaveInKind);
    std::snprintf(s.m_waveOutName, sizeof s.m_waveOutName, "%s", names[1]);
    m_host.ResolveDevice(kWaveOutKind);
    s.m_bWaveInClose = m_closeWaveIn;
    s.m_bWaveOldFormat = m_oldFormat;
    s.m_bSlowComputer = m_slow;
    s.m_bReceivePc = m_receivePc;
    s.m_myPcChannel = channel;
    std::snprintf(s.m_midiInName, sizeof s.m_midiInName, "%s", names[2]);
    std::snprintf(s.m_midiOutName, sizeof s.m_midiOutName, "%s", names[3]);
    m_host.ResolveDevice(kMidiKind);
  }
  return CPropertyPage::OnApply();
}
