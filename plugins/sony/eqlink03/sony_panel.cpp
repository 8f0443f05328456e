#include "sony_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "sony_dialog_ids.h"
#include "sony_scales.h"

namespace sony {

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_SONY_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_SONY_LEVEL, OnLevelFocus)
  ON_EN_SETFOCUS(IDC_SONY_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_SONY_GAIN, OnGainFocus)
  ON_EN_KILLFOCUS(IDC_SONY_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_SONY_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_SONY_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_SONY_LEVEL, OnLevelLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_LEVEL_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_SONY_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_SONY_DEVICE_LIST, OnDeviceChange)
  ON_BN_CLICKED(IDC_SONY_GEQ, OnGeq)
  ON_BN_CLICKED(IDC_SONY_PEQ, OnPeq)
  ON_BN_CLICKED(IDC_SONY_BYPASSED, OnBypassed)
  ON_COMMAND(IDC_SONY_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_SONY_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_SONY_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_SONY_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_SONY_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_SONY_STORE, OnStore)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_SONY_MUTE_A, IDC_SONY_MUTE_A + kOutputs - 1, OnMute)
  ON_BN_CLICKED(IDC_SONY_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_SONY_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_SONY_LOGO, "SONYLOGO"), m_device(device) {}

int CEqPanelDlg::ReadFreqIndex(int handle) const { return TextToFreqIndex(Text(IDC_SONY_FREQ), handle); }
int CEqPanelDlg::ReadLevelIndex() const { return TextToLevelIndex(Text(IDC_SONY_LEVEL)); }

float CEqPanelDlg::ReadBandwidthEdit() const { return plugin::ReadPanelBandwidth(Text(IDC_SONY_BANDWIDTH).c_str()); }

float CEqPanelDlg::ReadGainEdit() const {
  float current = 0;
  m_device.GetGain(&current, m_device.SelectedFilter());
  return plugin::ReadPanelGain(Text(IDC_SONY_GAIN).c_str(), current);
}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit()) return;
  const int ch = m_device.CurrentChannel(), h = m_device.SelectedFilter();
  // Graphic bands have fixed frequencies.
  if (ch < kInputs && m_device.Image()[kEqMode] != 1) return;
  m_device.SetFreqIndex(ch, h, ReadFreqIndex(h));
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  m_device.SetBandwidth(h, ReadBandwidthEdit());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  m_device.SetGain(h, ReadGainEdit());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnLevelLeft() {
  if (!EndEdit()) return;
  m_device.SetLevelIndex(m_device.CurrentChannel(), ReadLevelIndex());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int ch = m_device.CurrentChannel(), h = m_device.SelectedFilter();
  switch (header->idFrom) {
    case IDC_SONY_FREQ_SPIN:
      if (h < 0) return;
      m_device.StepFreqIndex(ch, h, up, true);  // the cuts step on to Off
      break;
    case IDC_SONY_BANDWIDTH_SPIN:
      if (h < 0) return;
      m_device.StepBandwidth(h, up);
      break;
    case IDC_SONY_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      break;
    default: m_device.StepLevelIndex(ch, up); break;
  }
  // The stepped value shows even in the field being typed.
  RefreshOverEdit([&] { m_device.NotifyHostIfEnabled(0); });
}

void CEqPanelDlg::OnTypeChange() {
  if (!m_window) return;
  const LRESULT index = ::SendDlgItemMessageA(m_window, IDC_SONY_TYPE, CB_GETCURSEL, 0, 0);
  if (index >= 0) m_device.PanelTypeChosen(static_cast<int>(index));
}

void CEqPanelDlg::OnDeviceChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_SONY_DEVICE_LIST);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnGeq() { m_device.SetEqMode(0); }
void CEqPanelDlg::OnPeq() { m_device.SetEqMode(1); }

void CEqPanelDlg::OnBypassed() {
  if (m_window) m_device.PanelBypass(::IsDlgButtonChecked(m_window, IDC_SONY_BYPASSED) == BST_CHECKED);
}

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.SelectedFilter());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0); }

void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }
void CEqPanelDlg::OnShowInverted() { m_device.ToggleShowInverted(m_bar); }
void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnMute(UINT id) { m_device.ToggleOutputOn(static_cast<int>(id) - IDC_SONY_MUTE_A); }
void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }
void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

// The EQ window.

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_SONY_EQ_WINDOW) {}

}  // namespace sony
