/*
 * Connects the controls of one panel window to the CMyeq model in both directions. Edit, spin and
 * button messages arrive through the message map, change the device object and end in a refresh;
 * CMyeq::FillPanel then writes the model back into the controls. While an edit has the keyboard,
 * m_focus is set and the host uses another accelerator table, so each edit's focus handler has a
 * matching one for leaving. Typed values are applied only when the field is left.
 */
#include "varicurve_panel.h"

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "value_tables.h"

namespace varicurve {

namespace {
float Rounded(double value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return static_cast<float>(std::strtod(text, nullptr));
}

bool StartsNumber(const char* text) {
  // The cast keeps isdigit defined for characters above 127, which are negative where char is
  // signed.
  return *text == '+' || *text == '-' || *text == '.' || std::isdigit(static_cast<unsigned char>(*text));
}

std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

// Has no current value to fall back on: text without a number reads as 0.
float ReadPanelNumber(const char* text) { return Rounded(std::strtod(text, nullptr), "%.3f"); }

// " -3.14159" gives -3.142, "notch" gives kNotchValue and "" gives current. Accepting the word
// matters because FillPanel itself writes "Notch" into the field, and leaving it untouched must
// read back as the same setting.
float ReadPanelGain(const char* text, float current) {
  while (*text == ' ') ++text;
  if (StartsNumber(text)) return Rounded(std::strtod(text, nullptr), "%.3f");
  if (std::tolower(static_cast<unsigned char>(*text)) == 'n') return kNotchValue;
  return current;
}

// Same scheme with one decimal, matching the "%.1f" display: "-3.14" gives -3.1, and the "Mute"
// that FillPanel shows reads back as kMuteValue.
float ReadPanelOutputGain(const char* text, float current) {
  while (*text == ' ') ++text;
  if (StartsNumber(text)) return Rounded(std::strtod(text, nullptr), "%.1f");
  if (std::tolower(static_cast<unsigned char>(*text)) == 'm') return kMuteValue;
  return current;
}

// The four spins share OnSpin, which tells them apart by idFrom. A new edit field needs both a
// focus and a kill-focus entry, or the host's accelerators are not switched back.
BEGIN_MESSAGE_MAP(CEqPanelDlg, CCmdTarget)
  ON_EN_SETFOCUS(IDC_VC_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_VC_BANDWIDTH, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_VC_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_VC_OUTPUT_GAIN, OnGainFocus)
  ON_EN_KILLFOCUS(IDC_VC_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_VC_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_VC_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_VC_OUTPUT_GAIN, OnOutputGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_VC_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_VC_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_VC_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_VC_OUTPUT_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_VC_DEVICE, OnDeviceChange)
  ON_COMMAND(ID_VC_FLAT, OnFlat)
  ON_COMMAND(ID_VC_ALL_FLAT, OnAllFlat)
  ON_COMMAND(ID_VC_SHOW_INVERTED, OnShowInverted)
  ON_COMMAND(ID_VC_RECALL, OnRecall)
  ON_COMMAND(ID_VC_STORE, OnStore)
  ON_COMMAND(IDC_VC_EQ_IN, OnEqIn)
  ON_COMMAND(IDC_VC_EQ_OUT, OnEqOut)
  ON_COMMAND(IDC_VC_PEAK_FIX, OnPeakFix)
  ON_COMMAND(IDC_VC_CONFIG, OnConfig)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool) : m_device(device) {}

BOOL CEqPanelDlg::RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

void CEqPanelDlg::LoadLogo() {
  // A logo button that already has its window is left alone, so repeated calls do not attach it
  // twice.
  if (!m_panelWindow || m_logo.m_hWnd) return;
  ::SetDlgItemTextA(m_panelWindow, IDC_VC_LOGO, m_device.LogoName());
  // AutoLoad derives the bitmap resource names from the button's caption, so the caption has to be
  // set before this call.
  m_logo.AutoLoad(IDC_VC_LOGO, CWnd::FromHandle(m_panelWindow));
}

std::string CEqPanelDlg::FieldText(int id) const {
  char text[256] = "";
  ::GetDlgItemTextA(m_panelWindow, id, text, sizeof text);
  return text;
}

void CEqPanelDlg::Focus(DWORD accelerators) {
  m_focus = true;
  if (IEqHost* host = m_device.DialogHost()) host->UseAccelTable(accelerators);
}

// Clears the flag even when it returns false; a missing host or a negative result from
// RestoreAccelTable counts as failure.
bool CEqPanelDlg::FocusLeft() {
  m_focus = false;
  IEqHost* host = m_device.DialogHost();
  return host && host->RestoreAccelTable() >= 0;
}

// The host redraws the curves and refreshes the panel (also the window being typed in).
void CEqPanelDlg::Refresh() {
  // A spin can be clicked while an edit still has the keyboard. The flag is lowered only for the
  // update and then put back, so that edit still counts as in progress.
  const bool focus = m_focus;
  m_focus = false;
  m_device.ReportStatus(0);
  m_device.UpdatePanel();
  m_focus = focus;
}

void CEqPanelDlg::OnFreqLeft() {
  // FocusLeft stands first so that the accelerators are restored even when no filter is selected.
  if (!FocusLeft() || m_device.Selected() < 0) return;
  m_device.SetFreq(m_device.Selected(), ReadPanelNumber(FieldText(IDC_VC_FREQ).c_str()));
  Refresh();
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!FocusLeft() || m_device.Selected() < 0) return;
  m_device.SetBandwidth(m_device.Selected(), ReadPanelNumber(FieldText(IDC_VC_BANDWIDTH).c_str()));
  Refresh();
}

void CEqPanelDlg::OnGainLeft() {
  if (!FocusLeft() || m_device.Selected() < 0) return;
  // Read before the text is parsed, as the result for text that is neither a number nor starts
  // with "n".
  float current = 0;
  m_device.GetGain(&current, m_device.Selected());
  m_device.SetGain(m_device.Selected(), ReadPanelGain(FieldText(IDC_VC_GAIN).c_str(), current));
  Refresh();
}

void CEqPanelDlg::OnOutputGainLeft() {
  if (!FocusLeft()) return;
  const float current = OutputGainOf(m_device.ShownOutputGainIndex());
  const std::string text = FieldText(IDC_VC_OUTPUT_GAIN);
  // An empty field (two channels that differ) keeps both.
  if (text.find_first_not_of(' ') == std::string::npos) return;
  m_device.SetOutputGain(ReadPanelOutputGain(text.c_str(), current));
  Refresh();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A negative iDelta counts as up: -1 steps up, 1 steps down.
  const bool up = reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.Selected();
  switch (header->idFrom) {
    // The output gain belongs to no filter, so this spin works without a selection, unlike the
    // others.
    case IDC_VC_OUTPUT_GAIN_SPIN: m_device.StepOutputGain(up); break;
    case IDC_VC_FREQ_SPIN:
      if (h >= 0) m_device.StepFreq(h, up ? 1 : 0);
      break;
    case IDC_VC_BANDWIDTH_SPIN:
      if (h >= 0) m_device.StepBandwidth(h, up ? 1 : 0);
      break;
    // Only the gain spin is left here, since the message map sends no other id.
    default:
      if (h >= 0) m_device.StepGain(h, up ? 1 : 0);
      break;
  }
  Refresh();
}

void CEqPanelDlg::OnDeviceChange() {
  HWND combo = ::GetDlgItem(m_panelWindow, IDC_VC_DEVICE);
  const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL returns a negative value when nothing is selected; it is carried on as length -1
  // so that one test below rejects both cases.
  const LRESULT length = index < 0 ? -1 : ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // 255 characters plus the terminating null just fill name.
  if (length < 0 || length > 255) return;
  char name[256] = "";
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnFlat() {
  if (m_device.Selected() < 0) return;
  m_device.FlattenFilter(m_device.Selected());
  Refresh();
}

void CEqPanelDlg::OnAllFlat() {
  m_device.FlattenAll();
  // The selection is dropped in the device and in the host before the refresh, so both agree that
  // no filter is selected when the panel is filled.
  m_device.Select(-1);
  if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  Refresh();
}

void CEqPanelDlg::OnShowInverted() {
  if (IEqHost* host = m_device.DialogHost()) {
    short mode = 0;
    host->GetEqCurveMode(&mode);
    // Any nonzero mode goes back to 0. The check box is not set here; FillPanel reads the mode
    // again from the host.
    host->SetEqCurveMode(mode == 0 ? 1 : 0);
  }
  m_device.UpdatePanel();
}

void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnEqIn() { m_device.SendEqInOut(true); }
void CEqPanelDlg::OnEqOut() { m_device.SendEqInOut(false); }

void CEqPanelDlg::OnPeakFix() {
  m_device.TogglePeakFix();
  m_device.UpdatePanel();
}

void CEqPanelDlg::OnConfig() {
  if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_VC_WINDOW) {}

}  // namespace varicurve

// The panel's controls in window show the model.
void CMyeq::FillPanel(HWND window) {
  using namespace varicurve;
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  // r stays null without a valid selection, and every use of it below tests for that.
  const int h = m_selected;
  const bool selected = IsHandle(h);
  const FilterRecord* r = selected ? &m_model.records[h] : nullptr;
  plugin::SetTextIfChanged(item(IDC_VC_FREQ), r ? Formatted("%.2f", FreqOf(r->freq)) : " ");
  plugin::SetTextIfChanged(item(IDC_VC_BANDWIDTH), r ? Formatted("%.2f", BandwidthOf(r->bandwidth)) : " ");
  // Gain index 0 is the notch, so it is tested before GainOf turns the index into a number.
  plugin::SetTextIfChanged(item(IDC_VC_GAIN),
                           r ? (r->gain == 0 ? std::string("Notch") : Formatted("%.2f", GainOf(r->gain))) : " ");
  for (int id : {IDC_VC_FREQ, IDC_VC_FREQ_SPIN, IDC_VC_BANDWIDTH, IDC_VC_BANDWIDTH_SPIN, IDC_VC_GAIN,
                 IDC_VC_GAIN_SPIN, ID_VC_FLAT})
    plugin::EnableIfChanged(item(id), selected);
  plugin::SetTextIfChanged(item(IDC_VC_STATUS), selected ? FilterLabel(m_model.access, h) : "No Filter Selected");

  // Stays 0 without a host, which leaves the box unchecked.
  short inverted = 0;
  if (m_host) m_host->GetEqCurveMode(&inverted);
  plugin::CheckIfChanged(item(ID_VC_SHOW_INVERTED), inverted != 0);

  const bool differ = OutputGainsDiffer();
  const int output = ShownOutputGainIndex();
  plugin::SetTextIfChanged(item(IDC_VC_OUTPUT_GAIN),
                           differ ? std::string() : output == 0 ? std::string("Mute") : Formatted("%.1f", OutputGainOf(output)));
  // With two differing gains there is no single value to step from. The edit itself is not
  // disabled, so a typed value can still set the gain.
  plugin::EnableIfChanged(item(IDC_VC_OUTPUT_GAIN_SPIN), !differ);

  HWND peakFix = item(IDC_VC_PEAK_FIX);
  // The channels' flags {1, 0} give the indeterminate state, {1, 1} checked and {0, 0} unchecked.
  const int state = m_model.peakFix[0] != m_model.peakFix[1] ? BST_INDETERMINATE
                    : m_model.peakFix[0]                     ? BST_CHECKED
                                                             : BST_UNCHECKED;
  if (peakFix && ::SendMessageA(peakFix, BM_GETCHECK, 0, 0) != state)
    ::SendMessageA(peakFix, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  plugin::EnableIfChanged(peakFix, Detected());
  plugin::SetTextIfChanged(item(IDC_VC_MODE), AccessModeText(m_model.access));
}
