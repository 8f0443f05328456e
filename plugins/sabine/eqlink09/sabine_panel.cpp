/*
 * Turns what the user does on the panel into calls on the device and then shows the device's state
 * again. The constructor ties fields, lists and buttons to small handlers, while the message map
 * routes the spin buttons and the bypass boxes. Most handlers work on the device's selected
 * filter, where a negative index means none, and change the device before they call Refresh,
 * because the controls are filled from it.
 */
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

// The bypass entry covers a range of ids, so the bypass boxes must keep consecutive numbers
// between its two ends.
BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_PANEL_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_LEVEL_SPIN, OnSpin)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_SABINE_BYPASS_DELAY, IDC_SABINE_BYPASS_COMP, OnBypass)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_SABINE_LOGO, "SABINELOGO"), m_device(device) {
  OnNumberField(IDC_SABINE_FREQ, 0, [this] {
    const int h = m_device.SelectedFilter();
    // Outside mode 1 a frequency can be typed only for the low and high cut. Text that cannot be
    // read changes nothing, and the Refresh below puts the device's value back in the field.
    if (h < 0 || (m_device.EqMode() != 1 && h != kLowCut && h != kHighCut)) return;
    if (const std::optional<int> hz = ReadCutText(Text(IDC_SABINE_FREQ), h)) m_device.SetPanelFrequency(h, *hz);
    Refresh();
  }, {"off"});
  OnNumberField(IDC_SABINE_BANDWIDTH, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.SetBandwidth(h, static_cast<float>(plugin::RoundedTypedNumber(Text(IDC_SABINE_BANDWIDTH), 2)));
    Refresh();
  });
  OnField(IDC_SABINE_PANEL_GAIN, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    float current = 0;
    m_device.GetGain(&current, h);
    m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_SABINE_PANEL_GAIN).c_str(), current));
    Refresh();
  });
  OnNumberField(IDC_SABINE_LEVEL, 0, [this] {
    if (const std::optional<int> level = ReadLevelText(Text(IDC_SABINE_LEVEL))) m_device.SetOutputLevel(*level);
    Refresh();
  }, {"unity"});
  OnChoice(IDC_SABINE_TYPE, [this](int index) {
    m_device.PanelTypeChosen(index);
    Refresh();
  });
  OnDeviceList(IDC_SABINE_DEVICE_LIST);
  OnClick(IDC_SABINE_EQ_MODE, [this] { ChooseMode(0); });
  OnClick(IDC_SABINE_FBX_MODE, [this] { ChooseMode(1); });
  OnClick(IDC_SABINE_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedFilter());
    Refresh();
  });
  OnClick(IDC_SABINE_ALL_FLAT, [this] {
    m_device.FlattenAll();
    // The selection is cleared in the device and in the host, which keeps its own; -1 stands for
    // no filter.
    m_device.SelectFilter(-1);
    if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
    Refresh();
  });
  OnClick(IDC_SABINE_NEW, [this] {
    m_device.AddFilter(1000.0f, 0.0f, 0.1f);
    Refresh();
  });
  OnClick(IDC_SABINE_SHOW_INVERTED, [this] {
    IEqHost* host = m_device.DialogHost();
    if (!host) return;
    short mode = 0;
    host->GetEqCurveMode(&mode);
    // Any mode other than 0 goes back to 0, so the button works as a toggle.
    host->SetEqCurveMode(mode == 0 ? 1 : 0);
    RefillPanel();
  });
  OnClick(IDC_SABINE_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(IDC_SABINE_STORE, [this] { m_device.DoStoreDialog(); });
  OnClick(IDC_SABINE_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_SABINE_SYS_CONTROL, [this] { WhileBusy([this] { m_device.OpenSystemControl(); }); });
}

void CEqPanelDlg::Refresh() { m_device.NotifyHostIfEnabled(0); }

// One handler serves all four spins and tells them apart by idFrom; the level spin is the one left
// for the default. An up-down control reports the up arrow as a negative iDelta, and a result of 0
// lets the change go ahead.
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

// Mode 0 comes from the EQ button and 1 from the FBX button. The selection is read only after
// SetEqMode, so the host gets the one that holds in the new mode.
void CEqPanelDlg::ChooseMode(int mode) {
  m_device.SetEqMode(mode);
  if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(m_device.SelectedFilter()));
  RefillPanel();
  Refresh();
}

void CEqPanelDlg::OnBypass(UINT id) {
  // Without a window there is no check box to read.
  if (!m_window) return;
  const bool checked = ::IsDlgButtonChecked(m_window, static_cast<int>(id)) == BST_CHECKED;
  const uint8_t bit = id == IDC_SABINE_BYPASS_EQ    ? kBypassEq
                      : id == IDC_SABINE_BYPASS_FBX ? kBypassFbx
                      : id == IDC_SABINE_BYPASS_DELAY ? kBypassDelay
                                                      : kBypassComp;
  m_device.SetBypass(bit, checked);
}

}  // namespace sabine
