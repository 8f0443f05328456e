/*
 * Connects the panel's controls to the device model. The constructor registers the handlers; each
 * reads its field or button if it needs to and calls the device, and field edits and spins then
 * notify the host. The Read methods turn a field's text into the index or value that these
 * handlers pass on, so nothing typed is kept here.
 */
#include "sony_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "sony_dialog_ids.h"
#include "sony_scales.h"

namespace sony {

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_SONY_LOGO, "SONYLOGO"), m_device(device) {
  OnNumberField(IDC_SONY_FREQ, 0, [this] {
    const int ch = m_device.CurrentChannel(), h = m_device.SelectedFilter();
    // Graphic bands have fixed frequencies.
    if (ch < kInputs && m_device.Image()[kEqMode] != 1) return;
    // Text that gives no index leaves the model alone, yet the notification below still goes out.
    if (const std::optional<int> index = ReadFreqIndex(h)) m_device.SetFreqIndex(ch, h, *index);
    m_device.NotifyHostIfEnabled(0);
  }, {"off"});
  OnNumberField(IDC_SONY_LEVEL, 0, [this] {
    if (const std::optional<int> index = ReadLevelIndex()) m_device.SetLevelIndex(m_device.CurrentChannel(), *index);
    m_device.NotifyHostIfEnabled(0);
  });
  OnNumberField(IDC_SONY_BANDWIDTH, 1, [this] {
    // A negative handle means that no filter is selected, so there is nothing to change.
    if (m_device.SelectedFilter() < 0) return;
    m_device.SetBandwidth(m_device.SelectedFilter(), ReadBandwidthEdit());
    m_device.NotifyHostIfEnabled(0);
  });
  OnField(IDC_SONY_GAIN, 1, [this] {
    if (m_device.SelectedFilter() < 0) return;
    m_device.SetGain(m_device.SelectedFilter(), ReadGainEdit());
    m_device.NotifyHostIfEnabled(0);
  });
  OnChoice(IDC_SONY_TYPE, [this](int index) { m_device.PanelTypeChosen(index); });
  OnDeviceList(IDC_SONY_DEVICE_LIST);
  OnClick(IDC_SONY_GEQ, [this] { m_device.SetEqMode(0); });
  OnClick(IDC_SONY_PEQ, [this] { m_device.SetEqMode(1); });
  OnClick(IDC_SONY_BYPASSED, [this] {
    // The box's new state is read from the window, so without a window the click does nothing.
    if (m_window) m_device.PanelBypass(::IsDlgButtonChecked(m_window, IDC_SONY_BYPASSED) == BST_CHECKED);
  });
  OnClick(IDC_SONY_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedFilter());
    m_device.NotifyHostIfEnabled(0);
  });
  // Flat needs an active device and a selected filter; its handler passes the handle on untested
  // and relies on this condition.
  EnableWhen(IDC_SONY_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0; });
  OnClick(IDC_SONY_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_SONY_SHOW_INVERTED, [this] { m_device.ToggleShowInverted(m_bar); });
  OnClick(IDC_SONY_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(IDC_SONY_STORE, [this] { m_device.DoStoreDialog(); });
  OnClickRange(IDC_SONY_MUTE_A, kOutputs, [this](int output) { m_device.ToggleOutputOn(output); });
  OnClick(IDC_SONY_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_SONY_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
  OnSpin({IDC_SONY_FREQ_SPIN, IDC_SONY_BANDWIDTH_SPIN, IDC_SONY_GAIN_SPIN, IDC_SONY_LEVEL_SPIN}, [this](int id, bool up) {
    // Channel and handle are fetched at each step, since the selection can change between clicks.
    // The level spin works on the channel alone and so needs no filter.
    const int ch = m_device.CurrentChannel(), h = m_device.SelectedFilter();
    switch (id) {
      case IDC_SONY_FREQ_SPIN:
        if (h < 0) return;
        m_device.StepFreqIndex(ch, h, up, true);  // the cuts step on to Off
        break;
      case IDC_SONY_BANDWIDTH_SPIN:
        if (h < 0) return;
        m_device.StepBandwidth(h, up);
        break;
      case IDC_SONY_GAIN_SPIN:
        if (h < 0) return;
        m_device.StepGain(h, up);
        break;
      default: m_device.StepLevelIndex(ch, up); break;
    }
    // The stepped value shows even in the field being typed.
    RefreshOverEdit([&] { m_device.NotifyHostIfEnabled(0); });
  });
}

std::optional<int> CEqPanelDlg::ReadFreqIndex(int handle) const { return TextToFreqIndex(Text(IDC_SONY_FREQ), handle); }
std::optional<int> CEqPanelDlg::ReadLevelIndex() const { return TextToLevelIndex(Text(IDC_SONY_LEVEL)); }

float CEqPanelDlg::ReadBandwidthEdit() const { return plugin::ReadPanelBandwidth(Text(IDC_SONY_BANDWIDTH).c_str()); }

float CEqPanelDlg::ReadGainEdit() const {
  float current = 0;
  // The filter's present gain goes to the parser along with the text; it stays 0 if GetGain does
  // not fill it.
  m_device.GetGain(&current, m_device.SelectedFilter());
  return plugin::ReadPanelGain(Text(IDC_SONY_GAIN).c_str(), current);
}

}  // namespace sony
