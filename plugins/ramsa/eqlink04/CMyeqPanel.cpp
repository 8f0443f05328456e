// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, and the actions the panel's controls take
// on the model.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <panel_controls.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>
#include <initializer_list>

#include "CMyeq.h"
#include "ramsa_dialog_ids.h"

using namespace ramsa;

namespace {

// The position in this table is the shape number kept in the image: the list entry chosen goes to
// SetFilterType as it stands, and the stored byte selects the entry again. Reordering the names
// would mislabel stored shapes.
const char* const kShapeNames[] = {"Q 1.0", "Q 1.5",  "Q 2.0", "6 dB",  "12 BT", "12 BS",
                                   "12 LZ", "18 BT", "18 BS", "24 BT", "24 BS", "24 LZ"};
const char* const kBandTypeNames[] = {"Peaking", "Low Shelf", "High Shelf"};

void AddItems(HWND combo, std::initializer_list<const char*> items) {
  for (const char* s : items) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
}

void AddShapes(HWND combo) {
  for (const char* s : kShapeNames) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
}

void AddBandTypes(HWND combo) {
  for (const char* s : kBandTypeNames) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
}

}  // namespace

// Picks the list from the selected handle: the edges go by their own handles, and from
// configuration 3 upwards the first and last bands get extra entries for pass filters. An input,
// no selection or a handle the channel lacks gives the empty kind, which PanelTypeChosen takes as
// a reason to do nothing.
int CMyeq::TypeListKind() const {
  const int ch = m_minorDevice;
  const int h = m_selected;
  if (!IsOutput() || h < 0 || !ChannelAt(ch).HasFilter(h)) return kTypeListEmpty;
  if (h == kHighPassHandle) return kTypeListHighPass;
  if (h == kLowPassHandle) return kTypeListLowPass;
  if (m_image.Configuration() >= 3) {
    if (h == 0) return kTypeListBandsHighPass;
    if (h == m_image.FilterCount(ch) - 1) return kTypeListBandsLowPass;
  }
  return kTypeListBands;
}

// Refills the combo box just when the kind changes, so a repeated FillPanel leaves the list alone.
// The test goes by kind and not by window: a newly created combo box needs m_typeListKind reset
// before this call.
void CMyeq::FillTypeList(HWND type, int kind) {
  if (kind == m_typeListKind) return;
  ::SendMessageA(type, CB_RESETCONTENT, 0, 0);
  switch (kind) {
    case kTypeListHighPass: AddShapes(type); break;
    case kTypeListLowPass:
      AddShapes(type);
      // These follow the twelve shape names, so "EQ 1" is entry 12 and "EQ 12" entry 23, the same
      // numbers as the low-pass shape byte.
      for (int k = 1; k <= 12; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, "EQ %d", k);
        AddItems(type, {text});
      }
      break;
    case kTypeListBands: AddBandTypes(type); break;
    case kTypeListBandsLowPass:
      AddBandTypes(type);
      AddItems(type, {"6 dB LPF", "12 dB LPF"});
      break;
    case kTypeListBandsHighPass:
      AddBandTypes(type);
      AddItems(type, {"6 dB HPF", "12 dB HPF"});
      break;
    default: break;
  }
  m_typeListKind = kind;
}

void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (IsActive() != S_OK || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  HWND freq = item(IDC_RAMSA_FREQ), gain = item(IDC_RAMSA_GAIN), bandwidth = item(IDC_RAMSA_BANDWIDTH),
       level = item(IDC_RAMSA_LEVEL);
  HWND freqSpin = item(IDC_RAMSA_FREQ_SPIN), gainSpin = item(IDC_RAMSA_GAIN_SPIN),
       bandwidthSpin = item(IDC_RAMSA_BANDWIDTH_SPIN), levelSpin = item(IDC_RAMSA_LEVEL_SPIN);
  HWND type = item(IDC_RAMSA_TYPE);
  HWND eqOn = item(IDC_RAMSA_EQ_ON), inverted = item(IDC_RAMSA_SHOW_INVERTED);
  HWND name = item(IDC_RAMSA_FILTER_NAME), channelName = item(IDC_RAMSA_CHANNEL_NAME);
  // The required controls are checked before the first one is written, so a dialog bar that lacks
  // one is left untouched instead of half filled.
  if (!ControlsFound({freq, gain, bandwidth, level}, "edit boxes")) return;
  if (!ControlsFound({freqSpin, gainSpin, bandwidthSpin, levelSpin}, "spinners")) return;
  if (!ControlsFound({type}, "combo boxes")) return;
  if (!ControlsFound({eqOn, inverted}, "check boxes")) return;
  if (!ControlsFound({name, channelName}, "text strings")) return;
  const int ch = m_minorDevice;
  if (ch >= kChannels) return;
  const CRamsaChannel& channel = ChannelAt(ch);
  const int h = m_selected;
  const bool selected = h >= 0 && channel.HasFilter(h);

  // A value box shows its text, or a blank and is disabled when the filter has no such value.
  auto valueBox = [&](HWND box, HWND spin, const std::string& text, bool readOnly) {
    const bool shown = selected && !text.empty();
    SetTextIfChanged(box, shown ? text : " ");
    EnableIfChanged(box, shown);
    ReadOnlyIfChanged(box, shown && readOnly);
    EnableIfChanged(spin, shown && !readOnly);
  };
  // A graphic input band has a frequency to show but no byte that holds it, so its box stays
  // readable while typing and the spinner are turned off.
  const bool fixedFrequency = channel.IsInput() && !m_image.ParametricInputs() && channel.IsBand(h);
  valueBox(freq, freqSpin, selected ? channel.FreqText(h) : std::string(), fixedFrequency);
  valueBox(bandwidth, bandwidthSpin, selected ? channel.BandwidthText(h) : std::string(), false);
  valueBox(gain, gainSpin, selected ? channel.GainText(h) : std::string(), false);

  const int kind = TypeListKind();
  // The list has to match the kind before an entry is selected, because the same entry number
  // means different types in different lists.
  FillTypeList(type, kind);
  int selection = -1, typeByte = 0;
  if (kind != kTypeListEmpty && channel.GetFilterTypeIndex(h, &typeByte) == 0) {
    // For the first band type 5 becomes entry 3 and type 6 entry 4, while 3 and 4 give -1 and
    // leave nothing selected.
    selection = typeByte;
    // The first band lists the high-pass types after the band types; a low-pass type has no entry there.
    if (kind == kTypeListBandsHighPass && typeByte > 2) selection = typeByte >= 5 ? typeByte - 2 : -1;
  }
  SelectIfChanged(type, selection);
  EnableIfChanged(type, kind != kTypeListEmpty);

  // A channel without this setting gives an empty text, so the box is cleared here and disabled by
  // the next line.
  CheckIfChanged(eqOn, channel.ParamText(Param::kEqOn) == "1");
  EnableIfChanged(eqOn, channel.HasParam(Param::kEqOn));
  // Stays 0 without a host, which clears the inverted box.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(inverted, curveMode != 0);
  if (HWND flat = item(IDC_RAMSA_FLAT)) EnableIfChanged(flat, h >= 0);

  SetTextIfChanged(name, FilterName(h));
  char caption[16];
  std::snprintf(caption, sizeof caption, channel.IsInput() ? "Input %c" : "Output %c",
                channel.IsInput() ? 'A' + ch : '1' + (ch - kInputs));
  SetTextIfChanged(channelName, caption);
  SetTextIfChanged(level, channel.ParamText(Param::kLevel));
  EnableIfChanged(level, true);
  EnableIfChanged(levelSpin, true);
  // The mute boxes show every output whichever channel the panel is on, so they are read from the
  // image directly. A panel without one of these boxes is accepted.
  for (int k = 0; k < kOutputs; ++k)
    if (HWND mute = item(IDC_RAMSA_MUTE1 + k)) CheckIfChanged(mute, m_image[kMute + k] != 0);
}

std::string CMyeq::PanelTitle() const {
  const std::string name = ChannelName(m_minorDevice);
  return name.empty() ? "RAMSA" : name;
}

// The panel's actions on the model.

void CMyeq::PanelTypeChosen(int index) {
  const int ch = m_minorDevice;
  if (!IsOutput() || index < 0 || m_selected < 0) return;
  const int kind = TypeListKind();
  if (kind == kTypeListEmpty) return;
  // Undoes the shift FillPanel makes for the first band: entry 3 is stored as type 5 and entry 4
  // as type 6. Both places must change together.
  Channel(ch).SetFilterType(m_selected, kind == kTypeListBandsHighPass && index > 2 ? index + 2 : index);
  NotifyHostIfEnabled(0);
  RefreshSystemControl();
}

// Flips the stored flag through its text form. The HasParam test matters for outputs in
// configuration 1, which have no such byte.
void CMyeq::ToggleEqOn() {
  if (m_minorDevice >= kChannels) return;
  CRamsaChannel& channel = Channel(m_minorDevice);
  if (!channel.HasParam(Param::kEqOn)) return;
  channel.SetParam(Param::kEqOn, channel.ParamText(Param::kEqOn) == "1" ? "0" : "1");
  UpdatePanel();
  RefreshSystemControl();
}

// Takes a zero-based output number, not a channel, and works on that output even when the panel
// shows another channel.
void CMyeq::ToggleMute(int output) {
  if (output < 0 || output >= kOutputs) return;
  CRamsaChannel& channel = Channel(kInputs + output);
  channel.SetParam(Param::kMute, channel.ParamText(Param::kMute) == "1" ? "0" : "1");
  NotifyHostIfEnabled(1);
  RefreshSystemControl();
}

