/*
 * Ties the panel's controls to the device. The constructor registers handlers for edits and
 * buttons, while the message map sends the spin buttons to OnSpin and the switches to OnSwitch. A
 * handler turns the control's text or direction into a call on the device, for filter controls
 * with the handle from SelectedFilter, which is negative when no filter is selected. Afterwards
 * most of them have the host redraw through Status; output gain refills the panel instead.
 */
#include "mm_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <typed_number.h>

#include <cctype>
#include <cstdio>
#include <strings.h>

#include "CMyeq.h"
#include "mm_dialog_ids.h"

namespace mm {

float ReadGainText(const char* text, float current) {
  if (!text) return current;
  while (*text == ' ') ++text;
  if (!*text) return current;
  // Letters are compared at each position and in either case, so "-inf" matches at its second
  // character and gives -1234. This comes before the text is read as a number.
  for (const char* at = text; *at; ++at)
    if (strncasecmp(at, "inf", 3) == 0) return kLowestGain;
  return static_cast<float>(plugin::RoundedTypedNumber(text, 1));
}

float ReadLevelText(const char* text, float current) {
  if (!text) return current;
  while (*text == ' ') ++text;
  // Only the first character after the spaces counts: "none" gives -1235, while "-n" goes on to
  // the number test.
  if (*text == 'n' || *text == 'N') return kLowestLevel;
  if (*text == '+' || *text == '-' || *text == '.' || std::isdigit(static_cast<unsigned char>(*text)))
    return plugin::ReadTypedNumber(text) ? plugin::ReadPanelNumber(text) : current;
  return current;
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MM_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MM_WIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MM_LEVEL_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MM_GAIN_SPIN, OnSpin)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_MM_MUTE, IDC_MM_DELAY_BYPASS, OnSwitch)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_MM_LOGO, "LOGO"), m_device(device) {
  OnNumberField(IDC_MM_FREQ, 1, [this] {
    if (m_device.SelectedFilter() < 0) return;
    m_device.SetFreq(m_device.SelectedFilter(), plugin::ReadPanelNumber(Text(IDC_MM_FREQ).c_str()));
    Status(0);
  });
  OnNumberField(IDC_MM_WIDTH, 1, [this] {
    if (m_device.SelectedFilter() < 0) return;
    m_device.SetBandwidth(m_device.SelectedFilter(), plugin::ReadPanelBandwidth(Text(IDC_MM_WIDTH).c_str()));
    Status(0);
  });
  OnField(IDC_MM_LEVEL, 0, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    float current = 0;
    // The present level is fetched first, so text that ReadLevelText cannot use sets the same
    // level again.
    m_device.GetGain(&current, h);
    m_device.SetGain(h, ReadLevelText(Text(IDC_MM_LEVEL).c_str(), current));
    Status(0);
  });
  OnNumberField(IDC_MM_GAIN, 0, [this] {
    m_device.SetOutputGain(ReadGainText(Text(IDC_MM_GAIN).c_str(), static_cast<float>(m_device.GetOutputGain())));
    RefillPanel();
  }, {"inf"});
  OnNumberField(IDC_MM_DELAY, 1, [this] {
    m_device.SetDelayMs(plugin::RoundedTypedNumber(Text(IDC_MM_DELAY), 1));
    Status(0);
  });
  OnClick(IDC_MM_OUT, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.ToggleFilterBypass(h);
  });
  OnClick(IDC_MM_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedFilter());
    Status(0);
  });
  // The click handler passes the selected handle on without testing it; this condition keeps the
  // button for times when a filter is selected.
  EnableWhen(IDC_MM_FLAT, [this] { return m_device.SelectedFilter() >= 0; });
  OnClick(IDC_MM_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_MM_SHOW_INVERTED, [this] { m_device.ToggleShowInverted(m_bar); });
  OnClick(IDC_MM_RECALL, [this] { WhileBusy([this] { m_device.RecallFromDisk(); }); });
  OnClick(IDC_MM_STORE, [this] { WhileBusy([this] { m_device.StoreToDisk(); }); });
  OnDeviceList(IDC_MM_DEVICE_LIST);
  OnClick(IDC_MM_CONFIG_BUTTON, [this] { m_device.ConfigureFromPanel(); });
}

void CEqPanelDlg::Status(DWORD setTitle) {
  if (IEqHost* host = m_device.DialogHost()) host->UpdateEqStatus(m_device.Cookie(), setTitle);
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A negative iDelta is taken as the up arrow, as a spin control with its default range (100 at
  // the bottom, 0 at the top) sends it.
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedFilter();
  switch (header->idFrom) {
    case IDC_MM_GAIN_SPIN:
      m_device.StepOutputGain(up);
      // Gain belongs to the whole block, so it needs no selected filter and returns before the
      // filters' refresh below.
      RefreshOverEdit([this] { RefillPanel(); });
      return;
    case IDC_MM_FREQ_SPIN:
      if (h >= 0) m_device.StepFreq(h, up);
      break;
    case IDC_MM_WIDTH_SPIN:
      if (h >= 0) m_device.StepBandwidth(h, up);
      break;
    case IDC_MM_LEVEL_SPIN:
      if (h >= 0) m_device.StepGain(h, up);
      break;
    default: return;
  }
  RefreshOverEdit([this] { Status(0); });
}

// The message map passes a whole range of ids, so one that is no switch ends in default and
// changes nothing. Each case names the code to toggle by a pointer to member.
void CEqPanelDlg::OnSwitch(UINT id) {
  switch (id) {
    case IDC_MM_MUTE: m_device.ToggleSwitch(&ModelImage::mute); break;
    case IDC_MM_INVERT: m_device.ToggleSwitch(&ModelImage::invert); break;
    case IDC_MM_BYPASS: m_device.ToggleSwitch(&ModelImage::eqBypass); break;
    case IDC_MM_SYMMETRIC: m_device.ToggleSwitch(&ModelImage::symmetric); break;
    case IDC_MM_DELAY_BYPASS: m_device.ToggleSwitch(&ModelImage::delayBypass); break;
    default: return;
  }
  Status(1);
}

}  // namespace mm
