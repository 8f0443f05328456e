/*
 * Turns edits, spins and clicks on the EQ panel into calls on the device object. The constructor
 * binds the fields and buttons, and the message map takes the spins and the range pair. A typed
 * band or input gain is read with the model's value as the fallback and passed to the device.
 * After that the host is notified for a band, or the panel is refilled for a gain of the whole
 * program.
 */
#include "tc_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include "CMyeq.h"

namespace tc {

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY(UDN_DELTAPOS, IDC_TC_BAND_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_TC_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_TC_OUT_GAIN_SPIN, OnSpin)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_TC_RANGE6, IDC_TC_RANGE12, OnRange)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar) : PanelCommands(device, bar, IDC_TC_LOGO, "LOGO"), m_device(device) {
  OnField(IDC_TC_BAND_GAIN, 0, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    m_device.SetGain(h, ReadGainEdit());
    m_device.Report(0);
  });
  OnField(IDC_TC_GAIN, 0, [this] {
    m_device.SetOutputGain(ReadOutputGainEdit());
    RefillPanel();
  });
  OnNumberField(IDC_TC_OUT_GAIN, 0, [this] {
    // The device gets the text itself, not a number, since SetOutGainText tells numbers from the
    // "m" form.
    m_device.SetOutGainText(Text(IDC_TC_OUT_GAIN));
    RefillPanel();
  }, {"m"});
  OnDeviceList(IDC_TC_DEVICE_LIST);
  OnClick(IDC_TC_EQ_IN, [this] { m_device.ToggleEqIn(); });
  OnClick(IDC_TC_FLAT, [this] {
    if (m_device.SelectedFilter() < 0) return;
    m_device.FlattenFilter(m_device.SelectedFilter());
    m_device.Report(0);
  });
  EnableWhen(IDC_TC_FLAT, [this] { return m_device.SelectedFilter() >= 0; });
  OnClick(IDC_TC_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_TC_SHOW_INVERTED, [this] { m_device.ToggleShowInverted(m_bar); });
  OnClick(IDC_TC_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(IDC_TC_STORE, [this] { m_device.DoStoreDialog(); });
  OnClick(IDC_TC_CONFIG, [this] { m_device.RequestConfiguration(); });
}

float CEqPanelDlg::ReadGainEdit() const {
  float current = 0;
  m_device.GetGain(&current, m_device.SelectedFilter());
  return plugin::ReadPanelGain(Text(IDC_TC_BAND_GAIN).c_str(), current);
}

float CEqPanelDlg::ReadOutputGainEdit() const {
  return plugin::ReadPanelOutputGain(Text(IDC_TC_GAIN).c_str(), m_device.GetOutputGain());
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A negative delta from the spin control means a step up.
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
      RefillPanel();
      break;
    // The message map sends three spins here, so what is left is the out-gain spin.
    default:
      m_device.StepOutGain(up);
      RefillPanel();
      break;
  }
}

// Only the ids 4421 and 4422 arrive, so anything but the first is the 12 dB range.
void CEqPanelDlg::OnRange(UINT id) { m_device.SetRange(id == IDC_TC_RANGE6 ? kRange6 : kRange12); }
}  // namespace tc
