// The EQ panel's contents, in the host's bar and in the EQ window: the
// selected filter or edge with its kind or slope list, the channel's gain,
// the eight mutes and the channel's label.
#include <control_state.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"

using namespace dp2xx;
using plugin::CheckIfChanged;
using plugin::EnableIfChanged;
using plugin::SelectIfChanged;
using plugin::SetTextIfChanged;

namespace {

// The kind lists of the type combo box: 1 to 4 for filters, 5 and 6 for the edges.
std::vector<const char*> KindItems(int kind) {
  switch (kind) {
    case 1: return {"LO Shelf", "Parametric", "HI Shelf"};
    case 2: return {"LO Shelf", "Parametric"};
    case 3: return {"Parametric", "HI Shelf"};
    case 4: return {"Parametric"};
    case 5:
    // Shapes are added in index order, so a shape's number is also its position in the list;
    // FillPanel relies on this when it selects record.lowPass.shape or record.highPass.shape
    // directly.
    case 6: {
      std::vector<const char*> shapes;
      for (int s = 0; s < kShapes; ++s) shapes.push_back(ShapeName(s));
      return shapes;
    }
    // Kind 0, or a number outside the lists, gives an empty list.
    default: return {};
  }
}

}  // namespace

// Handles count from 0 but filters are shown from 1: handle 0 reads "Filter 1", or "Filter 1
// (Lock)" when it is locked. The two edges have their own names and no number.
std::string CMyeq::FilterLabel(int handle) {
  const char* lock = IsFilterLocked(handle) ? " (Lock)" : "";
  char text[64];
  if (handle == kHighPass)
    std::snprintf(text, sizeof text, "High Pass%s", lock);
  else if (handle == kLowPass)
    std::snprintf(text, sizeof text, "Low Pass%s", lock);
  else
    std::snprintf(text, sizeof text, "Filter %d%s", handle + 1, lock);
  return text;
}

// Works in two stages. The selected filter's fields and the label are filled in a window that has
// the eight controls checked first; the mutes, the channel's gain and its name follow only when
// the window also has the controls tested further down.
void CMyeq::FillPanel(HWND window) {
  if (IsActive() != S_OK || !window) return;
  const int ids[] = {IDC_DP2XX_FREQ, IDC_DP2XX_GAIN, IDC_DP2XX_BANDWIDTH, IDC_DP2XX_CHANNEL_GAIN,
                     IDC_DP2XX_KIND, IDC_DP2XX_LABEL, IDC_DP2XX_FREQ_SPIN, IDC_DP2XX_BANDWIDTH_SPIN};
  for (int id : ids)
    if (!::GetDlgItem(window, id)) return;
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  HWND kindBox = item(IDC_DP2XX_KIND);
  const int type = UnitType();
  const int channel = m_minorDevice;
  const ChannelRecord& record = m_model.channel[channel];
  const int handle = m_selected;
  const bool edge = handle == kHighPass || handle == kLowPass;
  std::string label = "No Filter Selected";

  // The edges are accepted without IsValidFilter; a negative handle, or one that IsValidFilter
  // refuses, blanks and disables the filter's fields.
  if (handle < 0 || (!edge && !IsValidFilter(handle))) {
    for (int id : {IDC_DP2XX_FREQ, IDC_DP2XX_BANDWIDTH, IDC_DP2XX_GAIN}) SetTextIfChanged(item(id), " ");
    ::SendMessageA(kindBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // m_listKind tells which list the combo box was last given. Emptying the box must set it to 0,
    // or the next selection of the same kind would find no difference and leave the box empty.
    if (m_listKind != 0) {
      ::SendMessageA(kindBox, CB_RESETCONTENT, 0, 0);
      m_listKind = 0;
    }
    for (int id : {IDC_DP2XX_FREQ, IDC_DP2XX_FREQ_SPIN, IDC_DP2XX_BANDWIDTH, IDC_DP2XX_BANDWIDTH_SPIN, IDC_DP2XX_GAIN,
                   IDC_DP2XX_GAIN_SPIN, IDC_DP2XX_KIND})
      EnableIfChanged(item(id), false);
  } else {
    int kind = 0;
    if (handle == kHighPass) {
      kind = 6;
    } else if (handle == kLowPass) {
      kind = 5;
    } else if (IsLargeType(type)) {
      kind = 1;
    } else if (IsSmallType(type)) {
      // On the small types the position decides the shelf: handle 0 may be a low shelf (kind 2),
      // handle 1 a high shelf (kind 3), and the rest are parametric only (kind 4).
      kind = handle == 0 ? 2 : handle == 1 ? 3 : 4;
    } else {
      _log(128, "CMyeq::SetDialogBar:  Bogus unittype %d\n", type);
      return;
    }
    const bool locked = IsFilterLocked(handle) != 0;
    float hz = 0;
    GetFreq(&hz, handle);
    // One decimal below 100 Hz, none from there on: 9.6 shows "< 10", 63.5 shows "63.5" and 1000
    // shows "1000".
    SetTextIfChanged(item(IDC_DP2XX_FREQ), hz < 10.0f ? "< 10" : plugin::FormatNumber(hz < 100.0f ? "%.1f" : "%.0f", hz));
    // A filter's frequency can be edited only while the channel's filterType is 0; the edges don't
    // depend on filterType, only on the lock.
    const bool freqEnabled = !locked && (edge || record.filterType == 0);
    EnableIfChanged(item(IDC_DP2XX_FREQ), freqEnabled);
    EnableIfChanged(item(IDC_DP2XX_FREQ_SPIN), freqEnabled);
    if (edge) {
      SetTextIfChanged(item(IDC_DP2XX_GAIN), "");
      EnableIfChanged(item(IDC_DP2XX_GAIN), false);
      EnableIfChanged(item(IDC_DP2XX_GAIN_SPIN), false);
    } else {
      float db = 0;
      GetGain(&db, handle);
      SetTextIfChanged(item(IDC_DP2XX_GAIN), plugin::FormatNumber("%.1f", db));
      EnableIfChanged(item(IDC_DP2XX_GAIN), !locked);
      EnableIfChanged(item(IDC_DP2XX_GAIN_SPIN), !locked);
    }
    // An edge has no filter record, so Filter() must not be called with its handle; the 0 is never
    // used for an edge, which is tested first below and takes its selection from its shape.
    const int q = edge ? 0 : Filter(channel, handle).q;
    if (edge || q > kMaxBellQ) {
      SetTextIfChanged(item(IDC_DP2XX_BANDWIDTH), " ");
      EnableIfChanged(item(IDC_DP2XX_BANDWIDTH), false);
      EnableIfChanged(item(IDC_DP2XX_BANDWIDTH_SPIN), false);
    } else {
      float octaves = 0;
      GetBandwidth(&octaves, handle);
      // Narrower bands get more decimals: 0.015 shows "0.0150", 0.15 shows "0.150", 1.5 shows
      // "1.50" and 3 shows "3.0".
      const char* format = octaves < 0.02f ? "%.4f" : octaves < 0.2f ? "%.3f" : octaves < 2.0f ? "%.2f" : "%.1f";
      SetTextIfChanged(item(IDC_DP2XX_BANDWIDTH), plugin::FormatNumber(format, octaves));
      EnableIfChanged(item(IDC_DP2XX_BANDWIDTH), !locked);
      EnableIfChanged(item(IDC_DP2XX_BANDWIDTH_SPIN), !locked);
    }
    // The list is rebuilt only when the kind changes. The reset also clears the selection, so the
    // selection is set after this step.
    if (kind != m_listKind) {
      ::SendMessageA(kindBox, CB_RESETCONTENT, 0, 0);
      for (const char* text : KindItems(kind)) ::SendMessageA(kindBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      m_listKind = kind;
    }
    // The position depends on the list: the parametric entry is 1 where "LO Shelf" comes first
    // (kinds 1 and 2) and 0 in kinds 3 and 4. A low shelf has no entry in those last two, hence
    // -1.
    int selection = -1;
    if (kind == 1 || kind == 2)
      selection = q == kLowShelfQ ? 0 : q == kHighShelfQ ? 2 : 1;
    else if (kind == 3 || kind == 4)
      selection = q == kHighShelfQ ? 1 : q == kLowShelfQ ? -1 : 0;
    else if (kind == 5)
      selection = record.lowPass.shape;
    else
      selection = record.highPass.shape;
    SelectIfChanged(kindBox, selection);
    EnableIfChanged(kindBox, !locked);
    label = FilterLabel(handle);
  }

  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  if (HWND inverted = item(ID_DP2XX_SHOW_INVERTED)) CheckIfChanged(inverted, curveMode != 0);
  SetTextIfChanged(item(IDC_DP2XX_LABEL), label);

  // A window without these controls ends here, with the filter's fields and the label already up
  // to date.
  if (!item(IDC_DP2XX_CHANNEL) || !item(IDC_DP2XX_CHANNEL_GAIN_SPIN) || !item(IDC_DP2XX_OUT)) return;
  if (type == kTypeMX8600) {
    // Only the four output mutes are touched for this type; they sit after the kMaxInputs input
    // boxes.
    for (int o = 0; o < 4; ++o) {
      HWND box = item(IDC_DP2XX_MUTE_FIRST + kMaxInputs + o);
      EnableIfChanged(box, true);
      CheckIfChanged(box, m_model.channel[kMaxInputs + o].muted != 0);
    }
  } else {
    for (int c = 0; c < dp2xx::kChannels; ++c) {
      HWND box = item(IDC_DP2XX_MUTE_FIRST + c);
      // Outputs are counted from kMaxInputs: on a unit with two outputs, channel kMaxInputs + 1
      // exists (1 < 2) and kMaxInputs + 2 does not. A box without a channel is disabled and
      // unchecked, whatever its record says.
      bool exists = IsInputChannel(c) ? (IsLargeType(type) && c < m_unit.inputs) : c - kMaxInputs < m_unit.outputs;
      EnableIfChanged(box, exists);
      CheckIfChanged(box, exists && m_model.channel[c].muted != 0);
    }
  }
  if (type == kTypeMX8600 && IsInputChannel(channel)) {
    SetTextIfChanged(item(IDC_DP2XX_CHANNEL_GAIN), "");
    EnableIfChanged(item(IDC_DP2XX_CHANNEL_GAIN), false);
    EnableIfChanged(item(IDC_DP2XX_CHANNEL_GAIN_SPIN), false);
  } else {
    const float db = GetOutputGain();
    // The limit lies half a step below -40.0, so a gain that rounds to "-40.0" still shows as a
    // number, while -40.1 shows "Mute".
    SetTextIfChanged(item(IDC_DP2XX_CHANNEL_GAIN), db < -40.05f ? "Mute" : plugin::FormatNumber("%.1f", db));
    EnableIfChanged(item(IDC_DP2XX_CHANNEL_GAIN), !record.gainLock);
    EnableIfChanged(item(IDC_DP2XX_CHANNEL_GAIN_SPIN), !record.gainLock);
  }
  // The result also guards the Filter() call below: && stops before the filter table is read when
  // the handle is no valid filter.
  const bool filterOut = IsValidFilter(handle) && !IsFilterLocked(handle);
  EnableIfChanged(item(IDC_DP2XX_OUT), filterOut);
  CheckIfChanged(item(IDC_DP2XX_OUT), filterOut && Filter(channel, handle).bypass != 0);
  char name[16];
  if (IsInputChannel(channel))
    std::snprintf(name, sizeof name, "In %d", channel + 1);
  else
    std::snprintf(name, sizeof name, "Out %d", channel - kMaxInputs + 1);
  SetTextIfChanged(item(IDC_DP2XX_CHANNEL), name);
}
