/*
 * Connects the panel's controls to the device object in both directions. Edits, spins and buttons
 * call a device method and then ask for a refresh, keeping no values of their own in the dialog
 * class. FillPanel goes the other way and writes the device's image, selection and link state into
 * the controls. The frequency and gain controls follow the selected filter, while Q, More EQ,
 * bypass and output gain follow the current channel.
 */
#include "kt_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "kt_tables.h"

namespace kt {

BEGIN_MESSAGE_MAP(CEqPanelDlg, uniteq::CPanelCommands)
  ON_CBN_SELCHANGE(IDC_KT_Q, OnQChange)
  ON_COMMAND(IDC_KT_BYPASS, OnBypass)
  ON_COMMAND(IDC_KT_MORE_EQ, OnMoreEq)
  ON_COMMAND(IDC_KT_LINKED, OnLinked)
  ON_COMMAND(IDC_KT_CONFIG, OnConfig)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar) : CPanelCommands(device, bar, IDC_KT_LOGO), m_device(device) {
  OnNumberField(IDC_KT_FREQ, 1, [this] {
    // A negative selection means no filter is selected, and there is nothing the typed number
    // could apply to.
    if (m_device.Selected() < 0) return;
    m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_KT_FREQ).c_str()));
    Refresh();
  });
  OnNumberField(IDC_KT_GAIN, 0, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetGain(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_KT_GAIN).c_str()));
    Refresh();
  });
  OnField(IDC_KT_OUTPUT_GAIN, 0, [this] {
    const int index = m_device.Image()[BlockOf(m_device.Current()) + kOutputGain];
    m_device.SetOutputGain(plugin::ReadPanelOutputGain(Text(IDC_KT_OUTPUT_GAIN).c_str(), OutputGain(index)));
    Refresh();
  });
  HoldsEditBetween(IDC_KT_Q, CBN_DROPDOWN, CBN_CLOSEUP);
  OnSpin({IDC_KT_FREQ_SPIN, IDC_KT_GAIN_SPIN, IDC_KT_OUTPUT_GAIN_SPIN}, [this](int id, bool up) {
    const int h = m_device.Selected();
    // The output gain belongs to the current channel and steps without a selection, so it is
    // handled before the tests on h.
    if (id == IDC_KT_OUTPUT_GAIN_SPIN) m_device.StepOutputGain(up);
    else if (h >= 0 && id == IDC_KT_FREQ_SPIN) m_device.StepFreq(h, up ? 1 : 0);
    else if (h >= 0) m_device.StepGain(h, up ? 1 : 0);
    Refresh();
  });
}

void CEqPanelDlg::OnQChange() {
  const LRESULT index = ::SendDlgItemMessageA(PanelWindow(), IDC_KT_Q, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives CB_ERR, which is -1, when no entry is selected.
  if (index < 0) return;
  // Entry 1 is "Q:360", by the order in which FillPanel adds the strings.
  m_device.SetQ360(index == 1);
  m_device.RefreshPanels();
}

void CEqPanelDlg::OnBypass() {
  m_device.ToggleBypass();
  m_device.RefreshPanels();
}

void CEqPanelDlg::OnMoreEq() {
  m_device.ToggleMoreEq();
  m_device.RefreshPanels();
}

void CEqPanelDlg::OnLinked() {
  m_device.ToggleLink();
  m_device.RefreshPanels();
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_KT_WINDOW) {}

}  // namespace kt

namespace {

std::string FilterLabel(int handle) {
  std::string label = kt::ChannelOfHandle(handle) == 0 ? "Ch A, " : "Ch B, ";
  switch (kt::Local(handle)) {
    case kt::kHighPassHandle: return label + "High Pass";
    case kt::kLowPassHandle: return label + "Low Pass";
    case kt::kNotch1Handle: return label + "Notch 1";
    case kt::kNotch2Handle: return label + "Notch 2";
    // Faders are numbered from 1 for the user: handle 16 reads "Filter 17".
    default: return label + "Filter " + std::to_string(kt::Local(handle) + 1);
  }
}
}  // namespace

// The panel's controls in window show the model.
void CMyeq::FillPanel(HWND window) {
  using namespace kt;
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  const int h = m_selected;
  const bool selected = IsHandle(h);
  // The test on selected must come first: with h = -1 the remainder is -1, which IsFader would
  // accept as below 30.
  const bool fader = selected && IsFader(h), edge = selected && IsEdge(h);
  plugin::SetTextIfChanged(item(IDC_KT_FREQ), selected ? plugin::FormatNumber("%.1f", HandleFreq(m_image, h)) : " ");
  plugin::EnableIfChanged(item(IDC_KT_FREQ), selected);
  // A fader's frequency is fixed by its band, so it is shown but cannot be typed over.
  plugin::ReadOnlyIfChanged(item(IDC_KT_FREQ), fader);
  plugin::EnableIfChanged(item(IDC_KT_FREQ_SPIN), selected && !fader);
  plugin::SetTextIfChanged(item(IDC_KT_BANDWIDTH), !selected ? " " : fader ? "0.33" : edge ? "12.0" : "Notch");
  plugin::SetTextIfChanged(item(IDC_KT_BANDWIDTH_UNIT), fader ? "      Oct" : edge ? "dB/Oct" : "");
  // HandleGain returns a fixed -12 for an edge filter; the field stays blank instead of showing
  // that as an adjustable gain.
  plugin::SetTextIfChanged(item(IDC_KT_GAIN), selected && !edge ? plugin::FormatNumber("%.1f", HandleGain(m_image, h)) : " ");
  plugin::EnableIfChanged(item(IDC_KT_GAIN), selected && !edge);
  plugin::EnableIfChanged(item(IDC_KT_GAIN_SPIN), selected && !edge);
  plugin::EnableIfChanged(item(ID_KT_FLAT), selected && !edge);
  plugin::SetTextIfChanged(item(IDC_KT_STATUS), selected ? FilterLabel(h) : "No Filter Selected");

  const int block = BlockOf(Current());
  HWND q = item(IDC_KT_Q);
  // The list is filled once, while it is still empty, since this method runs again on later
  // refreshes.
  if (q && ::SendMessageA(q, CB_GETCOUNT, 0, 0) == 0) {
    ::SendMessageA(q, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Q:27"));
    ::SendMessageA(q, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Q:360"));
  }
  plugin::SelectIfChanged(q, (m_image[block + kStatus] & kStatusQ360) ? 1 : 0);
  short inverted = 0;
  // Without a host, inverted keeps its 0 and the box is cleared.
  if (m_host) m_host->GetEqCurveMode(&inverted);
  plugin::CheckIfChanged(item(ID_KT_SHOW_INVERTED), inverted != 0);
  // The bypass byte holds one bit per channel, bit 0 for A and bit 1 for B.
  plugin::CheckIfChanged(item(IDC_KT_BYPASS), (m_image[kBypass] >> Current()) & 1);
  // The status bit means More EQ is out, so the box is checked when the bit is clear.
  plugin::CheckIfChanged(item(IDC_KT_MORE_EQ), !(m_image[block + kStatus] & kStatusMoreEqOut));
  const int output = m_image[block + kOutputGain];
  // Index 0 is mute and has no decibel text; index 37 shows "0.0", from (37 - 1) * 0.5 - 18.
  plugin::SetTextIfChanged(item(IDC_KT_OUTPUT_GAIN), output == 0 ? std::string("Mute") : plugin::FormatNumber("%.1f", OutputGain(output)));
  plugin::SetTextIfChanged(item(IDC_KT_CHANNEL), Current() == 0 ? "Ch A" : "Ch B");
  plugin::CheckIfChanged(item(IDC_KT_LINKED), Linked());
}
