/*
 * Collects the log, the report file, the time window and the columns, and hands them to
 * writeLeqReport. Handlers make a round trip: ReadControls pulls the fields into the members, the
 * handler changes one value, and ValuesToControls validates and redraws them. UpdateControlStates
 * joins in where a mode or check box changes what is enabled. The settings are written only by
 * OnCreateReport; window times and interval are not among them and start afresh with each opening.
 */
#include "LeqReportDlg.h"

#include "browse_text_file.h"
#include "time_fields.h"

#include <path_field.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/crt.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr TimeOfDayFields kFromTime{1965, 1967, 1969, 1971}, kToTime{1910, 1911, 1912, 1913};
// The interval has no seconds field, hence the 0 in the third place; ValidateTimes keeps it to
// whole minutes.
constexpr SpanFields kInterval{1914, 1915, 0};
constexpr int kPercentEdits[] = {CLeqReportDlg::kPercent1, CLeqReportDlg::kPercent2, CLeqReportDlg::kPercent3};
// Enabled only while the report covers a window of dates.
constexpr int kWindowControls[] = {1959, 1954, 1965, 1967, 1969, 1971, 1966, 1968, 1970, 1972, 1910, 1911, 1912,
                                   1913, 4408, 4409, 4410, 4411, 1960, 1961, 1962, 1963, 1964, 1948, 1949};
constexpr int kInterimControls[] = {4412, 4413, 1914, 1915, 1975, 1977};

}  // namespace

// Edit and spin ids alternate from 1965 to 1972, so these ranges span both kinds and the
// notification code tells them apart. The range from kL10 to kCustom3 covers six consecutive check
// boxes, an order ReadControls and ValuesToControls also rely on.
BEGIN_MESSAGE_MAP(CLeqReportDlg, CDialog)
  ON_BN_CLICKED(kCreateReport, OnCreateReport)
  ON_BN_CLICKED(kBrowseLog, OnBrowseLogFile)
  ON_BN_CLICKED(kBrowseReport, OnBrowseReportFile)
  ON_CONTROL_RANGE(BN_CLICKED, kEntireLog, kDateWindow, OnWindowMode)
  ON_CONTROL_RANGE(BN_CLICKED, kL10, kCustom3, OnFlag)
  ON_CONTROL_RANGE(BN_CLICKED, kInterim, kInterim, OnFlag)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, 1966, 1972, OnTimeSpin)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, 4408, 4413, OnTimeSpin)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1910, 1915, OnFieldLeft)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1955, 1957, OnFieldLeft)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1965, 1969, OnFieldLeft)
END_MESSAGE_MAP()

BOOL CLeqReportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The limits come from the settings buffers that OnCreateReport later stores the paths in.
  LimitPathEdit(this, kLogFile, sizeof m_settings.m_reportLogFile);
  LimitPathEdit(this, kReportFile, sizeof m_settings.m_reportReportFile);
  const time_t now = w32_time(nullptr);
  SetPickerTime(m_hWnd, kFromDate, now);
  SetPickerTime(m_hWnd, kToDate, now);
  // Both ends start at the same moment, so the user has to move at least one to get a window with
  // any length.
  m_fromTime = m_toTime = NowTimeOfDay();
  m_logFile = m_settings.m_reportLogFile;
  m_reportFile = m_settings.m_reportReportFile;
  m_options.l10 = m_settings.m_bReportIsL10;
  m_options.l50 = m_settings.m_bReportIsL50;
  m_options.l90 = m_settings.m_bReportIsL90;
  m_options.custom[0] = m_settings.m_bReportIsLA;
  m_options.custom[1] = m_settings.m_bReportIsLB;
  m_options.custom[2] = m_settings.m_bReportIsLC;
  m_options.percent[0] = m_settings.m_reportAPercent;
  m_options.percent[1] = m_settings.m_reportBPercent;
  m_options.percent[2] = m_settings.m_reportCPercent;
  // In seconds: one minute, the shortest interval ValidateTimes lets through.
  m_options.interval = 60;
  UpdateControlStates();
  ValuesToControls();
  return TRUE;
}

// Takes the fields as typed, without range checks, so a caller that goes on to use the times must
// run ValidateTimes, directly or through ValuesToControls.
void CLeqReportDlg::ReadControls() {
  m_options.window = IsDlgButtonChecked(kDateWindow) != 0;
  m_fromTime = ReadTimeOfDay(m_hWnd, kFromTime);
  m_toTime = ReadTimeOfDay(m_hWnd, kToTime);
  m_options.interval = ReadSpan(m_hWnd, kInterval);
  GetDlgItemText(kLogFile, m_logFile);
  GetDlgItemText(kReportFile, m_reportFile);
  // The order must follow the ids from kL10 upward: k = 3 is 1041, kCustom1, and so custom[0].
  bool* flags[] = {&m_options.l10, &m_options.l50, &m_options.l90,
                   &m_options.custom[0], &m_options.custom[1], &m_options.custom[2]};
  for (int k = 0; k < 6; ++k) *flags[k] = IsDlgButtonChecked(kL10 + k) != 0;
  m_options.interim = IsDlgButtonChecked(kInterim) != 0;
  for (int k = 0; k < 3; ++k) {
    char text[32] = "";
    GetDlgItemText(kPercentEdits[k], text, sizeof text);
    // An empty field reads as 0.
    m_options.percent[k] = std::atoi(text);
  }
}

void CLeqReportDlg::ValidateTimes() {
  // Clamps to between one minute and one day, then rounds to the nearest minute: 100 becomes 130 /
  // 60 * 60 = 120, and 86400 stays 86400, so rounding cannot pass the upper limit.
  m_options.interval = (std::clamp(m_options.interval, 60, 86400) + 30) / 60 * 60;
  m_fromTime = WrapTimeOfDay(m_fromTime);
  m_toTime = WrapTimeOfDay(m_toTime);
}

void CLeqReportDlg::UpdateControlStates() {
  for (int id : kWindowControls) ::EnableWindow(::GetDlgItem(m_hWnd, id), m_options.window);
  for (int id : kInterimControls) ::EnableWindow(::GetDlgItem(m_hWnd, id), m_options.interim);
  for (int k = 0; k < 3; ++k) ::EnableWindow(::GetDlgItem(m_hWnd, kPercentEdits[k]), m_options.custom[k]);
}

// Validation comes first, so the fields show the corrected values and a following ReadControls
// gets those back.
void CLeqReportDlg::ValuesToControls() {
  ValidateTimes();
  CheckRadioButton(kEntireLog, kDateWindow, m_options.window ? kDateWindow : kEntireLog);
  ShowTimeOfDay(m_hWnd, kFromTime, m_fromTime);
  ShowTimeOfDay(m_hWnd, kToTime, m_toTime);
  ShowSpan(m_hWnd, kInterval, m_options.interval);
  SetDlgItemText(kLogFile, m_logFile);
  SetDlgItemText(kReportFile, m_reportFile);
  const bool flags[] = {m_options.l10, m_options.l50, m_options.l90,
                        m_options.custom[0], m_options.custom[1], m_options.custom[2]};
  for (int k = 0; k < 6; ++k) CheckDlgButton(kL10 + k, flags[k]);
  CheckDlgButton(kInterim, m_options.interim);
  for (int k = 0; k < 3; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_options.percent[k]);
    SetDlgItemText(kPercentEdits[k], text);
  }
}

void CLeqReportDlg::OnWindowMode(UINT id) {
  ReadControls();
  // The clicked id decides the mode, replacing what ReadControls took from the button.
  m_options.window = id == kDateWindow;
  UpdateControlStates();
  ValuesToControls();
}

void CLeqReportDlg::OnFlag(UINT) {
  ReadControls();  // the check box has toggled its flag already
  UpdateControlStates();
  ValuesToControls();
}

// A nonzero result keeps the up-down control from moving its own position; the new value is worked
// out here from the fields and written back to them.
void CLeqReportDlg::OnTimeSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 1;
  ReadControls();
  switch (id) {
    case kFromAmPmSpin: m_fromTime = FlipAmPm(m_fromTime); break;
    case kToAmPmSpin: m_toTime = FlipAmPm(m_toTime); break;
    // The sums may leave the day: 23:30 plus an hour is 84600 + 3600 = 88200, which
    // ValuesToControls passes to WrapTimeOfDay before showing it.
    case 1966: m_fromTime += SpinStep(header, 3600); break;
    case 1968: m_fromTime += SpinStep(header, 60); break;
    case 1970: m_fromTime += SpinStep(header, 1); break;
    case 4408: m_toTime += SpinStep(header, 3600); break;
    case 4409: m_toTime += SpinStep(header, 60); break;
    case 4410: m_toTime += SpinStep(header, 1); break;
    case kIntervalHourSpin: m_options.interval += SpinStep(header, 3600); break;
    case kIntervalMinuteSpin: m_options.interval += SpinStep(header, 60); break;
    default: break;
  }
  ValuesToControls();
}

// Leaving a field normalizes it on the spot: an interval typed as 0 comes back as one minute.
void CLeqReportDlg::OnFieldLeft(UINT) {
  ReadControls();
  ValuesToControls();
}

void CLeqReportDlg::OnBrowseLogFile() {
  // The path typed so far is read first, so BrowseTextFile is given the current name and not an
  // older one.
  ReadControls();
  if (BrowseTextFile(this, m_logFile)) SetDlgItemText(kLogFile, m_logFile);
}

void CLeqReportDlg::OnBrowseReportFile() {
  ReadControls();
  if (BrowseTextFile(this, m_reportFile)) SetDlgItemText(kReportFile, m_reportFile);
}

// Enter only moves the focus to the create button; the base class is not called, so the dialog
// neither closes nor writes a report.
void CLeqReportDlg::OnOK() { GotoDlgCtrl(GetDlgItem(kCreateReport)); }

void CLeqReportDlg::OnCreateReport() {
  ReadControls();
  // The fields have just been read raw again, so the limits must be applied once more before the
  // values are used.
  ValidateTimes();
  // Files whose names the settings cannot keep whole are refused before anything is written.
  if (!TakePath(this, m_settings.m_reportLogFile, m_logFile) || !TakePath(this, m_settings.m_reportReportFile, m_reportFile))
    return;
  // The choices are kept even when the report then fails.
  m_settings.m_bReportIsL10 = m_options.l10;
  m_settings.m_bReportIsL50 = m_options.l50;
  m_settings.m_bReportIsL90 = m_options.l90;
  m_settings.m_bReportIsLA = m_options.custom[0];
  m_settings.m_bReportIsLB = m_options.custom[1];
  m_settings.m_bReportIsLC = m_options.custom[2];
  m_settings.m_reportAPercent = m_options.percent[0];
  m_settings.m_reportBPercent = m_options.percent[1];
  m_settings.m_reportCPercent = m_options.percent[2];

  // The pickers supply the day and the fields the time of day; both ends are filled in whichever
  // mode is chosen.
  m_options.from = LocalTimeAt(PickerDate(m_hWnd, kFromDate), m_fromTime);
  m_options.to = LocalTimeAt(PickerDate(m_hWnd, kToDate), m_toTime);
  const LeqReportResult result = writeLeqReport(m_logFile, m_reportFile, m_options);
  _log(256, "CLeqReportDlg::OnCreateReport result=%d\n", static_cast<int>(result));
  char text[600];
  switch (result) {
    case LeqReportResult::kWritten:
    // A report for which nothing was accepted closes the dialog just as a written one does.
    case LeqReportResult::kNothingAccepted:
      EndDialog(IDOK);
      return;
    case LeqReportResult::kCannotOpenLog:
      std::snprintf(text, sizeof text, "Unable to open %s", static_cast<const char*>(m_logFile));
      break;
    case LeqReportResult::kCannotOpenReport:
      std::snprintf(text, sizeof text, "Unable to open %s", static_cast<const char*>(m_reportFile));
      break;
    case LeqReportResult::kNotSpectrumLog:
      std::snprintf(text, sizeof text, "%s is not a spectrum log file.", static_cast<const char*>(m_logFile));
      break;
    case LeqReportResult::kNoMemory:
      // The program string goes through "%s" so that a percent sign in it is not taken as a
      // format.
      std::snprintf(text, sizeof text, "%s", static_cast<const char*>(m_host.ProgramString(62115)));
      break;
  }
  // Only the failures get here; the dialog stays open with its fields intact for another try.
  m_host.Message(text);
}
