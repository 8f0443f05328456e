#include "eaw_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "eaw_dialog_ids.h"

namespace eaw {

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_EAW_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_EAW_LEVEL, OnLevelFocus)
  ON_EN_SETFOCUS(IDC_EAW_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_EAW_GAIN, OnGainFocus)
  ON_EN_KILLFOCUS(IDC_EAW_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_EAW_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_EAW_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_EAW_LEVEL, OnLevelLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_EAW_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_EAW_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_EAW_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_EAW_LEVEL_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_EAW_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_EAW_DEVICE, OnDeviceChange)
  ON_BN_CLICKED(IDC_EAW_BYPASS, OnBypass)
  ON_COMMAND(ID_EAW_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(ID_EAW_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(ID_EAW_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(ID_EAW_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(ID_EAW_RECALL, OnRecall)
  ON_BN_CLICKED(ID_EAW_STORE, OnStore)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_EAW_MUTE_FIRST, IDC_EAW_MUTE_FIRST + kOutputs - 1, OnMute)
  ON_BN_CLICKED(IDC_EAW_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_EAW_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_EAW_LOGO, CMyeq::kLogoName), m_device(device) {}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_EAW_FREQ).c_str()));
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  m_device.SetBandwidth(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_EAW_BANDWIDTH).c_str()));
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  float current = 0;
  if (m_device.GetGain(&current, m_device.Selected()) != S_OK) return;
  m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_EAW_GAIN).c_str(), current));
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnLevelLeft() {
  if (!EndEdit()) return;
  const int channel = m_device.CurrentChannel();
  m_device.SetChannelGain(channel, ChannelGainToIndex(plugin::ReadPanelNumber(Text(IDC_EAW_LEVEL).c_str())));
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int channel = m_device.CurrentChannel(), h = m_device.Selected();
  switch (header->idFrom) {
    case IDC_EAW_FREQ_SPIN:
      if (h < 0) return;
      m_device.StepFilterFreq(channel, h, up);
      break;
    case IDC_EAW_BANDWIDTH_SPIN:
      if (h < 0) return;
      m_device.StepBandwidth(h, up);
      break;
    case IDC_EAW_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      break;
    default: m_device.StepChannelGain(channel, up); break;
  }
  // The stepped value shows even in the field being typed.
  RefreshOverEdit([&] { m_device.NotifyHostIfEnabled(0); });
}

void CEqPanelDlg::OnTypeChange() {
  if (!m_window) return;
  const LRESULT position = ::SendDlgItemMessageA(m_window, IDC_EAW_TYPE, CB_GETCURSEL, 0, 0);
  if (position >= 0) m_device.PanelTypeChosen(static_cast<int>(position));
}

void CEqPanelDlg::OnDeviceChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_EAW_DEVICE);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnBypass() { m_device.ToggleEqBypass(); }

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.Selected());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.Selected() >= 0); }

void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }
void CEqPanelDlg::OnShowInverted() { m_device.ToggleShowInverted(m_bar); }
void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnMute(UINT id) { m_device.ToggleMute(kInputs + static_cast<int>(id) - IDC_EAW_MUTE_FIRST); }
void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }
void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_EAW_WINDOW) {}

}  // namespace eaw
