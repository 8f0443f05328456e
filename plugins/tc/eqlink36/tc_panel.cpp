#include "tc_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include "CMyeq.h"

namespace tc {

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_SETFOCUS(IDC_TC_BAND_GAIN, OnEditFocus)
  ON_EN_SETFOCUS(IDC_TC_GAIN, OnEditFocus)
  ON_EN_SETFOCUS(IDC_TC_OUT_GAIN, OnEditFocus)
  ON_EN_KILLFOCUS(IDC_TC_BAND_GAIN, OnBandGainLeft)
  ON_EN_KILLFOCUS(IDC_TC_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_TC_OUT_GAIN, OnOutGainLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_TC_BAND_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_TC_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_TC_OUT_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_TC_DEVICE_LIST, OnDeviceChange)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_TC_RANGE6, IDC_TC_RANGE12, OnRange)
  ON_BN_CLICKED(IDC_TC_EQ_IN, OnEqIn)
  ON_COMMAND(IDC_TC_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(IDC_TC_FLAT, OnUpdateFlat)
  ON_BN_CLICKED(IDC_TC_ALL_FLAT, OnAllFlat)
  ON_BN_CLICKED(IDC_TC_SHOW_INVERTED, OnShowInverted)
  ON_BN_CLICKED(IDC_TC_RECALL, OnRecall)
  ON_BN_CLICKED(IDC_TC_STORE, OnStore)
  ON_BN_CLICKED(IDC_TC_CONFIG, OnConfig)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar) : PanelCommands(device, bar, IDC_TC_LOGO, "LOGO"), m_device(device) {}

float CEqPanelDlg::ReadGainEdit() const {
  float current = 0;
  m_device.GetGain(&current, m_device.SelectedFilter());
  return plugin::ReadPanelGain(Text(IDC_TC_BAND_GAIN).c_str(), current);
}

float CEqPanelDlg::ReadOutputGainEdit() const {
  return plugin::ReadPanelOutputGain(Text(IDC_TC_GAIN).c_str(), m_device.GetOutputGain());
}

void CEqPanelDlg::Refresh() {
  if (m_bar) m_device.SetDialogBar(m_window);
  else m_device.UpdatePanel();
}

void CEqPanelDlg::OnBandGainLeft() {
  if (!EndEdit()) return;
  const int h = m_device.SelectedFilter();
  if (h < 0) return;
  m_device.SetGain(h, ReadGainEdit());
  m_device.Report(0);
}

void CEqPanelDlg::OnGainLeft() {
  if (!EndEdit()) return;
  m_device.SetOutputGain(ReadOutputGainEdit());
  Refresh();
}

void CEqPanelDlg::OnOutGainLeft() {
  if (!EndEdit()) return;
  m_device.SetOutGainText(Text(IDC_TC_OUT_GAIN));
  Refresh();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  // The stepped value shows even in the field being typed.
  RefreshOverEdit([&] { Step(header->idFrom, up); });
}

void CEqPanelDlg::Step(UINT_PTR spin, bool up) {
  switch (spin) {
    case IDC_TC_BAND_GAIN_SPIN:
      if (m_device.SelectedFilter() < 0) break;
      m_device.StepGain(m_device.SelectedFilter(), up);
      m_device.Report(0);
      break;
    case IDC_TC_GAIN_SPIN:
      m_device.StepOutputGain(up);
      Refresh();
      break;
    default:
      m_device.StepOutGain(up);
      Refresh();
      break;
  }
}

void CEqPanelDlg::OnDeviceChange() { SelectChosenDevice(IDC_TC_DEVICE_LIST); }

void CEqPanelDlg::OnRange(UINT id) { m_device.SetRange(id == IDC_TC_RANGE6 ? kRange6 : kRange12); }
void CEqPanelDlg::OnEqIn() { m_device.ToggleEqIn(); }

void CEqPanelDlg::OnFlat() {
  if (m_device.SelectedFilter() < 0) return;
  m_device.FlattenFilter(m_device.SelectedFilter());
  m_device.Report(0);
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) { ui->Enable(m_device.SelectedFilter() >= 0); }
void CEqPanelDlg::OnAllFlat() { m_device.PanelAllFlat(); }
void CEqPanelDlg::OnShowInverted() { m_device.ToggleShowInverted(m_bar); }
void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }
void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }
void CEqPanelDlg::OnConfig() { m_device.RequestConfiguration(); }

CEqWindowDlg::CEqWindowDlg(CMyeq& device) : CPanelWindowDlg(device, IDD_TC_EQ_WINDOW) {}

}  // namespace tc
