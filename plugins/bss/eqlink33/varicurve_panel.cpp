/*
 * Turns edits in the equalizer panel into device calls and shows the device's state in the
 * controls. The constructor registers a handler for each editable field and one shared by the four
 * spin buttons; the filter edits need a selected filter, and each accepted edit ends in Refresh.
 * FillPanel works in the other direction, from the selected record, the output gain and the peak
 * fix flags to the window. The two directions share a convention: a blank output gain means the
 * channels differ, and its handler ignores blank text.
 */
#include "varicurve_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "value_tables.h"

namespace varicurve {

// A command without an entry here goes on to CPanelCommands, which also supplies the inherited
// OnConfig.
BEGIN_MESSAGE_MAP(CEqPanelDlg, uniteq::CPanelCommands)
  ON_COMMAND(IDC_VC_EQ_IN, OnEqIn)
  ON_COMMAND(IDC_VC_EQ_OUT, OnEqOut)
  ON_COMMAND(IDC_VC_PEAK_FIX, OnPeakFix)
  ON_COMMAND(IDC_VC_CONFIG, OnConfig)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar) : CPanelCommands(device, bar, IDC_VC_LOGO), m_device(device) {
  OnNumberField(IDC_VC_FREQ, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_VC_FREQ).c_str()));
    Refresh();
  });
  OnNumberField(IDC_VC_BANDWIDTH, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetBandwidth(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_VC_BANDWIDTH).c_str()));
    Refresh();
  });
  // Gain parsing also receives the present gain, so it is fetched before the new one is set.
  // Starting at 0 keeps the argument defined.
  OnField(IDC_VC_GAIN, 0, [this] {
    if (m_device.Selected() < 0) return;
    float current = 0;
    m_device.GetGain(&current, m_device.Selected());
    m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_VC_GAIN).c_str(), current));
    Refresh();
  });
  OnField(IDC_VC_OUTPUT_GAIN, 0, [this] {
    const std::string text = Text(IDC_VC_OUTPUT_GAIN);
    // An empty field (two channels that differ) keeps both.
    if (text.find_first_not_of(' ') == std::string::npos) return;
    m_device.SetOutputGain(plugin::ReadPanelOutputGain(text.c_str(), OutputGainOf(m_device.ShownOutputGainIndex())));
    Refresh();
  });
  // Output gain belongs to no filter, so its spin works without a selection; the other three do
  // nothing while the selection is negative. The default branch is the gain spin.
  OnSpin({IDC_VC_FREQ_SPIN, IDC_VC_BANDWIDTH_SPIN, IDC_VC_GAIN_SPIN, IDC_VC_OUTPUT_GAIN_SPIN}, [this](int id, bool up) {
    const int h = m_device.Selected();
    switch (id) {
      case IDC_VC_OUTPUT_GAIN_SPIN: m_device.StepOutputGain(up); break;
      case IDC_VC_FREQ_SPIN:
        if (h >= 0) m_device.StepFreq(h, up ? 1 : 0);
        break;
      case IDC_VC_BANDWIDTH_SPIN:
        if (h >= 0) m_device.StepBandwidth(h, up ? 1 : 0);
        break;
      default:
        if (h >= 0) m_device.StepGain(h, up ? 1 : 0);
        break;
    }
    Refresh();
  });
}

void CEqPanelDlg::OnEqIn() { m_device.SendEqInOut(true); }
void CEqPanelDlg::OnEqOut() { m_device.SendEqInOut(false); }

// The toggle comes first so that the refreshed panels show the new state.
void CEqPanelDlg::OnPeakFix() {
  m_device.TogglePeakFix();
  m_device.RefreshPanels();
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_VC_WINDOW) {}

}  // namespace varicurve

// The panel's controls in window show the model.
void CMyeq::FillPanel(HWND window) {
  using namespace varicurve;
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  const int h = m_selected;
  const bool selected = IsHandle(h);
  // The record pointer is null without a valid handle, and the text lines below test it before
  // they read a value.
  const FilterRecord* r = selected ? &m_model.records[h] : nullptr;
  plugin::SetTextIfChanged(item(IDC_VC_FREQ), r ? plugin::FormatNumber("%.2f", FreqOf(r->freq)) : " ");
  plugin::SetTextIfChanged(item(IDC_VC_BANDWIDTH), r ? plugin::FormatNumber("%.2f", BandwidthOf(r->bandwidth)) : " ");
  // Gain index 0 is shown as a word because it stands for a notch; other indexes go through the
  // gain table.
  plugin::SetTextIfChanged(item(IDC_VC_GAIN),
                           r ? (r->gain == 0 ? std::string("Notch") : plugin::FormatNumber("%.2f", GainOf(r->gain))) : " ");
  for (int id : {IDC_VC_FREQ, IDC_VC_FREQ_SPIN, IDC_VC_BANDWIDTH, IDC_VC_BANDWIDTH_SPIN, IDC_VC_GAIN,
                 IDC_VC_GAIN_SPIN, ID_VC_FLAT})
    plugin::EnableIfChanged(item(id), selected);
  plugin::SetTextIfChanged(item(IDC_VC_STATUS), selected ? FilterLabel(m_model.access, h) : "No Filter Selected");

  short inverted = 0;
  if (m_host) m_host->GetEqCurveMode(&inverted);
  plugin::CheckIfChanged(item(ID_VC_SHOW_INVERTED), inverted != 0);

  // When the two gains differ no single number is true for both, so the field is emptied and its
  // spin disabled. Otherwise index 0 reads Mute.
  const bool differ = OutputGainsDiffer();
  const int output = ShownOutputGainIndex();
  plugin::SetTextIfChanged(item(IDC_VC_OUTPUT_GAIN),
                           differ ? std::string() : output == 0 ? std::string("Mute") : plugin::FormatNumber("%.1f", OutputGainOf(output)));
  plugin::EnableIfChanged(item(IDC_VC_OUTPUT_GAIN_SPIN), !differ);

  HWND peakFix = item(IDC_VC_PEAK_FIX);
  // Two channels with different peak fix flags give the third, indeterminate state; equal flags
  // give checked or unchecked.
  const int state = m_model.peakFix[0] != m_model.peakFix[1] ? BST_INDETERMINATE
                    : m_model.peakFix[0]                     ? BST_CHECKED
                                                             : BST_UNCHECKED;
  if (peakFix && ::SendMessageA(peakFix, BM_GETCHECK, 0, 0) != state)
    ::SendMessageA(peakFix, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  plugin::EnableIfChanged(peakFix, Detected());
  plugin::SetTextIfChanged(item(IDC_VC_MODE), AccessModeText(m_model.access));
}
