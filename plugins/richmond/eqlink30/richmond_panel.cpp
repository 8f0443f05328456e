/*
 * Connects the panel's controls to the device. The constructor registers a handler for each
 * control, and the handlers pass the user's input to the device, which owns the values. Edits of
 * the selected band finish in Edited, which notifies the host and refreshes the panel, while the
 * buttons that change the model notify the host directly.
 */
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

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RSD_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RSD_WIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RSD_GAIN_SPIN, OnSpin)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_RSD_LOGO, CMyeq::kLogoName), m_device(device) {
  OnNumberField(IDC_RSD_FREQ, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_RSD_FREQ).c_str()));
    Edited();
  });
  OnNumberField(IDC_RSD_WIDTH, 1, [this] {
    if (m_device.Selected() < 0) return;
    // Rounds the typed octaves to four decimals, so 0.33333 is passed on as 0.3333.
    const double octaves = std::round(plugin::TypedNumber(Text(IDC_RSD_WIDTH).c_str()) * 10000.0) / 10000.0;
    m_device.SetBandwidth(m_device.Selected(), static_cast<float>(octaves));
    Edited();
  });
  OnField(IDC_RSD_GAIN, 0, [this] {
    if (m_device.Selected() < 0) return;
    float current = 0;
    // The current gain is needed to interpret what was typed, so a failed read ends the edit with
    // the band untouched.
    if (m_device.GetGain(&current, m_device.Selected()) != S_OK) return;
    // A word beginning with n asks for the lowest gain the band can take.
    m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_RSD_GAIN).c_str(), current));
    Edited();
  });
  OnChoice(IDC_RSD_TYPE, [this](int position) {
    // List positions start at 0 and FilterType at 1: position 2 passes 3, the value of
    // kParametric. The list entries must stay in the enum's order.
    if (m_device.SetSelectedType(position + 1) == S_OK) Edited();
  });
  HoldsEditBetween(IDC_RSD_TYPE, CBN_DROPDOWN, CBN_CLOSEUP);
  OnDeviceList(IDC_RSD_DEVICE);
  OnClick(IDC_RSD_NEW, [this] {
    // The same 1 kHz, 0 dB and 0.2 octave that DefaultChannel gives an unused slot.
    m_device.AddFilter(1000.0f, 0.0f, 0.2f);
    m_device.NotifyHostIfEnabled(0);
  });
  OnClick(IDC_RSD_DELETE, [this] {
    m_device.DeleteSelectedBand();
    m_device.NotifyHostIfEnabled(0);
  });
  OnClick(IDC_RSD_FLAT, [this] {
    m_device.FlattenFilter(m_device.Selected());
    m_device.NotifyHostIfEnabled(0);
  });
  EnableWhen(IDC_RSD_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.Selected() >= 0; });
  OnClick(IDC_RSD_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_RSD_INVERTED, [this] { m_device.ToggleShowInverted(m_bar); });
  OnClick(IDC_RSD_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(IDC_RSD_STORE, [this] { m_device.DoStoreDialog(); });
  // One handler serves 16 buttons and receives the offset from the first, so their control IDs
  // have to stay consecutive.
  OnClickRange(IDC_RSD_MUTE_FIRST, kSideChannels, [this](int index) {
    m_device.ToggleMute(index);
    m_device.NotifyHostIfEnabled(1);
  });
  OnClick(IDC_RSD_CONFIG, [this] { m_device.RequestConfiguration(); });
  OnClick(IDC_RSD_SYSTEM_CONTROL, [this] { OpenSystemControlWindow(); });
}

void CEqPanelDlg::Edited() {
  RefreshOverEdit([this] { m_device.NotifyHostIfEnabled(0); });
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int h = m_device.Selected();
  // With no band selected there is nothing to step, and the host is not notified.
  if (h < 0) return;
  // Only the sign of iDelta counts: a delta of -5 from a held arrow still makes a single step up.
  const LONG up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0 ? 1 : 0;
  switch (header->idFrom) {
    case IDC_RSD_FREQ_SPIN: m_device.StepFreq(h, up); break;
    case IDC_RSD_WIDTH_SPIN: m_device.StepBandwidth(h, up); break;
    // The message map routes just three spin controls here, so the default is the gain; a fourth
    // one would need its own case.
    default: m_device.StepGain(h, up); break;
  }
  Edited();
}

}  // namespace richmond
