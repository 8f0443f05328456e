#include "richmond_panel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cmath>
#include <cstdlib>

#include "CMyeq.h"
#include "richmond_dialog_ids.h"

namespace richmond {

BEGIN_MESSAGE_MAP(CEqPanelDlg, CCmdTarget)
  ON_EN_SETFOCUS(IDC_RSD_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_RSD_WIDTH, OnWidthFocus)
  ON_EN_SETFOCUS(IDC_RSD_GAIN, OnGainFocus)
  ON_EN_KILLFOCUS(IDC_RSD_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_RSD_WIDTH, OnWidthLeft)
  ON_EN_KILLFOCUS(IDC_RSD_GAIN, OnGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RSD_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RSD_WIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RSD_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_RSD_TYPE, OnTypeChange)
  ON_CBN_DROPDOWN(IDC_RSD_TYPE, OnTypeDropDown)
  ON_CBN_CLOSEUP(IDC_RSD_TYPE, OnTypeCloseUp)
  ON_CBN_SELCHANGE(IDC_RSD_DEVICE, OnDeviceChange)
  ON_BN_CLICKED(IDC_RSD_NEW, OnNew)
  ON_BN_CLICKED(IDC_RSD_DELETE, OnDelete)
  ON_COMMAND(IDC_RSD_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_RSD_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_RSD_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_RSD_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_RSD_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_RSD_STORE, OnStore)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_RSD_MUTE_FIRST, IDC_RSD_MUTE_FIRST + kSideChannels - 1, OnMute)
  ON_BN_CLICKED(IDC_RSD_CONFIG, OnConfig)
  ON_BN_CLICKED(IDC_RSD_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_RSD_LOGO, CMyeq::kLogoName), m_device(device) {}

void CEqPanelDlg::Edited() {
  RefreshOverEdit([this] { m_device.NotifyHostIfEnabled(0); });
}

void CEqPanelDlg::OnFreqLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_RSD_FREQ).c_str()));
  Edited();
}

void CEqPanelDlg::OnWidthLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  const double octaves = std::round(plugin::TypedNumber(Text(IDC_RSD_WIDTH).c_str()) * 10000.0) / 10000.0;
  m_device.SetBandwidth(m_device.Selected(), static_cast<float>(octaves));
  Edited();
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit() || m_device.Selected() < 0) return;
  float current = 0;
  if (m_device.GetGain(&current, m_device.Selected()) != S_OK) return;
  // A word beginning with n asks for the lowest gain the band can take.
  m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_RSD_GAIN).c_str(), current));
  Edited();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int h = m_device.Selected();
  if (h < 0) return;
  const LONG up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0 ? 1 : 0;
  switch (header->idFrom) {
    case IDC_RSD_FREQ_SPIN: m_device.StepFreq(h, up); break;
    case IDC_RSD_WIDTH_SPIN: m_device.StepBandwidth(h, up); break;
    default: m_device.StepGain(h, up); break;
  }
  Edited();
}

void CEqPanelDlg::OnTypeChange() {
  if (!m_window) return;
  const LRESULT position = ::SendDlgItemMessageA(m_window, IDC_RSD_TYPE, CB_GETCURSEL, 0, 0);
  if (position < 0 || m_device.SetSelectedType(static_cast<int>(position) + 1) != S_OK) return;
  Edited();
}

void CEqPanelDlg::OnTypeDropDown() { BeginEdit(0); }
void CEqPanelDlg::OnTypeCloseUp() { EndEdit(); }

void CEqPanelDlg::OnDeviceChange() { SelectChosenDevice(IDC_RSD_DEVICE); }

void CEqPanelDlg::OnNew() {
  m_device.AddFilter(1000.0f, 0.0f, 0.2f);
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnDelete() {
  m_device.DeleteSelectedBand();
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.Selected());
  m_device.NotifyHostIfEnabled(0);
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.IsActive() == S_OK && m_device.Selected() >= 0); }

void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }
void CEqPanelDlg::OnShowInverted() { m_device.ToggleShowInverted(m_bar); }
void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }

void CEqPanelDlg::OnMute(UINT id) {
  m_device.ToggleMute(static_cast<int>(id) - IDC_RSD_MUTE_FIRST);
  m_device.NotifyHostIfEnabled(1);
}

void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }
void CEqPanelDlg::OnSystemControl() { m_device.OpenSystemControlFromPanel(); }

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_RSD_WINDOW) {}

}  // namespace richmond
