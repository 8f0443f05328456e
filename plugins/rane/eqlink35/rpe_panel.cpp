/*
 * Carries edits from the EQ panel's controls into the device object and shows the device's program
 * in those controls. The handlers set up by the constructor and the message map change CMyeq first
 * and refresh afterwards, so the fields show what the model holds, not what was typed. FillPanel
 * does the showing: it reads the selected filter, the levels and the switches, and enables just
 * the fields that apply to the selection.
 */
#include "rpe_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "dialog_templates.h"

namespace rpe {

// A command not listed here goes on to the map of uniteq::CPanelCommands.
BEGIN_MESSAGE_MAP(CEqPanelDlg, uniteq::CPanelCommands)
  ON_COMMAND(IDC_RPE_BYPASS, OnBypass)
  ON_COMMAND(IDC_RPE_MUTE, OnMute)
  ON_COMMAND(IDC_RPE_LOW_CUT, OnLowCut)
  ON_COMMAND(IDC_RPE_HIGH_CUT, OnHighCut)
  ON_COMMAND(IDC_RPE_CONFIG, OnConfig)
END_MESSAGE_MAP()

namespace {
bool IsCut(int handle) { return handle == kLowCutHandle || handle == kHighCutHandle; }
}  // namespace

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar) : CPanelCommands(device, bar, IDC_RPE_LOGO), m_device(device) {
  OnNumberField(IDC_RPE_FREQ, 1, [this] {
    // Typed text is dropped unless a cut is selected, since the bands have fixed frequencies.
    if (!IsCut(m_device.Selected())) return;
    m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_RPE_FREQ).c_str()));
    Refresh();
  });
  OnField(IDC_RPE_GAIN, 0, [this] {
    const int h = m_device.Selected();
    // Shuts out both a negative handle, which means no selection, and the cuts, whose handles
    // follow the bands.
    if (h < 0 || h >= kBands) return;
    float current = 0;
    m_device.GetGain(&current, h);
    // The present gain goes along as the fallback: "abc" typed over -10 dB leaves -10 dB.
    m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_RPE_GAIN).c_str(), current));
    Refresh();
  });
  OnField(IDC_RPE_IN, 0, [this] { ApplyLevel(IDC_RPE_IN, CMyeq::kInput); });
  OnField(IDC_RPE_OUT, 0, [this] { ApplyLevel(IDC_RPE_OUT, CMyeq::kOutput); });
  OnSpin({IDC_RPE_FREQ_SPIN, IDC_RPE_GAIN_SPIN, IDC_RPE_IN_SPIN, IDC_RPE_OUT_SPIN}, [this](int id, bool up) {
    const int h = m_device.Selected();
    switch (id) {
      case IDC_RPE_IN_SPIN: m_device.StepLevel(CMyeq::kInput, up); break;
      case IDC_RPE_OUT_SPIN: m_device.StepLevel(CMyeq::kOutput, up); break;
      case IDC_RPE_FREQ_SPIN:
        if (IsCut(h)) m_device.StepFreq(h, up ? 1 : 0);
        break;
      // Of the four spins registered above, the gain spin is the one left for this case.
      default:
        if (h >= 0 && h < kBands) m_device.StepGain(h, up ? 1 : 0);
    }
    // Runs even when the selection made the step a no-op.
    Refresh();
  });
}

void CEqPanelDlg::ApplyLevel(int edit, int level) {
  const auto which = static_cast<CMyeq::Level>(level);
  // The present level is the fallback for text that gives no number, as with the gain.
  m_device.SetLevel(which, plugin::ReadPanelOutputGain(Text(edit).c_str(), static_cast<float>(m_device.GetLevel(which))));
  m_device.RefreshPanels();
}

void CEqPanelDlg::OnBypass() {
  m_device.ToggleBypass();
  m_device.RefreshPanels();
}

void CEqPanelDlg::OnMute() {
  m_device.ToggleMute();
  m_device.RefreshPanels();
}

void CEqPanelDlg::OnLowCut() {
  // The new state is the opposite of the program's, not of the check box, so the box cannot drift
  // from the model.
  m_device.SwitchCut(kLowCutHandle, !LowCutOn(m_device.Image()));
  Refresh();
}

void CEqPanelDlg::OnHighCut() {
  m_device.SwitchCut(kHighCutHandle, !HighCutOn(m_device.Image()));
  Refresh();
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_RPE_WINDOW) {}

}  // namespace rpe

namespace {
// Handles count from 0 and labels from 1: handle 4 reads "Filter 5".
std::string FilterLabel(int handle) {
  if (handle == rpe::kLowCutHandle) return "Low Cut";
  if (handle == rpe::kHighCutHandle) return "High Cut";
  return "Filter " + std::to_string(handle + 1);
}
}  // namespace

// The panel's controls in window show the model.
void CMyeq::FillPanel(HWND window) {
  using namespace rpe;
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  const int h = m_selected;
  // The three flags steer all the enabling below: a cut opens the frequency, a band the gain and
  // Flat, no selection neither.
  const bool selected = IsHandle(h), cut = h == kLowCutHandle || h == kHighCutHandle, band = selected && !cut;
  float frequency = 0, gain = 0;
  // Asked even without a selection; the fields then show a blank and the values go unused.
  GetFreq(&frequency, h);
  GetGain(&gain, h);
  plugin::SetTextIfChanged(item(IDC_RPE_FREQ), selected ? plugin::FormatNumber("%.2f", frequency) : " ");
  plugin::EnableIfChanged(item(IDC_RPE_FREQ), cut);
  plugin::EnableIfChanged(item(IDC_RPE_FREQ_SPIN), cut);
  plugin::SetTextIfChanged(item(IDC_RPE_BANDWIDTH),
                           !selected ? " " : cut ? "Rolloff" : plugin::FormatNumber("%.2f", kBandBandwidth));
  plugin::SetTextIfChanged(item(IDC_RPE_GAIN), selected ? plugin::FormatNumber("%.1f", gain) : " ");
  plugin::EnableIfChanged(item(IDC_RPE_GAIN), band);
  plugin::EnableIfChanged(item(IDC_RPE_GAIN_SPIN), band);
  plugin::EnableIfChanged(item(ID_RPE_FLAT), band);
  plugin::SetTextIfChanged(item(IDC_RPE_STATUS), selected ? FilterLabel(h) : "No Filter Selected");

  // Stays 0 without a host, which clears the box.
  short inverted = 0;
  if (m_host) m_host->GetEqCurveMode(&inverted);
  plugin::CheckIfChanged(item(ID_RPE_SHOW_INVERTED), inverted != 0);
  plugin::SetTextIfChanged(item(IDC_RPE_ADDRESS_TEXT),
                           "Address " + std::to_string(m_address) + ", Ch " + std::to_string(Channel() + 1));
  plugin::SetTextIfChanged(item(IDC_RPE_IN), plugin::FormatNumber("%.1f", GetLevel(kInput)));
  plugin::SetTextIfChanged(item(IDC_RPE_OUT), plugin::FormatNumber("%.1f", GetLevel(kOutput)));
  plugin::CheckIfChanged(item(IDC_RPE_BYPASS), m_image[kBypass] != 0);
  plugin::CheckIfChanged(item(IDC_RPE_MUTE), m_image[kMute] != 0);
  plugin::CheckIfChanged(item(IDC_RPE_LOW_CUT), LowCutOn(m_image));
  plugin::CheckIfChanged(item(IDC_RPE_HIGH_CUT), HighCutOn(m_image));
}
