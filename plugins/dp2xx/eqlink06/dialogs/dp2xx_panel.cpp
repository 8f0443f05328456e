/*
 * Connects the EQ panel's controls to the device: the constructor binds fields and buttons to
 * small functions, and the message map brings the spins and the kind list to their handlers. Each
 * edit acts on the device's selected filter or its current channel. A negative selection means
 * that no filter is selected; kHighPass and kLowPass select the channel's edges. Afterwards a
 * handler either notifies the host through Report or refills just this panel.
 */
#include "dp2xx_panel.h"

#include <CEqPanelDlg.h>
#include <afx/CCmdUI.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <typed_number.h>

#include <cstdio>
#include <strings.h>

#include "CMyeq.h"
#include "dp2xx_dialog_ids.h"

namespace dp2xx {

float ReadBandwidthEdit(const char* text) { return static_cast<float>(plugin::RoundedTypedNumber(text, 4)); }

// Leading blanks are skipped first, so a field of blanks counts as empty and keeps the current
// gain. Only the first four letters are compared, in either case, so "MUTED" also mutes a small
// type; on other types the text goes to the number reader.
float ReadOutputGainEdit(const char* text, float current, int unitType) {
  while (*text == ' ' || *text == '\t') ++text;
  if (!*text) return current;
  if (IsSmallType(unitType) && strncasecmp(text, "mute", 4) == 0) return -500.0f;
  return static_cast<float>(plugin::RoundedTypedNumber(text, 1));
}

// The four spins share one handler, which tells them apart by control id.
BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DP2XX_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DP2XX_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DP2XX_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DP2XX_CHANNEL_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_DP2XX_KIND, OnKind)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_DP2XX_LOGO, "EQLINK06LOGO"), m_device(device) {
  // With nothing selected the typed text is dropped, and the host is not notified.
  OnNumberField(IDC_DP2XX_FREQ, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetFreq(m_device.Selected(), plugin::ReadPanelNumber(Text(IDC_DP2XX_FREQ).c_str()));
    Report(0);
  });
  OnNumberField(IDC_DP2XX_BANDWIDTH, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetBandwidth(m_device.Selected(), ReadBandwidthEdit(Text(IDC_DP2XX_BANDWIDTH).c_str()));
    Report(0);
  });
  OnField(IDC_DP2XX_GAIN, 0, [this] {
    if (m_device.Selected() < 0) return;
    float current = 0;
    m_device.GetGain(&current, m_device.Selected());
    m_device.SetGain(m_device.Selected(), plugin::ReadPanelGain(Text(IDC_DP2XX_GAIN).c_str(), current));
    Report(0);
  });
  // Belongs to the current channel, so it needs no selected filter. It refills this panel instead
  // of notifying the host.
  OnNumberField(IDC_DP2XX_CHANNEL_GAIN, 0, [this] {
    m_device.SetOutputGain(
        ReadOutputGainEdit(Text(IDC_DP2XX_CHANNEL_GAIN).c_str(), m_device.GetOutputGain(), m_device.UnitType()));
    RefillPanel();
  }, {"mute"});
  OnDeviceList(IDC_DP2XX_DEVICE);
  // Toggles the bypass of an ordinary filter. A selection that IsValidFilter refuses keeps its
  // state but is still sent.
  OnClick(IDC_DP2XX_OUT, [this] {
    const EqFilterHandle selected = m_device.Selected();
    if (selected < 0) return;
    if (m_device.IsValidFilter(selected)) {
      FilterRecord& filter = m_device.Filter(m_device.CurrentChannel(), selected);
      filter.bypass = filter.bypass ? 0 : 1;
    }
    m_device.SendFilter(selected);
    RefillPanel();
  });
  OnClick(ID_DP2XX_FLAT, [this] {
    if (m_device.Selected() < 0) return;
    m_device.FlattenFilter(m_device.Selected());
    Report(0);
  });
  EnableWhen(ID_DP2XX_FLAT,
             [this] { return m_device.Selected() >= 0 && m_device.IsFilterLocked(m_device.Selected()) == 0; });
  // The selection is cleared in the device and in the host, so that both agree before the host is
  // notified.
  OnClick(ID_DP2XX_ALL_FLAT, [this] {
    m_device.FlattenAll();
    m_device.Select(-1);
    if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
    Report(0);
  });
  // Any mode other than 0 goes back to 0, and 0 goes to 1.
  OnClick(ID_DP2XX_SHOW_INVERTED, [this] {
    if (IEqHost* host = m_device.DialogHost()) {
      short mode = 0;
      host->GetEqCurveMode(&mode);
      host->SetEqCurveMode(mode == 0 ? 1 : 0);
    }
    RefillPanel();
  });
  OnClick(ID_DP2XX_RECALL, [this] { WhileBusy([this] { m_device.DoRecallDialog(); }); });
  OnClick(ID_DP2XX_STORE, [this] { WhileBusy([this] { m_device.DoStoreDialog(); }); });
  // Current and SendMute work on the current channel, so the button's channel is made current for
  // the moment. The user's channel is put back before Report, so the host is never notified with
  // the wrong one in place.
  OnClickRange(IDC_DP2XX_MUTE_FIRST, IDC_DP2XX_MUTE_LAST - IDC_DP2XX_MUTE_FIRST + 1, [this](int channel) {
    const int saved = m_device.CurrentChannel();
    m_device.SetCurrentChannel(channel);
    m_device.Current().muted = m_device.Current().muted ? 0 : 1;
    m_device.SendMute();
    m_device.SetCurrentChannel(saved);
    Report(1);
  });
  // The flag is set before the host is asked to configure the device, so it is already in place
  // while that runs.
  OnClick(IDC_DP2XX_CONFIG, [this] {
    m_device.SetConfigureFromUnit(true);
    if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
    m_device.RereadSoon();
  });
  OnClick(IDC_DP2XX_SYSTEM_CONTROL, [this] { WhileBusy([this] { m_device.OpenSystemControl(); }); });
}

// Mute changes pass 1, the other edits 0.
void CEqPanelDlg::Report(DWORD flag) { m_device.NotifyHostOf(flag); }

// A negative iDelta counts as up, and a result of 0 lets the spin's own change go ahead.
void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0;
  const EqFilterHandle selected = m_device.Selected();
  RefreshOverEdit([&] {
    // The channel gain returns early because it needs no filter and only refills the panel. The
    // default case is the filter gain, the one remaining spin in the message map.
    switch (header->idFrom) {
      case IDC_DP2XX_CHANNEL_GAIN_SPIN:
        m_device.StepOutputGain(up);
        RefillPanel();
        return;
      case IDC_DP2XX_FREQ_SPIN:
        if (selected >= 0) m_device.StepFreq(selected, up);
        break;
      case IDC_DP2XX_BANDWIDTH_SPIN:
        if (selected >= 0) m_device.StepBandwidth(selected, up);
        break;
      default:
        if (selected >= 0) m_device.StepGain(selected, up);
        break;
    }
    Report(0);
  });
}

// One list serves two purposes: for an edge it holds the slopes, for a filter the kinds. The list
// answers -1 when nothing is chosen.
void CEqPanelDlg::OnKind() {
  const EqFilterHandle selected = m_device.Selected();
  const int choice = static_cast<int>(::SendMessageA(::GetDlgItem(m_window, IDC_DP2XX_KIND), CB_GETCURSEL, 0, 0));
  if (choice < 0 || selected < 0) return;
  const int channel = m_device.CurrentChannel();
  if (selected == kHighPass || selected == kLowPass) {
    if (choice < kShapes) {
      Edge& edge = selected == kHighPass ? m_device.Channel(channel).highPass : m_device.Channel(channel).lowPass;
      edge.shape = static_cast<int16_t>(choice);
    }
  } else if (m_device.IsValidFilter(selected)) {
    FilterRecord& filter = m_device.Filter(channel, selected);
    const int kind = m_device.PanelListKind();
    // Index 0 is the low shelf, 1 the bell, 2 the high shelf. For list kinds 3 and 4 the entries
    // start at the bell, so choice 0 becomes index 1.
    const int index = (kind == 3 || kind == 4) ? choice + 1 : choice;
    // The kind has no field of its own: q holds a bandwidth index up to kMaxBellQ for a bell, and
    // a reserved value for each shelf.
    const int before = filter.q;
    bool changed = false;
    if (index == 0) {
      filter.q = kLowShelfQ;
      changed = before != kLowShelfQ;
    } else if (index == 1) {
      // A bell takes its width from the bandwidth field. It counts as changed only if the filter
      // was a shelf before, so choosing the bell again keeps the gain.
      filter.q = static_cast<uint16_t>(BandwidthToIndex(ReadBandwidthEdit(Text(IDC_DP2XX_BANDWIDTH).c_str())));
      changed = before > kMaxBellQ;
    } else if (index == 2) {
      filter.q = kHighShelfQ;
      changed = before != kHighShelfQ;
    }
    // On a large type, a filter that is not bypassed restarts at 0 dB when its kind changes;
    // elsewhere the gain is kept.
    if (changed && IsLargeType(m_device.UnitType()) && !filter.bypass)
      filter.gain = static_cast<int16_t>(GainToIndex(0.0f, kBellGainLow, kFilterGainHigh));
  }
  m_device.SendFilter(selected);
  Report(0);
}

}  // namespace dp2xx
