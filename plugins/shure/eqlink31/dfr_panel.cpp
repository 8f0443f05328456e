/*
 * Connects the EQ panel's edits, spins, buttons and lists to calls on the device object. The
 * constructor registers a handler for each control, while the message map sends the spins to
 * OnSpin and the two edge buttons to OnEdge. Filter actions read the device's selected filter
 * first, and a negative handle means none is selected. After a filter change, FilterChanged passes
 * the news to the host, if there is one.
 */
#include "dfr_panel.h"

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <control_state.h>
#include <typed_number.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdlib>
#include <strings.h>

#include "CMyeq.h"
#include "dfr_dialog_ids.h"

namespace dfr {

// Returns either octaves or one of the edge markers, so a bandwidth of -1236 stands for the word
// Shelf. Words match by prefix and without regard to case. Null, blank or unreadable text gives
// back current, so leaving the edit untouched or mistyped changes nothing.
float ReadBandwidthText(const char* text, float current) {
  while (text && *text == ' ') ++text;
  if (!text || !*text) return current;
  if (*text == '+' || *text == '-' || *text == '.' || std::isdigit(static_cast<unsigned char>(*text)))
    return plugin::ReadTypedNumber(text) ? plugin::ReadPanelNumber(text) : current;
  // An edge shows its type as a word: leaving the edit keeps the type it shows.
  if (strncasecmp(text, "Shelf", 5) == 0) return kShelf;
  if (strncasecmp(text, "Rolloff", 7) == 0) return kRollOff;
  return current;
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_OUTPUT_GAIN_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DFR_SCENE_SPIN, OnSpin)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_DFR_LOW, IDC_DFR_HIGH, OnEdge)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_DFR_LOGO, "LOGO"), m_device(device) {
  OnNumberField(IDC_DFR_FREQ, 1, [this] {
    if (m_device.SelectedFilter() < 0) return;
    m_device.SetFreq(m_device.SelectedFilter(), plugin::ReadPanelNumber(Text(IDC_DFR_FREQ).c_str()));
    FilterChanged();
  });
  // The present bandwidth is fetched first because it is the fallback for text that can't be read.
  OnField(IDC_DFR_BANDWIDTH, 1, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    float current = 0;
    m_device.GetBandwidth(&current, h);
    m_device.SetBandwidth(h, ReadBandwidthText(Text(IDC_DFR_BANDWIDTH).c_str(), current));
    FilterChanged();
  });
  OnField(IDC_DFR_GAIN, 0, [this] {
    const int h = m_device.SelectedFilter();
    if (h < 0) return;
    float current = 0;
    m_device.GetGain(&current, h);
    m_device.SetGain(h, plugin::ReadPanelGain(Text(IDC_DFR_GAIN).c_str(), current));
    FilterChanged();
  });
  // While muted, OutputGain gives the mute marker -1234 and not the stored gain, so the fallback
  // also stands for muted.
  OnField(IDC_DFR_OUTPUT_GAIN, 0, [this] {
    const float current = static_cast<float>(m_device.Model().OutputGain());
    m_device.SetOutputGain(plugin::ReadPanelOutputGain(Text(IDC_DFR_OUTPUT_GAIN).c_str(), current));
    RefillPanel();
  });
  OnField(IDC_DFR_SCENE, 1, [this] { m_device.TypeScene(Text(IDC_DFR_SCENE).c_str()); });
  OnDeviceList(IDC_DFR_DEVICE_LIST);
  OnChoice(IDC_DFR_TYPE, [this](int index) {
    const std::string type = plugin::ComboItem(::GetDlgItem(m_window, IDC_DFR_TYPE), index);
    if (!type.empty()) m_device.ChangeMode(type);
  });
  OnClick(IDC_DFR_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedFilter());
    FilterChanged();
  });
  EnableWhen(IDC_DFR_FLAT, [this] { return m_device.SelectedFilter() >= 0; });
  OnClick(IDC_DFR_ALL_FLAT, [this] { FlattenAllFilters(); });
  OnClick(IDC_DFR_SHOW_INVERTED, [this] {
    ToggleCurveMode();
    RefillPanel();
  });
  OnClick(IDC_DFR_RECALL, [this] { WhileBusy([this] { m_device.RecallFromDisk(); }); });
  OnClick(IDC_DFR_STORE, [this] { WhileBusy([this] { m_device.StoreToDisk(); }); });
  OnClick(IDC_DFR_CONNECT, [this] {
    m_device.ToggleConnection();
    RefillPanel();
  });
  OnClick(IDC_DFR_EQ_BYPASS, [this] { m_device.ToggleEqBypass(); });
  OnClick(IDC_DFR_CONFIG_BUTTON, [this] { m_device.ConfigureFromPanel(); });
  OnClick(IDC_DFR_MORE, [this] { m_device.RunOptionsDialog(); });
}

void CEqPanelDlg::FilterChanged() {
  RefreshOverEdit([this] {
    if (IEqHost* host = m_device.DialogHost()) host->UpdateEqStatus(m_device.Cookie(), 0);
  });
}

// Zero in result lets the up-down control go on with its own position change. Only the sign of
// iDelta counts: -1 and -5 both ask for a single step up.
void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedFilter();
  // Output gain and scene don't depend on a filter, so their cases return before FilterChanged.
  switch (header->idFrom) {
    case IDC_DFR_OUTPUT_GAIN_SPIN:
      m_device.StepOutputGain(up);
      RefreshOverEdit([this] { RefillPanel(); });
      return;
    case IDC_DFR_SCENE_SPIN: m_device.StepScene(up); return;
    case IDC_DFR_FREQ_SPIN:
      if (h >= 0) m_device.StepFreq(h, up);
      break;
    case IDC_DFR_BANDWIDTH_SPIN:
      if (h >= 0) m_device.StepBandwidth(h, up);
      break;
    default:
      if (h >= 0) m_device.StepGain(h, up);
      break;
  }
  FilterChanged();
}

// The map passes on every ID from IDC_DFR_LOW to IDC_DFR_HIGH, and anything but the low one is
// taken as the high edge, so no other button's ID may lie between them.
void CEqPanelDlg::OnEdge(UINT id) { m_device.ToggleEdge(id == IDC_DFR_LOW ? kLowEdge : kHighEdge); }
}  // namespace dfr
