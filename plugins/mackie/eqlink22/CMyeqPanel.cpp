// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, the names of filters, and what the panel's
// buttons and boxes do to the model.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <panel_controls.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>
#include <initializer_list>

#include "CMyeq.h"
#include "mackie_panel.h"
#include "mackie_tables.h"

using namespace mackie;

// Handles count from 0 and names from 1, so handle 0 reads "Graphic EQ 1". The fixed 30 makes
// handle 31 "Parametric EQ 1", which is right as long as kFirstParametric is 31; the two must
// change together.
std::string CMyeq::FilterName(int h) const {
  char text[32];
  if (h >= 0 && h < kFirstParametric) std::snprintf(text, sizeof text, "Graphic EQ %d", h + 1);
  else if (h >= kFirstParametric && h < kLowShelf) std::snprintf(text, sizeof text, "Parametric EQ %d", h - 30);
  else if (h == kLowShelf) return "Low Shelf";
  else if (h == kHighShelf) return "High Shelf";
  else return "No Filter Selected";
  return text;
}

// Derives every control from the model on each call and keeps no state of its own. All four groups
// of controls are looked up first, so a panel that lacks one is left before anything is written to
// it.
void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (!m_active || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  if (!ControlsFound(panel, {IDC_MACKIE_FREQ, IDC_MACKIE_BANDWIDTH, IDC_MACKIE_GAIN, IDC_MACKIE_OUTPUT_GAIN}, "edit boxes")) return;
  if (!ControlsFound(panel, {IDC_MACKIE_FREQ_SPIN, IDC_MACKIE_BANDWIDTH_SPIN, IDC_MACKIE_GAIN_SPIN, IDC_MACKIE_OUTPUT_GAIN_SPIN}, "spinners")) return;
  if (!ControlsFound(panel, {IDC_MACKIE_SHOW_INVERTED, IDC_MACKIE_SHOW_GRAPHIC, IDC_MACKIE_SHOW_PARAMETRIC, IDC_MACKIE_SHOW_SHELF,
               IDC_MACKIE_BYPASS_GRAPHIC, IDC_MACKIE_BYPASS_PARAMETRIC}, "check boxes")) return;
  if (!ControlsFound(panel, {IDC_MACKIE_FILTER_NAME, IDC_MACKIE_CHANNEL_LABEL}, "text strings")) return;

  const int c = m_minorDevice;
  const bool output = IsOutput(c);
  // Negative for an input channel. Each use below is therefore guarded by output, which also keeps
  // OutputOffset from being called with it.
  const int o = c - kOutputA;
  const bool flags[4] = {output && m_image.Flag(OutputOffset(o, field::kGraphicBypass)),
                         output && m_image.Flag(OutputOffset(o, field::kParametricBypass)),
                         output && m_show[kShowGraphic], output && m_show[kShowParametric]};
  const int boxes[4] = {IDC_MACKIE_BYPASS_GRAPHIC, IDC_MACKIE_BYPASS_PARAMETRIC, IDC_MACKIE_SHOW_GRAPHIC,
                        IDC_MACKIE_SHOW_PARAMETRIC};
  for (int i = 0; i < 4; ++i) {
    CheckIfChanged(item(boxes[i]), flags[i]);
    EnableIfChanged(item(boxes[i]), output);
  }
  CheckIfChanged(item(IDC_MACKIE_SHOW_SHELF), m_show[kShowShelf]);
  EnableIfChanged(item(IDC_MACKIE_SHOW_SHELF), true);

  // A value outside 0 to kHandles - 1 means no filter is selected; the value boxes are then blank
  // and their spinners disabled.
  const int h = m_selected;
  const bool selected = h >= 0 && h < kHandles;
  const bool graphic = selected && h < kFirstParametric;
  float value = 0;
  const bool hasFreq = selected && GetFreq(&value, h) == S_OK;
  // Above 100 the decimals are dropped: 1000 shows as "1000", while 100 still shows as "100.0".
  SetTextIfChanged(item(IDC_MACKIE_FREQ), hasFreq ? plugin::FormatNumber(value > 100 ? "%.0f" : "%.1f", value) : "");
  // A graphic band's frequency and width can be read but not typed over or spun. A shelf has a
  // frequency to edit but no width, hence the tests against kLowShelf below.
  ReadOnlyIfChanged(item(IDC_MACKIE_FREQ), graphic);
  EnableIfChanged(item(IDC_MACKIE_FREQ_SPIN), selected && h >= kFirstParametric);

  const bool hasWidth = selected && h < kLowShelf && GetBandwidth(&value, h) == S_OK;
  SetTextIfChanged(item(IDC_MACKIE_BANDWIDTH), hasWidth ? plugin::FormatNumber("%.2f", value) : "");
  ReadOnlyIfChanged(item(IDC_MACKIE_BANDWIDTH), graphic);
  EnableIfChanged(item(IDC_MACKIE_BANDWIDTH_SPIN), selected && h >= kFirstParametric && h < kLowShelf);

  const bool hasGain = selected && GetGain(&value, h) == S_OK;
  SetTextIfChanged(item(IDC_MACKIE_GAIN), hasGain ? plugin::FormatNumber("%.1f", value) : "");
  EnableIfChanged(item(IDC_MACKIE_GAIN), selected);
  EnableIfChanged(item(IDC_MACKIE_GAIN_SPIN), selected);
  EnableIfChanged(item(IDC_MACKIE_FLAT), selected);

  // Stays 0 when there is no host, which leaves the box for the inverted curve unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(item(IDC_MACKIE_SHOW_INVERTED), curveMode != 0);
  SetTextIfChanged(item(IDC_MACKIE_FILTER_NAME), FilterName(h));
  char label[16];
  // Adding to a character gives one digit or letter: channel 2 reads "Input 3". The input form
  // would break from a tenth input on.
  if (output) std::snprintf(label, sizeof label, "Output %c", 'A' + o);
  else std::snprintf(label, sizeof label, "Input %c", '1' + c);
  SetTextIfChanged(item(IDC_MACKIE_CHANNEL_LABEL), label);

  SetTextIfChanged(item(IDC_MACKIE_OUTPUT_GAIN), output ? LevelText(m_image.At(OutputOffset(o, field::kGain))) : "");
  EnableIfChanged(item(IDC_MACKIE_OUTPUT_GAIN), output);
  EnableIfChanged(item(IDC_MACKIE_OUTPUT_GAIN_SPIN), output);
  for (int channel = 0; channel < kChannels; ++channel) {
    // The mute boxes need consecutive control ids in channel order, inputs and outputs alike.
    HWND mute = item(IDC_MACKIE_MUTE1 + channel);
    CheckIfChanged(mute, m_image.Flag(RecordOffset(channel, field::kMute)));
    EnableIfChanged(mute, true);
  }
}

std::string CMyeq::PanelTitle() const { return PanelTitleFor(m_minorDevice); }

// Changes what is displayed, not the mixer's settings, so nothing is queued. RequestAllParameters
// also looks at these switches: shown filters are read in every burst, hidden ones in turn.
void CMyeq::ToggleShown(int which) {
  if (which < kShowGraphic || which > kShowShelf) return;
  m_show[which] = !m_show[which];
  Notify(1);
}

// Takes 0 for the graphic and 1 for the parametric EQ, and does nothing on an input channel. The
// image is changed before the edit is queued because BuildRequest reads the value from the image,
// possibly at once.
void CMyeq::ToggleBypass(int which) {
  if (!IsOutput(m_minorDevice) || which < 0 || which > 1) return;
  const int o = m_minorDevice - kOutputA;
  const int offset = OutputOffset(o, which == 0 ? field::kGraphicBypass : field::kParametricBypass);
  m_image.SetFlag(offset, !m_image.Flag(offset));
  QueueParmEdit(which == 0 ? kGraphicEq : kParametricEq, static_cast<uint8_t>(o + 1), 1);
  Notify(1);
}

void CMyeq::ToggleMute(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  const int offset = RecordOffset(channel, field::kMute);
  m_image.SetFlag(offset, !m_image.Flag(offset));
  // Both output mutes sit under channel 0 of kGlobal, as parameter 1 for output A and 3 for the
  // other. An input has its own channel number there: channel 2 is sent as channel 3, parameter 1.
  if (IsOutput(channel)) QueueParmEdit(kGlobal, 0, channel == kOutputA ? 1 : 3);
  else QueueParmEdit(kGlobal, static_cast<uint8_t>(channel + 1), 1);
  Notify(1);
}

void CMyeq::RequestConfiguration() {
  // Set before the host is called, so that it already holds while ConfigureDevice runs.
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}

