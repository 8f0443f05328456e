// The device's side of the EQ panel: the refresh of a window holding the
// panel's controls from the model, and the edits only the panel makes
// (channel gain, shelf slopes, "Out" switches).
#include <afx/ModuleState.h>
#include <typed_number.h>
#include <control_state.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "ashly_dialog_ids.h"
#include "ashly_system_control.h"
#include "value_tables.h"

using namespace ashly;
using plugin::CheckIfChanged;
using plugin::EnableIfChanged;
using plugin::ReadOnlyIfChanged;
using plugin::SetTextIfChanged;

// The two edge filters have an off position at the bottom of their index range: index 0 for the
// low pass, everything below kHighPassLo for the high pass. System Control also uses this text as
// its change test: a field whose text still equals this result is left alone.
std::string CMyeq::FormatFreq(int handle) const {
  const Element element = ashly::ElementOf(m_channel.model, handle);
  const int index = m_channel.FreqIndex(handle);
  if ((element == Element::LowPass && index == 0) || (element == Element::HighPass && index < kHighPassLo))
    return "OFF";
  float hz = 0;
  const_cast<CMyeq*>(this)->GetFreq(&hz, handle);
  return plugin::FormatNumber("%.1f", hz);
}

// Takes back what FormatFreq writes. "off" counts anywhere in the text and in any case, but only
// for the edge filters; for other elements it is simply not a number. Text without a number gives
// nullopt, which callers take as "keep the present frequency", so it must not be turned into 0.
std::optional<float> CMyeq::ParseFreqText(int handle, const std::string& text) const {
  std::string lower = plugin::LowerCase(text);
  const Element element = ashly::ElementOf(m_channel.model, handle);
  if ((element == Element::HighPass || element == Element::LowPass) && lower.find("off") != std::string::npos)
    return kOff;
  if (!plugin::ReadTypedNumber(lower)) return std::nullopt;
  return static_cast<float>(plugin::RoundedTypedNumber(lower, 3));
}

std::string CMyeq::GetFilterName(int handle) const {
  switch (ashly::ElementOf(m_channel.model, handle)) {
  case Element::LowPass: return "Low Pass";
  case Element::HighPass: return "High Pass";
  case Element::LowShelf: return "Low Shelf";
  case Element::HighShelf: return "High Shelf";
  // Handles count from 0 and the shown names from 1, so handle 0 reads "Filter 1".
  default: return "Filter " + std::to_string(handle + 1);
  }
}

float CMyeq::GetPanelGain() const { return PanelGain(m_channel.At(LayoutOf(m_channel.model).panelGain)); }

std::string CMyeq::FormatPanelGain() const {
  const float db = GetPanelGain();
  return db == kOff ? "-INF" : plugin::FormatNumber("%.1f", db);
}

// The record is written before the send because SendSetting takes its value from the record, not
// from an argument.
void CMyeq::SetPanelGain(float db) {
  if (!KnownModel()) return;
  m_channel.At(LayoutOf(m_channel.model).panelGain) = static_cast<uint8_t>(PanelGainToIndex(db));
  SendSetting(&Controllers::panelGain, LayoutOf(m_channel.model).panelGain);
  UpdateModified();
}

void CMyeq::StepPanelGain(bool up) {
  if (!KnownModel()) return;
  uint8_t& index = m_channel.At(LayoutOf(m_channel.model).panelGain);
  // The sum is kept as an int until it has passed the range test. As a byte, index 1 stepped down
  // by 2 would become 255 instead of -1. A step that leaves the range changes nothing and sends
  // nothing.
  const int next = index + (up ? 2 : -2);
  if (next < kPanelGainOff || next > kPanelGainHi) return;
  index = static_cast<uint8_t>(next);
  SendSetting(&Controllers::panelGain, LayoutOf(m_channel.model).panelGain);
  UpdateModified();
}

// For a shelf the direction is the value itself: up selects 12dB/oct, down 6dB/oct, so a second
// step the same way repeats the setting. Bells step through their bandwidths instead, and on any
// model but the parametric one the call does nothing.
void CMyeq::StepSlopeOrBandwidth(int handle, bool up) {
  if (m_channel.model != kModelParametric) return;
  if (handle == kLowShelf || handle == kHighShelf) {
    m_channel.SetShelfSteep(handle, up);
    SendCC(handle == kLowShelf ? kCcLowShelfSteep : kCcHighShelfSteep, up ? 127 : 0);
    UpdateModified();
  } else if (handle >= 0 && handle < kBells) {
    StepBandwidth(handle, up ? 1 : 0);
  }
}

// The high and low pass share the kFiltersIn bit, so switching one out switches both. The record
// is toggled first, since the message that follows is built from its new state. Elements without a
// switch return early, leaving the modified state untouched.
void CMyeq::ToggleOut(int handle) {
  const Element element = ashly::ElementOf(m_channel.model, handle);
  if (element == Element::HighPass || element == Element::LowPass) {
    m_channel.ToggleSwitch(kFiltersIn);
    SendSwitch(&Controllers::filtersIn, kFiltersIn);
  } else if (m_channel.model == kModelParametric && element != Element::None) {
    m_channel.ToggleElementIn(handle);
    // Bell switches have consecutive controller numbers, so handle 3 uses kCcFirstBellIn + 3; the
    // shelves have controllers of their own.
    const uint8_t controller = element == Element::LowShelf    ? kCcLowShelfIn
                               : element == Element::HighShelf ? kCcHighShelfIn
                                                               : static_cast<uint8_t>(kCcFirstBellIn + handle);
    SendCC(controller, m_channel.ElementIn(handle) ? 127 : 0);
  } else {
    return;
  }
  UpdateModified();
}

// The record keeps "in" while the panel shows "Out", hence the negations. Elements that ToggleOut
// cannot switch, such as a graphic band, are reported as not out.
bool CMyeq::ElementOut(int handle) const {
  switch (ashly::ElementOf(m_channel.model, handle)) {
  case Element::HighPass:
  case Element::LowPass: return !m_channel.Switch(kFiltersIn);
  case Element::Bell:
  case Element::LowShelf:
  case Element::HighShelf: return !m_channel.ElementIn(handle);
  default: return false;
  }
}

// Repaints one window from the model and can be called at any time, because the helpers touch a
// control only where its state differs. It reads the selection once into h, and with no selected
// element it blanks and disables the fields before going on to the channel-wide controls.
void CMyeq::FillPanel(HWND window) {
  if (!window || !Active()) return;
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  HWND freq = item(IDC_ASHLY_FREQ), gain = item(IDC_ASHLY_GAIN), bandwidth = item(IDC_ASHLY_BANDWIDTH);
  HWND freqSpin = item(IDC_ASHLY_FREQ_SPIN), gainSpin = item(IDC_ASHLY_GAIN_SPIN);
  HWND bandwidthSpin = item(IDC_ASHLY_BANDWIDTH_SPIN);
  const int h = m_selected;
  const Element element = ashly::ElementOf(m_channel.model, h);
  const bool parametric = m_channel.model == kModelParametric;
  const bool shelf = element == Element::LowShelf || element == Element::HighShelf;
  const bool edge = element == Element::HighPass || element == Element::LowPass;
  if (element == Element::None) {
    for (HWND edit : {freq, gain, bandwidth}) SetTextIfChanged(edit, " ");
    for (HWND c : {freq, freqSpin, bandwidth, bandwidthSpin, gain, gainSpin}) EnableIfChanged(c, false);
    SetTextIfChanged(item(IDC_ASHLY_STATUS), "No Filter Selected");
  } else {
    SetTextIfChanged(freq, FormatFreq(h));
    float value = 0;
    GetGain(&value, h);
    SetTextIfChanged(gain, plugin::FormatNumber("%.2f", value));
    if (parametric && shelf) {
      SetTextIfChanged(bandwidth, m_channel.ShelfSteep(h) ? "12dB/oct" : "6dB/oct");
    } else if (edge) {
      SetTextIfChanged(bandwidth, "Rolloff");
    } else {
      GetBandwidth(&value, h);
      SetTextIfChanged(bandwidth, plugin::FormatNumber("%.2f", value));
    }
    for (HWND edit : {freq, gain, bandwidth}) EnableIfChanged(edit, true);
    ReadOnlyIfChanged(freq, element == Element::Band);
    EnableIfChanged(freqSpin, parametric || edge);
    ReadOnlyIfChanged(bandwidth, !parametric || h > 11);
    EnableIfChanged(bandwidthSpin, parametric && (element == Element::Bell || shelf));
    ReadOnlyIfChanged(gain, edge);
    EnableIfChanged(gainSpin, !edge);
    SetTextIfChanged(item(IDC_ASHLY_STATUS), GetFilterName(h));
  }
  // Without a host the mode stays 0 and the box is shown unchecked.
  short mode = 0;
  if (m_host) m_host->GetEqCurveMode(&mode);
  CheckIfChanged(item(ID_ASHLY_SHOW_INVERTED), mode != 0);
  SetTextIfChanged(item(IDC_ASHLY_BANDWIDTH_LABEL), parametric && shelf ? "Slope" : "  Oct");
  SetTextIfChanged(item(IDC_ASHLY_CHANNEL_GAIN), KnownModel() ? FormatPanelGain() : " ");
  EnableIfChanged(item(IDC_ASHLY_CHANNEL_GAIN), true);
  EnableIfChanged(item(IDC_ASHLY_CHANNEL_GAIN_SPIN), true);
  // "All out" is the opposite of the stored kEqIn bit; with an unknown model the box stays
  // unchecked.
  CheckIfChanged(item(IDC_ASHLY_ALL_OUT), KnownModel() && !m_channel.Switch(kEqIn));
  CheckIfChanged(item(IDC_ASHLY_MUTE), m_channel.mute);
  EnableIfChanged(item(IDC_ASHLY_OUT), edge || (parametric && element != Element::None));
  CheckIfChanged(item(IDC_ASHLY_OUT), element != Element::None && ElementOut(h));
  EnableIfChanged(item(ID_ASHLY_FLAT), element != Element::None);
  char caption[64];
  // Both numbers are kept from 0 and shown from 1: device 0 on MIDI channel 0 reads "Ch 1 (MIDI
  // 1)".
  std::snprintf(caption, sizeof caption, "Ch %d (MIDI %d)", m_minorDevice + 1, MidiChannel() + 1);
  SetTextIfChanged(item(IDC_ASHLY_CAPTION), caption);
  RefreshSystemControl();
}

// Gives the EQ panels the first chance at a key, then the System Control window. S_OK means the
// message was consumed, -1 that the caller should go on with it. The module state is switched
// first because the call comes from outside this module and MFC needs the plug-in's own state.
HRESULT CMyeq::PreTranslateMessage(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!message) return -1;
  if (m_panels.TakeDialogKey(message)) return S_OK;
  HWND window = m_systemControl ? m_systemControl->m_hWnd : nullptr;
  if (!window || !::IsWindowVisible(window)) return -1;
  // IsDialogMessage may act on keys meant for other windows, so only messages for System Control
  // or its children get that far.
  if (message->hwnd != window && !::IsChild(window, message->hwnd)) return -1;
  return ::IsDialogMessageA(window, message) ? S_OK : -1;
}
