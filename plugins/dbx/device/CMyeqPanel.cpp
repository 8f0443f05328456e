// The dbx device object's EQ panel: the host's dialog bar and the EQ window
// filled from the device model, and the channel gain and section choice
// that the panel edits.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "dbx_dialog_ids.h"

using namespace dbx;

namespace {

// The combo holds names (refilled when its first entry is another) with entry selected.
void ShowList(HWND combo, const std::vector<const char*>& names, int entry) {
  char first[64] = "";
  const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  if (count > 0 && ::SendMessageA(combo, CB_GETLBTEXTLEN, 0, 0) < static_cast<LRESULT>(sizeof first))
    ::SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  const bool same = count == static_cast<LRESULT>(names.size()) && (names.empty() || std::strcmp(first, names[0]) == 0);
  if (!same) {
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const char* name : names) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  plugin::SelectIfChanged(combo, entry >= 0 && entry < static_cast<int>(names.size()) ? entry : -1);
}

const char* SectionName(int code) {
  switch (code) {
    case 2: return "Graphic";
    case 3: return "House";
    case 4: return "Show";
    case 5: return "Param.";
    default: return "Notch";
  }
}

}  // namespace

std::string CMyeq::PanelTitle() const {
  const std::string name = MinorDeviceNames(m_minorDevice);
  if (!name.empty()) return name;
  return Is480() ? m_identity.shortName : m_identity.longName;
}

void CMyeq::FillPanel(HWND window) {
  using plugin::CheckIfChanged;
  using plugin::EnableIfChanged;
  using plugin::SetTextIfChanged;
  auto item = [window](int id) { return ::GetDlgItem(window, id); };
  HWND freq = item(IDC_DBX_EQ_FREQ), bandwidth = item(IDC_DBX_EQ_BANDWIDTH), gain = item(IDC_DBX_EQ_GAIN),
       channelGain = item(IDC_DBX_EQ_CHANNEL_GAIN);
  HWND freqSpin = item(IDC_DBX_EQ_FREQ_SPIN), bandwidthSpin = item(IDC_DBX_EQ_BANDWIDTH_SPIN),
       gainSpin = item(IDC_DBX_EQ_GAIN_SPIN), channelGainSpin = item(IDC_DBX_EQ_CHANNEL_GAIN_SPIN);
  HWND type = item(IDC_DBX_EQ_TYPE), section = item(IDC_DBX_EQ_SECTION);
  HWND bypass = item(IDC_DBX_EQ_BYPASS), inverted = item(IDC_DBX_EQ_SHOW_INVERTED);
  HWND name = item(IDC_DBX_EQ_FILTER_NAME), channel = item(IDC_DBX_EQ_CHANNEL), unit = item(IDC_DBX_EQ_UNIT);
  if (!freq || !bandwidth || !gain || !channelGain) return _log(1, "CMyeq::SetDialogBar:  Failed to get edit boxes.\n");
  if (!freqSpin || !bandwidthSpin || !gainSpin || !channelGainSpin)
    return _log(1, "CMyeq::SetDialogBar:  Failed to get spinners.\n");
  // Only the 480's panel has the equalizer selector.
  if (!type || (Is480() && !section)) return _log(1, "CMyeq::SetDialogBar:  Failed to get combo boxes.\n");
  if (!bypass || !inverted) return _log(1, "CMyeq::SetDialogBar:  Failed to get check boxes.\n");
  if (!name || !channel || !unit) return _log(1, "CMyeq::SetDialogBar:  Failed to get text strings.\n");

  const int h = m_selected;
  const int ch = m_model.CurrentChannel();
  const bool output = m_model.IsOutput(ch);
  const bool selected = h >= 0 && m_model.FrequencyText(h) != " ";
  SetTextIfChanged(freq, selected ? m_model.FrequencyText(h) : " ");
  EnableIfChanged(freq, selected);
  EnableIfChanged(freqSpin, selected);
  std::string unitText;
  SetTextIfChanged(bandwidth, m_model.BandwidthText(h, &unitText));
  SetTextIfChanged(unit, unitText);
  float db = 0;
  const bool hasGain = selected && m_model.GetGain(h, &db);
  SetTextIfChanged(gain, hasGain ? Format("%.1f", db) : " ");
  EnableIfChanged(gain, hasGain);
  EnableIfChanged(gainSpin, hasGain);

  int entry = -1;
  DeviceModel::TypeList list = DeviceModel::TypeList::kNone;
  const bool typed = selected && m_model.GetFilterType(h, &entry, &list);
  if (typed) ShowList(type, DeviceModel::TypeNames(list), entry);
  else plugin::SelectIfChanged(type, -1);
  EnableIfChanged(type, typed);

  if (Is480()) {
    const std::vector<int> codes = m_model.SectionCodes();
    std::vector<const char*> names;
    int current = -1;
    for (size_t i = 0; i < codes.size(); ++i) {
      names.push_back(SectionName(codes[i]));
      if (codes[i] == m_model.SectionCode()) current = static_cast<int>(i);
    }
    ShowList(section, names, current);
    EnableIfChanged(section, !codes.empty());
  }

  int bypassed = 0;
  CheckIfChanged(bypass, m_model.GetSectionBypassed(&bypassed) && bypassed);
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(inverted, curveMode != 0);
  SetTextIfChanged(name, m_model.FilterName(h));
  EnableIfChanged(item(IDC_DBX_EQ_FLAT), selected);

  char text[32] = "";
  const int inputs = m_model.Traits().inputs;
  if (m_model.IsInput(ch) || output)
    std::snprintf(text, sizeof text, output ? "Output %d" : "Input %d", output ? ch - inputs + 1 : ch + 1);
  SetTextIfChanged(channel, text);
  std::string gainText = " ";
  bool gainEditable = false;
  if (output) {
    int on = 1;
    const int n = ch - inputs;
    m_model.GetOutputSwitch(n, DeviceModel::OutputSwitch::kLevelShift, &on);
    gainEditable = on && m_model.GetOutputText(n, DeviceModel::OutputValue::kLevel, &gainText);
    if (!on) gainText = "Bypass";
  } else if (m_model.IsInput(ch)) {
    gainEditable = m_model.GetInputText(ch, DeviceModel::InputValue::kLevel, &gainText);
  }
  SetTextIfChanged(channelGain, gainText);
  EnableIfChanged(channelGain, gainEditable);
  EnableIfChanged(channelGainSpin, gainEditable);

  for (int i = 0; i < m_model.Traits().outputs; ++i) {
    HWND mute = item(IDC_DBX_EQ_MUTE_FIRST + i);
    if (!mute) break;
    int muted = 0;
    m_model.GetMuted(i, &muted);
    CheckIfChanged(mute, muted != 0);
    EnableIfChanged(mute, Is480() || m_mutesKnown);
  }
}

void CMyeq::SetChannelGainText(const std::string& text) {
  const int ch = m_model.CurrentChannel();
  if (m_model.IsInput(ch)) m_model.SetInputText(ch, DeviceModel::InputValue::kLevel, text);
  else if (m_model.IsOutput(ch)) m_model.SetOutputText(ch - m_model.Traits().inputs, DeviceModel::OutputValue::kLevel, text);
}

void CMyeq::StepChannelGain(bool up) {
  const int ch = m_model.CurrentChannel();
  if (m_model.IsInput(ch)) m_model.StepInput(ch, DeviceModel::InputValue::kLevel, up);
  else if (m_model.IsOutput(ch)) m_model.StepOutput(ch - m_model.Traits().inputs, DeviceModel::OutputValue::kLevel, up);
}
