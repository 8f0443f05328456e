// The device's side of its EQ panel: the host's bar and the EQ window filled
// from the model, the controls enabled by what the block type has.
#include <control_state.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"

using namespace mm;

void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (!panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  auto enable = [&item](std::initializer_list<int> ids, bool on) {
    for (int id : ids) EnableIfChanged(item(id), on);
  };
  const BlockType& t = m_type;
  // The slopes of edge filters: listed as the panel shows them, though no block type has edges.
  if (HWND slopes = item(IDC_MM_SLOPE); slopes && ::SendMessageA(slopes, CB_GETCOUNT, 0, 0) == 0)
    for (const char* slope : {"Bessel 12", "B'worth 12", "Bessel 18", "B'worth 18", "Bessel 24", "B'worth 24", "L-R 24"})
      ::SendMessageA(slopes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(slope));

  // The selection is checked each time, because a filter that was selected under one block type
  // may not exist under another.
  const int h = ValidHandle(m_selected) ? m_selected : -1;
  if (h < 0) {
    for (int id : {IDC_MM_FREQ, IDC_MM_WIDTH, IDC_MM_LEVEL}) SetTextIfChanged(item(id), " ");
    SelectIfChanged(item(IDC_MM_SLOPE), -1);
    CheckIfChanged(item(IDC_MM_OUT), false);
    enable({IDC_MM_FREQ, IDC_MM_WIDTH, IDC_MM_LEVEL, IDC_MM_WIDTH_SPIN, IDC_MM_LEVEL_SPIN, IDC_MM_SLOPE, IDC_MM_OUT},
           false);
    SetTextIfChanged(item(IDC_MM_FILTER_LABEL), "No Filter Selected");
  } else {
    const double hz = FilterFrequency(m_model, t, h);
    // One decimal is shown below 100 Hz and none from there on: 62.5 gives "62.5" and 1000 gives
    // "1000".
    SetTextIfChanged(item(IDC_MM_FREQ), plugin::FormatNumber(hz >= 100.0 ? "%.0f" : "%.1f", hz));
    SetTextIfChanged(item(IDC_MM_LEVEL), plugin::FormatNumber("%.1f", FilterLevel(m_model, t, h)));
    SetTextIfChanged(item(IDC_MM_WIDTH), plugin::FormatNumber("%.2f", FilterWidth(m_model, t, h)));
    const bool out = m_model.filters[static_cast<size_t>(h)][kBypass] != 0;
    CheckIfChanged(item(IDC_MM_OUT), out);
    EnableIfChanged(item(IDC_MM_OUT), t.Has(kFlagBypass));
    // A filter switched out has its values greyed, while the Out box stays enabled so that it can
    // be switched in again. A bypass code in the model locks nothing when the type has no filter
    // bypass.
    const bool locked = t.Has(kFlagBypass) && out;
    enable({IDC_MM_FREQ, IDC_MM_FREQ_SPIN}, !locked && t.Has(kFlagFrequency));
    enable({IDC_MM_WIDTH, IDC_MM_WIDTH_SPIN}, !locked && t.Has(kFlagWidth));
    enable({IDC_MM_LEVEL, IDC_MM_LEVEL_SPIN}, !locked && t.Has(kFlagLevel));
    EnableIfChanged(item(IDC_MM_SLOPE), false);
    SetTextIfChanged(item(IDC_MM_FILTER_LABEL), GetFilterLabel(h));
  }

  // Without a host the mode stays 0 and the box is shown unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(item(IDC_MM_SHOW_INVERTED), curveMode != 0);

  // A block type without gain shows an empty, greyed field whatever code the model holds; delay
  // below is treated alike.
  SetTextIfChanged(item(IDC_MM_GAIN), t.hasGain ? plugin::FormatNumber("%.1f", GetOutputGain()) : std::string());
  enable({IDC_MM_GAIN, IDC_MM_GAIN_SPIN, IDC_MM_GAIN_LABEL, IDC_MM_GAIN_UNIT}, t.hasGain != 0);
  SetTextIfChanged(item(IDC_MM_DELAY), t.hasDelay ? plugin::FormatNumber("%.1f", CodeToDelay(m_model.delay, t)) : std::string());
  enable({IDC_MM_DELAY, IDC_MM_DELAY_LABEL, IDC_MM_DELAY_UNIT}, t.hasDelay != 0);

  // Each row ties a check box to the type's "has" value and the model's code. A switch the type
  // lacks is shown unchecked and greyed, even if its code is nonzero.
  const struct {
    int id;
    int has;
    uint16_t code;
  } switches[] = {{IDC_MM_BYPASS, t.hasEqBypass, m_model.eqBypass},
                  {IDC_MM_DELAY_BYPASS, t.hasDelayBypass, m_model.delayBypass},
                  {IDC_MM_INVERT, t.hasInvert, m_model.invert},
                  {IDC_MM_SYMMETRIC, t.hasSymmetric, m_model.symmetric},
                  {IDC_MM_MUTE, t.hasMute, m_model.mute}};
  for (const auto& s : switches) {
    CheckIfChanged(item(s.id), s.has && s.code != 0);
    EnableIfChanged(item(s.id), s.has != 0);
  }
}

// The dialog is asked for through the host, which calls Configure with the buffers its result is
// written to.
void CMyeq::ConfigureFromPanel() {
  if (m_host) m_host->ConfigureDevice(m_cookie);
}
