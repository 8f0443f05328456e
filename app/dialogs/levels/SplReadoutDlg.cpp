/*
 * Copies the settings into members on opening, lets the exchange move them to and from the
 * controls, and writes them all back on OK. The log file's path, interval and on/off switch are
 * also stored as soon as they change, so those changes remain after Cancel. The calibration and
 * Leq buttons end the dialog with their own control ID as the result, which tells the caller what
 * was asked for.
 */
#include "SplReadoutDlg.h"

#include "browse_text_file.h"

#include <afx/DDX.h>
#include <path_field.h>
#include <tqlog.h>
#include <window_placement.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CSplReadoutDlg, CDialog)
  ON_BN_CLICKED(kCalibrateUsingPeak, OnCalibrateUsingPeak)
  ON_BN_CLICKED(kFullScale, OnFullScale)
  ON_BN_CLICKED(kLeqSettings, OnLeqSettings)
  ON_BN_CLICKED(kBrowse, OnBrowse)
  ON_BN_CLICKED(kLogging, OnLogging)
  ON_EN_KILLFOCUS(kFile, OnFileLeft)
  ON_EN_KILLFOCUS(kInterval, OnIntervalLeft)
END_MESSAGE_MAP()

CString CSplReadoutDlg::CalibrationText(bool impulse, float offset) {
  // Impulse mode takes precedence over any offset.
  if (impulse) return "SPL Not Shown In Impulse Mode";
  // An offset of exactly zero stands for full scale; others lose their fraction in the text, so
  // 94.7 reads 94.
  if (offset == 0.0f) return "Calibrated to Full Scale";
  CString text;
  text.Format("SPL Calibration: 0 dB-FS = %d dB SPL", static_cast<int>(offset));
  return text;
}

BOOL CSplReadoutDlg::OnInitDialog() {
  // The value becomes a combo index, and the list has three entries, 0 to 2; a stored value
  // outside is pulled to the nearest.
  m_weight = std::clamp(m_settings.m_splType, 0, 2);
  m_speed = std::clamp(m_settings.m_splAveraged, 0, 2);
  m_peak = m_settings.m_bMeterPeakHold ? 1 : 0;
  m_holdTime = m_settings.m_meterPeakDuration;
  m_alarm1Level = m_settings.m_alarmShortLevel;
  m_alarm1Time = m_settings.m_alarmShortTime;
  m_alarm1Blink = m_settings.m_bAlarmShortBlink ? 1 : 0;
  m_alarm2Level = m_settings.m_alarmLongLevel;
  m_alarm2Time = m_settings.m_alarmLongTime;
  m_alarm2Blink = m_settings.m_bAlarmLongBlink ? 1 : 0;
  m_intervalSeconds = m_settings.m_splFileInterval / 1000;
  m_logging = m_settings.m_bSplFileEnabled ? 1 : 0;
  m_file = m_settings.m_splFilePath;
  // The entries must be in the lists before the base call below, because its exchange selects by
  // index and an empty list has nothing to select.
  for (const char* name : {"A Weight", "C Weight", "Flat"})
    ::SendDlgItemMessageA(m_hWnd, kWeight, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  for (const char* name : {"Fast", "Slow", "Inst"})
    ::SendDlgItemMessageA(m_hWnd, kSpeed, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  CDialog::OnInitDialog();  // shows the fields
  LimitPathEdit(this, kFile, sizeof m_settings.m_splFilePath);
  SetDlgItemText(kCalibration, CalibrationText(m_state.impulse, m_settings.m_engDB));
  // Weighting can be changed when calibrated and while no Leq is active; speed needs the
  // calibration alone.
  const bool weight = m_state.calibrated && !m_state.leqActive;
  for (int id : {kWeight, kWeightLabel}) ::EnableWindow(::GetDlgItem(m_hWnd, id), weight);
  for (int id : {kSpeed, kSpeedLabel}) ::EnableWindow(::GetDlgItem(m_hWnd, id), m_state.calibrated);
  ::EnableWindow(::GetDlgItem(m_hWnd, kCalibrateUsingPeak), m_state.canCalibratePeak);
  MoveWindowToCursor(m_hWnd);
  return TRUE;
}

void CSplReadoutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_CBIndex(dx, kWeight, m_weight);
  DDX_CBIndex(dx, kSpeed, m_speed);
  DDX_Check(dx, kPeak, m_peak);
  DDX_Text(dx, kHoldTime, m_holdTime);
  DDV_MinMaxInt(dx, m_holdTime, 1, 100);
  DDX_Text(dx, kAlarm1Level, m_alarm1Level);
  // The alarm fields have no range check here; OnOK clamps them without a message.
  DDX_Text(dx, kAlarm1Time, m_alarm1Time);
  DDX_Check(dx, kAlarm1Blink, m_alarm1Blink);
  DDX_Text(dx, kAlarm2Level, m_alarm2Level);
  DDX_Text(dx, kAlarm2Time, m_alarm2Time);
  DDX_Check(dx, kAlarm2Blink, m_alarm2Blink);
  DDX_Text(dx, kInterval, m_intervalSeconds);
  DDV_MinMaxInt(dx, m_intervalSeconds, 1, 300);
  DDX_Check(dx, kLogging, m_logging);
  DDX_Text(dx, kFile, m_file);
}

void CSplReadoutDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Comes before the other assignments, so a refused path leaves the remaining settings as they
  // were.
  if (!TakePath(this, m_settings.m_splFilePath, m_file)) return;  // told; the window stays
  m_settings.m_splType = m_weight;
  m_settings.m_splAveraged = m_speed;
  m_settings.m_bMeterPeakHold = m_peak;
  // The cast loses nothing, as the exchange has held the value to 1..100.
  m_settings.m_meterPeakDuration = static_cast<short>(m_holdTime);
  m_settings.m_splFileInterval = m_intervalSeconds * 1000;
  m_settings.m_bSplFileEnabled = m_logging;
  // Out-of-range alarm values are adjusted, not refused: a level of 200 is stored as 180, a time
  // of -5 as 0.
  m_settings.m_alarmShortLevel = std::clamp(m_alarm1Level, -180, 180);
  m_settings.m_alarmShortTime = std::clamp(m_alarm1Time, 0, 86400);
  m_settings.m_alarmLongLevel = std::clamp(m_alarm2Level, -180, 180);
  m_settings.m_alarmLongTime = std::clamp(m_alarm2Time, 0, 86400);
  m_settings.m_bAlarmShortBlink = m_alarm1Blink;
  m_settings.m_bAlarmLongBlink = m_alarm2Blink;
  EndDialog(IDOK);
}

void CSplReadoutDlg::CloseForCalibration(int code) {
  // The fields must pass the exchange before the dialog closes, but this path copies none of them
  // into the settings.
  if (!UpdateData(TRUE)) return;
  EndDialog(code);
}

void CSplReadoutDlg::OnCalibrateUsingPeak() { CloseForCalibration(kCalibrateUsingPeak); }

void CSplReadoutDlg::OnFullScale() { CloseForCalibration(kFullScale); }

// Closes without reading the fields, so an invalid entry does not hold it up.
void CSplReadoutDlg::OnLeqSettings() { EndDialog(kLeqSettings); }

void CSplReadoutDlg::OnFileLeft() {
  GetDlgItemText(kFile, m_file);
  OnFileLeftStore();
}

// Leaving the field keeps a path that fits (the field takes no longer one as typed); OK tells of one that does not.
void CSplReadoutDlg::OnFileLeftStore() { TakePath(nullptr, m_settings.m_splFilePath, m_file); }

void CSplReadoutDlg::OnIntervalLeft() {
  char text[32] = "";
  GetDlgItemText(kInterval, text, sizeof text);
  char* end = nullptr;
  const long seconds = std::strtol(text, &end, 10);
  // The leading number counts and text after it is ignored: "15 s" stores 15000. Empty text or a
  // number outside 1..300 keeps the old interval.
  if (end != text && seconds >= 1 && seconds <= 300) m_settings.m_splFileInterval = static_cast<int>(seconds) * 1000;
}

void CSplReadoutDlg::OnLogging() { m_settings.m_bSplFileEnabled = IsDlgButtonChecked(kLogging) ? 1 : 0; }

void CSplReadoutDlg::OnBrowse() {
  // Picks up the typed path first, so the file dialog is given what the field shows.
  OnFileLeft();
  CString path = m_file;
  // m_file changes just when the path was also taken into the setting, keeping the two in step.
  if (BrowseTextFile(this, path) && TakePath(this, m_settings.m_splFilePath, path)) m_file = path;
  // Runs after a cancel as well, so a typed path that did not fit gives way to the stored one.
  SetDlgItemText(kFile, m_settings.m_splFilePath);
}
