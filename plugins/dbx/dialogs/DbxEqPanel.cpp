#include "DbxEqPanel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "dbx_dialog_ids.h"

namespace dbx {

float ReadPanelBandwidth(const std::string& text) {
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.2f", plugin::TypedNumber(text.c_str()));
  float value = 0;
  return std::sscanf(rounded, "%f", &value) == 1 ? value : 0.0f;
}

float ReadPanelGain(const std::string& text, float current) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return current;
  return plugin::ReadPanelNumber(text.c_str() + first);
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_DBX_EQ_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_DBX_EQ_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_DBX_EQ_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_DBX_EQ_CHANNEL_GAIN, OnChannelGainFocus)
  ON_EN_KILLFOCUS(IDC_DBX_EQ_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_DBX_EQ_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_DBX_EQ_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_DBX_EQ_CHANNEL_GAIN, OnChannelGainLeft)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_DBX_EQ_FREQ_SPIN, IDC_DBX_EQ_GAIN_SPIN, OnSpin)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_DBX_EQ_CHANNEL_GAIN_SPIN, IDC_DBX_EQ_CHANNEL_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_DBX_EQ_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_DBX_EQ_SECTION, OnSectionChange)
  ON_CBN_SELCHANGE(IDC_DBX_EQ_DEVICE, OnDeviceChange)
  ON_BN_CLICKED(IDC_DBX_EQ_BYPASS, OnBypass)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_DBX_EQ_MUTE_FIRST, IDC_DBX_EQ_MUTE_FIRST + 7, OnMute)
  ON_COMMAND(IDC_DBX_EQ_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_DBX_EQ_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_DBX_EQ_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_DBX_EQ_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_DBX_EQ_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_DBX_EQ_STORE, OnStore)
  ON_BN_CLICKED(IDC_DBX_EQ_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_DBX_EQ_SYS_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_DBX_LOGO, CMyeq::kLogoName), m_device(device) {}

void CEqPanelDlg::Refresh() {
  if (m_bar) m_device.SetDialogBar(m_window);
  else m_device.UpdatePanel();
}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit()) return;
  m_device.EditModel().SetFreq(m_device.SelectedHandle(), Text(IDC_DBX_EQ_FREQ));
  m_device.NotifyChanged();
}

void CEqPanelDlg::OnBandwidthLeft() {
  const int h = m_device.SelectedHandle();
  if (!EndEdit() || h < 0) return;
  m_device.SetBandwidth(h, ReadPanelBandwidth(Text(IDC_DBX_EQ_BANDWIDTH)));
  m_device.NotifyChanged();
  if (h == kLowerEdge || h == kUpperEdge) m_device.ModelMoved();
}

void CEqPanelDlg::OnGainLeft() {
  const int h = m_device.SelectedHandle();
  if (!EndEdit() || h < 0) return;
  float current = 0;
  m_device.GetGain(&current, h);
  m_device.SetGain(h, ReadPanelGain(Text(IDC_DBX_EQ_GAIN), current));
  m_device.NotifyChanged();
}

void CEqPanelDlg::OnChannelGainLeft() {
  if (!EndEdit()) return;
  m_device.SetChannelGainText(Text(IDC_DBX_EQ_CHANNEL_GAIN));
  m_device.NotifyChanged();
  m_device.ModelMoved();
}

void CEqPanelDlg::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedHandle();
  const bool edge = h == kLowerEdge || h == kUpperEdge;
  bool refreshControl = false;
  switch (id) {
    case IDC_DBX_EQ_FREQ_SPIN:
      if (h < 0) return;
      // The 240's edges step on to their off position.
      if (m_device.Model().Traits().is480) m_device.StepFreq(h, up);
      else m_device.EditModel().StepFreq(h, up, true);
      break;
    case IDC_DBX_EQ_BANDWIDTH_SPIN:
      if (h < 0) return;
      m_device.StepBandwidth(h, up);
      refreshControl = edge;
      break;
    case IDC_DBX_EQ_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      break;
    case IDC_DBX_EQ_CHANNEL_GAIN_SPIN:
      m_device.StepChannelGain(up);
      refreshControl = true;
      break;
    default: return;
  }
  // The stepped value shows even in the field being typed.
  RefreshOverEdit([&] { m_device.NotifyChanged(); });
  if (refreshControl) m_device.ModelMoved();
}

void CEqPanelDlg::OnTypeChange() {
  const int channel = m_device.Model().CurrentChannel();
  if (!m_window || channel < 0 || channel > m_device.Model().LastChannel()) return;
  const LRESULT index = ::SendDlgItemMessageA(m_window, IDC_DBX_EQ_TYPE, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  m_device.EditModel().SetFilterType(m_device.SelectedHandle(), static_cast<int>(index));
  m_device.NotifyChanged();
  m_device.ModelMoved();
}

void CEqPanelDlg::OnSectionChange() {
  if (!m_window) return;
  const std::vector<int> codes = m_device.Model().SectionCodes();
  const LRESULT index = ::SendDlgItemMessageA(m_window, IDC_DBX_EQ_SECTION, CB_GETCURSEL, 0, 0);
  if (codes.empty() || index < 0 || index >= static_cast<LRESULT>(codes.size())) return;
  m_device.EditModel().ChooseSection(codes[static_cast<size_t>(index)]);
  m_device.NotifyChanged();
}

void CEqPanelDlg::OnDeviceChange() {
  if (!m_window) return;
  HWND list = ::GetDlgItem(m_window, IDC_DBX_EQ_DEVICE);
  const LRESULT index = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[64] = "";
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnBypass() {
  m_device.EditModel().ToggleSectionBypass();
  m_device.UpdatePanel();
  m_device.ModelMoved();
}

void CEqPanelDlg::OnMute(UINT id) {
  const int output = static_cast<int>(id) - IDC_DBX_EQ_MUTE_FIRST;
  int muted = 0;
  if (!m_device.Model().GetMuted(output, &muted)) return;
  m_device.EditModel().SetMuted(output, !muted);
  m_device.NotifyTitleChanged();
  m_device.ModelMoved();
}

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.SelectedHandle());
  m_device.NotifyChanged();
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.SelectedHandle() >= 0); }

void CEqPanelDlg::OnAllFlat() {
  m_device.FlattenAll();
  m_device.SelectFilter(-1);
  if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  m_device.NotifyChanged();
}

void CEqPanelDlg::OnShowInverted() {
  if (IEqHost* host = m_device.DialogHost()) {
    short mode = 0;
    host->GetEqCurveMode(&mode);
    host->SetEqCurveMode(mode == 0 ? 1 : 0);
  }
  Refresh();
}

void CEqPanelDlg::OnRecall() { m_device.RunRecallSequence(); }
void CEqPanelDlg::OnStore() { m_device.RunStoreDialog(); }

void CEqPanelDlg::OnConfig() {
  m_device.SetConfigureFromPanel(true);
  m_device.AskHostToConfigure();
}

void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_DBX_EQ_WINDOW) {}

}  // namespace dbx
