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

int ParseLevel(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start != std::string::npos && strncasecmp(text.c_str() + start, "off", 3) == 0) return kLevelOff;
  return LevelToIndex(static_cast<float>(plugin::TypedNumber(text.c_str())));
}

std::string LevelText(int index) {
  if (index == kLevelOff) return "Off";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", LevelFromIndex(index));
  return text;
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_MACKIE_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_MACKIE_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_MACKIE_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_MACKIE_OUTPUT_GAIN, OnOutputGainFocus)
  ON_EN_KILLFOCUS(IDC_MACKIE_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_MACKIE_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_MACKIE_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_MACKIE_OUTPUT_GAIN, OnOutputGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MACKIE_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MACKIE_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MACKIE_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MACKIE_OUTPUT_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_MACKIE_DEVICE_LIST, OnDeviceChange)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_MACKIE_SHOW_GRAPHIC, IDC_MACKIE_SHOW_SHELF, OnShow)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_MACKIE_BYPASS_GRAPHIC, IDC_MACKIE_BYPASS_PARAMETRIC, OnBypass)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_MACKIE_MUTE1, IDC_MACKIE_MUTE1 + 9, OnMute)
  ON_COMMAND(IDC_MACKIE_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_MACKIE_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_MACKIE_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_MACKIE_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_MACKIE_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_MACKIE_STORE, OnStore)
  ON_BN_CLICKED(IDC_MACKIE_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_MACKIE_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_MACKIE_LOGO, "MACKIELOGO"), m_device(device) {}

int CEqPanelDlg::ReadChannelGainEdit() const { return ParseLevel(Text(IDC_MACKIE_OUTPUT_GAIN)); }

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < kFirstParametric) return;
  m_device.SetFreq(h, plugin::ReadPanelNumber(Text(IDC_MACKIE_FREQ).c_str()));
  m_device.Notify(0);
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  m_device.SetBandwidth(h, plugin::ReadPanelBandwidth(Text(IDC_MACKIE_BANDWIDTH).c_str()));
  m_device.Notify(0);
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  float current = 0;
  if (m_device.GetGain(&current, h) != S_OK) return;
  m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_MACKIE_GAIN).c_str(), current));
  m_device.Notify(0);
}

void CEqPanelDlg::OnOutputGainLeft() {
  if (!EndEdit()) return;
  m_device.SetOutputGain(ReadChannelGainEdit());
  m_device.Notify(0);
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedFilter();
  switch (header->idFrom) {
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
}

void CEqPanelDlg::OnDeviceChange() { SelectChosenDevice(IDC_MACKIE_DEVICE_LIST); }

void CEqPanelDlg::OnShow(UINT id) { m_device.ToggleShown(static_cast<int>(id) - IDC_MACKIE_SHOW_GRAPHIC); }
void CEqPanelDlg::OnBypass(UINT id) { m_device.ToggleBypass(static_cast<int>(id) - IDC_MACKIE_BYPASS_GRAPHIC); }
void CEqPanelDlg::OnMute(UINT id) { m_device.ToggleMute(static_cast<int>(id) - IDC_MACKIE_MUTE1); }

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.SelectedFilter());
  m_device.Notify(0);
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.SelectedFilter() >= 0); }
void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }

void CEqPanelDlg::OnShowInverted() {
  m_device.ToggleShowInverted();
  Refresh();
}

void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }
void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

void CEqPanelDlg::Refresh() {
  if (m_bar) m_device.SetDialogBar(m_window);
  else m_device.UpdatePanel();
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_MACKIE_EQ_WINDOW) {}

}  // namespace mackie
