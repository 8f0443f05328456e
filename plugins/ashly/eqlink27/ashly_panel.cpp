#include "ashly_panel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "CMyeq.h"
#include "ashly_dialog_ids.h"
#include "value_tables.h"

namespace ashly {

float ReadChannelGain(const char* text, float current) {
  while (*text == ' ' || *text == '\t') ++text;
  if (!*text) return current;
  if (strncasecmp(text, "-inf", 4) == 0) return kOff;
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.1f", plugin::TypedNumber(text));
  return static_cast<float>(plugin::TypedNumber(rounded));
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, CCmdTarget)
  ON_EN_SETFOCUS(IDC_ASHLY_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_ASHLY_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_ASHLY_CHANNEL_GAIN, OnChannelGainFocus)
  ON_EN_SETFOCUS(IDC_ASHLY_BANDWIDTH, OnBandwidthFocus)
  ON_EN_KILLFOCUS(IDC_ASHLY_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_ASHLY_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_ASHLY_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_ASHLY_CHANNEL_GAIN, OnChannelGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_CHANNEL_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_ASHLY_DEVICE, OnDeviceChange)
  ON_BN_CLICKED(IDC_ASHLY_OUT, OnOut)
  ON_BN_CLICKED(IDC_ASHLY_MUTE, OnMute)
  ON_BN_CLICKED(IDC_ASHLY_ALL_OUT, OnAllOut)
  ON_BN_CLICKED(IDC_ASHLY_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_ASHLY_SYSTEM_CONTROL, OnSystemControl)
  ON_BN_CLICKED(ID_ASHLY_RECALL, OnRecall)
  ON_BN_CLICKED(ID_ASHLY_STORE, OnStore)
  ON_BN_CLICKED(ID_ASHLY_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(ID_ASHLY_FLAT, OnFlat)
  ON_BN_CLICKED(ID_ASHLY_SHOW_INVERTED, OnShowInverted)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_ASHLY_LOGO, "LOGO"), m_device(device) {}

void CEqPanelDlg::Report(DWORD flag) { m_device.ReportStatus(flag); }

// The window this handler serves shows the model again.
void CEqPanelDlg::Refresh() { m_device.FillPanel(m_window); }

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  m_device.SetFreq(m_device.Selected(), m_device.ParseFreqText(m_device.Selected(), Text(IDC_ASHLY_FREQ)));
  Report(0);
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  float current = 0;
  m_device.GetGain(&current, m_device.Selected());
  m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_ASHLY_GAIN).c_str(), current));
  Report(0);
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  m_device.SetBandwidth(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_ASHLY_BANDWIDTH).c_str()));
  Report(0);
}

void CEqPanelDlg::OnChannelGainLeft() {
  EndEdit();
  m_device.SetPanelGain(ReadChannelGain(Text(IDC_ASHLY_CHANNEL_GAIN).c_str(), m_device.GetPanelGain()));
  Refresh();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;  // the spin's own position change is accepted
  const bool up = reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.Selected();
  RefreshOverEdit([&] {
    switch (header->idFrom) {
    case IDC_ASHLY_CHANNEL_GAIN_SPIN:
      m_device.StepPanelGain(up);
      Refresh();
      break;
    case IDC_ASHLY_FREQ_SPIN:
      if (h >= 0) m_device.StepFreqIndex(h, up, true);
      Report(0);
      break;
    case IDC_ASHLY_GAIN_SPIN:
      if (h >= 0) m_device.StepGain(h, up ? 1 : 0);
      Report(0);
      break;
    default:
      if (h >= 0) m_device.StepSlopeOrBandwidth(h, up);
      Report(0);
      break;
    }
  });
}

void CEqPanelDlg::OnOut() {
  if (m_device.Selected() < 0) return;
  m_device.ToggleOut(m_device.Selected());
  Report(0);
}

void CEqPanelDlg::OnMute() {
  m_device.EditChannel().mute = !m_device.Channel().mute;
  m_device.SendMute();
  Report(1);
}

void CEqPanelDlg::OnAllOut() {
  m_device.EditChannel().ToggleSwitch(kEqIn);
  m_device.SendSwitch(&Controllers::eqIn, kEqIn);
  Report(1);
}

void CEqPanelDlg::OnDeviceChange() { SelectChosenDevice(IDC_ASHLY_DEVICE); }

void CEqPanelDlg::OnConfig() {
  m_device.SetConfigureFromPanel(true);
  if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
}

void CEqPanelDlg::OnSystemControl() {
  IEqHost* host = m_device.DialogHost();
  short previous = 0;
  if (host) host->SetBusy(1, &previous);
  m_device.OpenSystemControl();
  if (host) host->SetBusy(previous, nullptr);
}

void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }

void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }

void CEqPanelDlg::OnAllFlat() {
  m_device.FlattenAll();
  m_device.Select(-1);
  if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  Report(0);
}

void CEqPanelDlg::OnFlat() {
  if (m_device.Selected() < 0) return;
  m_device.FlattenFilter(m_device.Selected());
  Report(0);
}

void CEqPanelDlg::OnShowInverted() {
  if (IEqHost* host = m_device.DialogHost()) {
    short mode = 0;
    host->GetEqCurveMode(&mode);
    host->SetEqCurveMode(mode == 0 ? 1 : 0);
  }
  Refresh();
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_ASHLY_WINDOW) {}

}  // namespace ashly
