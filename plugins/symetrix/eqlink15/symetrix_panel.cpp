#include "symetrix_panel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdlib>

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"

namespace symetrix {

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_SYMETRIX_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_SYMETRIX_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_SYMETRIX_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_SYMETRIX_OUTPUT_GAIN, OnOutputGainFocus)
  ON_EN_KILLFOCUS(IDC_SYMETRIX_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_SYMETRIX_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_SYMETRIX_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_SYMETRIX_OUTPUT_GAIN, OnOutputGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SYMETRIX_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SYMETRIX_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SYMETRIX_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SYMETRIX_OUTPUT_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_SYMETRIX_DEVICE_LIST, OnDeviceChange)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_SYMETRIX_SHOW_EQ_A, IDC_SYMETRIX_SHOW_EQ_A + 5, OnShow)
  ON_BN_CLICKED(IDC_SYMETRIX_OUT, OnOut)
  ON_COMMAND(IDC_SYMETRIX_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_SYMETRIX_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_SYMETRIX_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_SYMETRIX_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_SYMETRIX_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_SYMETRIX_STORE, OnStore)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_SYMETRIX_BYPASS1, IDC_SYMETRIX_BYPASS2, OnBypass)
  ON_BN_CLICKED(IDC_SYMETRIX_CONNECT, OnConnect)
  ON_BN_CLICKED(IDC_SYMETRIX_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_SYMETRIX_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_SYMETRIX_LOGO, "SYMETRIXLOGO"), m_device(device) {}

float CEqPanelDlg::ReadFreqEdit() const { return static_cast<float>(plugin::TypedNumber(Text(IDC_SYMETRIX_FREQ).c_str())); }
float CEqPanelDlg::ReadBandwidthEdit() const { return plugin::ReadPanelBandwidth(Text(IDC_SYMETRIX_BANDWIDTH).c_str()); }

float CEqPanelDlg::ReadGainEdit() const {
  float current = 0;
  m_device.GetGain(&current, m_device.SelectedFilter());
  return plugin::ReadPanelGain(Text(IDC_SYMETRIX_GAIN).c_str(), current);
}

int CEqPanelDlg::ReadChannelGainEdit() const {
  return LevelToIndex(static_cast<float>(plugin::TypedNumber(Text(IDC_SYMETRIX_OUTPUT_GAIN).c_str())));
}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0 || m_device.IsGraphicBand(h)) return;
  m_device.SetFreq(h, ReadFreqEdit());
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

void CEqPanelDlg::OnOutputGainLeft() {
  if (!EndEdit()) return;
  m_device.SetOutputGainIndex(ReadChannelGainEdit());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedFilter();
  switch (header->idFrom) {
    case IDC_SYMETRIX_FREQ_SPIN:
      if (h < 0) return;
      m_device.StepFreq(h, up);
      break;
    case IDC_SYMETRIX_BANDWIDTH_SPIN:
      if (h < 0) return;
      if (h < kHighPassA) m_device.StepBandwidth(h, up);
      else m_device.StepSlope(h, up);
      break;
    case IDC_SYMETRIX_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      break;
    default: m_device.StepLevel(m_device.CurrentChannel() + 2, up); break;
  }
  // The stepped value shows even in the field being typed.
  RefreshOverEdit([&] { m_device.NotifyHostIfEnabled(0); });
}

void CEqPanelDlg::OnDeviceChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_SYMETRIX_DEVICE_LIST);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnShow(UINT id) {
  const int n = static_cast<int>(id) - IDC_SYMETRIX_SHOW_EQ_A;
  m_device.ToggleShown(n / 2, n % 2);
}

void CEqPanelDlg::OnOut() {
  m_device.ToggleBandOut(m_device.SelectedFilter());
  if (!m_bar) Refresh();
}

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.SelectedFilter());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0); }

void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }

void CEqPanelDlg::OnShowInverted() {
  m_device.ToggleShowInverted();
  Refresh();
}

void CEqPanelDlg::OnRecall() { m_device.RecallWithSaveNote(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnBypass(UINT id) { m_device.ToggleOutputBypass(static_cast<int>(id) - IDC_SYMETRIX_BYPASS1); }

void CEqPanelDlg::OnConnect() {
  m_device.ToggleConnection();
  Refresh();
}

void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }
void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

void CEqPanelDlg::Refresh() {
  if (m_bar) m_device.SetDialogBar(m_window);
  else m_device.UpdatePanel();
}

// The EQ window.

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_SYMETRIX_EQ_WINDOW) {}

}  // namespace symetrix
