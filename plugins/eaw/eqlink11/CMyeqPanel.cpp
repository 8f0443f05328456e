// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, and the actions the panel's controls take on
// the model.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <panel_controls.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"
#include "eaw_dialog_ids.h"

using namespace eaw;

// Refreshes the panel for the current channel and its selected filter. The control groups are
// looked up and checked before the first write, so a missing edit box, spinner, check box, list or
// text leaves the panel as it was.
void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (IsActive() != S_OK || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  HWND freq = item(IDC_EAW_FREQ), gain = item(IDC_EAW_GAIN), bandwidth = item(IDC_EAW_BANDWIDTH),
       level = item(IDC_EAW_LEVEL);
  HWND freqSpin = item(IDC_EAW_FREQ_SPIN), gainSpin = item(IDC_EAW_GAIN_SPIN),
       bandwidthSpin = item(IDC_EAW_BANDWIDTH_SPIN), levelSpin = item(IDC_EAW_LEVEL_SPIN);
  HWND bypass = item(IDC_EAW_BYPASS), inverted = item(ID_EAW_SHOW_INVERTED);
  HWND type = item(IDC_EAW_TYPE);
  HWND name = item(IDC_EAW_FILTER_NAME), channelName = item(IDC_EAW_CHANNEL);
  if (!ControlsFound({freq, gain, bandwidth, level}, "edit boxes")) return;
  if (!ControlsFound({freqSpin, gainSpin, bandwidthSpin, levelSpin}, "spinners")) return;
  if (!ControlsFound({bypass, inverted}, "check boxes")) return;
  if (!ControlsFound({type}, "combo boxes")) return;
  if (!ControlsFound({name, channelName}, "text strings")) return;

  const int ch = m_minorDevice;
  const int h = Selected();
  auto valueBox = [](HWND box, HWND spin, bool known, const std::string& text) {
    SetTextIfChanged(box, known ? text : " ");
    EnableIfChanged(box, known);
    EnableIfChanged(spin, known);
  };
  float value = 0;
  bool known = h >= 0 && GetFreq(&value, h) == S_OK;
  // The text is formatted even when the value is unknown, but valueBox then shows a blank and
  // disables the box and its spinner. One decimal up to 100 matches the rounding in IndexToFreq.
  valueBox(freq, freqSpin, known, plugin::FormatNumber(value <= 100.0f ? "%.1f" : "%.0f", value));
  known = h >= 0 && GetBandwidth(&value, h) == S_OK;
  // Narrow bandwidths need the third decimal: 0.0156 shows as 0.016, where two decimals would give
  // 0.02.
  valueBox(bandwidth, bandwidthSpin, known, plugin::FormatNumber(value <= 0.2f ? "%.3f" : "%.2f", value));
  known = h >= 0 && GetGain(&value, h) == S_OK;
  valueBox(gain, gainSpin, known, plugin::FormatNumber("%.1f", value));

  // The type list: crossover shapes for an edge, band types for a band, else empty.
  int kind = 2;
  int selection = -1;
  // Crossover handles 6 and 7 count only on an output, whose record is at channel minus 2: channel
  // 9 reads outputs[7].
  if (IsOutput(ch) && (h == kHighPass || h == kLowPass)) {
    kind = 0;
    const EawOutputChannel& out = m_model.outputs[ch - kInputs];
    selection = ShapeToPosition(h == kHighPass ? out.hpShape : out.lpShape);
  } else if (const EawBand* band = Band(ch, h)) {
    kind = 1;
    selection = band->type;
  }
  // The list is refilled only when its kind changes, so an ordinary refresh keeps its entries. The
  // stored kind also tells PanelTypeChosen how to read a position.
  if (kind != m_panelComboKind) {
    ::SendMessageA(type, CB_RESETCONTENT, 0, 0);
    if (kind == 0)
      for (const char* s : kShapeTexts) ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    if (kind == 1)
      for (const char* s : kTypeTexts) ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    m_panelComboKind = kind;
  }
  SelectIfChanged(type, selection);
  EnableIfChanged(type, kind != 2);

  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(inverted, curveMode != 0);
  // The box shows bypass, the opposite of the stored eqActive flag.
  CheckIfChanged(bypass, !EqActive(ch));

  SetTextIfChanged(name, h >= 0 ? eaw::FilterName(h) : "No Filter Selected");
  char channel[16] = "";
  // Inputs get letters and outputs digits: channel 1 gives "Channel B", channel 2 "Channel 1" and
  // channel 9 "Channel 8".
  if (IsInput(ch) || IsOutput(ch))
    std::snprintf(channel, sizeof channel, "Channel %c", IsInput(ch) ? 'A' + ch : '1' + (ch - kInputs));
  SetTextIfChanged(channelName, channel);
  int levelIndex = 0;
  SetTextIfChanged(level, GetChannelGain(ch, &levelIndex) == 0 ? plugin::FormatNumber("%.1f", IndexToChannelGain(levelIndex)) : " ");
  for (int k = 0; k < kOutputs; ++k) CheckIfChanged(item(IDC_EAW_MUTE_FIRST + k), m_model.outputs[k].mute != 0);
}

std::string CMyeq::PanelTitle() const { return PanelTitleFor(m_minorDevice); }

// The panel's actions on the model.

bool CMyeq::EqActive(int channel) const {
  if (IsInput(channel)) return m_model.inputs[channel].eqActive != 0;
  if (IsOutput(channel)) return m_model.outputs[channel - kInputs].eqActive != 0;
  return true;
}

// Applies a choice from the type list. The list kind stored by FillPanel must still fit the
// selected filter; otherwise the position would be read as the wrong sort of code, so nothing is
// changed.
void CMyeq::PanelTypeChosen(int position) {
  const int ch = m_minorDevice, h = Selected();
  if (h < 0 || position < 0) return;
  if (m_panelComboKind == 0 && IsOutput(ch) && (h == kHighPass || h == kLowPass)) {
    // Crossover positions skip code 2, so position 2 is stored as code 3. For a band the position
    // is the type itself.
    SetFilterType(ch, h, PositionToShape(position));
  } else if (m_panelComboKind == 1 && Band(ch, h)) {
    SetFilterType(ch, h, position);
  } else {
    return;
  }
  NotifyHostIfEnabled(0);
}

void CMyeq::ToggleEqBypass() { SetEqActive(m_minorDevice, !EqActive(m_minorDevice)); }

// Takes a channel number, 2 to 9, not an output index; other numbers are ignored.
void CMyeq::ToggleMute(int output) {
  if (!IsOutput(output)) return;
  SetMute(output, m_model.outputs[output - kInputs].mute == 0);
  NotifyHostIfEnabled(1);
}

void CMyeq::RequestConfiguration() {
  // Raised before the call, so the flag already stands if the host calls back during
  // ConfigureDevice.
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}

