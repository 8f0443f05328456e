// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, the actions the panel's controls take on the
// model, and the About box.
#include <CAboutDlg.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <panel_controls.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"
#include "sabine_dialog_ids.h"
#include "sabine_scales.h"

using namespace sabine;

namespace {

// What list 4412 holds.
enum TypeList { kFbxTypes = 0, kSlopes = 1, kRanges = 2, kEmpty = 3 };

// Positions in the list carry the meaning: FillPanel selects by index and PanelTypeChosen gets an
// index back, so the order of the texts passed in must match both.
void Fill(HWND combo, std::initializer_list<const char*> texts) {
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const char* t : texts) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
}

}  // namespace

// Each channel keeps one selection per EQ mode, so switching modes brings back the other one.
// Handles 0..30 are bands in mode 0, 0..11 are FBX filters in mode 1, and 31 and 32 are the cut
// filters in either; -1 means nothing is selected.
EqFilterHandle CMyeq::SelectedFilter() const {
  if (m_eqMode == 0) return Current().selectedGraphic;
  if (m_eqMode == 1) return Current().selectedFbx;
  return -1;
}

// Looks up the controls it fills before it changes them, so a dialog that lacks one of those
// checked is left as it was. Values then go from the current channel's record to the controls
// through helpers that act on a difference.
void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (IsActive() != S_OK || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  HWND eqMode = item(IDC_SABINE_EQ_MODE), fbxMode = item(IDC_SABINE_FBX_MODE);
  HWND freq = item(IDC_SABINE_FREQ), gain = item(IDC_SABINE_PANEL_GAIN), bandwidth = item(IDC_SABINE_BANDWIDTH),
       level = item(IDC_SABINE_LEVEL);
  HWND freqSpin = item(IDC_SABINE_FREQ_SPIN), gainSpin = item(IDC_SABINE_PANEL_GAIN_SPIN),
       bandwidthSpin = item(IDC_SABINE_BANDWIDTH_SPIN), levelSpin = item(IDC_SABINE_LEVEL_SPIN);
  HWND inverted = item(IDC_SABINE_SHOW_INVERTED), bypassEq = item(IDC_SABINE_BYPASS_EQ),
       bypassFbx = item(IDC_SABINE_BYPASS_FBX), bypassDelay = item(IDC_SABINE_BYPASS_DELAY),
       bypassComp = item(IDC_SABINE_BYPASS_COMP);
  HWND type = item(IDC_SABINE_TYPE);
  HWND name = item(IDC_SABINE_FILTER_NAME), channelName = item(IDC_SABINE_CHANNEL_NAME);
  if (!ControlsFound({eqMode, fbxMode}, "radio buttons")) return;
  if (!ControlsFound({freq, gain, bandwidth, level}, "edit boxes")) return;
  if (!ControlsFound({freqSpin, gainSpin, bandwidthSpin, levelSpin}, "spinners")) return;
  if (!ControlsFound({inverted, bypassEq, bypassFbx, bypassDelay, bypassComp}, "check boxes")) return;
  if (!ControlsFound({type}, "combo boxes")) return;
  if (!ControlsFound({name, channelName}, "text strings")) return;

  if (m_eqMode != 0 && m_eqMode != 1) return _log(128, "CMyeq::SetDialogBar:  Bogus currentEqType.\n");
  CheckIfChanged(eqMode, m_eqMode == 0);
  CheckIfChanged(fbxMode, m_eqMode == 1);
  const SabineChannel& c = Current();
  const int h = SelectedFilter();

  // Frequency: the edges' and FBX filters' own, the bands' fixed centres.
  std::string freqText = " ";
  bool freqOn = false;
  // The cut handles are tested first because they mean the same in both modes, while a low handle
  // is a band or an FBX filter depending on m_eqMode. A band sets the text but leaves freqOn
  // false: band 5 shows 63 in a disabled box.
  if (h == kLowCut) freqText = CutText(c.lowCutFreq), freqOn = true;
  else if (h == kHighCut) freqText = CutText(c.highCutFreq), freqOn = true;
  else if (h >= 0 && m_eqMode == 1 && h < kFbxFilters) freqText = CutText(c.fbx[h].frequency), freqOn = true;
  else if (h >= 0 && m_eqMode == 0 && h < kBands) freqText = plugin::FormatNumber("%.0f", GraphicBandFrequency(h));
  SetTextIfChanged(freq, freqText);
  EnableIfChanged(freq, freqOn);
  EnableIfChanged(freqSpin, freqOn);

  float value = 0;
  // The cut handles 31 and 32 fall outside this range, so bandwidth and gain show a blank for
  // them.
  const bool filter = h >= 0 && h <= 30;
  if (filter && GetBandwidth(&value, h) != S_OK) value = 0;
  SetTextIfChanged(bandwidth, filter ? plugin::FormatNumber("%.3f", value) : " ");
  // Only a parametric FBX filter has an editable width; for other filters the value is shown but
  // disabled.
  const bool widthOn = m_eqMode == 1 && h >= 0 && h < kFbxFilters && c.fbx[h].type == 'P';
  EnableIfChanged(bandwidth, widthOn);
  EnableIfChanged(bandwidthSpin, widthOn);
  // This reuses value, so the bandwidth text has to be written before it. When the gain can't be
  // read, the box is blank and disabled.
  const bool gainKnown = filter && GetGain(&value, h) == S_OK;
  SetTextIfChanged(gain, gainKnown ? plugin::FormatNumber("%.2f", value) : " ");
  EnableIfChanged(gain, gainKnown);
  EnableIfChanged(gainSpin, gainKnown);

  int kind = kEmpty;
  int selection = -1;
  if (h == kLowCut || h == kHighCut) {
    kind = kSlopes;
    selection = (h == kLowCut ? c.lowCutSlope : c.highCutSlope) ? 1 : 0;
  } else if (m_eqMode == 0) {
    kind = kRanges;
    // The list has the 6 dB range first, so the index is the reverse of the stored flag:
    // m_sliderRange 0 selects entry 1, the 12 dB range. PanelTypeChosen applies the same reversal.
    selection = m_sliderRange == 0 ? 1 : 0;
  } else if (h >= 0 && h < kFbxFilters) {
    kind = kFbxTypes;
    switch (c.fbx[h].type) {
      case 'P': selection = 0; break;
      // A locked fixed filter shares the list entry of an unlocked one; PanelTypeChosen picks
      // between the two letters again.
      case 'F': case 'L': selection = 1; break;
      case 'D': selection = 2; break;
      default: return _log(128, "CMyeq::SetDialogBar:  Bogus EQ type.\n");
    }
  }
  // The list is rebuilt only when its kind changes. Rebuilding drops the combo's selection, so the
  // selection is set after this block.
  if (kind != m_typeListKind) {
    if (kind == kSlopes) Fill(type, {"12 dB/oct", "24 dB/oct"});
    else if (kind == kRanges) Fill(type, {"\xB1" "6 dB Range", "\xB1" "12 dB Range"});
    else if (kind == kFbxTypes) Fill(type, {"Parametric", "FBX Fixed", "FBX Dynamic"});
    else Fill(type, {});
    // PanelTypeChosen reads this to know what an index means, so it must match what the list
    // holds.
    m_typeListKind = kind;
  }
  SelectIfChanged(type, selection);
  EnableIfChanged(type, kind != kEmpty);

  CheckIfChanged(bypassEq, (c.bypass & kBypassEq) != 0);
  CheckIfChanged(bypassFbx, (c.bypass & kBypassFbx) != 0);
  CheckIfChanged(bypassDelay, (c.bypass & kBypassDelay) != 0);
  CheckIfChanged(bypassComp, (c.bypass & kBypassComp) != 0);
  // Without a host this stays 0 and the box is unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(inverted, curveMode != 0);
  EnableIfChanged(item(IDC_SABINE_FLAT), h >= 0);
  SetTextIfChanged(name, h < 0 ? "No Filter Selected" : FilterName(h));
  char channel[16];
  std::snprintf(channel, sizeof channel, "Channel %c", 'A' + c.number);
  SetTextIfChanged(channelName, channel);
  SetTextIfChanged(level, LevelText(c.outputLevel));
}

std::string CMyeq::PanelTitle() const { return PanelTitleFor(m_minorDevice); }

// The panel's actions on the model.

void CMyeq::PanelTypeChosen(int index) {
  SabineChannel& c = Current();
  const int h = SelectedFilter();
  if (h < 0 || index < 0) return;
  if (m_typeListKind == kFbxTypes && h < kFbxFilters) {
    static const uint8_t kTypes[] = {'P', 'F', 'D'};
    if (index > 2) return;
    uint8_t letter = kTypes[index];
    // While the channel's fixed filters are locked, choosing entry 1 stores 'L' instead of 'F'.
    if (letter == 'F' && c.fixedLocked) letter = 'L';
    c.fbx[h].type = letter;
    // The queue takes just the command and channel; the frame's data is read from the model at
    // sending, so the model must be changed first.
    QueueMessage(kSetFbx, m_minorDevice);
  } else if (m_typeListKind == kSlopes && (h == kLowCut || h == kHighCut)) {
    (h == kLowCut ? c.lowCutSlope : c.highCutSlope) = index != 0 ? 1 : 0;
    QueueMessage(h == kLowCut ? kSetHighPass : kSetLowPass, m_minorDevice);
  } else if (m_typeListKind == kRanges) {
    // Reverses the index as FillPanel does: entry 0 stores 1.
    m_sliderRange = index == 0 ? 1 : 0;
    // The range is one value for the device, not one per channel, so it is queued under channel 0.
    QueueMessage(kSetSliderRange, 0);
  }
}

// Changes one block's bit and keeps the others: with bypass 5, clearing bit 4 leaves 1. The whole
// byte is in the model before the command is queued.
void CMyeq::SetBypass(uint8_t bit, bool bypassed) {
  SabineChannel& c = Current();
  c.bypass = static_cast<uint8_t>(bypassed ? (c.bypass | bit) : (c.bypass & ~bit));
  QueueMessage(kSetBypass, m_minorDevice);
}

// Stores the frequency in the model, then sends that filter. A handle that is neither a cut filter
// nor an FBX filter returns without sending.
void CMyeq::SetPanelFrequency(int handle, int hz) {
  SabineChannel& c = Current();
  if (handle == kLowCut) c.lowCutFreq = static_cast<int16_t>(hz);
  else if (handle == kHighCut) c.highCutFreq = static_cast<int16_t>(hz);
  else if (handle >= 0 && handle < kFbxFilters) c.fbx[handle].frequency = static_cast<int16_t>(hz);
  else return;
  SendFilterOf(m_minorDevice, m_eqMode, handle);
}

HRESULT CMyeq::About() {
  // Makes this library's own module state current until the method returns, so the dialog template
  // and logo are looked up in its resources.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_SABINE_ABOUT, IDC_SABINE_LOGO, "SABINELOGO", kIdentity.longName);
  return plugin::ShowAboutBox(contents, m_mainWindow);
}
