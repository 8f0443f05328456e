// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, the names of filters, and the actions the
// panel's controls take on the model.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <panel_controls.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"
#include "sony_dialog_ids.h"
#include "sony_scales.h"

using namespace sony;

namespace {

// The position in this list is the shape code itself: PanelTypeChosen writes the chosen index into
// the shape byte, and FillPanel selects by that byte. Reordering the names would change what is
// stored.
const char* const kShapeNames[] = {"-12dB B'worth", "-18dB B'worth", "-24dB B'worth", "-30dB B'worth",
                                   "-36dB B'worth", "-12dB Bessel",  "-18dB Bessel",  "-24dB Bessel",
                                   "-30dB Bessel",  "-36dB Bessel",  "-12dB L-R",     "-24dB L-R"};
// Here too the position is the stored value, the type byte that CapsOfType and NormalizeFilter
// switch on.
const char* const kTypeNames[] = {"OFF", "Peaking", "Bandpass", "High Shelf", "Low Shelf", "Notch"};

}  // namespace

std::string CMyeq::FilterName(int handle) const {
  if (handle == kLowCut) return "Low Cut";
  if (handle == kHighCut) return "High Cut";
  if (handle == kSideEq) return "Compressor Side EQ";
  char text[32];
  // Outputs are named as parametric in either EQ mode, since the mode applies to inputs alone.
  // Numbers shown start at 1, so handle 0 becomes 1.
  const bool graphic = m_minorDevice < kInputs && Graphic();
  std::snprintf(text, sizeof text, graphic ? "Grapic EQ %d" : "Parametric EQ %d", handle + 1);
  return text;
}

HRESULT CMyeq::GetFilterName(int handle, char* buffer, size_t size) const {
  if (!buffer || size == 0) return -1;
  // A name too long for the buffer is cut short but still ends in a null.
  std::snprintf(buffer, size, "%s", FilterName(handle).c_str());
  return S_OK;
}

void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (IsActive() != S_OK || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  HWND geq = item(IDC_SONY_GEQ), peq = item(IDC_SONY_PEQ);
  HWND freq = item(IDC_SONY_FREQ), gain = item(IDC_SONY_GAIN), bandwidth = item(IDC_SONY_BANDWIDTH),
       level = item(IDC_SONY_LEVEL);
  HWND freqSpin = item(IDC_SONY_FREQ_SPIN), gainSpin = item(IDC_SONY_GAIN_SPIN),
       bandwidthSpin = item(IDC_SONY_BANDWIDTH_SPIN), levelSpin = item(IDC_SONY_LEVEL_SPIN);
  HWND inverted = item(IDC_SONY_SHOW_INVERTED), bypassed = item(IDC_SONY_BYPASSED);
  HWND type = item(IDC_SONY_TYPE);
  HWND name = item(IDC_SONY_FILTER_NAME), channelName = item(IDC_SONY_CHANNEL_NAME);
  // All the controls are looked up and checked before the first one is changed, so a missing one
  // leaves the panel as it was.
  if (!ControlsFound({geq, peq}, "radio buttons")) return;
  if (!ControlsFound({freq, gain, bandwidth, level}, "edit boxes")) return;
  if (!ControlsFound({freqSpin, gainSpin, bandwidthSpin, levelSpin}, "spinners")) return;
  if (!ControlsFound({inverted, bypassed}, "check boxes")) return;
  if (!ControlsFound({type}, "combo boxes")) return;
  if (!ControlsFound({name, channelName}, "text strings")) return;

  const int eqMode = m_image[kEqMode];
  if (eqMode != 0 && eqMode != 1) return _log(128, "CMyeq::SetDialogBar:  Bogus currentEqType.\n");
  const int ch = m_minorDevice;
  const bool valid = ch < kChannels;
  const bool input = valid && !IsOutput(ch);
  CheckIfChanged(geq, eqMode == 0);
  CheckIfChanged(peq, eqMode == 1);
  EnableIfChanged(geq, input);
  EnableIfChanged(peq, input);

  // Without a valid channel the handle is -1 and caps is 0, which blanks and disables the value
  // boxes below.
  const int h = valid ? m_selectedFilter[ch] : -1;
  const int caps = valid ? GetFilterCaps(ch, h) : 0;
  // A value box shows the value while its channel offers it, read-only while it is fixed.
  auto valueBox = [&](HWND box, HWND spin, int editBit, int fixedBit, bool known, const std::string& text) {
    // With caps 35 (type 2), the gain box tests 4 and 32: it shows its value read-only and its
    // spinner is disabled, while frequency and bandwidth can be edited.
    const bool shown = (caps & (editBit | fixedBit)) && known;
    SetTextIfChanged(box, shown ? text : " ");
    EnableIfChanged(box, shown);
    if (shown) ReadOnlyIfChanged(box, (caps & fixedBit) != 0);
    EnableIfChanged(spin, shown && !(caps & fixedBit));
  };
  float value = 0;
  // value is shared by the three reads. After a failed read it may hold an older number, but known
  // is then false and valueBox puts a blank in place of the text.
  bool known = h >= 0 && GetFreq(&value, h) == S_OK;
  valueBox(freq, freqSpin, 1, 8, known, plugin::FormatNumber(value > 99 ? "%.0f" : "%.1f", value));
  known = h >= 0 && GetBandwidth(&value, h) == S_OK;
  valueBox(bandwidth, bandwidthSpin, 2, 16, known, plugin::FormatNumber(value < 0.15f ? "%.3f" : "%.2f", value));
  known = h >= 0 && GetGain(&value, h) == S_OK;
  valueBox(gain, gainSpin, 4, 32, known, plugin::FormatNumber("%.2f", value));

  // The kind says what the combo box lists: 0 the edge shapes, 1 the filter types, 2 nothing, as
  // for graphic bands or when no filter is selected.
  int kind = 2;
  if (h == kLowCut || h == kHighCut) kind = 0;
  else if (h >= 0 && valid && (IsOutput(ch) || eqMode == 1)) kind = 1;
  // The list is rebuilt only when its kind changes. The reset also drops the selection, so
  // SelectIfChanged has to come after it. PanelTypeChosen reads m_panelComboKind to know what a
  // chosen index means.
  if (kind != m_panelComboKind) {
    ::SendMessageA(type, CB_RESETCONTENT, 0, 0);
    if (kind == 0)
      for (const char* s : kShapeNames) ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    if (kind == 1)
      for (const char* s : kTypeNames) ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    m_panelComboKind = kind;
  }
  int selection = -1;
  if (kind == 0) {
    if (IsOutput(ch)) selection = m_image[OutputAt(ch - kInputs) + (h == kLowCut ? kLowCutShape : kHighCutShape)];
  } else if (kind == 1) {
    if (input && eqMode != 1) return _log(128, "CMyeq::SetDialogBar:  Bogus EQ type.\n");
    if (const uint8_t* record = FilterRecord(ch, h)) selection = record[kFilterType];
  }
  SelectIfChanged(type, selection);
  EnableIfChanged(type, kind != 2);

  // Each EQ mode has its own on byte, and the box shows the opposite of it: 0 in the image means
  // bypassed.
  const bool off = input && m_image[(eqMode == 0 ? kGeqOn : kPeqOn) + ch] == 0;
  CheckIfChanged(bypassed, off);
  EnableIfChanged(bypassed, input);

  // Without a host this stays 0 and the inverted box is unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(inverted, curveMode != 0);

  SetTextIfChanged(name, h >= 0 ? FilterName(h) : "No Filter Selected");
  char channel[16] = "";
  if (valid)
    std::snprintf(channel, sizeof channel, input ? "Input %c" : "Output %c",
                  input ? '1' + ch : 'A' + (ch - kInputs));
  SetTextIfChanged(channelName, channel);
  int levelIndex = 0;
  SetTextIfChanged(level, valid && GetLevelIndex(ch, &levelIndex) == 0 ? LevelIndexToText(levelIndex) : " ");
  // The mute boxes cover all outputs whichever channel is selected. Their ids must be consecutive
  // from IDC_SONY_MUTE_A, in output order.
  for (int k = 0; k < kOutputs; ++k)
    CheckIfChanged(item(IDC_SONY_MUTE_A + k), m_image[OutputAt(k) + kOutputOn] == 0);
}

std::string CMyeq::PanelTitle() const { return PanelTitleFor(m_minorDevice); }

// The panel's actions on the model.

void CMyeq::PanelTypeChosen(int index) {
  const int ch = m_minorDevice;
  // A negative index means that nothing is selected in the combo box.
  if (ch >= kChannels || index < 0) return;
  const int h = m_selectedFilter[ch];
  if (m_panelComboKind == 0) {
    // The combo kind dates from the last FillPanel, so the selected handle is checked again; a
    // shape code must not be written for anything but an edge.
    if (!IsOutput(ch) || (h != kLowCut && h != kHighCut)) return;
    const bool low = h == kLowCut;
    WriteByte(OutputAt(ch - kInputs) + (low ? kLowCutShape : kHighCutShape), index, low ? 41 : 43, ch - kInputs);
  } else if (m_panelComboKind == 1) {
    if (!IsOutput(ch) && m_image[kEqMode] != 1) {
      _log(128, "CMyeq::SetDialogBar:  Bogus EQ type.\n");
      return;
    }
    uint8_t* record = FilterRecord(ch, h);
    if (!record) return;
    record[kFilterType] = static_cast<uint8_t>(index);
    // The limits of the new type are applied before the filter is queued. A change to type 3 with
    // frequency index 115 leaves 110 in the record, so type, gain and frequency already agree.
    NormalizeFilter(record);
    MarkEdited(static_cast<size_t>(record - m_image.bytes), 4);
    if (IsOutput(ch)) QueueParameter(45, ch - kInputs, h);
    else if (h == kSideEq) QueueParameter(28, ch);
    else QueueParameter(21, ch, h);
  } else {
    return;
  }
  NotifyHostIfEnabled(0);
}

void CMyeq::PanelBypass(bool checked) {
  const int ch = m_minorDevice;
  // Bypass exists for inputs only. A checked box writes 0 to the on byte, and both the byte and
  // its number (14 or 26) follow the current EQ mode.
  if (ch >= kInputs) return;
  const bool graphic = m_image[kEqMode] == 0;
  WriteByte((graphic ? kGeqOn : kPeqOn) + ch, checked ? 0 : 1, graphic ? 14 : 26, ch);
}

// The argument counts outputs from 0 and is not a channel number, so an output can be switched
// while another channel is selected.
void CMyeq::ToggleOutputOn(int output) {
  if (output < 0 || output >= kOutputs) return;
  const size_t at = OutputAt(output) + kOutputOn;
  // Any nonzero byte counts as on and becomes 0; only 0 turns into 1.
  WriteByte(at, m_image[at] ? 0 : 1, 53, output);
  NotifyHostIfEnabled(1);
}

