/*
 * Shows the selected filter and the current channel in a panel window, and turns the panel's
 * edits, spins and buttons into calls on the device. RefreshEqPanel copies device state to the
 * controls; the handlers go the other way, then mostly ask for a refresh so that the window shows
 * what the device accepted. A text field is read when it loses the focus, after the host's
 * accelerator table has been restored. An edit-in-progress flag is set while a field has the focus
 * and is lifted for the refresh after a spin step.
 */
#include "CEqPanelDlg.h"
#include <typed_number.h>
#include <number_text.h>

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control_state.h"
#include "dialog_ids.h"
#include "control_state.h"

namespace plugin {

namespace {

// The item that equals text exactly (letter case counts), -1 when none.
int FindExact(HWND combo, const std::string& text) {
  // The items are compared one by one because CB_FINDSTRINGEXACT would also match a text that
  // differs only in letter case. Of equal items the first wins.
  const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (ComboItem(combo, i) == text) return i;
  return -1;
}

// Makes the combo hold names (refilled when its first name is missing) and selects wanted.
void ShowInCombo(HWND combo, const std::vector<const char*>& names, int wanted) {
  if (names.empty()) return;
  // Only the first name decides whether the list is refilled, so lists that take turns in one
  // combo must not contain each other's first name.
  if (FindExact(combo, names[0]) < 0) {
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const char* name : names) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  // A wanted index outside the names becomes an empty text, which clears the selection below. The
  // selection is sent only when the shown text differs.
  const std::string want = wanted >= 0 && wanted < static_cast<int>(names.size()) ? names[wanted] : "";
  const int current = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
  const std::string shown = current >= 0 ? ComboItem(combo, current) : "";
  if (shown != want) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(want.empty() ? -1 : FindExact(combo, want)), 0);
}

}  // namespace

// Works in stages: the channel list, the filter controls, then the output and mute controls. A
// stage whose controls are not all in the window ends the refresh, so a smaller template can leave
// out the later ones.
void RefreshEqPanel(HWND window, PanelDevice& device) {
  if (!window) return;
  auto item = [&](int id) { return ::GetDlgItem(window, id); };
  if (device.TakeChannelListChanged()) {
    if (HWND combo = item(IDC_EQ_DEVICE)) {
      ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
      for (const std::string& name : device.ChannelNames())
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(FindExact(combo, device.CurrentChannelName())), 0);
    }
  }
  // All of these are required except the inverted button, which the test below leaves out.
  HWND freq = item(IDC_EQ_FREQ), gain = item(IDC_EQ_GAIN), bandwidth = item(IDC_EQ_BANDWIDTH);
  HWND outputGain = item(IDC_EQ_OUTPUT_GAIN), type = item(IDC_EQ_TYPE), status = item(IDC_EQ_STATUS);
  HWND freqSpin = item(IDC_EQ_FREQ_SPIN), bandwidthSpin = item(IDC_EQ_BANDWIDTH_SPIN), gainSpin = item(IDC_EQ_GAIN_SPIN);
  HWND inverted = item(ID_EQ_SHOW_INVERTED);
  if (!freq || !gain || !bandwidth || !outputGain || !type || !status || !freqSpin || !bandwidthSpin || !gainSpin) return;

  IEqDevice& slots = device.Slots();
  const int h = device.Selected();
  std::string statusText;
  // A negative selection means that no filter is chosen: the fields are blanked and disabled, and
  // the type list shows nothing.
  if (h < 0) {
    for (HWND edit : {freq, gain, bandwidth}) SetTextIfChanged(edit, " ");
    ::SendMessageA(type, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (HWND c : {freq, freqSpin, bandwidth, bandwidthSpin, gain, gainSpin, type}) EnableIfChanged(c, false);
    statusText = "No Filter Selected";
  } else {
    const bool edge = PanelDevice::IsEdge(h);
    float hz = 0, db = 0, octaves = 0;
    slots.GetFreq(&hz, h);
    // Below 100 Hz one decimal is shown, from there on none: 62.5 gives "62.5" and 1000 gives
    // "1000".
    SetTextIfChanged(freq, plugin::FormatNumber(hz < 100.0f ? "%.1f" : "%.0f", hz));
    if (edge) {
      SetTextIfChanged(gain, "");
    } else {
      slots.GetGain(&db, h);
      SetTextIfChanged(gain, plugin::FormatNumber("%.1f", db));
    }
    // Only a filter that is no edge and has a bandwidth shows one. Its field and spin stay
    // disabled otherwise, even when the filter is not locked.
    const bool bell = !edge && device.HasBandwidth(h);
    if (bell) {
      slots.GetBandwidth(&octaves, h);
      SetTextIfChanged(bandwidth, plugin::FormatNumber("%.2f", octaves));
    } else {
      SetTextIfChanged(bandwidth, " ");
    }
    // Edges and ordinary filters share this combo, so moving the selection between them can
    // replace its whole list.
    ShowInCombo(type, edge ? device.EdgeShapeNames() : device.FilterTypeNames(), device.TypeIndex(h));
    const bool locked = device.IsLocked(h);
    for (HWND c : {freq, freqSpin, type}) EnableIfChanged(c, !locked);
    for (HWND c : {bandwidth, bandwidthSpin}) EnableIfChanged(c, !locked && bell);
    for (HWND c : {gain, gainSpin}) EnableIfChanged(c, !locked && !edge);
    char text[256];
    // The lowest bit of an edge's handle tells the two apart: odd is the high edge, even the low
    // one.
    if (edge)
      std::snprintf(text, sizeof text, "%s%s", (h & 1) ? "High Edge" : "Low Edge", locked ? " (Lock)" : "");
    else
      std::snprintf(text, sizeof text, "#%d%s, %d Free", device.FilterOrdinal(h), locked ? " (Lock)" : "",
                    device.FreeFilters());
    statusText = text;
  }
  // "Flat" as the class library's update pass enables it, for windows that have no such pass.
  EnableIfChanged(item(ID_EQ_FLAT), h >= 0 && !device.IsLocked(h));
  // The mode stays 0, and the button unchecked, when there is no host to ask.
  short mode = 0;
  if (inverted && device.PanelHost()) device.PanelHost()->GetEqCurveMode(&mode);
  CheckIfChanged(inverted, mode != 0);
  SetTextIfChanged(status, statusText);

  HWND modeText = item(IDC_EQ_MODE), outputSpin = item(IDC_EQ_OUTPUT_GAIN_SPIN), link = item(IDC_EQ_LINK);
  if (!modeText || !outputSpin || !link) return;
  // Every mute button is looked up before anything is written, so the output controls are updated
  // together or not at all.
  const int mutes = device.MuteCount();
  for (int i = 0; i < mutes; ++i)
    if (!item(IDC_EQ_MUTE_FIRST + i)) return;
  const PanelChannel channel = device.CurrentPanelChannel();
  // An input channel has no output gain, so the field is emptied and disabled along with its spin.
  if (!channel.output) {
    SetTextIfChanged(outputGain, "");
    EnableIfChanged(outputGain, false);
    EnableIfChanged(outputSpin, false);
  } else {
    SetTextIfChanged(outputGain, plugin::FormatNumber("%.1f", device.PanelOutputGain()));
    const bool editable = !device.OutputGainLocked();
    EnableIfChanged(outputGain, editable);
    EnableIfChanged(outputSpin, editable);
  }
  char text[128];
  const char* configuration = device.CurrentConfigurationName();
  // The doubled ampersand is shown as one; a single one would underline the next character. Input
  // 0 with partner 1 reads "In A & B", and output 2 without a partner reads "Out 3", since outputs
  // count from 1.
  if (!channel.output && channel.partner >= 0)
    std::snprintf(text, sizeof text, "%s: In %c && %c", configuration, 'A' + channel.index, 'A' + channel.partner);
  else if (!channel.output)
    std::snprintf(text, sizeof text, "%s: In %c", configuration, 'A' + channel.index);
  else if (channel.partner >= 0)
    std::snprintf(text, sizeof text, "%s: Out %d && %d", configuration, channel.index + 1, channel.partner + 1);
  else
    std::snprintf(text, sizeof text, "%s: Out %d", configuration, channel.index + 1);
  SetTextIfChanged(modeText, text);
  EnableIfChanged(link, !device.MonoConfiguration());
  CheckIfChanged(link, device.StereoLinked());
  for (int i = 0; i < mutes; ++i) CheckIfChanged(item(IDC_EQ_MUTE_FIRST + i), device.Muted(i));
}

namespace {
// The typed number printed with rounding and scanned back as a float, or nothing.
std::optional<float> ReadRounded(const char* text, const char* rounding) {
  // Going through text gives the float nearest to the rounded decimal: with "%.3f", 100.12345
  // becomes 100.123.
  const std::optional<double> typed = plugin::ReadTypedNumber(text);
  if (!typed) return std::nullopt;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, rounding, *typed);
  float value = 0;
  if (std::sscanf(buffer, "%f", &value) != 1) return std::nullopt;
  return value;
}

float ReadGainText(const char* text, float current, const char* rounding, char lowestLetter, float lowest) {
  while (*text == ' ') ++text;
  if (!*text) return current;
  // The first character decides how the text is read. With "%.1f", "-6.04" gives -6.0; a text
  // starting with lowestLetter in either case gives the lowest value; anything else keeps the
  // current gain. The cast is needed because isdigit is undefined for negative char values.
  if (*text == '+' || *text == '-' || *text == '.' || std::isdigit(static_cast<unsigned char>(*text)))
    return ReadRounded(text, rounding).value_or(current);
  return std::tolower(static_cast<unsigned char>(*text)) == lowestLetter ? lowest : current;
}
}  // namespace

// Returns 0 for a text that is no number, so a caller that must tell this from a typed 0 has to
// test the text first, as OnFreqLeft does.
float ReadPanelNumber(const char* text) { return ReadRounded(text, "%.3f").value_or(0.0f); }

// The sentinels are ordinary values to the device: its nearest-value search makes them the lowest entry.
float ReadPanelGain(const char* text, float current) { return ReadGainText(text, current, "%.3f", 'n', -1235.0f); }

float ReadPanelOutputGain(const char* text, float current) {
  return ReadGainText(text, current, "%.1f", 'm', -1234.0f);
}

// A null text is read as an empty one.
float ReadPanelBandwidth(const char* text) { return static_cast<float>(plugin::RoundedTypedNumber(text ? text : "", 2)); }

}  // namespace plugin

// The base is CCmdTarget, not a window class, so commands and notifications reach this map only
// when they are passed in through RouteCommand.
BEGIN_MESSAGE_MAP(CEqPanelDlg, CCmdTarget)
  ON_EN_SETFOCUS(IDC_EQ_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_EQ_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_EQ_GAIN, OnGainFocus)
  ON_EN_SETFOCUS(IDC_EQ_OUTPUT_GAIN, OnOutputGainFocus)
  ON_EN_KILLFOCUS(IDC_EQ_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_EQ_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_EQ_GAIN, OnGainLeft)
  ON_EN_KILLFOCUS(IDC_EQ_OUTPUT_GAIN, OnOutputGainLeft)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_EQ_FREQ_SPIN, IDC_EQ_GAIN_SPIN, OnValueSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_EQ_OUTPUT_GAIN_SPIN, OnOutputGainSpin)
  ON_CBN_SELCHANGE(IDC_EQ_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_EQ_DEVICE, OnDeviceChange)
  ON_COMMAND(ID_EQ_FLAT, OnFlat)
  ON_UPDATE_COMMAND_UI(ID_EQ_FLAT, OnUpdateFlat)
  ON_COMMAND(ID_EQ_ALL_FLAT, OnAllFlat)
  ON_COMMAND(ID_EQ_SHOW_INVERTED, OnShowInverted)
  ON_COMMAND(ID_EQ_RECALL, OnRecall)
  ON_COMMAND(ID_EQ_STORE, OnStore)
  ON_COMMAND(ID_EQ_NEW, OnNew)
  ON_COMMAND_RANGE(IDC_EQ_MUTE_FIRST, IDC_EQ_MUTE_FIRST + 5, OnMute)
  ON_COMMAND(IDC_EQ_LINK, OnStereoLink)
  ON_COMMAND(IDC_EQ_CONFIG, OnConfig)
  ON_COMMAND(IDC_EQ_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(plugin::PanelDevice& device, bool bar)
    : m_device(device), m_bar(bar) {}

BOOL CEqPanelDlg::RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // With handlerInfo set, MFC is only asking who would handle the command and nothing is to be
  // run, so the held choices are left out of it.
  if (!handlerInfo && m_choices.Hold(m_panelWindow, id, code)) return TRUE;
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

void CEqPanelDlg::LoadLogo() {
  // Does nothing before there is a window or once the logo is attached, so it can be called
  // repeatedly. The control's text is set first because AutoLoad takes the bitmap resource's name
  // from it.
  if (!m_panelWindow || m_logo.m_hWnd) return;
  ::SetDlgItemTextA(m_panelWindow, IDC_EQ_LOGO, m_device.PanelLogoName());
  m_logo.AutoLoad(IDC_EQ_LOGO, CWnd::FromHandle(m_panelWindow));
}

void CEqPanelDlg::Refresh() {
  if (m_bar) {
    m_device.Slots().SetDialogBar(m_panelWindow);
  } else {
    m_device.RefreshPanels();
  }
}

std::string CEqPanelDlg::FieldText(int id) const {
  HWND control = ::GetDlgItem(m_panelWindow, id);
  // A missing control reads as the number 0, not as an empty text.
  if (!control) return "0";
  char text[256] = "";
  ::GetWindowTextA(control, text, sizeof text);
  return text;
}

void CEqPanelDlg::EditFocus(bool gainField) {
  // Pairs with EditLeft, which clears the flag and restores the accelerator table chosen here.
  m_editInProgress = true;
  if (IEqHost* host = m_device.PanelHost()) host->UseAccelTable(gainField ? 0 : 1);
}

bool CEqPanelDlg::EditLeft() {
  m_editInProgress = false;
  IEqHost* host = m_device.PanelHost();
  // False without a host or when the host reports a failure; the callers then drop the typed text
  // and do not refresh.
  return host && host->RestoreAccelTable() >= 0;
}

// A text that is no number changes nothing: the refresh shows the value again.
void CEqPanelDlg::OnFreqLeft() {
  if (!EditLeft() || m_device.Selected() < 0) return;
  const std::string text = FieldText(IDC_EQ_FREQ);
  if (plugin::ReadTypedNumber(text)) m_device.Slots().SetFreq(m_device.Selected(), plugin::ReadPanelNumber(text.c_str()));
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!EditLeft() || m_device.Selected() < 0) return;
  const std::string text = FieldText(IDC_EQ_BANDWIDTH);
  if (plugin::ReadTypedNumber(text))
    m_device.Slots().SetBandwidth(m_device.Selected(), plugin::ReadPanelNumber(text.c_str()));
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnGainLeft() {
  if (!EditLeft() || m_device.Selected() < 0) return;
  float current = 0;
  m_device.Slots().GetGain(&current, m_device.Selected());
  // A text that is no number and no word of the field keeps the gain: nothing goes to the device.
  const std::string text = FieldText(IDC_EQ_GAIN);
  const float gain = plugin::ReadPanelGain(text.c_str(), current);
  // A typed number is sent even when it equals the current gain. A word is sent only through the
  // value it changes: "n" gives -1235, which differs from an ordinary gain.
  if (gain != current || plugin::ReadTypedNumber(text)) m_device.Slots().SetGain(m_device.Selected(), gain);
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnOutputGainLeft() {
  // No selection is needed here, because the output gain belongs to the channel and not to a
  // filter.
  if (!EditLeft()) return;
  m_device.SetPanelOutputGain(
      plugin::ReadPanelOutputGain(FieldText(IDC_EQ_OUTPUT_GAIN).c_str(), m_device.PanelOutputGain()));
  Refresh();
}

namespace {
// The edit-in-progress flag cleared while a step's refresh runs.
class EditPause {
public:
  // Puts back the earlier value instead of simply setting the flag, since a spin can be clicked
  // with or without a field being edited. The object must be created before the refresh and live
  // until it returns.
  explicit EditPause(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = false; }
  ~EditPause() { m_flag = m_saved; }

private:
  bool& m_flag;
  bool m_saved;
};
// A negative delta counts as up: an up-down control with its default range, which runs from 100
// down to 0, sends that for its up arrow.
bool StepsUp(NMHDR* header) { return reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0; }
}  // namespace

// The frequency, bandwidth and gain up-downs step the selection one table entry.
void CEqPanelDlg::OnValueSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 0;
  const int h = m_device.Selected();
  if (h < 0) return;
  const LONG up = StepsUp(header) ? 1 : 0;
  IEqDevice& slots = m_device.Slots();
  // An id that is none of the three spins leaves without a step or a refresh.
  if (id == IDC_EQ_FREQ_SPIN) slots.StepFreq(h, up);
  else if (id == IDC_EQ_BANDWIDTH_SPIN) slots.StepBandwidth(h, up);
  else if (id == IDC_EQ_GAIN_SPIN) slots.StepGain(h, up);
  else return;
  EditPause pause(m_editInProgress);
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnOutputGainSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_device.StepPanelOutputGain(StepsUp(header));
  EditPause pause(m_editInProgress);
  Refresh();
}

void CEqPanelDlg::OnTypeChange() {
  const int h = m_device.Selected();
  if (h < 0) return;
  const LRESULT index = ::SendDlgItemMessageA(m_panelWindow, IDC_EQ_TYPE, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  // The list position is used directly as the type index, so the combo must keep its items in the
  // order in which ShowInCombo added them.
  m_device.SetTypeIndex(h, static_cast<int>(index));
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnDeviceChange() {
  HWND combo = ::GetDlgItem(m_panelWindow, IDC_EQ_DEVICE);
  const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  const std::string name = plugin::ComboItem(combo, static_cast<int>(index));
  // The choice goes to the host by name; the panel itself changes neither the device nor its own
  // controls here.
  if (IEqHost* host = m_device.PanelHost()) host->SelectDevice(name.c_str());
}

void CEqPanelDlg::OnFlat() {
  m_device.Slots().FlattenFilter(m_device.Selected());
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnUpdateFlat(CCmdUI* ui) {
  const int h = m_device.Selected();
  // The same condition as in RefreshEqPanel, which serves windows without an update pass. The two
  // must stay alike.
  ui->Enable(h >= 0 && !m_device.IsLocked(h));
}

void CEqPanelDlg::OnAllFlat() {
  m_device.Slots().FlattenAll();
  // The selection is cleared in the device and in the host before the notification, so the refresh
  // already finds no filter selected.
  m_device.SetSelected(-1);
  if (IEqHost* host = m_device.PanelHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnShowInverted() {
  if (IEqHost* host = m_device.PanelHost()) {
    short mode = 0;
    host->GetEqCurveMode(&mode);
    // Any mode other than 0 is switched to 0, so the button toggles between 0 and 1 only.
    host->SetEqCurveMode(mode == 0 ? 1 : 0);
  }
  Refresh();
}

void CEqPanelDlg::OnRecall() { m_device.RunRecallDialog(); }

void CEqPanelDlg::OnStore() { m_device.RunStoreDialog(); }

void CEqPanelDlg::OnNew() {
  // Every result but S_OK is reported as having no filter left. The host's message call needs
  // somewhere to put its answer, which is not used.
  if (m_device.Slots().AddFilter(1000.0f, -0.5f, 0.33f) != S_OK) {
    int ignored = 0;
    if (IEqHost* host = m_device.PanelHost()) host->ShowMessage("No filters available", MB_ICONEXCLAMATION, &ignored);
  }
}

void CEqPanelDlg::OnMute(UINT id) {
  // The button's distance from the first mute id is the mute index, as in RefreshEqPanel: the
  // third button toggles mute 2.
  m_device.ToggleMute(static_cast<int>(id) - IDC_EQ_MUTE_FIRST);
  Refresh();
}

void CEqPanelDlg::OnStereoLink() {
  m_device.ToggleStereoLink();
  m_device.NotifyPanelChange();
}

void CEqPanelDlg::OnConfig() { m_device.ConfigureFromPanel(); }

void CEqPanelDlg::OnSystemControl() {
  IEqHost* host = m_device.PanelHost();
  short previous = 0;
  // The host hands back its earlier busy state, which is restored after the window call, so a host
  // that was already busy stays so.
  if (host) host->SetBusy(1, &previous);
  m_device.OpenSystemControl();
  short ignored = 0;
  if (host) host->SetBusy(previous, &ignored);
}
