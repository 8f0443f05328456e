/*
 * Registers the panel's handlers in the constructor; they run later, when the user types, clicks
 * or spins. Typed text is rounded by ReadEdit and handed to the device, with filter values going
 * through ApplyFilterEdit, which needs a selected filter. The handlers for typed and stepped
 * values then call NotifyHostChanged so that the host learns of the change. The lambdas capture
 * this, so the panel must outlive any call to them.
 */
#include "white_panel.h"
#include <typed_number.h>

#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "white_dialog_ids.h"

namespace white {

float RoundedEditValue(const std::string& text, int decimals) {
  return static_cast<float>(plugin::RoundedTypedNumber(text, decimals));
}

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_WHITE_LOGO, "WHITELOGO"), m_device(device) {
  OnNumberField(IDC_WHITE_FREQ, 0, [this] { ApplyFilterEdit(IDC_WHITE_FREQ, &CMyeq::SetFreq); });
  OnNumberField(IDC_WHITE_BANDWIDTH, 1, [this] { ApplyFilterEdit(IDC_WHITE_BANDWIDTH, &CMyeq::SetBandwidth); });
  OnNumberField(IDC_WHITE_GAIN, 1, [this] { ApplyFilterEdit(IDC_WHITE_GAIN, &CMyeq::SetGain); });
  OnNumberField(IDC_WHITE_CHANNEL_GAIN, 0, [this] {
    m_device.SetChannelGain(ReadEdit(IDC_WHITE_CHANNEL_GAIN));
    m_device.NotifyHostChanged();
  });
  OnNumberField(IDC_WHITE_MASTER_GAIN, 0, [this] {
    m_device.SetMasterGain(ReadEdit(IDC_WHITE_MASTER_GAIN));
    m_device.NotifyHostChanged();
  });
  OnChoice(IDC_WHITE_TYPE, [this](int index) { m_device.PanelTypeChosen(index); });
  OnDeviceList(IDC_WHITE_DEVICE_LIST);
  OnClick(IDC_WHITE_OUT, [this] { m_device.ToggleSelectedOut(); });
  OnClick(IDC_WHITE_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedHandle());
    m_device.NotifyHostChanged();
  });
  // The click handler above passes the selected handle on unchecked and relies on this condition.
  // Handle 0 is a real filter; a negative one means that nothing is selected.
  EnableWhen(IDC_WHITE_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.SelectedHandle() >= 0; });
  OnClick(IDC_WHITE_ALL_FLAT, [this] {
    m_device.FlattenAll();
    // The selection is cleared in the device and in the host, which gets -1 as the DWORD
    // 0xFFFFFFFF. The device may have no host, hence the test.
    m_device.SelectFilter(-1);
    if (IEqHost* host = m_device.EqHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  });
  OnClick(IDC_WHITE_NEW, [this] {
    m_device.AddFilter(1000.0f, 0.0f, 0.166f);
    m_device.NotifyHostChanged();
  });
  OnClick(IDC_WHITE_DELETE, [this] { m_device.DeleteSelected(); });
  OnClick(IDC_WHITE_GRAPHIC, [this] { m_device.NewGraphicEqs(); });
  OnClick(IDC_WHITE_SHOW_INVERTED, [this] { m_device.ToggleShowInverted(m_bar); });
  OnClick(IDC_WHITE_RECALL, [this] { m_device.ShowRecallMemoryDlg(); });
  OnClick(IDC_WHITE_STORE, [this] { m_device.ShowStoreMemoryDlg(); });
  OnClickRange(IDC_WHITE_MUTE_A, kOutputs, [this](int index) { m_device.ToggleOutputMute(index); });
  OnClick(IDC_WHITE_MASTER_MUTE, [this] { m_device.ToggleMasterMute(); });
  OnClick(IDC_WHITE_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_WHITE_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
  OnSpin({IDC_WHITE_FREQ_SPIN, IDC_WHITE_BANDWIDTH_SPIN, IDC_WHITE_GAIN_SPIN, IDC_WHITE_CHANNEL_GAIN_SPIN, IDC_WHITE_MASTER_GAIN_SPIN}, [this](int id, bool up) {
    const int ch = m_device.CurrentChannel(), h = m_device.SelectedHandle();
    switch (id) {
      case IDC_WHITE_FREQ_SPIN:
        // With no filter selected the three filter spins return here, which also skips the
        // notification at the end. The two gain spins work without a selection.
        if (h < 0) return;
        m_device.StepFilterFreq(ch, h, up);
        break;
      case IDC_WHITE_BANDWIDTH_SPIN:
        if (h < 0) return;
        m_device.StepBandwidth(h, up);
        break;
      case IDC_WHITE_GAIN_SPIN:
        if (h < 0) return;
        m_device.StepGain(h, up);
        break;
      case IDC_WHITE_CHANNEL_GAIN_SPIN: m_device.StepChannelGain(ch, up); break;
      // This is the master gain spin, the one id of the list without a case; channel -1 stands for
      // the master gain.
      default: m_device.StepChannelGain(-1, up); break;
    }
    RefreshOverEdit([&] { m_device.NotifyHostChanged(); });
  });
}

// For example, 1.2361 reads as 1.236 in the filter gain edit and as 1.24 in the others.
float CEqPanelDlg::ReadEdit(int id) const { return RoundedEditValue(Text(id), id == IDC_WHITE_GAIN ? 3 : 2); }

void CEqPanelDlg::ApplyFilterEdit(int id, HRESULT (CMyeq::*set)(LONG, float)) {
  const int h = m_device.SelectedHandle();
  if (h < 0) return;
  (m_device.*set)(h, ReadEdit(id));
  m_device.NotifyHostChanged();
}

}  // namespace white
