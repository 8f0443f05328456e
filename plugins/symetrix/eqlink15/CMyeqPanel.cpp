// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, the names of filters, and the actions the
// panel's controls take on the model.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <panel_controls.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"

using namespace symetrix;

// Shows the model on the EQ panel and carries out what its controls ask for. FillPanel works out
// from the selected handle which fields apply, and it writes texts and states through helpers
// meant to touch a control only when something differs, since it can run often. The actions work
// the other way round: they change the model or the shown flags first and then queue a write or
// notify the host.
std::string CMyeq::FilterName(int h) const {
  char text[40];
  if (h < 0 || h > kLowPassB) return "No Filter Selected";
  if (h < kHighPassA) {
    std::snprintf(text, sizeof text, IsGraphicBand(h) ? "Graphic EQ-%c %d" : "Parametric EQ-%c %d",
                  'A' + h / kHandlesPerEq, h % kHandlesPerEq + 1);
  } else if (h <= kHighPassB) {
    std::snprintf(text, sizeof text, "High Pass %c", 'A' + (h - kHighPassA));
  } else {
    std::snprintf(text, sizeof text, "Low Pass %c", 'A' + (h - kLowPassA));
  }
  return text;
}

bool CMyeq::IsParametricBand(int h) const {
  // The unused handles of a parametric equalizer are neither graphic nor parametric bands. The
  // test on the band number also keeps callers inside the per-band out flags, which they index
  // with it.
  return h >= 0 && h < kHighPassA && !IsGraphicBand(h) && h % kHandlesPerEq < kParametricBands;
}

void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (IsActive() != S_OK || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  // All controls are checked before the first one is filled, so a panel that lacks one is left
  // alone and not half updated.
  if (!ControlsFound(panel, {IDC_SYMETRIX_FREQ, IDC_SYMETRIX_GAIN, IDC_SYMETRIX_BANDWIDTH, IDC_SYMETRIX_OUTPUT_GAIN}, "edit boxes")) return;
  if (!ControlsFound(panel, {IDC_SYMETRIX_FREQ_SPIN, IDC_SYMETRIX_GAIN_SPIN, IDC_SYMETRIX_BANDWIDTH_SPIN,
               IDC_SYMETRIX_OUTPUT_GAIN_SPIN}, "spinners")) return;
  if (!ControlsFound(panel, {4411, 4412, 4413, 4414, 4415, 4416, IDC_SYMETRIX_SHOW_INVERTED, IDC_SYMETRIX_OUT,
               IDC_SYMETRIX_CONNECT}, "check boxes")) return;
  if (!ControlsFound(panel, {IDC_SYMETRIX_BANDWIDTH_LABEL, IDC_SYMETRIX_FILTER_NAME, IDC_SYMETRIX_OUTPUT_NAME}, "text strings")) return;

  const int c = m_minorDevice;
  // This can clear a shown flag, so it must run before the check boxes are set from those flags.
  KeepOneGraphicShown();
  const uint8_t routes[3][2] = {{m_model.eq[0].route, m_model.eq[1].route},
                                {m_model.highPass[0].route, m_model.highPass[1].route},
                                {m_model.lowPass[0].route, m_model.lowPass[1].route}};
  for (int kind = 0; kind < 3; ++kind) {
    for (int b = 0; b < kChannels; ++b) {
      // The six check box ids must stay consecutive, two for each kind: the low pass of B is the
      // first id + 2 * 2 + 1. The rows of routes must keep the order of the Block enum, because
      // kind also indexes m_show.
      HWND box = item(IDC_SYMETRIX_SHOW_EQ_A + 2 * kind + b);
      const bool routed = Routed(routes[kind][b]);
      EnableIfChanged(box, routed);
      // A block that is not routed here shows unticked, but its flag is kept and counts again once
      // it is routed.
      CheckIfChanged(box, routed && m_show[b][kind]);
    }
  }

  const int h = m_selected;
  const bool selected = h >= 0 && h <= kLowPassB;
  const bool graphic = selected && h < kHighPassA && IsGraphicBand(h);
  const bool edge = h >= kHighPassA && h <= kLowPassB;
  float value = 0;
  HWND freq = item(IDC_SYMETRIX_FREQ);
  const bool hasFreq = selected && GetFreq(&value, h) == S_OK;
  // Above 100 the frequency has no decimals, up to and including 100 it has one: 1000 and 63.0.
  // Without a value the field gets a blank.
  SetTextIfChanged(freq, hasFreq ? plugin::FormatNumber(value > 100 ? "%.0f" : "%.1f", value) : " ");
  EnableIfChanged(freq, selected);
  ReadOnlyIfChanged(freq, graphic);
  EnableIfChanged(item(IDC_SYMETRIX_FREQ_SPIN), selected && !graphic);

  HWND bandwidth = item(IDC_SYMETRIX_BANDWIDTH);
  SetTextIfChanged(item(IDC_SYMETRIX_BANDWIDTH_LABEL), edge ? "Slope" : "Oct");
  std::string bandwidthText = " ";
  // For a cut filter the bandwidth field shows the slope. It is read only then, while its spinner
  // stays enabled.
  if (edge) {
    bandwidthText = FormatSlope(h <= kHighPassB ? m_model.highPass[h - kHighPassA].slope
                                                : m_model.lowPass[h - kLowPassA].slope);
  } else if (selected && GetBandwidth(&value, h) == S_OK) {
    // Narrow bandwidths get more decimals: 0.05 shows as 0.050, 0.5 as 0.50 and 2 as 2.0.
    bandwidthText = plugin::FormatNumber(value < 0.1f ? "%.3f" : value >= 1.0f ? "%.1f" : "%.2f", value);
  }
  SetTextIfChanged(bandwidth, bandwidthText);
  EnableIfChanged(bandwidth, selected);
  ReadOnlyIfChanged(bandwidth, edge);
  EnableIfChanged(item(IDC_SYMETRIX_BANDWIDTH_SPIN), selected);

  const bool band = selected && h < kHighPassA;
  const bool hasGain = band && GetGain(&value, h) == S_OK;
  SetTextIfChanged(item(IDC_SYMETRIX_GAIN), hasGain ? plugin::FormatNumber("%.1f", value) : " ");
  EnableIfChanged(item(IDC_SYMETRIX_GAIN), band);
  EnableIfChanged(item(IDC_SYMETRIX_GAIN_SPIN), band);

  const bool parametric = IsParametricBand(h);
  EnableIfChanged(item(IDC_SYMETRIX_OUT), parametric);
  // The flag is looked up only for a parametric band; with no selection or an edge handle the
  // indices would lie outside the arrays.
  CheckIfChanged(item(IDC_SYMETRIX_OUT),
                 parametric && m_model.eq[h / kHandlesPerEq].out[h % kHandlesPerEq] != 0);
  EnableIfChanged(item(IDC_SYMETRIX_FLAT), selected);

  short curveMode = 0;
  // Without a host the mode stays 0 and the box is unticked.
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(item(IDC_SYMETRIX_SHOW_INVERTED), curveMode != 0);

  SetTextIfChanged(item(IDC_SYMETRIX_FILTER_NAME), FilterName(h));
  SetTextIfChanged(item(IDC_SYMETRIX_OUTPUT_NAME), plugin::FormatNumber("Output %.0f", c + 1));
  SetTextIfChanged(item(IDC_SYMETRIX_OUTPUT_GAIN), plugin::FormatNumber("%.1f", LevelFromIndex(m_model.outputGain[c])));
  CheckIfChanged(item(IDC_SYMETRIX_BYPASS1), m_model.bypass[0] != 0);
  CheckIfChanged(item(IDC_SYMETRIX_BYPASS2), m_model.bypass[1] != 0);
  const bool open = m_port.IsOpen() != FALSE;
  SetTextIfChanged(item(IDC_SYMETRIX_CONNECT), open ? "Disconnect" : "Connect");
  CheckIfChanged(item(IDC_SYMETRIX_CONNECT), open);
}

void CMyeq::KeepOneGraphicShown() {
  // Two graphic equalizers on one output would draw 62 bands: only the current output's own stays shown.
  const int c = m_minorDevice;
  // On output 2 the current index is 1, so equalizer A is the one hidden. Its flag is cleared for
  // good: it does not come back by itself when the output or the routing changes.
  if (m_show[0][kShowEq] && m_show[1][kShowEq] && m_model.eq[0].graphic && m_model.eq[1].graphic &&
      Routed(m_model.eq[0].route) && Routed(m_model.eq[1].route))
    m_show[1 - c][kShowEq] = false;
}

std::string CMyeq::PanelTitle() const { return PanelTitleFor(m_minorDevice); }

// The panel's actions on the model.

void CMyeq::ToggleShown(int kind, int block) {
  if (kind < 0 || kind > 2 || block < 0 || block >= kChannels) return;
  m_show[block][kind] = !m_show[block][kind];
  // Turning on the other output's graphic equalizer beside the current one is undone at once, so
  // the box goes back to unticked.
  if (kind == kShowEq) KeepOneGraphicShown();
  NotifyHostIfEnabled(1);
}

void CMyeq::SetOutputGainIndex(int index) {
  m_model.outputGain[m_minorDevice] = static_cast<uint8_t>(std::clamp(index, 0, kLevelTop));
  // The same parameters as the output gains of StepLevel, 191 and 193.
  QueueIfLive(m_minorDevice == 0 ? 191 : 193);
}

void CMyeq::ToggleBandOut(int h) {
  if (!IsParametricBand(h)) return;
  uint8_t& out = m_model.eq[h / kHandlesPerEq].out[h % kHandlesPerEq];
  out = out ? 0 : 1;
  // The parameter queued for the out flag is that of the band's gain, so for handle 33 it is 122,
  // as in ValueByte.
  QueueIfLive(55 + 65 * (h / kHandlesPerEq) + h % kHandlesPerEq);
}

void CMyeq::ToggleOutputBypass(int output) {
  if (output < 0 || output >= kChannels) return;
  m_model.bypass[output] = m_model.bypass[output] ? 0 : 1;
  // One command without an output number serves both outputs. It does not pass through
  // QueueIfLive, so the test for a dragging host is not made here.
  QueueCommand(kOutputBypass);
  NotifyHostIfEnabled(1);
}

void CMyeq::ToggleConnection() {
  if (m_port.IsOpen()) {
    Close();
    // Only the disconnecting side reports a status to the host here; the connecting side leaves
    // everything to OpenLine.
    if (m_host) m_host->UpdateEqStatus(m_cookie, 0);
  } else {
    OpenLine();
  }
}

void CMyeq::RequestConfiguration() {
  // Set before the host is called, because Configure reads the flag when the host comes back to
  // open the dialog.
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}

