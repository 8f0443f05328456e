#include "biamp_panel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdlib>

#include "CMyeq.h"
#include "biamp_dialog_ids.h"

namespace biamp {

BEGIN_MESSAGE_MAP(CEqPanelDlg, CCmdTarget)
  ON_EN_SETFOCUS(IDC_BIAMP_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_BIAMP_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_BIAMP_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_BIAMP_OUTPUT_GAIN, OnOutputGainFocus)
  ON_EN_KILLFOCUS(IDC_BIAMP_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_BIAMP_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_BIAMP_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_BIAMP_OUTPUT_GAIN, OnOutputGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_BIAMP_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_BIAMP_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_BIAMP_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_BIAMP_OUTPUT_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_BIAMP_DEVICE_LIST, OnDeviceChange)
  ON_CBN_SELCHANGE(IDC_BIAMP_TYPE, OnTypeChange)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_BIAMP_PARAMETRIC, IDC_BIAMP_GRAPHIC, OnMode)
  ON_BN_CLICKED(IDC_BIAMP_NEW, OnNew)
  ON_BN_CLICKED(IDC_BIAMP_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_BIAMP_OUT, OnOut)
  ON_BN_CLICKED(IDC_BIAMP_EQ_BYPASS, OnEqBypass)
  ON_COMMAND(IDC_BIAMP_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_BIAMP_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_BIAMP_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_BIAMP_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_BIAMP_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_BIAMP_STORE, OnStore)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_BIAMP_MUTE1, IDC_BIAMP_MUTE2, OnMute)
  ON_BN_CLICKED(IDC_BIAMP_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_BIAMP_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_BIAMP_LOGO, "BIAMPLOGO"), m_device(device) {}

void CEqPanelDlg::Notify(DWORD flag) {
  // The changed value shows even in the field being typed.
  RefreshOverEdit([&] {
    m_device.NotifyHostIfEnabled(flag);
    m_device.UpdatePanel();
  });
}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h >= 0) m_device.SetFreq(h, static_cast<float>(plugin::TypedNumber(Text(IDC_BIAMP_FREQ).c_str())));
  Notify();
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h >= 0) m_device.SetBandwidth(h, plugin::ReadPanelBandwidth(Text(IDC_BIAMP_BANDWIDTH).c_str()));
  Notify();
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h >= 0) {
    float current = 0;
    m_device.GetGain(&current, h);
    m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_BIAMP_GAIN).c_str(), current));
  }
  Notify();
}

void CEqPanelDlg::OnOutputGainLeft() {
  if (!EndEdit()) return;
  m_device.SetOutputGainFromText(static_cast<float>(plugin::TypedNumber(Text(IDC_BIAMP_OUTPUT_GAIN).c_str())));
  Notify();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedFilter();
  switch (header->idFrom) {
    case IDC_BIAMP_FREQ_SPIN:
      if (h < 0) return;
      m_device.StepFreq(h, up);
      break;
    case IDC_BIAMP_BANDWIDTH_SPIN:
      if (h < 0) return;
      if (!m_device.IsGraphicHandle(h) && (h == kLowPass || h == kHighPass || h == kCrossover)) {
        if (m_device.StepEdgeOrder(h, up) != S_OK) return;
      } else {
        m_device.StepBandwidth(h, up);
      }
      break;
    case IDC_BIAMP_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      break;
    default: m_device.StepOutputGain(m_device.CurrentChannel(), up); break;
  }
  Notify();
}

void CEqPanelDlg::OnDeviceChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_BIAMP_DEVICE_LIST);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnMode(UINT id) {
  m_device.SetGraphicMode(id == IDC_BIAMP_GRAPHIC);
  Notify();
}

void CEqPanelDlg::OnNew() {
  m_device.PanelNewFilter();
  Notify();
}

void CEqPanelDlg::OnDelete() {
  m_device.PanelDeleteFilter();
  Notify();
}

void CEqPanelDlg::OnTypeChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_BIAMP_TYPE);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char item[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof item)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
  m_device.ChooseFilterType(item);
  Notify();
}

void CEqPanelDlg::OnOut() {
  m_device.ToggleCrossoverBypass();
  Notify();
}

void CEqPanelDlg::OnEqBypass() {
  m_device.ToggleEqBypass();
  Notify();
}

void CEqPanelDlg::OnFlat() {
  m_device.PanelFlat();
  Notify();
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0); }

void CEqPanelDlg::OnAllFlat() {
  m_device.PanelAllFlat();
  Notify();
}

void CEqPanelDlg::OnShowInverted() {
  m_device.ToggleShowInverted();
  Refresh();
}

void CEqPanelDlg::OnRecall() { m_device.RecallWithSaveNote(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }

void CEqPanelDlg::OnMute(UINT id) {
  m_device.ToggleMute(static_cast<int>(id) - IDC_BIAMP_MUTE1);
  Notify(1);
}

void CEqPanelDlg::OnConfig() {
  // The EQ window's button runs the configuration too.
  m_device.RequestConfiguration();
}

void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

void CEqPanelDlg::Refresh() {
  if (m_bar) m_device.SetDialogBar(m_window);
  else m_device.UpdatePanel();
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_BIAMP_EQ_WINDOW) {}

}  // namespace biamp
