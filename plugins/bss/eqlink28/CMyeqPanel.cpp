// The device's side of the EQ panel: the panel slots of the host's dialog
// bar and of the EQ window, the refresh of a window holding the panel's
// controls from the model, and the panel's own edits (type, slope, mutes).
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>
#include <number_text.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "value_tables.h"

using namespace jbl;
using plugin::CheckIfChanged;
using plugin::EnableIfChanged;
using plugin::SetTextIfChanged;

namespace {

// The order is that of the stored type byte: GetTypeIndex returns the byte as it is and ShowList
// selects by it. Reordering the names would show the wrong type.
const std::vector<const char*> kFilterTypes = {"Low Shelf", "Bell", "High Shelf"};
const std::vector<const char*> kEdgeTypes = {"Bessel", "Butterworth", "L-R"};
// Index 0 is "6" and index 1 is "12", the values a shelf keeps in its bandwidth byte.
const std::vector<const char*> kFilterSlopes = {"6", "12"};
const std::vector<const char*> kEdgeSlopeList(std::begin(jbl::kEdgeSlopes), std::end(jbl::kEdgeSlopes));

bool Holds(HWND combo, const char* text) {
  // Starting at -1 searches the whole list; a text that is not found gives a negative result.
  return ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) >= 0;
}

// The combo holds names (refilled when it lacks the list's marker) and selects index (none when outside).
void ShowList(HWND combo, const std::vector<const char*>& names, const char* marker, int index) {
  if (!combo) return;
  // One combo serves filters and edges in turn. Its contents are rebuilt only when the kind
  // changes, which the marker shows by being absent.
  if (!Holds(combo, marker)) {
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const char* name : names) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  const bool inside = index >= 0 && index < static_cast<int>(names.size());
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(inside ? index : -1), 0);
}

}  // namespace

HRESULT CMyeq::PreTranslateMessage(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!message) return -1;
  // The panel windows get the message first, then System Control, and only if it is visible and
  // the message is for it or one of its children. S_OK tells the host the message was used up; -1
  // leaves it to the host.
  if (m_panels.TakeDialogKey(message)) return S_OK;
  HWND window = m_systemControl ? SystemControlWindow() : nullptr;
  if (!window || !::IsWindowVisible(window)) return -1;
  if (message->hwnd != window && !::IsChild(window, message->hwnd)) return -1;
  return ::IsDialogMessageA(window, message) ? S_OK : -1;
}

std::string CMyeq::ListedCurrentName() const {
  if (std::find(m_channelList.begin(), m_channelList.end(), m_currentChannel) != m_channelList.end())
    return m_currentChannel;
  return HostMinorDeviceName(m_minorDevice);
}

void CMyeq::FillPanel(HWND window) {
  if (!window) return;
  // The bar and the EQ window need not hold the same controls, so a missing one comes back as null
  // here.
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  if (HWND combo = item(IDC_JBL_DEVICE)) {
    const bool stale = ::SendMessageA(combo, CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(m_channelList.size());
    // The changed flag is asked first so that it is taken even when the count alone would cause
    // the refill.
    if (TakeChannelListChanged() || stale) plugin::FillNameCombo(combo, m_channelList, ListedCurrentName());
  }
  HWND freq = item(IDC_JBL_FREQ), gain = item(IDC_JBL_GAIN), bandwidth = item(IDC_JBL_BANDWIDTH);
  HWND type = item(IDC_JBL_TYPE), slope = item(IDC_JBL_SLOPE);
  HWND freqSpin = item(IDC_JBL_FREQ_SPIN), gainSpin = item(IDC_JBL_GAIN_SPIN), bandwidthSpin = item(IDC_JBL_BANDWIDTH_SPIN);
  const int h = m_selected;
  // Without a valid selection the filter fields are blanked and disabled, but the caption, link
  // and mutes below are still refreshed.
  if (!IsHandle(h)) {
    SetTextIfChanged(freq, " ");
    SetTextIfChanged(gain, "");
    SetTextIfChanged(bandwidth, "");
    for (HWND combo : {type, slope})
      if (combo) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (HWND c : {freq, freqSpin, bandwidth, bandwidthSpin, gain, gainSpin, type, slope}) EnableIfChanged(c, false);
    SetTextIfChanged(item(IDC_JBL_STATUS), "No Filter Selected");
  } else {
    const bool edge = IsEdge(h);
    const float hz = IndexToFreq(m_current[FreqByte(h)]);
    // Whole numbers from 100 Hz up, one decimal below: 250 shows as "250" and 63.5 as "63.5".
    SetTextIfChanged(freq, plugin::FormatNumber(hz >= 100 ? "%.0f" : "%.1f", hz));
    SetTextIfChanged(gain, edge ? "" : plugin::FormatNumber("%.1f", IndexToGain(m_current[FilterByte(h, 2)])));
    // Only for a bell is byte 1 a bandwidth. This one flag decides between the bandwidth field and
    // the slope list, so the two are not enabled together.
    const bool bell = !edge && m_current[FilterByte(h, 3)] == kBell;
    SetTextIfChanged(bandwidth, bell ? plugin::FormatNumber("%.2f", IndexToBandwidth(m_current[FilterByte(h, 1)])) : "");
    ShowList(type, edge ? kEdgeTypes : kFilterTypes, edge ? "Bessel" : "Low Shelf", GetTypeIndex(h));
    ShowList(slope, edge ? kEdgeSlopeList : kFilterSlopes, edge ? "24" : "6", GetSlopeIndex(h));
    const Locks locks = LocksOf(m_current, h);
    // The enabling mirrors what the setters accept: gain goes with the frequency lock, bandwidth
    // with the slope lock.
    for (HWND c : {freq, freqSpin}) EnableIfChanged(c, !locks.freq);
    EnableIfChanged(type, !locks.type);
    EnableIfChanged(slope, !locks.slope && !bell);
    for (HWND c : {bandwidth, bandwidthSpin}) EnableIfChanged(c, bell && !locks.slope);
    for (HWND c : {gain, gainSpin}) EnableIfChanged(c, !edge && !locks.freq);
    SetTextIfChanged(item(IDC_JBL_STATUS), GetFilterName(h));
  }
  // One lock of any kind is enough to disable the flat button.
  EnableIfChanged(item(ID_JBL_FLAT), IsHandle(h) && !LocksOf(m_current, h).Any());
  short mode = 0;
  if (m_host) m_host->GetEqCurveMode(&mode);
  CheckIfChanged(item(ID_JBL_SHOW_INVERTED), mode != 0);
  const int side = SideOfMinor(m_minorDevice);
  const char* sides = m_linked ? (side == 0 ? "Left(Right)" : "Right(Left)") : (side == 0 ? "Left" : "Right");
  char caption[64];
  // For output B on the right this reads "Band B Right(Left)" while linked and "Band B Right"
  // otherwise.
  std::snprintf(caption, sizeof caption, "Band %c %s", 'A' + OutputOfMinor(m_minorDevice), sides);
  SetTextIfChanged(item(IDC_JBL_CAPTION), caption);
  CheckIfChanged(item(IDC_JBL_LINK), m_linked);
  // Mutes are shown for all eight outputs, whichever one is current; the control ids must run in
  // minor-device order.
  for (int i = 0; i < kMinorDevices; ++i)
    CheckIfChanged(item(IDC_JBL_MUTE_FIRST + i), m_current[SideByte(SideOfMinor(i), kMute + OutputOfMinor(i))] != 0);
}

void CMyeq::ChangeType(int h, int type) {
  if (!IsHandle(h) || type < 0 || type > 2) return;
  bool reset = false;
  if (IsFilter(h)) {
    for (int f : m_linked ? std::vector<int>{h, Partner(h)} : std::vector<int>{h}) {
      // A side that already has the type keeps its bandwidth or slope, so choosing the same type
      // again resets nothing.
      if (m_current[FilterByte(f, 3)] == type) continue;
      // The byte changes meaning with the type, so the old value cannot stay: a bell starts at
      // bandwidth index 6, a shelf at slope index 0, which is "6".
      m_current[FilterByte(f, 1)] = static_cast<uint8_t>(type == kBell ? 6 : 0);
      m_current[FilterByte(f, 3)] = static_cast<uint8_t>(type);
      reset = true;
    }
  } else {
    m_current[TypeByte(h)] = static_cast<uint8_t>(type);
  }
  SendType(h);
  // Sent after the type, and only when a byte was really reset.
  if (reset) SendBandwidth(h);
  UpdateModified();
}

void CMyeq::ChangeSlope(int h, int slope) {
  if (!IsHandle(h) || slope < 0) return;
  if (IsFilter(h)) {
    // A shelf's slope travels as its bandwidth parameter; only edges have a slope parameter of
    // their own.
    m_current[FilterByte(h, 1)] = static_cast<uint8_t>(slope);
    SendBandwidth(h);
  } else {
    m_current[EdgeSlopeByte(h)] = static_cast<uint8_t>(slope);
    SendSlope(h);
  }
  UpdateModified();
}

void CMyeq::ToggleMute(int output) {
  if (output < 0 || output >= kMinorDevices) return;
  // A reference into the image, so the toggle below edits the program directly.
  uint8_t& mute = m_current[SideByte(SideOfMinor(output), kMute + OutputOfMinor(output))];
  // The link plays no part here: only the output that was clicked is toggled, between 0 and 64.
  mute = mute ? 0 : 64;
  // Output C right (output 6) gives 244 + 2 + 256 = 502.
  SendCCMessage(244 + OutputOfMinor(output) + 256 * SideOfMinor(output), mute, true);
  UpdateModified();
}
