/*
 * Connects the panel's controls to the device. The constructor registers a handler for each field
 * and button, and the message map adds the spins and the channel gain field. Handlers change the
 * device's record or call its setters, then report the change or repaint through FillPanel. Most
 * work on the selected element and do nothing while the selection is negative.
 */
#include "ashly_panel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "CMyeq.h"
#include "ashly_dialog_ids.h"
#include "value_tables.h"

namespace ashly {

float ReadChannelGain(const char* text, float current) {
  while (*text == ' ' || *text == '\t') ++text;
  // FillPanel writes a single blank when the model is unknown; such text keeps the current gain
  // instead of reading as 0.
  if (!*text) return current;
  // Only the first four characters count, in any case, so the "-INF" that FormatPanelGain writes
  // is read back as off. Other text is rounded to a tenth: -3.26 becomes -3.3.
  if (strncasecmp(text, "-inf", 4) == 0) return kOff;
  return static_cast<float>(plugin::RoundedTypedNumber(text, 1));
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_EN_KILLFOCUS(IDC_ASHLY_CHANNEL_GAIN, OnChannelGainLeft)
  ON_EN_SETFOCUS(IDC_ASHLY_CHANNEL_GAIN, OnChannelGainFocus)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ASHLY_CHANNEL_GAIN_SPIN, OnSpin)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_ASHLY_LOGO, "LOGO"), m_device(device) {
  OnNumberField(IDC_ASHLY_FREQ, 0, [this] {
    if (m_device.Selected() < 0) return;
    // Text that is not a frequency sets nothing, but the report below still runs.
    if (const std::optional<float> hz = m_device.ParseFreqText(m_device.Selected(), Text(IDC_ASHLY_FREQ)))
      m_device.SetFreq(m_device.Selected(), *hz);
    Report(0);
  }, {"off"});
  OnField(IDC_ASHLY_GAIN, 0, [this] {
    if (m_device.Selected() < 0) return;
    float current = 0;
    m_device.GetGain(&current, m_device.Selected());
    m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_ASHLY_GAIN).c_str(), current));
    Report(0);
  });
  OnNumberField(IDC_ASHLY_BANDWIDTH, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetBandwidth(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_ASHLY_BANDWIDTH).c_str()));
    Report(0);
  });
  OnDeviceList(IDC_ASHLY_DEVICE);
  OnClick(IDC_ASHLY_OUT, [this] {
    if (m_device.Selected() < 0) return;
    m_device.ToggleOut(m_device.Selected());
    Report(0);
  });
  OnClick(IDC_ASHLY_MUTE, [this] {
    // The record is changed first because SendMute sends what it finds there.
    m_device.EditChannel().mute = !m_device.Channel().mute;
    m_device.SendMute();
    Report(1);
  });
  OnClick(IDC_ASHLY_ALL_OUT, [this] {
    m_device.EditChannel().ToggleSwitch(kEqIn);
    m_device.SendSwitch(&Controllers::eqIn, kEqIn);
    Report(1);
  });
  OnClick(IDC_ASHLY_CONFIG, [this] {
    m_device.SetConfigureFromPanel(true);
    if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
  });
  OnClick(IDC_ASHLY_SYSTEM_CONTROL, [this] { WhileBusy([this] { m_device.OpenSystemControl(); }); });
  OnClick(ID_ASHLY_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(ID_ASHLY_STORE, [this] { m_device.DoStoreDialog(); });
  OnClick(ID_ASHLY_ALL_FLAT, [this] {
    m_device.FlattenAll();
    // The selection is cleared in the device and in the host, with -1 as "none" in both, so the
    // two stay in agreement.
    m_device.Select(-1);
    if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
    Report(0);
  });
  OnClick(ID_ASHLY_FLAT, [this] {
    if (m_device.Selected() < 0) return;
    m_device.FlattenFilter(m_device.Selected());
    Report(0);
  });
  OnClick(ID_ASHLY_SHOW_INVERTED, [this] {
    if (IEqHost* host = m_device.DialogHost()) {
      short mode = 0;
      host->GetEqCurveMode(&mode);
      host->SetEqCurveMode(mode == 0 ? 1 : 0);
    }
    Refresh();
  });
}

void CEqPanelDlg::Report(DWORD flag) { m_device.ReportStatus(flag); }

// The window this handler serves shows the model again.
void CEqPanelDlg::Refresh() { m_device.FillPanel(m_window); }

// The edit is ended before the gain is set, and the final refresh replaces the typed text with the
// value as the model holds it.
void CEqPanelDlg::OnChannelGainLeft() {
  EndEdit();
  m_device.SetPanelGain(ReadChannelGain(Text(IDC_ASHLY_CHANNEL_GAIN).c_str(), m_device.GetPanelGain()));
  Refresh();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;  // the spin's own position change is accepted
  // A negative delta counts as up.
  const bool up = reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.Selected();
  // The channel gain needs no selected element, so its case has no test of h. The default case is
  // the bandwidth spin, the one remaining id that the message map sends here.
  RefreshOverEdit([&] {
    switch (header->idFrom) {
    case IDC_ASHLY_CHANNEL_GAIN_SPIN:
      m_device.StepPanelGain(up);
      Refresh();
      break;
    case IDC_ASHLY_FREQ_SPIN:
      if (h >= 0) m_device.StepFreqIndex(h, up, true);
      Report(0);
      break;
    case IDC_ASHLY_GAIN_SPIN:
      if (h >= 0) m_device.StepGain(h, up ? 1 : 0);
      Report(0);
      break;
    default:
      if (h >= 0) m_device.StepSlopeOrBandwidth(h, up);
      Report(0);
      break;
    }
  });
}

}  // namespace ashly
