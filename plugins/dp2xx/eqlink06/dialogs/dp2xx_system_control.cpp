/*
 * Shows all channels of the unit as rows of one window and writes the user's edits back. LoadRows
 * copies the device's model into the controls, and m_shown records what they then show, which lets
 * Refresh and Apply tell the user's edits from old values. Apply reads the rows, puts changed
 * values into the model and sends them. The device's send calls work on its current channel, so
 * Apply and OnSpin move it from row to row and must restore it. The window deletes itself when it
 * is destroyed.
 */
#include "dp2xx_system_control.h"

#include <afx/DDX.h>
#include <control_state.h>
#include <field_notices.h>
#include <number_text.h>
#include <typed_number.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstdio>

#include "CMyeq.h"
#include "dp2xx_dialog_ids.h"

namespace dp2xx {

namespace {

// The labels' ids do not run in sequence, so they are listed; the other controls of a row are
// found as base id plus row.
constexpr int kOutLabels[kMaxOutputs] = {1068, 1081, 1082, 1083, 1084, 1085};
constexpr int kInLabels[kMaxInputs] = {1069, 1070};

// No delay shows as 0 rather than as a negative zero.
std::string DelayText(const ChannelRecord& channel) {
  // Form 1 counts 48 steps to the millisecond, the other form 384. 480 steps of form 1 show as
  // 10.00, and 3840 of the other as 10.000. The small subtraction takes a count of 0 below zero,
  // and max brings it back.
  if (channel.delayForm == 1) return plugin::FormatNumber("%.2f", std::max(0.0, (channel.delay - 0.05) / 48.0));
  return plugin::FormatNumber("%.3f", channel.delay / 384.0);
}

std::string Numbered(const char* format, int number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// Apply compares with this exact "< 10" and turns it into index 12, so the text must be the same
// in both places.
std::string EdgeText(const Edge& edge, bool lowerEdge) {
  if (lowerEdge && edge.form == kFineForm && edge.freq < 13) return "< 10";
  const float hz = IndexToFreq(edge.freq, edge.form);
  return plugin::FormatNumber(hz < 100.0f ? "%.1f" : "%.0f", hz);
}

// On small types Apply takes "mute" back as -500 dB; on other types the word is no number and
// leaves the gain alone.
std::string GainText(const ChannelRecord& channel) {
  return channel.gain > 550 ? "Mute" : plugin::FormatNumber("%.1f", IndexToOutputGain(channel.gain));
}

}  // namespace

SystemControl::SystemControl(CMyeq& device, int pageType)
    : CScrollingDlg(TemplateOf(pageType), device.ControlPlace()), m_device(device), m_pageType(pageType) {}

// Any type other than DP202 and DP226 gets the page with four outputs.
UINT SystemControl::TemplateOf(int pageType) {
  return pageType == kTypeDP202 ? IDD_DP2XX_CONTROL_2OUT
         : pageType == kTypeDP226 ? IDD_DP2XX_CONTROL_6OUT
                                  : IDD_DP2XX_CONTROL_4OUT;
}

int SystemControl::PageOutputs() const { return TypeOf(m_pageType).outputs; }

// The smaller of what the page has and what the unit reports: a unit with six outputs on a page
// with four gives four rows. The DP202 page has no input rows.
int SystemControl::Rows(bool inputs) const {
  const UnitInfo& unit = m_device.Unit();
  if (inputs) return m_pageType == kTypeDP202 ? 0 : std::min(unit.inputs, kMaxInputs);
  return std::min(PageOutputs(), unit.outputs);
}

void SystemControl::SetText(int id, const std::string& text) { plugin::SetTextIfChanged(::GetDlgItem(m_hWnd, id), text); }

std::string SystemControl::Text(int id) const { return plugin::ControlText(::GetDlgItem(m_hWnd, id)); }

// The slope lists must be filled before LoadRows, which selects entries in them. The controls are
// recorded last, once they show their final values.
BOOL SystemControl::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  for (int k = 0; k < PageOutputs(); ++k)
    for (int id : {IDC_DP2XX_SC_HPF_SLOPE + k, IDC_DP2XX_SC_LPF_SLOPE + k}) {
      HWND box = ::GetDlgItem(m_hWnd, id);
      ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
      for (int s = 0; s < kShapes; ++s) ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ShapeShortName(s)));
    }
  InitScrolling();
  CString caption;
  caption.Format("%s System Control Options", m_device.Names().shortName);
  SetWindowText(caption);
  LoadRows();
  UpdateControlStates();
  EnableApply(false);
  m_shown.Take(m_hWnd);
  return TRUE;
}

// Setting a control's text sends the same change notices as typing. While m_loading is set,
// OnCommand ignores them, so loading does not count as an edit.
void SystemControl::LoadRows() {
  m_loading = true;
  const UnitInfo& unit = m_device.Unit();
  SetText(IDC_DP2XX_SC_HEADER, Numbered("%d Inputs", unit.inputs) + Numbered(", %d Outputs", unit.outputs));
  SetText(IDC_DP2XX_SC_HEADER2, "");
  const int type = m_device.UnitType();
  // Outputs start at kMaxInputs in the channel array, however many inputs the unit has.
  for (int k = 0; k < Rows(false); ++k) {
    const ChannelRecord& channel = m_device.Channel(kMaxInputs + k);
    SetText(IDC_DP2XX_SC_OUT_DELAY + k, DelayText(channel));
    SetText(IDC_DP2XX_SC_HPF + k, EdgeText(channel.highPass, true));
    SetText(IDC_DP2XX_SC_LPF + k, EdgeText(channel.lowPass, false));
    plugin::SelectIfChanged(::GetDlgItem(m_hWnd, IDC_DP2XX_SC_HPF_SLOPE + k), channel.highPass.shape);
    plugin::SelectIfChanged(::GetDlgItem(m_hWnd, IDC_DP2XX_SC_LPF_SLOPE + k), channel.lowPass.shape);
    plugin::CheckIfChanged(::GetDlgItem(m_hWnd, IDC_DP2XX_SC_OUT_MUTE + k), channel.muted != 0);
    plugin::CheckIfChanged(::GetDlgItem(m_hWnd, IDC_DP2XX_SC_POLARITY + k), channel.phase != 0);
    SetText(kOutLabels[k], Numbered("(%d) ", k + 1) + m_device.HostMinorDeviceName(kMaxInputs + k));
    SetText(IDC_DP2XX_SC_OUT_GAIN + k, GainText(channel));
  }
  for (int k = 0; k < Rows(true); ++k) {
    const ChannelRecord& channel = m_device.Channel(k);
    SetText(IDC_DP2XX_SC_IN_DELAY + k, DelayText(channel));
    plugin::CheckIfChanged(::GetDlgItem(m_hWnd, IDC_DP2XX_SC_IN_MUTE + k), IsLargeType(type) && channel.muted);
    SetText(kInLabels[k], std::string("(") + static_cast<char>('A' + k) + ") " + m_device.HostMinorDeviceName(k));
    // This type has no input gain to edit: the field shows a blank and is disabled, and Apply
    // passes over it.
    SetText(IDC_DP2XX_SC_IN_GAIN + k, type == kTypeMX8600 ? " " : GainText(channel));
  }
  m_loading = false;
}

// Goes over the page's rows, not just the unit's, because rows for channels the unit lacks have to
// be disabled too.
void SystemControl::UpdateControlStates() {
  const int type = m_device.UnitType();
  auto enable = [this](int id, bool on) { plugin::EnableIfChanged(::GetDlgItem(m_hWnd, id), on); };
  for (int k = 0; k < kMaxInputs && m_pageType != kTypeDP202; ++k) {
    const bool exists = k < m_device.Unit().inputs;
    const ChannelRecord& channel = m_device.Channel(k);
    enable(IDC_DP2XX_SC_IN_DELAY + k, exists && !channel.delayLock);
    enable(IDC_DP2XX_SC_IN_MUTE + k, exists && IsLargeType(type));
    enable(IDC_DP2XX_SC_IN_GAIN + k, type != kTypeMX8600 && exists && !channel.gainLock);
  }
  for (int k = 0; k < PageOutputs(); ++k) {
    const bool exists = k < m_device.Unit().outputs;
    const ChannelRecord& channel = m_device.Channel(kMaxInputs + k);
    enable(IDC_DP2XX_SC_OUT_DELAY + k, exists && !channel.delayLock);
    // An edge's lock covers its frequency, spin and slope together. Mute and polarity depend only
    // on the channel being there.
    for (int id : {IDC_DP2XX_SC_HPF, IDC_DP2XX_SC_HPF_SPIN, IDC_DP2XX_SC_HPF_SLOPE})
      enable(id + k, exists && !channel.highPass.lock);
    for (int id : {IDC_DP2XX_SC_LPF, IDC_DP2XX_SC_LPF_SPIN, IDC_DP2XX_SC_LPF_SLOPE})
      enable(id + k, exists && !channel.lowPass.lock);
    enable(IDC_DP2XX_SC_OUT_MUTE + k, exists);
    enable(IDC_DP2XX_SC_POLARITY + k, exists);
    enable(IDC_DP2XX_SC_OUT_GAIN + k, exists && !channel.gainLock);
  }
}

// Leaves the window alone while it holds edits not yet applied. Both conditions count: if the user
// typed something and then put the old text back, nothing differs from m_shown and the rows are
// loaded again.
void SystemControl::Refresh() {
  if (!m_hWnd || (m_modified && !m_shown.ChangedSince(m_hWnd).empty())) return;
  m_modified = false;
  LoadRows();
  EnableApply(false);
  UpdateControlStates();
  m_shown.Take(m_hWnd);
}

// "&Apply" is button 3.
void SystemControl::EnableApply(bool enable) { ::EnableWindow(::GetDlgItem(m_hWnd, 3), enable); }

// The delay fields of the rows shown, taken as numbers by the class library's exchange: text
// that is not one gets its message, and the focus goes to the field.
void SystemControl::DoDataExchange(CDataExchange* dx) {
  CScrollingDlg::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) return;  // the rows show delays in their own format
  // Reads just the rows in use, so text in a disabled row cannot raise a message. Apply runs over
  // the same rows and therefore finds a fresh delay for each.
  for (int k = 0; k < Rows(false); ++k) DDX_Text(dx, IDC_DP2XX_SC_OUT_DELAY + k, m_outDelay[k]);
  for (int k = 0; k < Rows(true); ++k) DDX_Text(dx, IDC_DP2XX_SC_IN_DELAY + k, m_inDelay[k]);
}

// The delay of the current channel, limited to what the unit takes; sent when it changed or was limited.
void SystemControl::ApplyDelay(float typed) {
  ChannelRecord& channel = m_device.Current();
  double ms = typed;
  const double top = IsLargeType(m_device.UnitType()) ? 650.0 : 682.64;
  bool force = false;
  // Written as a negated test so that a value that is not a number also becomes 0.
  if (!(ms >= 0)) ms = 0, force = true;
  if (ms > top) ms = top, force = true;
  // Adding 0.4 before cutting to a whole number makes the text from DelayText read back as the
  // same count: count 1 of form 1 shows as 0.02, and 0.02 * 48 + 0.4 = 1.36 gives 1 again.
  const int n = static_cast<int>(channel.delayForm == 1 ? ms * 48 + 0.4 : ms * 384 + 0.4);
  // A limited value is sent even when its count equals the model's.
  if (n != channel.delay || force) {
    channel.delay = n;
    m_device.SendDelay();
  }
}

// The field must belong to the current channel, because send takes no argument and works on that
// channel. The new value is stored before the call.
void SystemControl::ApplyCheck(int id, int32_t* field, int (CMyeq::*send)()) {
  const int checked = IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
  if (checked != *field) {
    *field = checked;
    (m_device.*send)();
  }
}

// Takes over the rows, outputs first and then inputs, and sends only what differs from the model,
// apart from limited delays. Each row's channel is made current before its values are sent.
void SystemControl::Apply() {
  // The fields the user left as they were shown show the model again and send nothing.
  m_shown.KeepOnlyUserChanges(m_hWnd, [this] { LoadRows(); });
  // A delay that cannot be read ends the call here, before anything is sent.
  if (!UpdateData(TRUE)) return;
  m_modified = false;
  // Status reporting stays off during the run of sends. It is turned on again near the end,
  // together with the restored channel, so a return added in between would have to do both.
  m_device.SetStatusReporting(false);
  const int saved = m_device.CurrentChannel();
  const int type = m_device.UnitType();
  for (int k = 0; k < Rows(false); ++k) {
    m_device.SetCurrentChannel(kMaxInputs + k);
    ChannelRecord& channel = m_device.Current();
    ApplyDelay(m_outDelay[k]);
    ApplyCheck(IDC_DP2XX_SC_OUT_MUTE + k, &channel.muted, &CMyeq::SendMute);
    ApplyCheck(IDC_DP2XX_SC_POLARITY + k, &channel.phase, &CMyeq::SendPhase);
    const std::string high = plugin::LowerCase(Text(IDC_DP2XX_SC_HPF + k));
    const Range hr = HighPassRange(channel);
    // A text that is no number leaves a value as it is.
    std::optional<int> highIndex;
    if (high == "< 10" && channel.highPass.form == kFineForm) highIndex = 12;
    else if (const std::optional<double> hz = plugin::ReadTypedNumber(high))
      highIndex = FreqToIndex(static_cast<float>(*hz), channel.highPass.form, hr.lo, hr.hi);
    // Comparing indexes rather than text means that a frequency typed differently but falling on
    // the same step is not sent.
    if (highIndex && *highIndex != channel.highPass.freq) m_device.SetFreqIndex(kHighPass, *highIndex);
    const int highSlope = static_cast<int>(
        ::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_SC_HPF_SLOPE + k, CB_GETCURSEL, 0, 0));
    // A list without a selection answers -1 and leaves the slope as it is.
    if (highSlope >= 0 && highSlope != channel.highPass.shape) {
      channel.highPass.shape = static_cast<int16_t>(highSlope);
      m_device.SendFilter(kHighPass);
    }
    // Worked out after the high-pass values of this row have been taken over, so it reflects the
    // channel as it now stands.
    const Range lr = LowPassRange(channel);
    if (const std::optional<double> hz = plugin::ReadTypedNumber(Text(IDC_DP2XX_SC_LPF + k))) {
      const int lowIndex = FreqToIndex(static_cast<float>(*hz), channel.lowPass.form, lr.lo, lr.hi);
      if (lowIndex != channel.lowPass.freq) m_device.SetFreqIndex(kLowPass, lowIndex);
    }
    const int lowSlope =
        static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_DP2XX_SC_LPF_SLOPE + k, CB_GETCURSEL, 0, 0));
    if (lowSlope >= 0 && lowSlope != channel.lowPass.shape) {
      channel.lowPass.shape = static_cast<int16_t>(lowSlope);
      m_device.SendFilter(kLowPass);
    }
    const std::string gain = plugin::LowerCase(Text(IDC_DP2XX_SC_OUT_GAIN + k));
    const std::optional<double> db =
        (IsSmallType(type) && gain == "mute") ? std::optional<double>(-500.0) : plugin::ReadTypedNumber(gain);
    const Range range = OutputGainRange(type);
    // Text that is no number yields the present index, so the comparison below finds no change and
    // nothing is sent.
    const int index = db ? OutputGainToIndex(static_cast<float>(*db), range.lo, range.hi) : channel.gain;
    if (index != channel.gain) {
      channel.gain = static_cast<int16_t>(index);
      m_device.SendGain();
    }
  }
  // Input rows have no edges and no polarity, just delay, mute and gain.
  for (int k = 0; k < Rows(true); ++k) {
    m_device.SetCurrentChannel(k);
    ChannelRecord& channel = m_device.Current();
    ApplyDelay(m_inDelay[k]);
    ApplyCheck(IDC_DP2XX_SC_IN_MUTE + k, &channel.muted, &CMyeq::SendMute);
    if (type != kTypeMX8600) {
      const Range range = InputGainRange(type);
      const std::optional<double> db = plugin::ReadTypedNumber(Text(IDC_DP2XX_SC_IN_GAIN + k));
      const int index = db ? OutputGainToIndex(static_cast<float>(*db), range.lo, range.hi) : channel.gain;
      if (index != channel.gain) {
        channel.gain = static_cast<int16_t>(index);
        m_device.SendGain();
      }
    }
  }
  // Restored before the host and the panels are told, so they show the channel the user had
  // chosen.
  m_device.SetCurrentChannel(saved);
  m_device.SetStatusReporting(true);
  m_device.NotifyHostOf(0);
  ShowInPanels();
  EnableApply(false);
  // m_modified was cleared above, so the rows are loaded again and show the values as limited and
  // rounded to the unit's steps.
  Refresh();
  m_device.RereadSoon();
}

// The host leaves the device bar and the EQ window alone while this window
// is active (it holds the host's reduced accelerators): they show what was
// written now, not at the host's next refresh.
void SystemControl::ShowInPanels() { m_device.UpdatePanel(); }

// Pending edits are applied first, because the step starts from the frequency in the model, not
// from the text in the field.
void SystemControl::OnSpin(int id, bool up) {
  Apply();
  const bool high = id >= IDC_DP2XX_SC_HPF_SPIN && id < IDC_DP2XX_SC_HPF_SPIN + kMaxOutputs;
  const bool low = id >= IDC_DP2XX_SC_LPF_SPIN && id < IDC_DP2XX_SC_LPF_SPIN + kMaxOutputs;
  if (!high && !low) return;
  m_device.SetStatusReporting(false);
  const int saved = m_device.CurrentChannel();
  // Spin ids run in output order, so the distance from the first one is the output's index: the
  // third high-pass spin gives kMaxInputs + 2.
  m_device.SetCurrentChannel(kMaxInputs + id - (high ? IDC_DP2XX_SC_HPF_SPIN : IDC_DP2XX_SC_LPF_SPIN));
  m_device.StepFreq(high ? kHighPass : kLowPass, up ? 1 : 0);
  m_device.SetCurrentChannel(saved);
  m_device.SetStatusReporting(true);
  m_device.NotifyHostOf(0);
  ShowInPanels();
  Refresh();
}

BOOL SystemControl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id >= IDC_DP2XX_SC_FIRST && id <= IDC_DP2XX_SC_LAST) {
    // Notices caused by LoadRows are swallowed here, yet still count as handled.
    if (!m_loading) {
      // The first function only marks the edit and enables the Apply button; the second applies at
      // once.
      plugin::TakeFieldNotice(code, [this] {
        m_modified = true;
        EnableApply(true);
      }, [this] {
        m_modified = false;
        Apply();
      });
    }
    return TRUE;
  }
  if (id == 3 && code == BN_CLICKED) {
    Apply();
    return TRUE;
  }
  if (id == IDC_DP2XX_SC_CONFIG && code == BN_CLICKED) {
    m_device.SetConfigureFromUnit(true);
    if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
    m_device.RereadSoon();
    return TRUE;
  }
  return CScrollingDlg::OnCommand(wParam, lParam);
}

// Takes the up-down notices of the row controls; other notices go to the base class. A negative
// iDelta counts as up.
BOOL SystemControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == UDN_DELTAPOS && static_cast<int>(header->idFrom) >= IDC_DP2XX_SC_FIRST &&
      static_cast<int>(header->idFrom) <= IDC_DP2XX_SC_LAST) {
    OnSpin(static_cast<int>(header->idFrom), reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0);
    *result = 0;
    return TRUE;
  }
  return CScrollingDlg::OnNotify(wParam, lParam, result);
}

// The last call the window makes. The device is told while the object still exists, and nothing
// may touch a member after the delete, so the object must have been created with new.
void SystemControl::PostNcDestroy() {
  m_device.SystemControlGone(this);
  delete this;
}

}  // namespace dp2xx
