#include "dfr_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdlib>
#include <strings.h>

#include "CMyeq.h"
#include "dfr_dialog_ids.h"

namespace dfr {

namespace {

// The selected item's text of a drop-down list; empty when none is selected.
std::string ComboText(HWND list) {
  const LRESULT index = list ? ::SendMessageA(list, CB_GETCURSEL, 0, 0) : -1;
  if (index < 0) return {};
  char text[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof text))
    return {};
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

}  // namespace

float ReadBandwidthText(const char* text, float current) {
  while (text && *text == ' ') ++text;
  if (!text || !*text) return current;
  if (*text == '+' || *text == '-' || *text == '.' || std::isdigit(static_cast<unsigned char>(*text)))
    return plugin::ReadPanelNumber(text);
  // An edge shows its type as a word: leaving the edit keeps the type it shows.
  if (strncasecmp(text, "Shelf", 5) == 0) return kShelf;
  if (strncasecmp(text, "Rolloff", 7) == 0) return kRollOff;
  return current;
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_DFR_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_DFR_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_DFR_SCENE, OnSceneFocus)
  ON_EN_SETFOCUS(IDC_DFR_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_DFR_OUTPUT_GAIN, OnOutputGainFocus)
  ON_EN_KILLFOCUS(IDC_DFR_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_DFR_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_DFR_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_DFR_OUTPUT_GAIN, OnOutputGainLeft)
  ON_EN_KILLFOCUS(IDC_DFR_SCENE, OnSceneLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_OUTPUT_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_SCENE_SPIN, OnSpin)
  ON_COMMAND(IDC_DFR_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_DFR_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_DFR_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_DFR_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_DFR_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_DFR_STORE, OnStore)
  ON_CBN_SELCHANGE(IDC_DFR_DEVICE_LIST, OnDeviceChange)
  ON_CBN_SELCHANGE(IDC_DFR_TYPE, OnTypeChange)
  ON_BN_CLICKED(IDC_DFR_CONNECT, OnConnect)
  ON_BN_CLICKED(IDC_DFR_EQ_BYPASS, OnEqBypass)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_DFR_LOW, IDC_DFR_HIGH, OnEdge)
  ON_BN_CLICKED(IDC_DFR_CONFIG_BUTTON, OnConfig)
  ON_BN_CLICKED(IDC_DFR_MORE, OnMore)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_DFR_LOGO, "LOGO"), m_device(device) {}

void CEqPanelDlg::FilterChanged() {
  RefreshOverEdit([this] {
    if (IEqHost* host = m_device.DialogHost()) host->UpdateEqStatus(m_device.Cookie(), 0);
  });
}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit() || m_device.SelectedFilter() < 0) return;
  m_device.SetFreq(m_device.SelectedFilter(), plugin::ReadPanelNumber(Text(IDC_DFR_FREQ).c_str()));
  FilterChanged();
}

void CEqPanelDlg::OnBandwidthLeft() {
  const int h = m_device.SelectedFilter();
  if (!EndEdit() || h < 0) return;
  float current = 0;
  m_device.GetBandwidth(&current, h);
  m_device.SetBandwidth(h, ReadBandwidthText(Text(IDC_DFR_BANDWIDTH).c_str(), current));
  FilterChanged();
}

void CEqPanelDlg::OnGainLeft() {
  const int h = m_device.SelectedFilter();
  if (!EndEdit() || h < 0) return;
  float current = 0;
  m_device.GetGain(&current, h);
  m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_DFR_GAIN).c_str(), current));
  FilterChanged();
}

void CEqPanelDlg::OnOutputGainLeft() {
  if (!EndEdit()) return;
  const float current = static_cast<float>(m_device.Model().OutputGain());
  m_device.SetOutputGain(plugin::ReadPanelOutputGain(Text(IDC_DFR_OUTPUT_GAIN).c_str(), current));
  Refresh();
}

void CEqPanelDlg::OnSceneLeft() {
  if (!EndEdit()) return;
  m_device.TypeScene(Text(IDC_DFR_SCENE).c_str());
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedFilter();
  switch (header->idFrom) {
    case IDC_DFR_OUTPUT_GAIN_SPIN:
      m_device.StepOutputGain(up);
      RefreshOverEdit([this] { Refresh(); });
      return;
    case IDC_DFR_SCENE_SPIN: m_device.StepScene(up); return;
    case IDC_DFR_FREQ_SPIN:
      if (h >= 0) m_device.StepFreq(h, up);
      break;
    case IDC_DFR_BANDWIDTH_SPIN:
      if (h >= 0) m_device.StepBandwidth(h, up);
      break;
    default:
      if (h >= 0) m_device.StepGain(h, up);
      break;
  }
  FilterChanged();
}

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.SelectedFilter());
  FilterChanged();
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.SelectedFilter() >= 0); }

void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }

void CEqPanelDlg::OnShowInverted() {
  m_device.ToggleShowInverted();
  Refresh();
}

void CEqPanelDlg::OnRecall() {
  IEqHost* host = m_device.DialogHost();
  short previous = 0;
  if (host) host->SetBusy(1, &previous);
  m_device.RecallFromDisk();
  if (host) host->SetBusy(previous, &previous);
}

void CEqPanelDlg::OnStore() {
  IEqHost* host = m_device.DialogHost();
  short previous = 0;
  if (host) host->SetBusy(1, &previous);
  m_device.StoreToDisk();
  if (host) host->SetBusy(previous, &previous);
}

void CEqPanelDlg::OnDeviceChange() {
  HWND list = m_window ? ::GetDlgItem(m_window, IDC_DFR_DEVICE_LIST) : nullptr;
  const std::string name = ComboText(list);
  if (!name.empty())
    if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name.c_str());
}

void CEqPanelDlg::OnTypeChange() {
  HWND list = m_window ? ::GetDlgItem(m_window, IDC_DFR_TYPE) : nullptr;
  const std::string type = ComboText(list);
  if (!type.empty()) m_device.ChangeMode(type);
}

void CEqPanelDlg::OnConnect() {
  m_device.ToggleConnection();
  Refresh();
}

void CEqPanelDlg::OnEqBypass() { m_device.ToggleEqBypass(); }
void CEqPanelDlg::OnEdge(UINT id) { m_device.ToggleEdge(id == IDC_DFR_LOW ? kLowEdge : kHighEdge); }
void CEqPanelDlg::OnConfig() { m_device.ConfigureFromPanel(); }
void CEqPanelDlg::OnMore() { m_device.RunOptionsDialog(); }

void CEqPanelDlg::Refresh() {
  if (m_bar) m_device.SetDialogBar(m_window);
  else m_device.UpdatePanel();
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_DFR_EQ_WINDOW) {}

}  // namespace dfr
