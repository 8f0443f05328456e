/*
 * Shows the whole channel in a scrolling dialog and writes it back on Apply. FromModel turns the
 * record into displayable fields, and Exchange moves them to and from the controls. An edit marks
 * the dialog as pending; OnApply then compares each field with the model, stores and sends those
 * that differ, and shows the result again. Spins act at once, after applying pending edits.
 * m_shown remembers what was last displayed, so refreshes from outside do not overwrite the user's
 * typing.
 */
#include "ashly_system_control.h"
#include <typed_number.h>

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <field_notices.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdlib>
#include <strings.h>

#include "CMyeq.h"
#include "ashly_dialog_ids.h"
#include "value_tables.h"

namespace ashly {

namespace {
// Notices from control ids in this range count as field edits; the rest go to the base class.
constexpr int kFirstField = 1400, kLastField = 1455;
}

// RefreshIfChanged relies on this to decide whether to rewrite the controls, so a field added to
// Fields must be compared here too or its changes will not appear.
bool CSystemControlDlg::Fields::operator==(const Fields& o) const {
  return mute == o.mute && delayIn == o.delayIn && highPassIn == o.highPassIn && lowPassIn == o.lowPassIn &&
         limiterIn == o.limiterIn && preEq == o.preEq && gain == o.gain && delay == o.delay && highPass == o.highPass &&
         lowPass == o.lowPass && ratio == o.ratio && channel == o.channel && threshold == o.threshold &&
         attack == o.attack && release == o.release;
}

BEGIN_MESSAGE_MAP(CSystemControlDlg, CScrollingDlg)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CScrollingDlg(IDD_ASHLY_SYSTEM_CONTROL, device.ControlPlace()), m_device(device) {}

BOOL CSystemControlDlg::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  InitScrolling();
  std::string name = m_device.PrimaryName();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SetWindowText(("eqlink27 System Control - " + name).c_str());
  RefreshFromModel();
  return TRUE;
}

CSystemControlDlg::Fields CSystemControlDlg::FromModel() const {
  const Channel& c = m_device.Channel();
  Fields f;
  char text[64];
  std::snprintf(text, sizeof text, "Ch %d (MIDI %d)", m_device.CurrentChannel() + 1, m_device.MidiChannel() + 1);
  f.channel = text;
  // Without a known model there is no layout to read the record by, so only the channel caption is
  // filled in.
  if (c.model != kModelGraphic && c.model != kModelParametric) return f;
  const Layout& layout = LayoutOf(c.model);
  f.mute = c.mute ? 1 : 0;
  f.gain = m_device.FormatPanelGain().c_str();
  f.delay = m_device.FormatDelay().c_str();
  f.delayIn = c.Switch(kDelayIn) ? 1 : 0;
  f.highPass = m_device.FormatFreq(HighPassHandle(c.model)).c_str();
  f.lowPass = m_device.FormatFreq(LowPassHandle(c.model)).c_str();
  // One bit governs both filters, so both boxes show the same state.
  f.highPassIn = f.lowPassIn = c.Switch(kFiltersIn) ? 1 : 0;
  // The byte holds the threshold plus 64: 44 shows as -20, 64 as 0 and 84 as 20.
  f.threshold = c.At(layout.threshold) - 64;
  f.limiterIn = c.Switch(kLimiterIn) ? 1 : 0;
  f.ratio = RatioText(c.model, c.At(layout.ratio)).c_str();
  f.attack = AttackCodeToMs(c.At(layout.attack));
  f.release = ReleaseCodeToMs(c.At(layout.release));
  f.preEq = c.Switch(kPreEqOff) ? 0 : 1;
  return f;
}

void CSystemControlDlg::DoDataExchange(CDataExchange* dx) {
  CScrollingDlg::DoDataExchange(dx);
  DDX_Text(dx, IDC_SC_CHANNEL_NAME, m_fields.channel);
  DDX_Check(dx, IDC_SC_MUTE, m_fields.mute);
  DDX_Text(dx, IDC_SC_GAIN, m_fields.gain);
  DDX_Text(dx, IDC_SC_DELAY, m_fields.delay);
  DDX_Check(dx, IDC_SC_DELAY_IN, m_fields.delayIn);
  DDX_Text(dx, IDC_SC_HIGH_PASS, m_fields.highPass);
  DDX_Check(dx, IDC_SC_HIGH_PASS_IN, m_fields.highPassIn);
  DDX_Text(dx, IDC_SC_LOW_PASS, m_fields.lowPass);
  DDX_Check(dx, IDC_SC_LOW_PASS_IN, m_fields.lowPassIn);
  DDX_Text(dx, IDC_SC_THRESHOLD, m_fields.threshold);
  DDX_Check(dx, IDC_SC_LIMITER_IN, m_fields.limiterIn);
  DDX_Text(dx, IDC_SC_RATIO, m_fields.ratio);
  DDX_Text(dx, IDC_SC_ATTACK, m_fields.attack);
  DDX_Text(dx, IDC_SC_RELEASE, m_fields.release);
  DDX_Check(dx, IDC_SC_PRE_EQ, m_fields.preEq);
}

// One exchange at a time: a nested one (a change notice while the fields are written) is skipped.
bool CSystemControlDlg::Exchange(BOOL save) {
  if (m_exchanging) return false;
  m_exchanging = true;
  // Set only while the controls are being filled, so OnCommand can tell the dialog's own changes
  // from the user's.
  m_writing = !save;
  const bool done = UpdateData(save) != FALSE;
  m_writing = false;
  m_exchanging = false;
  return done;
}

void CSystemControlDlg::EnableApply(bool enable) { ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SC_APPLY_BUTTON), enable); }

void CSystemControlDlg::RefreshFromModel() {
  if (!m_hWnd) return;
  m_fields = FromModel();
  Exchange(FALSE);
  // Apply is disabled and the snapshot taken after the controls are written, so that snapshot is
  // the state against which later edits are measured.
  EnableApply(false);
  m_pending = false;
  m_shown.Take(m_hWnd);
}

void CSystemControlDlg::RefreshIfChanged() {
  if (!m_hWnd || m_exchanging) return;
  // Text the user has really changed is left in place. If edits were made but the controls are
  // back to what was shown, the refresh goes ahead.
  if (m_pending && !m_shown.ChangedSince(m_hWnd).empty()) return;
  m_pending = false;
  const Fields model = FromModel();
  if (model == m_fields) return;
  m_fields = model;
  Exchange(FALSE);
  m_shown.Take(m_hWnd);
}

void CSystemControlDlg::OnApply() {
  // The fields the user left as they were shown show the model again and send nothing.
  m_shown.KeepOnlyUserChanges(m_hWnd, [this] {
    m_fields = FromModel();
    Exchange(FALSE);
  });
  // A failed exchange, such as text in a numeric field that is not a number, stops here before the
  // model is touched.
  if (!Exchange(TRUE)) return;
  m_pending = false;
  // This refers to the live channel, not a copy: each edit must be in it before the matching send,
  // which reads the value from there.
  Channel& c = m_device.EditChannel();
  if (c.model != kModelGraphic && c.model != kModelParametric) return;
  const Layout& layout = LayoutOf(c.model);
  const Fields& f = m_fields;
  auto report = [this] { m_device.ReportStatus(1); };
  if ((f.mute != 0) != c.mute) {
    c.mute = f.mute != 0;
    m_device.SendMute();
    report();
  }
  // A text that is no number leaves its value as it is.
  if (std::string(f.gain) != m_device.FormatPanelGain()) {
    const bool off = strncasecmp(f.gain, "-inf", 4) == 0;
    // "-inf" is tested apart from the number, and db is read only when the text was not off.
    if (const std::optional<double> db = plugin::ReadTypedNumber(f.gain); off || db) {
      m_device.SetPanelGain(off ? kOff : static_cast<float>(*db));
      report();
    }
  }
  if (std::string(f.delay) != m_device.FormatDelay())
    if (const std::optional<double> ms = plugin::ReadTypedNumber(f.delay)) m_device.SetDelay(*ms);
  if ((f.delayIn != 0) != c.Switch(kDelayIn)) {
    c.ToggleSwitch(kDelayIn);
    m_device.SendSwitch(&Controllers::delayIn, kDelayIn);
  }
  const int highPass = HighPassHandle(c.model), lowPass = LowPassHandle(c.model);
  for (const auto& [handle, text] : {std::pair{highPass, std::string(f.highPass)}, std::pair{lowPass, std::string(f.lowPass)}}) {
    if (text == m_device.FormatFreq(handle)) continue;
    if (const std::optional<float> hz = m_device.ParseFreqText(handle, text)) {
      m_device.SetFreq(handle, *hz);
      report();
    }
  }
  const bool filtersIn = c.Switch(kFiltersIn);
  // Toggles once if either box differs from the shared bit. With the filters in, clearing only the
  // high pass box switches both out, and the closing refresh clears the other box.
  if ((f.highPassIn != 0) != filtersIn || (f.lowPassIn != 0) != filtersIn) {
    c.ToggleSwitch(kFiltersIn);
    m_device.SendSwitch(&Controllers::filtersIn, kFiltersIn);
    report();
  }
  if (f.threshold != c.At(layout.threshold) - 64) {
    // Limits the value to -20 to 20 and rounds to the nearest whole step. The added 64 keeps the
    // sum positive, so truncation rounds negatives properly too: -3.7 gives 60.8, stored as 60,
    // which is -4.
    const int byte = f.threshold > 20 ? 84 : f.threshold < -20 ? 44 : static_cast<int>(f.threshold + 64.5);
    c.At(layout.threshold) = static_cast<uint8_t>(byte);
    m_device.SendSetting(&Controllers::threshold, layout.threshold);
  }
  if ((f.limiterIn != 0) != c.Switch(kLimiterIn)) {
    c.ToggleSwitch(kLimiterIn);
    m_device.SendSwitch(&Controllers::limiterIn, kLimiterIn);
  }
  // Both sides are compared as float, so an untouched field matches the value its code gives and
  // is not sent again.
  if (static_cast<float>(f.attack) != AttackCodeToMs(c.At(layout.attack))) {
    c.At(layout.attack) = static_cast<uint8_t>(AttackMsToCode(static_cast<float>(f.attack)));
    m_device.SendSetting(&Controllers::attack, layout.attack);
  }
  if (static_cast<float>(f.release) != ReleaseCodeToMs(c.At(layout.release))) {
    c.At(layout.release) = static_cast<uint8_t>(ReleaseMsToCode(static_cast<float>(f.release)));
    m_device.SendSetting(&Controllers::release, layout.release);
  }
  // The box means "on" while the bit means "off", so equal truth values are the ones that
  // disagree.
  if ((f.preEq != 0) == c.Switch(kPreEqOff)) {
    c.ToggleSwitch(kPreEqOff);
    m_device.SendSwitch(&Controllers::preEqOff, kPreEqOff);
  }
  m_device.UpdateModified();
  RefreshFromModel();
}

BOOL CSystemControlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_SC_APPLY_BUTTON && code == BN_CLICKED) {
    OnApply();
    return TRUE;
  }
  if (id == IDC_SC_CONFIG_BUTTON && code == BN_CLICKED) {
    m_device.SetConfigureFromPanel(true);
    if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
    return TRUE;
  }
  if (id >= kFirstField && id <= kLastField && plugin::TakeFieldNotice(code, [this] {
        // Filling the controls raises the same notices as typing; without this test every refresh
        // would mark the dialog as edited.
        if (m_writing) return;
        m_pending = true;
        EnableApply(true);
      }, [this] { OnApply(); }))
    return TRUE;
  return CScrollingDlg::OnCommand(wParam, lParam);
}

BOOL CSystemControlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The test takes all ids from the gain spin to the release spin, so these ids must stay
  // together; one without a case in OnSpin steps nothing.
  if (header && header->code == UDN_DELTAPOS && header->idFrom >= IDC_SC_GAIN_SPIN &&
      header->idFrom <= IDC_SC_RELEASE_SPIN) {
    OnSpin(static_cast<int>(header->idFrom), reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta < 0);
    *result = 0;
    return TRUE;
  }
  return CScrollingDlg::OnNotify(wParam, lParam, result);
}

void CSystemControlDlg::OnSpin(int id, bool up) {
  // Typed edits are applied first, so the step starts from the value the user sees.
  if (m_pending) OnApply();
  Channel& c = m_device.EditChannel();
  if (c.model != kModelGraphic && c.model != kModelParametric) return;
  const Layout& layout = LayoutOf(c.model);
  auto step = [&](int offset, int lo, int hi, uint8_t Controllers::*controller) {
    // The limits are tested before the cast to a byte; a step beyond them is dropped without
    // sending.
    const int next = c.At(offset) + (up ? 1 : -1);
    if (next < lo || next > hi) return;
    c.At(offset) = static_cast<uint8_t>(next);
    m_device.SendSetting(controller, offset);
  };
  switch (id) {
  case IDC_SC_GAIN_SPIN: m_device.StepPanelGain(up); break;
  // The delay is stepped as a number read back from its formatted text, not as a record byte like
  // the threshold.
  case IDC_SC_DELAY_SPIN: m_device.SetDelay(plugin::TypedNumber(m_device.FormatDelay().c_str()) + (up ? 0.020833 : -0.020833)); break;
  case IDC_SC_HIGH_PASS_SPIN: m_device.StepFreqIndex(HighPassHandle(c.model), up, true); break;
  case IDC_SC_LOW_PASS_SPIN: m_device.StepFreqIndex(LowPassHandle(c.model), up, true); break;
  case IDC_SC_THRESHOLD_SPIN: step(layout.threshold, 44, 84, &Controllers::threshold); break;
  case IDC_SC_RATIO_SPIN: step(layout.ratio, 60, 68, &Controllers::ratio); break;
  case IDC_SC_ATTACK_SPIN: step(layout.attack, 61, 67, &Controllers::attack); break;
  case IDC_SC_RELEASE_SPIN: step(layout.release, 61, 67, &Controllers::release); break;
  default: break;
  }
  m_device.UpdateModified();
  m_device.ReportStatus(0);
  RefreshIfChanged();
}

void CSystemControlDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CScrollingDlg::OnActivate(state, other, minimized);
  plugin::FollowActivation(m_device.DialogHost(), state);
}

// The last call the window receives. The device is told first, so that it can let go of the dialog
// before the object deletes itself; it must therefore have been created with new, and nothing may
// use it afterwards.
void CSystemControlDlg::PostNcDestroy() {
  m_device.SystemControlGone(this);
  delete this;
}

}  // namespace ashly
