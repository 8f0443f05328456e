#include "ramsa_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "ramsa_dialog_ids.h"

namespace ramsa {

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_RAMSA_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_RAMSA_LEVEL, OnLevelFocus)
  ON_EN_SETFOCUS(IDC_RAMSA_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_RAMSA_GAIN, OnGainFocus)
  ON_EN_KILLFOCUS(IDC_RAMSA_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_RAMSA_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_RAMSA_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_RAMSA_LEVEL, OnLevelLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RAMSA_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RAMSA_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RAMSA_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RAMSA_LEVEL_SPIN, OnSpin)
  ON_CBN_DROPDOWN(IDC_RAMSA_TYPE, OnTypeOpened)
  ON_CBN_CLOSEUP(IDC_RAMSA_TYPE, OnTypeClosed)
  ON_CBN_SELCHANGE(IDC_RAMSA_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_RAMSA_DEVICE_LIST, OnDeviceChange)
  ON_COMMAND(IDC_RAMSA_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_RAMSA_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_RAMSA_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_RAMSA_EQ_ON, OnEqOn)
  ON_BN_CLICKED(IDC_RAMSA_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_RAMSA_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_RAMSA_STORE, OnStore)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_RAMSA_MUTE1, IDC_RAMSA_MUTE1 + kOutputs - 1, OnMute)
  ON_BN_CLICKED(IDC_RAMSA_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_RAMSA_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_RAMSA_LOGO, "RAMSALOGO"), m_device(device) {}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0 || m_device.CurrentChannel() >= kChannels) return;
  // "OFF" switches an edge off.
  m_device.Channel(m_device.CurrentChannel()).SetFreq(h, Text(IDC_RAMSA_FREQ));
  m_device.NotifyHostIfEnabled(0);
  m_device.RefreshSystemControl();
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  m_device.SetBandwidth(h, plugin::ReadPanelBandwidth(Text(IDC_RAMSA_BANDWIDTH).c_str()));
  m_device.NotifyHostIfEnabled(0);
  m_device.RefreshSystemControl();
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  const std::string text = Text(IDC_RAMSA_GAIN);
  // Nothing typed keeps the gain.
  if (text.find_first_not_of(" \t") == std::string::npos) return;
  m_device.SetGain(h, plugin::ReadPanelNumber(text.c_str()));
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnLevelLeft() {
  if (!EndEdit()) return;
  if (m_device.CurrentChannel() >= kChannels) return;
  m_device.Channel(m_device.CurrentChannel()).SetParam(Param::kLevel, Text(IDC_RAMSA_LEVEL));
  m_device.NotifyHostIfEnabled(0);
  m_device.RefreshSystemControl();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int ch = m_device.CurrentChannel(), h = m_device.SelectedFilter();
  bool refresh = true;
  switch (header->idFrom) {
    case IDC_RAMSA_FREQ_SPIN:
      if (h < 0) return;
      m_device.StepFreq(h, up);
      break;
    case IDC_RAMSA_BANDWIDTH_SPIN:
      if (h < 0) return;
      m_device.StepBandwidth(h, up);
      break;
    case IDC_RAMSA_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      refresh = false;
      break;
    default:
      if (ch >= kChannels) return;
      m_device.Channel(ch).StepParam(Param::kLevel, up);
      break;
  }
  RefreshOverEdit([this] { m_device.NotifyHostIfEnabled(0); });
  if (refresh) m_device.RefreshSystemControl();
}

void CEqPanelDlg::OnTypeChange() {
  if (!m_window) return;
  const LRESULT index = ::SendDlgItemMessageA(m_window, IDC_RAMSA_TYPE, CB_GETCURSEL, 0, 0);
  if (index >= 0) m_device.PanelTypeChosen(static_cast<int>(index));
}

void CEqPanelDlg::OnDeviceChange() { SelectChosenDevice(IDC_RAMSA_DEVICE_LIST); }

void CEqPanelDlg::OnFlat() {
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  m_device.FlattenFilter(h);
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0); }

void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }
void CEqPanelDlg::OnEqOn() { m_device.ToggleEqOn(); }
void CEqPanelDlg::OnShowInverted() { m_device.ToggleShowInverted(m_bar); }
void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnMute(UINT id) { m_device.ToggleMute(static_cast<int>(id) - IDC_RAMSA_MUTE1); }
void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }
void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_RAMSA_EQ_WINDOW) {}

}  // namespace ramsa
