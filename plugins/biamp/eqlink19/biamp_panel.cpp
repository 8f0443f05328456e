/*
 * Connects the EQ panel's controls to the device object. The constructor registers handlers that
 * read a control, call the device and, after most setting changes, call Notify to tell the host
 * and redraw the panel. Filter edits go to the selected filter, and a negative number from
 * SelectedFilter means there is none. The handlers capture the panel itself, so they must not
 * outlive it.
 */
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

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_BIAMP_LOGO, "BIAMPLOGO"), m_device(device) {
  // With no filter selected nothing is stored, but Notify still runs, so the panel is updated from
  // the device.
  OnNumberField(IDC_BIAMP_FREQ, 0, [this] {
    const int h = m_device.SelectedFilter();
    if (h >= 0) m_device.SetFreq(h, static_cast<float>(plugin::TypedNumber(Text(IDC_BIAMP_FREQ).c_str())));
    Notify();
  });
  OnNumberField(IDC_BIAMP_BANDWIDTH, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h >= 0) m_device.SetBandwidth(h, plugin::ReadPanelBandwidth(Text(IDC_BIAMP_BANDWIDTH).c_str()));
    Notify();
  });
  // The new gain is worked out from the text and the filter's present gain together, so the
  // present gain is fetched first.
  OnField(IDC_BIAMP_GAIN, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h >= 0) {
      float current = 0;
      m_device.GetGain(&current, h);
      m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_BIAMP_GAIN).c_str(), current));
    }
    Notify();
  });
  OnNumberField(IDC_BIAMP_OUTPUT_GAIN, 0, [this] {
    m_device.SetOutputGainFromText(static_cast<float>(plugin::TypedNumber(Text(IDC_BIAMP_OUTPUT_GAIN).c_str())));
    Notify();
  });
  OnDeviceList(IDC_BIAMP_DEVICE_LIST);
  OnClickRange(IDC_BIAMP_PARAMETRIC, 2, [this](int graphic) {
    m_device.SetGraphicMode(graphic == 1);
    Notify();
  });
  OnChoice(IDC_BIAMP_TYPE, [this](int index) {
    m_device.ChooseFilterType(plugin::ComboItem(::GetDlgItem(m_window, IDC_BIAMP_TYPE), index).c_str());
    Notify();
  });
  OnClick(IDC_BIAMP_NEW, [this] {
    m_device.PanelNewFilter();
    Notify();
  });
  OnClick(IDC_BIAMP_DELETE, [this] {
    m_device.PanelDeleteFilter();
    Notify();
  });
  OnClick(IDC_BIAMP_OUT, [this] {
    m_device.ToggleCrossoverBypass();
    Notify();
  });
  OnClick(IDC_BIAMP_EQ_BYPASS, [this] {
    m_device.ToggleEqBypass();
    Notify();
  });
  OnClick(IDC_BIAMP_FLAT, [this] {
    m_device.PanelFlat();
    Notify();
  });
  // Flat acts on one filter, so it needs an active device and a selection; All Flat has no such
  // condition here.
  EnableWhen(IDC_BIAMP_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0; });
  OnClick(IDC_BIAMP_ALL_FLAT, [this] {
    FlattenAllFilters(false);
    Notify();
  });
  OnClick(IDC_BIAMP_SHOW_INVERTED, [this] {
    ToggleCurveMode();
    RefillPanel();
  });
  OnClick(IDC_BIAMP_RECALL, [this] { m_device.RecallWithSaveNote(); });
  OnClick(IDC_BIAMP_STORE, [this] { m_device.DoStoreDialog(); });
  OnClickRange(IDC_BIAMP_MUTE1, IDC_BIAMP_MUTE2 - IDC_BIAMP_MUTE1 + 1, [this](int output) {
    m_device.ToggleMute(output);
    Notify(1);
  });
  // The EQ window's button runs the configuration too.
  OnClick(IDC_BIAMP_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_BIAMP_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
  OnSpin({IDC_BIAMP_FREQ_SPIN, IDC_BIAMP_BANDWIDTH_SPIN, IDC_BIAMP_GAIN_SPIN, IDC_BIAMP_OUTPUT_GAIN_SPIN}, [this](int id, bool up) {
    const int h = m_device.SelectedFilter();
    switch (id) {
      case IDC_BIAMP_FREQ_SPIN:
        if (h < 0) return;
        m_device.StepFreq(h, up);
        break;
      case IDC_BIAMP_BANDWIDTH_SPIN:
        if (h < 0) return;
        // Low-pass, high-pass and crossover records step their slope order with this spin instead
        // of a bandwidth. The graphic test comes first, so a graphic handle that equals 34, 36 or
        // 38 is still stepped as a band. A step that does not return S_OK leaves without Notify.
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
      // Output gain belongs to the current channel, so this spin works without a selected filter.
      default: m_device.StepOutputGain(m_device.CurrentChannel(), up); break;
    }
    Notify();
  });
}

void CEqPanelDlg::Notify(DWORD flag) {
  // The changed value shows even in the field being typed.
  RefreshOverEdit([&] {
    m_device.NotifyHostIfEnabled(flag);
    m_device.UpdatePanel();
  });
}

}  // namespace biamp
