/*
 * Binds the controls of the equalizer panel to the device. The constructor registers a handler for
 * each control; a handler reads its edit through one of the Read methods where it needs a value,
 * calls the device, and where needed asks for a host notification or refills the panel. The
 * settings themselves stay in the device, and a negative SelectedFilter means that no filter is
 * selected.
 */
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

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_SYMETRIX_LOGO, "SYMETRIXLOGO"), m_device(device) {
  OnNumberField(IDC_SYMETRIX_FREQ, 0, [this] {
    const int h = m_device.SelectedFilter();
    // A graphic band takes no typed frequency.
    if (h < 0 || m_device.IsGraphicBand(h)) return;
    m_device.SetFreq(h, ReadFreqEdit());
    m_device.NotifyHostIfEnabled(0);
  });
  OnNumberField(IDC_SYMETRIX_BANDWIDTH, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.SetBandwidth(h, ReadBandwidthEdit());
    m_device.NotifyHostIfEnabled(0);
  });
  OnField(IDC_SYMETRIX_GAIN, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.SetGain(h, ReadGainEdit());
    m_device.NotifyHostIfEnabled(0);
  });
  OnNumberField(IDC_SYMETRIX_OUTPUT_GAIN, 0, [this] {
    m_device.SetOutputGainIndex(ReadChannelGainEdit());
    m_device.NotifyHostIfEnabled(0);
  });
  OnDeviceList(IDC_SYMETRIX_DEVICE_LIST);
  // Needs six consecutive control ids: n = 5, for example, becomes the pair 2 and 1.
  OnClickRange(IDC_SYMETRIX_SHOW_EQ_A, 6, [this](int n) { m_device.ToggleShown(n / 2, n % 2); });
  OnClick(IDC_SYMETRIX_OUT, [this] {
    m_device.ToggleBandOut(m_device.SelectedFilter());
    if (!m_bar) RefillPanel();
  });
  OnClick(IDC_SYMETRIX_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedFilter());
    m_device.NotifyHostIfEnabled(0);
  });
  // The click handler above does not test for a selected filter itself; this condition asks for
  // one and for an active device.
  EnableWhen(IDC_SYMETRIX_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0; });
  OnClick(IDC_SYMETRIX_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_SYMETRIX_SHOW_INVERTED, [this] {
    ToggleCurveMode();
    RefillPanel();
  });
  OnClick(IDC_SYMETRIX_RECALL, [this] { m_device.RecallWithSaveNote(); });
  OnClick(IDC_SYMETRIX_STORE, [this] { m_device.DoStoreDialog(); });
  // The count comes from the ids, so the bypass buttons must be numbered without a gap; output
  // counts from 0.
  OnClickRange(IDC_SYMETRIX_BYPASS1, IDC_SYMETRIX_BYPASS2 - IDC_SYMETRIX_BYPASS1 + 1,
               [this](int output) { m_device.ToggleOutputBypass(output); });
  OnClick(IDC_SYMETRIX_CONNECT, [this] {
    m_device.ToggleConnection();
    RefillPanel();
  });
  OnClick(IDC_SYMETRIX_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_SYMETRIX_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
  // One handler serves all four spins. The first three need a selected filter and otherwise return
  // before any refresh; the output gain works on the current channel and needs none.
  OnSpin({IDC_SYMETRIX_FREQ_SPIN, IDC_SYMETRIX_BANDWIDTH_SPIN, IDC_SYMETRIX_GAIN_SPIN, IDC_SYMETRIX_OUTPUT_GAIN_SPIN}, [this](int id, bool up) {
    const int h = m_device.SelectedFilter();
    switch (id) {
      case IDC_SYMETRIX_FREQ_SPIN:
        if (h < 0) return;
        m_device.StepFreq(h, up);
        break;
      case IDC_SYMETRIX_BANDWIDTH_SPIN:
        if (h < 0) return;
        // Filters from kHighPassA upwards have a slope in place of a bandwidth, so the same spin
        // steps that.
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
  });
}

float CEqPanelDlg::ReadFreqEdit() const { return static_cast<float>(plugin::TypedNumber(Text(IDC_SYMETRIX_FREQ).c_str())); }
float CEqPanelDlg::ReadBandwidthEdit() const { return plugin::ReadPanelBandwidth(Text(IDC_SYMETRIX_BANDWIDTH).c_str()); }

float CEqPanelDlg::ReadGainEdit() const {
  // Stays 0 if GetGain does not fill it in; the parser receives it along with the text.
  float current = 0;
  m_device.GetGain(&current, m_device.SelectedFilter());
  return plugin::ReadPanelGain(Text(IDC_SYMETRIX_GAIN).c_str(), current);
}

// The typed level becomes a table index here, because SetOutputGainIndex takes an index and not a
// level.
int CEqPanelDlg::ReadChannelGainEdit() const {
  return LevelToIndex(static_cast<float>(plugin::TypedNumber(Text(IDC_SYMETRIX_OUTPUT_GAIN).c_str())));
}

}  // namespace symetrix
