/*
 * Sets up a timed average into a register, a level log or a spectrum log, and starts it. m_values
 * and the other members mirror the controls: handlers call ReadControls, change one value, then
 * let ValuesToControls validate and redraw everything, with UpdateControlStates in between when
 * type, start mode or trigger may change. OnStart repeats the read and validation, asks
 * LogCanStart and ConfirmOverwrite, and passes the choices to the host in a TimedStart. Apart from
 * the overwrite warning's check box, nothing is written to the settings here.
 */
#include "LeqSettingsDlg.h"

#include "TimedMeasurementDlg.h"
#include "TimedStart.h"
#include "browse_text_file.h"
#include "log_file_probe.h"
#include "time_fields.h"

#include <OverwriteRefDlg.h>
#include <message_ids.h>
#include <path_field.h>
#include <tqlog.h>
#include <weighting_curve.h>
#include <win32/controls.h>
#include <win32/crt.h>

#include <string>

namespace {

// Ids run hours, minutes, seconds; the time of day adds its AM/PM field.
constexpr SpanFields kCountDown{1903, 1904, 1905}, kPeriod{1910, 1911, 1912}, kDuration{1913, 1914, 1915};
constexpr TimeOfDayFields kStartTime{1906, 1907, 1908, CLeqSettingsDlg::kAmPm};

// The controls each rule enables or shows.
constexpr int kCountDownControls[] = {4401, 4402, 4403, 1903, 1904, 1905, 1944, 1945};
constexpr int kStartAtControls[] = {1953, 4407, 4404, 4405, 4406, 1909, 1906, 1907, 1908, 1946, 1947};
// Shown for type 1 only; the next three lists belong to the log types, and UpdateControlStates
// hides whatever the current type does not use.
constexpr int kAverageControls[] = {1919, 1920, 1921, 1952, 1918, 1935, 1917};
constexpr int kLogFileControls[] = {1924, 1941, 1954, 1925, 1926};
constexpr int kSplControls[] = {1937, 1934};
constexpr int kResolutionControls[] = {1939, 1940, 1927, 1928, 1929, 1930, 1931};
constexpr int kDurationHourMinute[] = {4411, 4412, 1913, 1914, 1950};
constexpr int kPeriodSeconds[] = {4410, 1912, 1980};
constexpr int kDurationSeconds[] = {4413, 1915, 1951};

// N is deduced from the array, so lists of different lengths need no count passed along.
template <size_t N>
void EnableAll(HWND dialog, const int (&ids)[N], bool on) {
  for (int id : ids) ::EnableWindow(::GetDlgItem(dialog, id), on);
}
template <size_t N>
void ShowAll(HWND dialog, const int (&ids)[N], bool on) {
  for (int id : ids) ::ShowWindow(::GetDlgItem(dialog, id), on ? SW_SHOW : SW_HIDE);
}

}  // namespace

// The timed average button has an id apart from the two log buttons, so two ranges lead to OnType.
BEGIN_MESSAGE_MAP(CLeqSettingsDlg, CDialog)
  ON_BN_CLICKED(kStart, OnStart)
  ON_BN_CLICKED(kCreateReport, OnCreateReport)
  ON_BN_CLICKED(kBrowse, OnBrowse)
  ON_CONTROL_RANGE(BN_CLICKED, kTimedAverage, kTimedAverage, OnType)
  ON_CONTROL_RANGE(BN_CLICKED, kLeqLog, kSpectrumLog, OnType)
  ON_CONTROL_RANGE(BN_CLICKED, kCountDownMode, kStartAtMode, OnStartMode)
  ON_CONTROL_RANGE(BN_CLICKED, kOctave1, kOctave24, OnResolution)
  ON_CONTROL_RANGE(BN_CLICKED, kTrigger, kLead, OnGeneratorCheck)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, kFirstSpin, kLastSpin, OnSpin)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1903, 1908, OnFieldLeft)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1910, 1915, OnFieldLeft)
END_MESSAGE_MAP()

CLeqSettingsDlg::CLeqSettingsDlg(ITimedHost& host, CWnd* parent)
    : CDialog(IDD, parent), m_host(host), m_settings(host.Settings()) {}

BOOL CLeqSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LimitPathEdit(this, kFileName, sizeof m_settings.m_logFilePath);
  const int lastType = m_settings.m_logCurrentType;
  // An unknown stored type falls back to the timed average.
  m_values.type = lastType >= 1 && lastType <= 3 ? lastType : 1;
  // The start mode is not restored: the dialog opens on the countdown.
  m_values.startMode = 0;
  // Resolutions run from 2 to 6 and map onto the five radio buttons from kOctave1, so anything
  // else becomes 2.
  m_values.resolution = m_settings.m_xScale >= 2 && m_settings.m_xScale <= 6 ? m_settings.m_xScale : 2;
  m_values.countDown = m_settings.m_logTimeCountDown;
  m_values.period = m_settings.m_logTimePeriod;
  m_values.duration = m_settings.m_logTimeDuration;
  m_values.startTimeOfDay = NowTimeOfDay();
  SetPickerTime(m_hWnd, kStartDate, w32_time(nullptr));
  // The stored default, one blank, shows as an empty field: a name typed into it starts where it is typed.
  m_file = NamesNoFile(m_settings.m_logFilePath) ? "" : m_settings.m_logFilePath;
  m_splWeight = m_settings.m_splType >= 0 && m_settings.m_splType <= 2 ? m_settings.m_splType : 2;
  m_comment = m_host.TimedComment();
  m_trigger = m_settings.m_bLogGenTrigger;
  m_lead = m_settings.m_bLogGenLead;

  // The order of insertion is the meaning of m_splWeight: 0 is A, 1 is C, 2 is Flat, the fallback
  // chosen above.
  for (const char* name : {"A Weight", "C Weight", "Flat"})
    ::SendDlgItemMessageA(m_hWnd, kSplWeight, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  ::SendDlgItemMessageA(m_hWnd, kRtaWeight, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("None"));
  // "None" holds position 0, so the curves count from 1; OnStart turns the position back into a
  // curve by walking the same list.
  int position = 1;
  for (WeightingCurve* curve = m_host.WeightingCurves(); curve; curve = curve->next, ++position) {
    std::string name;
    curve->GetName(name);
    ::SendDlgItemMessageA(m_hWnd, kRtaWeight, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (curve == m_host.RtaWeighting()) m_rtaWeight = position;
  }
  // Group E holds the reference average while that option is on.
  const int groups = m_settings.m_bRefeAverage ? 4 : 5;
  // The list index is group x 4 + slot - 1, so C2 is 2 x 4 + 1 = 9. The index is used directly as
  // the register number.
  for (int g = 0; g < groups; ++g)
    for (int slot = 1; slot <= 4; ++slot) {
      const char name[3] = {static_cast<char>('A' + g), static_cast<char>('0' + slot), 0};
      ::SendDlgItemMessageA(m_hWnd, kRegister, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
  const int lastRegister = m_host.TargetRegister();
  // A register in group E, 16 to 19, falls back to A1 when only four groups are offered.
  m_register = lastRegister >= 0 && lastRegister < groups * 4 ? lastRegister : 0;
  UpdateControlStates();
  ValuesToControls();
  return TRUE;
}

// Type, start mode and resolution are not read here; they change only in their click handlers. The
// spans are taken unchecked, so ValidateTimedValues has to follow.
void CLeqSettingsDlg::ReadControls() {
  m_values.countDown = ReadSpan(m_hWnd, kCountDown);
  m_values.period = ReadSpan(m_hWnd, kPeriod);
  m_values.duration = ReadSpan(m_hWnd, kDuration);
  m_values.startTimeOfDay = ReadTimeOfDay(m_hWnd, kStartTime);
  GetDlgItemText(kFileName, m_file);
  GetDlgItemText(kComment, m_comment);
  m_trigger = IsDlgButtonChecked(kTrigger) ? 1 : 0;
  m_lead = IsDlgButtonChecked(kLead) ? 1 : 0;
  auto selection = [this](int id, int fallback) {
    // CB_GETCURSEL gives -1 when nothing is selected; the previous choice is then kept.
    const int s = static_cast<int>(::SendDlgItemMessageA(m_hWnd, id, CB_GETCURSEL, 0, 0));
    return s >= 0 ? s : fallback;
  };
  m_splWeight = selection(kSplWeight, m_splWeight);
  m_register = selection(kRegister, m_register);
  m_rtaWeight = selection(kRtaWeight, m_rtaWeight);
}

// Works from the members alone, so m_trigger must be fresh from ReadControls when the trigger box
// was clicked.
void CLeqSettingsDlg::UpdateControlStates() {
  const int type = m_values.type;
  EnableAll(m_hWnd, kCountDownControls, m_values.startMode == 0);
  EnableAll(m_hWnd, kStartAtControls, m_values.startMode == 1);
  ShowAll(m_hWnd, kAverageControls, type == 1);
  ShowAll(m_hWnd, kLogFileControls, type == 2 || type == 3);
  ShowAll(m_hWnd, kSplControls, type == 2);
  ShowAll(m_hWnd, kResolutionControls, type == 3);
  // The duration is open to the two log types, its seconds only to type 3; the period's seconds
  // are closed to type 2.
  EnableAll(m_hWnd, kDurationHourMinute, type == 2 || type == 3);
  EnableAll(m_hWnd, kPeriodSeconds, type == 1 || type == 3);
  EnableAll(m_hWnd, kDurationSeconds, type == 3);
  ::ShowWindow(::GetDlgItem(m_hWnd, kLead), m_trigger ? SW_SHOW : SW_HIDE);
}

void CLeqSettingsDlg::ValuesToControls() {
  // Runs before anything is shown, so the fields and the size estimate below use the same
  // corrected values.
  ValidateTimedValues(m_values);
  CheckDlgButton(kTimedAverage, m_values.type == 1);
  CheckDlgButton(kLeqLog, m_values.type == 2);
  CheckDlgButton(kSpectrumLog, m_values.type == 3);
  CheckRadioButton(kCountDownMode, kStartAtMode, m_values.startMode ? kStartAtMode : kCountDownMode);
  // Resolution 2 is the first button, so 4 selects kOctave1 + 2; OnResolution does the reverse.
  CheckRadioButton(kOctave1, kOctave24, kOctave1 + m_values.resolution - 2);
  ShowSpan(m_hWnd, kCountDown, m_values.countDown);
  ShowSpan(m_hWnd, kPeriod, m_values.period);
  ShowSpan(m_hWnd, kDuration, m_values.duration);
  ShowTimeOfDay(m_hWnd, kStartTime, m_values.startTimeOfDay);
  CheckDlgButton(kTrigger, m_trigger);
  CheckDlgButton(kLead, m_lead);
  SetDlgItemText(kFileName, m_file);
  SetDlgItemText(kComment, m_comment);
  ::SendDlgItemMessageA(m_hWnd, kSplWeight, CB_SETCURSEL, static_cast<WPARAM>(m_splWeight), 0);
  ::SendDlgItemMessageA(m_hWnd, kRegister, CB_SETCURSEL, static_cast<WPARAM>(m_register), 0);
  ::SendDlgItemMessageA(m_hWnd, kRtaWeight, CB_SETCURSEL, static_cast<WPARAM>(m_rtaWeight), 0);
  SetDlgItemText(kFileSize, EstimatedSizeText(EstimatedLogSize(m_values, m_settings.m_fftRta)).c_str());
}

void CLeqSettingsDlg::OnType(UINT id) {
  ReadControls();
  m_values.type = id == kTimedAverage ? 1 : id == kLeqLog ? 2 : 3;
  UpdateControlStates();
  ValuesToControls();
}

void CLeqSettingsDlg::OnStartMode(UINT id) {
  ReadControls();
  m_values.startMode = id == kStartAtMode ? 1 : 0;
  UpdateControlStates();
  ValuesToControls();
}

void CLeqSettingsDlg::OnResolution(UINT id) {
  ReadControls();
  m_values.resolution = static_cast<int>(id - kOctave1) + 2;
  // No control is enabled or shown by resolution, so UpdateControlStates is not needed; the redraw
  // renews the estimated size.
  ValuesToControls();
}

void CLeqSettingsDlg::OnGeneratorCheck(UINT) {
  ReadControls();
  // The lead box is visible only while the trigger is on, so a click on the trigger has to refresh
  // the states.
  UpdateControlStates();
  ValuesToControls();
}

void CLeqSettingsDlg::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 1;  // the fields are set here, not by the control
  ReadControls();
  if (id == kAmPmSpin) {
    m_values.startTimeOfDay = FlipAmPm(m_values.startTimeOfDay);
  } else {
    static const int kUnits[] = {3600, 60, 1};
    const int k = static_cast<int>(id - kFirstSpin);  // 0..12 without 6 (the AM/PM spin)
    // With the AM/PM spin taken out, the spins come in threes of hours, minutes and seconds. For k
    // = 8 the index is 7: 7 % 3 = 1 gives a unit of 60, and 7 / 3 = 2 picks the period.
    const int step = SpinStep(header, kUnits[(k < 6 ? k : k - 1) % 3]);
    // The order must follow the spin ids: countdown, start time, period, duration.
    int* targets[] = {&m_values.countDown, &m_values.startTimeOfDay, &m_values.period, &m_values.duration};
    *targets[(k < 6 ? k : k - 1) / 3] += step;
  }
  ValuesToControls();
}

void CLeqSettingsDlg::OnFieldLeft(UINT) {
  ReadControls();
  ValuesToControls();
}

void CLeqSettingsDlg::OnBrowse() {
  ReadControls();
  if (BrowseTextFile(this, m_file)) SetDlgItemText(kFileName, m_file);
}

void CLeqSettingsDlg::OnCreateReport() {
  // Closes as a cancel first, so nothing entered here is carried over when the host opens the
  // report.
  EndDialog(IDCANCEL);
  m_host.ViewCommand(kReportCommand);
}

// Enter only moves the focus to the start button, so a measurement is not started by accident from
// a field.
void CLeqSettingsDlg::OnOK() { GotoDlgCtrl(GetDlgItem(kStart)); }

// Asks only if the warning is still on and the chosen register holds a trace. Cancelling returns
// false and leaves the setting alone, even if the box was ticked.
bool CLeqSettingsDlg::ConfirmOverwrite() {
  if (m_settings.m_bNoWarnRegOverwrite || !m_host.RegisterHoldsTrace(m_register)) return true;
  COverwriteRefDlg warning(this);
  if (warning.DoModal() != IDOK) return false;
  m_settings.m_bNoWarnRegOverwrite = warning.m_doNotWarn ? 1 : 0;
  return true;
}

// A log that would run its whole window and write nothing does not start:
// the user learns why and the dialog stays open.
bool CLeqSettingsDlg::LogCanStart() {
  if (m_values.type == 2 && !m_host.LevelsCalibrated()) {
    m_host.MessageId(kLeqLogNeedsCalibration, "");
    return false;
  }
  // A log file whose name the settings cannot keep whole would be another file.
  const bool fits = static_cast<size_t>(m_file.GetLength()) < sizeof m_settings.m_logFilePath;
  // The length must be strictly below the buffer size to leave room for the terminating zero. The
  // file is probed only if the name fits, and type 1 skips both tests since it writes to a
  // register.
  if ((m_values.type == 2 || m_values.type == 3) && (!fits || !LogFileCanBeCreated(m_file))) {
    m_host.MessageId(kLogFileNotCreated, m_file);
    // Puts the user back in the field that has to change.
    GotoDlgCtrl(GetDlgItem(kFileName));
    return false;
  }
  return true;
}

void CLeqSettingsDlg::OnStart() {
  ReadControls();
  // The field being edited may hold a value no handler has corrected yet, so the limits are
  // applied again before use.
  ValidateTimedValues(m_values);
  if (!LogCanStart()) return;
  if (m_values.type == 1 && !ConfirmOverwrite()) return;

  TimedStart start;
  start.type = m_values.type;
  start.resolution = m_values.resolution;
  start.countDown = m_values.countDown;
  start.period = m_values.period;
  start.duration = m_values.duration;
  start.genTrigger = m_trigger;
  start.genLead = m_lead;
  start.file = m_file;
  start.splWeight = m_splWeight;
  start.targetRegister = m_register;
  start.comment = m_comment;
  WeightingCurve* curve = m_host.WeightingCurves();
  // Position 1 is the head of the list, so position 3 takes two steps; a list that ends sooner
  // leaves a null pointer.
  for (int k = 1; curve && k < m_rtaWeight; ++k) curve = curve->next;
  // At position 0 the loop does not move and curve is still the first one, so "None" needs its own
  // test.
  start.rtaWeighting = m_rtaWeight > 0 ? curve : nullptr;
  // The countdown runs from this click, not from when the dialog opened; a fixed start joins the
  // picker's date with the time of day.
  start.start = m_values.startMode == 1 ? LocalTimeAt(PickerDate(m_hWnd, kStartDate), m_values.startTimeOfDay)
                                        : w32_time(nullptr) + m_values.countDown;
  // The host receives the start before the measurement window opens on it, and this dialog closes
  // last.
  m_host.StartTimedMeasurement(start);
  CTimedMeasurementDlg::Open(m_host);
  EndDialog(IDOK);
}
