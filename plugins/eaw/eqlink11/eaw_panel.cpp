/*
 * Connects the EQ panel's controls to the device. The constructor registers the handlers, which
 * run later on user input. A typed value is parsed from its field's text and passed to a device
 * setter for the selected filter or the current channel, and the host is then notified. No value
 * is stored here, so a handler looks up the selection or channel afresh each time it runs.
 */
#include "eaw_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "eaw_dialog_ids.h"

namespace eaw {

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_EAW_LOGO, CMyeq::kLogoName), m_device(device) {
  OnNumberField(IDC_EAW_FREQ, 0, [this] {
    // A negative selection means no filter is selected; the typed text is then ignored and the
    // host is not told.
    if (m_device.Selected() < 0) return;
    m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_EAW_FREQ).c_str()));
    m_device.NotifyHostIfEnabled(0);
  });
  OnNumberField(IDC_EAW_BANDWIDTH, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetBandwidth(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_EAW_BANDWIDTH).c_str()));
    m_device.NotifyHostIfEnabled(0);
  });
  // The gain parser also needs the present gain, so that is read first; if the read fails, nothing
  // changes.
  OnField(IDC_EAW_GAIN, 1, [this] {
    float current = 0;
    if (m_device.Selected() < 0 || m_device.GetGain(&current, m_device.Selected()) != S_OK) return;
    m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_EAW_GAIN).c_str(), current));
    m_device.NotifyHostIfEnabled(0);
  });
  OnNumberField(IDC_EAW_LEVEL, 0, [this] {
    const int channel = m_device.CurrentChannel();
    // The level belongs to the channel, so no filter need be selected. The setter takes an index,
    // hence the conversion.
    m_device.SetChannelGain(channel, ChannelGainToIndex(plugin::ReadPanelNumber(Text(IDC_EAW_LEVEL).c_str())));
    m_device.NotifyHostIfEnabled(0);
  });
  OnChoice(IDC_EAW_TYPE, [this](int position) { m_device.PanelTypeChosen(position); });
  OnDeviceList(IDC_EAW_DEVICE);
  OnClick(IDC_EAW_BYPASS, [this] { m_device.ToggleEqBypass(); });
  OnClick(ID_EAW_FLAT, [this] {
    m_device.FlattenFilter(m_device.Selected());
    m_device.NotifyHostIfEnabled(0);
  });
  EnableWhen(ID_EAW_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.Selected() >= 0; });
  OnClick(ID_EAW_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(ID_EAW_SHOW_INVERTED, [this] { m_device.ToggleShowInverted(m_bar); });
  OnClick(ID_EAW_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(ID_EAW_STORE, [this] { m_device.DoStoreDialog(); });
  // Outputs follow the inputs in channel numbering, so the first mute button toggles channel
  // kInputs.
  OnClickRange(IDC_EAW_MUTE_FIRST, kOutputs, [this](int output) { m_device.ToggleMute(kInputs + output); });
  OnClick(IDC_EAW_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_EAW_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
  OnSpin({IDC_EAW_FREQ_SPIN, IDC_EAW_BANDWIDTH_SPIN, IDC_EAW_GAIN_SPIN, IDC_EAW_LEVEL_SPIN}, [this](int id, bool up) {
    const int channel = m_device.CurrentChannel(), h = m_device.Selected();
    switch (id) {
      case IDC_EAW_FREQ_SPIN:
        // Returning instead of breaking also skips the refresh and the host notification below.
        if (h < 0) return;
        m_device.StepFilterFreq(channel, h, up);
        break;
      case IDC_EAW_BANDWIDTH_SPIN:
        if (h < 0) return;
        m_device.StepBandwidth(h, up);
        break;
      case IDC_EAW_GAIN_SPIN:
        if (h < 0) return;
        m_device.StepGain(h, up);
        break;
      default: m_device.StepChannelGain(channel, up); break;
    }
    // The stepped value shows even in the field being typed.
    RefreshOverEdit([&] { m_device.NotifyHostIfEnabled(0); });
  });
}

}  // namespace eaw
