/*
 * Connects the controls of the EQ panel to the device object. The constructor registers one
 * handler per control or range of controls; an edit reads its text, changes the filter selected at
 * that moment and then calls Notify(0). ParseLevel and LevelText turn level indexes into text and
 * back, for the Mixer page as well.
 */
#include "mackie_panel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "CMyeq.h"
#include "mackie_dialog_ids.h"
#include "mackie_tables.h"

namespace mackie {

// Text that begins with "off" in any case, after leading spaces, gives the off index; other text
// is read as a number and goes to the nearest step, so "-10.05" finds a neighbour such as -10.0.
int ParseLevel(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start != std::string::npos && strncasecmp(text.c_str() + start, "off", 3) == 0) return kLevelOff;
  return LevelToIndex(static_cast<float>(plugin::TypedNumber(text.c_str())));
}

// The off index is tested first, since the level scale holds a plain number for it as well. What
// this returns, ParseLevel reads back to the same index.
std::string LevelText(int index) {
  if (index == kLevelOff) return "Off";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", LevelFromIndex(index));
  return text;
}

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_MACKIE_LOGO, "MACKIELOGO"), m_device(device) {
  OnNumberField(IDC_MACKIE_FREQ, 0, [this] {
    const int h = m_device.SelectedFilter();
    // A typed frequency is taken only for filters numbered kFirstParametric and up; the spin below
    // asks only that a filter is selected.
    if (h < kFirstParametric) return;
    m_device.SetFreq(h, plugin::ReadPanelNumber(Text(IDC_MACKIE_FREQ).c_str()));
    m_device.Notify(0);
  });
  OnNumberField(IDC_MACKIE_BANDWIDTH, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.SetBandwidth(h, plugin::ReadPanelBandwidth(Text(IDC_MACKIE_BANDWIDTH).c_str()));
    m_device.Notify(0);
  });
  OnField(IDC_MACKIE_GAIN, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    // ReadPanelGain needs the present gain beside the typed text, so the edit is dropped when the
    // gain cannot be read.
    float current = 0;
    if (m_device.GetGain(&current, h) != S_OK) return;
    m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_MACKIE_GAIN).c_str(), current));
    m_device.Notify(0);
  });
  // Needs no selected filter. The extra word "off" belongs to the texts ParseLevel understands.
  OnNumberField(IDC_MACKIE_OUTPUT_GAIN, 0, [this] {
    m_device.SetOutputGain(ReadChannelGainEdit());
    m_device.Notify(0);
  }, {"off"});
  OnDeviceList(IDC_MACKIE_DEVICE_LIST);
  // Last id minus first plus one counts both ends, so the ids of the section buttons must stay
  // consecutive.
  OnClickRange(IDC_MACKIE_SHOW_GRAPHIC, IDC_MACKIE_SHOW_SHELF - IDC_MACKIE_SHOW_GRAPHIC + 1,
               [this](int section) { m_device.ToggleShown(section); });
  OnClickRange(IDC_MACKIE_BYPASS_GRAPHIC, IDC_MACKIE_BYPASS_PARAMETRIC - IDC_MACKIE_BYPASS_GRAPHIC + 1,
               [this](int section) { m_device.ToggleBypass(section); });
  // Ten buttons for ten channels: eight inputs, then Outputs A and B.
  OnClickRange(IDC_MACKIE_MUTE1, 10, [this](int channel) { m_device.ToggleMute(channel); });
  OnClick(IDC_MACKIE_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedFilter());
    m_device.Notify(0);
  });
  // The Flat click passes the selection on unchecked, so this condition must cover the case of no
  // selected filter.
  EnableWhen(IDC_MACKIE_FLAT, [this] { return m_device.SelectedFilter() >= 0; });
  OnClick(IDC_MACKIE_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_MACKIE_SHOW_INVERTED, [this] {
    ToggleCurveMode();
    RefillPanel();
  });
  OnClick(IDC_MACKIE_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(IDC_MACKIE_STORE, [this] { m_device.DoStoreDialog(); });
  OnClick(IDC_MACKIE_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_MACKIE_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
  // One handler serves four spins. The three filter spins return early without a selection and so
  // skip the notification; the output gain falls to the default case, which needs none.
  OnSpin({IDC_MACKIE_FREQ_SPIN, IDC_MACKIE_BANDWIDTH_SPIN, IDC_MACKIE_GAIN_SPIN, IDC_MACKIE_OUTPUT_GAIN_SPIN}, [this](int id, bool up) {
    const int h = m_device.SelectedFilter();
    switch (id) {
      case IDC_MACKIE_FREQ_SPIN:
        if (h < 0) return;
        m_device.StepFreq(h, up);
        break;
      case IDC_MACKIE_BANDWIDTH_SPIN:
        if (h < 0) return;
        m_device.StepBandwidth(h, up);
        break;
      case IDC_MACKIE_GAIN_SPIN:
        if (h < 0) return;
        m_device.StepGain(h, up);
        break;
      default: m_device.StepOutputGain(up); break;
    }
    RefreshOverEdit([this] { m_device.Notify(0); });
  });
}

int CEqPanelDlg::ReadChannelGainEdit() const { return ParseLevel(Text(IDC_MACKIE_OUTPUT_GAIN)); }

}  // namespace mackie
