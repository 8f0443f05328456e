#include "white_panel.h"
#include <typed_number.h>

#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "white_dialog_ids.h"

namespace white {

float RoundedEditValue(const std::string& text, int decimals) {
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.*f", decimals, plugin::TypedNumber(text.c_str()));
  return static_cast<float>(plugin::TypedNumber(rounded));
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_WHITE_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_WHITE_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_WHITE_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_WHITE_CHANNEL_GAIN, OnChannelGainFocus)
  ON_EN_SETFOCUS(IDC_WHITE_MASTER_GAIN, OnChannelGainFocus)
  ON_EN_KILLFOCUS(IDC_WHITE_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_WHITE_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_WHITE_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_WHITE_CHANNEL_GAIN, OnChannelGainLeft)
  ON_EN_KILLFOCUS(IDC_WHITE_MASTER_GAIN, OnMasterGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_WHITE_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_WHITE_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_WHITE_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_WHITE_CHANNEL_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_WHITE_MASTER_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_WHITE_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_WHITE_DEVICE_LIST, OnDeviceChange)
  ON_BN_CLICKED(IDC_WHITE_OUT, OnOut)
  ON_COMMAND(IDC_WHITE_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_WHITE_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_WHITE_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_WHITE_NEW, OnNew)
  ON_BN_CLICKED(IDC_WHITE_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_WHITE_GRAPHIC, OnGraphic)
  ON_BN_CLICKED(IDC_WHITE_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_WHITE_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_WHITE_STORE, OnStore)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_WHITE_MUTE_A, IDC_WHITE_MUTE_A + kOutputs - 1, OnMute)
  ON_BN_CLICKED(IDC_WHITE_MASTER_MUTE, OnMasterMute)
  ON_BN_CLICKED(IDC_WHITE_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_WHITE_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar) : PanelCommands(device, bar, IDC_WHITE_LOGO, "WHITELOGO"), m_device(device) {}

float CEqPanelDlg::ReadEdit(int id) const { return RoundedEditValue(Text(id), id == IDC_WHITE_GAIN ? 3 : 2); }

void CEqPanelDlg::ApplyFilterEdit(int id, HRESULT (CMyeq::*set)(LONG, float)) {
  if (!EndEdit()) return;
  const int h = m_device.SelectedHandle();
  if (h < 0) return;
  (m_device.*set)(h, ReadEdit(id));
  m_device.NotifyHostChanged();
}

void CEqPanelDlg::OnFreqLeft() { ApplyFilterEdit(IDC_WHITE_FREQ, &CMyeq::SetFreq); }
void CEqPanelDlg::OnBandwidthLeft() { ApplyFilterEdit(IDC_WHITE_BANDWIDTH, &CMyeq::SetBandwidth); }
void CEqPanelDlg::OnGainLeft() { ApplyFilterEdit(IDC_WHITE_GAIN, &CMyeq::SetGain); }

void CEqPanelDlg::OnChannelGainLeft() {
  if (!EndEdit()) return;
  m_device.SetChannelGain(ReadEdit(IDC_WHITE_CHANNEL_GAIN));
  m_device.NotifyHostChanged();
}

void CEqPanelDlg::OnMasterGainLeft() {
  if (!EndEdit()) return;
  m_device.SetMasterGain(ReadEdit(IDC_WHITE_MASTER_GAIN));
  m_device.NotifyHostChanged();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int ch = m_device.CurrentChannel(), h = m_device.SelectedHandle();
  switch (header->idFrom) {
    case IDC_WHITE_FREQ_SPIN:
      if (h < 0) return;
      m_device.StepFilterFreq(ch, h, up);
      break;
    case IDC_WHITE_BANDWIDTH_SPIN:
      if (h < 0) return;
      m_device.StepBandwidth(h, up);
      break;
    case IDC_WHITE_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      break;
    case IDC_WHITE_CHANNEL_GAIN_SPIN: m_device.StepChannelGain(ch, up); break;
    default: m_device.StepChannelGain(-1, up); break;
  }
  RefreshOverEdit([&] { m_device.NotifyHostChanged(); });
}

void CEqPanelDlg::OnTypeChange() {
  if (!m_window) return;
  const LRESULT index = ::SendDlgItemMessageA(m_window, IDC_WHITE_TYPE, CB_GETCURSEL, 0, 0);
  if (index >= 0) m_device.PanelTypeChosen(static_cast<int>(index));
}

void CEqPanelDlg::OnDeviceChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_WHITE_DEVICE_LIST);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.EqHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnOut() { m_device.ToggleSelectedOut(); }

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.SelectedHandle());
  m_device.NotifyHostChanged();
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.SelectedHandle() >= 0); }

void CEqPanelDlg::OnAllFlat() {
  m_device.FlattenAll();
  m_device.SelectFilter(-1);
  if (IEqHost* host = m_device.EqHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
}

void CEqPanelDlg::OnNew() {
  m_device.AddFilter(1000.0f, 0.0f, 0.166f);
  m_device.NotifyHostChanged();
}

void CEqPanelDlg::OnDelete() { m_device.DeleteSelected(); }
void CEqPanelDlg::OnGraphic() { m_device.NewGraphicEqs(); }
void CEqPanelDlg::OnShowInverted() { m_device.ToggleShowInverted(m_bar); }
void CEqPanelDlg::OnRecall() { m_device.ShowRecallMemoryDlg(); }
void CEqPanelDlg::OnStore() { m_device.ShowStoreMemoryDlg(); }
void CEqPanelDlg::OnMute(UINT id) { m_device.ToggleOutputMute(static_cast<int>(id) - IDC_WHITE_MUTE_A); }
void CEqPanelDlg::OnMasterMute() { m_device.ToggleMasterMute(); }
void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }
void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_WHITE_EQ_WINDOW) {}

}  // namespace white
