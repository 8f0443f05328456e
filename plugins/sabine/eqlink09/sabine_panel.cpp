#include "sabine_panel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "sabine_dialog_ids.h"
#include "sabine_scales.h"

namespace sabine {

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_SABINE_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_SABINE_LEVEL, OnLevelFocus)
  ON_EN_SETFOCUS(IDC_SABINE_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_SABINE_PANEL_GAIN, OnGainFocus)
  ON_EN_KILLFOCUS(IDC_SABINE_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_SABINE_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_SABINE_PANEL_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_SABINE_LEVEL, OnLevelLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_PANEL_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_LEVEL_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_SABINE_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_SABINE_DEVICE_LIST, OnDeviceChange)
  ON_BN_CLICKED(IDC_SABINE_EQ_MODE, OnEqMode)
  ON_BN_CLICKED(IDC_SABINE_FBX_MODE, OnFbxMode)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_SABINE_BYPASS_DELAY, IDC_SABINE_BYPASS_COMP, OnBypass)
  ON_BN_CLICKED(IDC_SABINE_FLAT, OnFlat)
  ON_BN_CLICKED(IDC_SABINE_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_SABINE_NEW, OnNew)
  ON_BN_CLICKED(IDC_SABINE_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_SABINE_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_SABINE_STORE, OnStore)
  ON_BN_CLICKED(IDC_SABINE_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_SABINE_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_SABINE_LOGO, "SABINELOGO"), m_device(device) {}

void CEqPanelDlg::Refresh() { m_device.NotifyHostIfEnabled(0); }

void CEqPanelDlg::Refill() {
  if (m_bar) m_device.SetDialogBar(m_window);
  else m_device.UpdatePanel();
}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0 || (m_device.EqMode() != 1 && h != kLowCut && h != kHighCut)) return;
  m_device.SetPanelFrequency(h, ReadCutText(Text(IDC_SABINE_FREQ), h));
  Refresh();
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.2f", plugin::TypedNumber(Text(IDC_SABINE_BANDWIDTH).c_str()));
  m_device.SetBandwidth(h, static_cast<float>(plugin::TypedNumber(rounded)));
  Refresh();
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  float current = 0;
  m_device.GetGain(&current, h);
  m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_SABINE_PANEL_GAIN).c_str(), current));
  Refresh();
}

void CEqPanelDlg::OnLevelLeft() {
  if (!EndEdit()) return;
  m_device.SetOutputLevel(ReadLevelText(Text(IDC_SABINE_LEVEL)));
  Refresh();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedFilter();
  switch (header->idFrom) {
    case IDC_SABINE_PANEL_GAIN_SPIN: m_device.StepGain(h, up); break;
    case IDC_SABINE_BANDWIDTH_SPIN: m_device.StepBandwidth(h, up); break;
    case IDC_SABINE_FREQ_SPIN: m_device.StepFilterFreq(m_device.CurrentChannel(), h, up, true); break;
    default: m_device.StepSetting(m_device.CurrentChannel(), CMyeq::Setting::kOutputLevel, up); break;
  }
  // The stepped value shows even in the field being typed.
  RefreshOverEdit([&] { Refresh(); });
}

void CEqPanelDlg::OnTypeChange() {
  if (!m_window) return;
  const LRESULT index = ::SendDlgItemMessageA(m_window, IDC_SABINE_TYPE, CB_GETCURSEL, 0, 0);
  if (index >= 0) m_device.PanelTypeChosen(static_cast<int>(index));
  Refresh();
}

void CEqPanelDlg::OnDeviceChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_SABINE_DEVICE_LIST);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::ChooseMode(int mode) {
  m_device.SetEqMode(mode);
  if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(m_device.SelectedFilter()));
  Refill();
  Refresh();
}

void CEqPanelDlg::OnBypass(UINT id) {
  if (!m_window) return;
  const bool checked = ::IsDlgButtonChecked(m_window, static_cast<int>(id)) == BST_CHECKED;
  const uint8_t bit = id == IDC_SABINE_BYPASS_EQ    ? kBypassEq
                      : id == IDC_SABINE_BYPASS_FBX ? kBypassFbx
                      : id == IDC_SABINE_BYPASS_DELAY ? kBypassDelay
                                                      : kBypassComp;
  m_device.SetBypass(bit, checked);
}

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.SelectedFilter());
  Refresh();
}

void CEqPanelDlg::OnAllFlat() {
  m_device.FlattenAll();
  m_device.SelectFilter(-1);
  if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  Refresh();
}

void CEqPanelDlg::OnNew() {
  m_device.AddFilter(1000.0f, 0.0f, 0.1f);
  Refresh();
}

void CEqPanelDlg::OnShowInverted() {
  IEqHost* host = m_device.DialogHost();
  if (!host) return;
  short mode = 0;
  host->GetEqCurveMode(&mode);
  host->SetEqCurveMode(mode == 0 ? 1 : 0);
  Refill();
}

void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }

void CEqPanelDlg::OnSystemControl() {
  IEqHost* host = m_device.DialogHost();
  short previous = 0;
  if (host) host->SetBusy(1, &previous);
  m_device.OpenSystemControl();
  if (host) host->SetBusy(previous, nullptr);
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_SABINE_EQ_WINDOW) {}

}  // namespace sabine
