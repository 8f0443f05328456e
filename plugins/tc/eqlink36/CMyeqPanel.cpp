// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, and the actions of the panel's buttons.
#include <control_state.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"

using namespace tc;

// Handles count from 0 and labels from 1: handle 0 reads "Filter 1" and 27 reads "Filter 28"; a
// handle outside that range means no selection.
std::string CMyeq::FilterLabel(int handle) const {
  if (!IsBand(handle)) return "No Filter Selected";
  char text[24];
  std::snprintf(text, sizeof text, "Filter %d", handle + 1);
  return text;
}

void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  // Until the program block is allocated the panel keeps what it shows.
  if (!Active() || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  const int h = m_selected;
  const bool selected = IsBand(h);
  float gain = 0;
  if (selected) GetGain(&gain, h);
  SetTextIfChanged(item(IDC_TC_FREQ), selected ? plugin::FormatNumber("%.2f", BandFrequency(h)) : " ");
  SetTextIfChanged(item(IDC_TC_BANDWIDTH), selected ? plugin::FormatNumber("%.2f", kBandwidthOctaves) : " ");
  SetTextIfChanged(item(IDC_TC_BAND_GAIN), selected ? plugin::FormatNumber("%.2f", gain) : " ");
  EnableIfChanged(item(IDC_TC_FREQ), true);
  EnableIfChanged(item(IDC_TC_BANDWIDTH), true);
  EnableIfChanged(item(IDC_TC_BAND_GAIN), selected);
  EnableIfChanged(item(IDC_TC_BAND_GAIN_SPIN), selected);
  EnableIfChanged(item(IDC_TC_FLAT), selected);
  SetTextIfChanged(item(IDC_TC_BAND_NAME), FilterLabel(h));

  // Stays 0 without a host, which leaves the inverted box unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(item(IDC_TC_SHOW_INVERTED), curveMode != 0);
  // GetOutputGain reads byte 30, the input gain, despite its name; byte 28 goes to the out-gain
  // field at the end. Index 28 shows as 3.0.
  SetTextIfChanged(item(IDC_TC_GAIN), plugin::FormatNumber("%.1f", GetOutputGain()));
  // Limit leaves the range byte at 0 or 1, so one of the two buttons is checked and the other is
  // not.
  CheckIfChanged(item(IDC_TC_RANGE6), m_image[kRange] == kRange6);
  CheckIfChanged(item(IDC_TC_RANGE12), m_image[kRange] == kRange12);
  CheckIfChanged(item(IDC_TC_EQ_IN), m_image[kEqIn] == 1);
  SetTextIfChanged(item(IDC_TC_OUT_GAIN), plugin::FormatNumber("%.1f", IndexToOutputGain(m_image[kOutGain])));
}

void CMyeq::RequestConfiguration() {
  if (m_host) m_host->ConfigureDevice(m_cookie);
}
