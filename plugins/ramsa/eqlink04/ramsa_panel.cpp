/*
 * Connects the panel's controls to the device by registering one handler per control or group of
 * controls in the constructor. A handler looks up the current channel and selected filter when it
 * runs, changes the device, and in the value fields then notifies the host. Most of those also
 * refresh the System Control window.
 */
#include "ramsa_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "ramsa_dialog_ids.h"

namespace ramsa {

// The base receives the device as an argument because m_device is not yet bound while the base is
// constructed. The handlers capture this, so they must not outlive the panel.
CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_RAMSA_LOGO, "RAMSALOGO"), m_device(device) {
  OnNumberField(IDC_RAMSA_FREQ, 0, [this] {
    const int h = m_device.SelectedFilter();
    // A negative filter means none is selected, and the channel must be one of the six before
    // Channel is asked for it.
    if (h < 0 || m_device.CurrentChannel() >= kChannels) return;
    // "OFF" switches an edge off.
    m_device.Channel(m_device.CurrentChannel()).SetFreq(h, Text(IDC_RAMSA_FREQ));
    m_device.NotifyHostIfEnabled(0);
    m_device.RefreshSystemControl();
  }, {"off"});
  OnNumberField(IDC_RAMSA_BANDWIDTH, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.SetBandwidth(h, plugin::ReadPanelBandwidth(Text(IDC_RAMSA_BANDWIDTH).c_str()));
    m_device.NotifyHostIfEnabled(0);
    m_device.RefreshSystemControl();
  });
  OnNumberField(IDC_RAMSA_GAIN, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    const std::string text = Text(IDC_RAMSA_GAIN);
    // Nothing typed keeps the gain.
    if (text.find_first_not_of(" \t") == std::string::npos) return;
    m_device.SetGain(h, plugin::ReadPanelNumber(text.c_str()));
    m_device.NotifyHostIfEnabled(0);
  });
  // The level belongs to the channel, so no filter needs to be selected.
  OnNumberField(IDC_RAMSA_LEVEL, 0, [this] {
    if (m_device.CurrentChannel() >= kChannels) return;
    m_device.Channel(m_device.CurrentChannel()).SetParam(Param::kLevel, Text(IDC_RAMSA_LEVEL));
    m_device.NotifyHostIfEnabled(0);
    m_device.RefreshSystemControl();
  }, {"off"});
  OnChoice(IDC_RAMSA_TYPE, [this](int index) { m_device.PanelTypeChosen(index); });
  HoldsEditBetween(IDC_RAMSA_TYPE, CBN_DROPDOWN, CBN_CLOSEUP);
  OnDeviceList(IDC_RAMSA_DEVICE_LIST);
  OnClick(IDC_RAMSA_FLAT, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.FlattenFilter(h);
    m_device.NotifyHostIfEnabled(0);
  });
  // IsActive returns a COM result in which success is 0, so it has to be compared with S_OK and
  // not used as a truth value.
  EnableWhen(IDC_RAMSA_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.SelectedFilter() >= 0; });
  OnClick(IDC_RAMSA_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_RAMSA_EQ_ON, [this] { m_device.ToggleEqOn(); });
  OnClick(IDC_RAMSA_SHOW_INVERTED, [this] { m_device.ToggleShowInverted(m_bar); });
  OnClick(IDC_RAMSA_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(IDC_RAMSA_STORE, [this] { m_device.DoStoreDialog(); });
  OnClickRange(IDC_RAMSA_MUTE1, kOutputs, [this](int index) { m_device.ToggleMute(index); });
  OnClick(IDC_RAMSA_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_RAMSA_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
  // One handler serves the four spin buttons. An early return for a missing filter or channel
  // skips the host notification and the refresh as well.
  OnSpin({IDC_RAMSA_FREQ_SPIN, IDC_RAMSA_BANDWIDTH_SPIN, IDC_RAMSA_GAIN_SPIN, IDC_RAMSA_LEVEL_SPIN}, [this](int id, bool up) {
    const int ch = m_device.CurrentChannel(), h = m_device.SelectedFilter();
    bool refresh = true;
    switch (id) {
      case IDC_RAMSA_FREQ_SPIN:
        if (h < 0) return;
        m_device.StepFreq(h, up);
        break;
      case IDC_RAMSA_BANDWIDTH_SPIN:
        if (h < 0) return;
        m_device.StepBandwidth(h, up);
        break;
      case IDC_RAMSA_GAIN_SPIN:
        if (h < 0) return;
        m_device.StepGain(h, up);
        // As with a typed gain, a gain step does not refresh the System Control window.
        refresh = false;
        break;
      default:
        if (ch >= kChannels) return;
        m_device.Channel(ch).StepParam(Param::kLevel, up);
        break;
    }
    RefreshOverEdit([this] { m_device.NotifyHostIfEnabled(0); });
    if (refresh) m_device.RefreshSystemControl();
  });
}

}  // namespace ramsa
