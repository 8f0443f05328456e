/*
 * Edits the clock's mode, target time and format on working copies, which reach the shared
 * settings and run state only on OK. OnInitDialog fills the copies and the controls; after that a
 * click handler calls ReadFields first, because UpdateEnables decides from the copies and not from
 * the controls.
 */
#include "ClockOptionsDlg.h"

#include "time_fields.h"

#include <tqlog.h>
#include <window_placement.h>
#include <win32/crt.h>

BEGIN_MESSAGE_MAP(CClockOptionsDlg, CDialog)
  ON_BN_CLICKED(kShowCurrentTime, OnShowCurrentTime)
  ON_BN_CLICKED(kCountDownTo, OnTypeChanged)
  ON_BN_CLICKED(kCountUpFrom, OnTypeChanged)
  ON_BN_CLICKED(kMilitary, OnTypeChanged)
  ON_BN_CLICKED(kLeqSettings, OnLeqSettings)
END_MESSAGE_MAP()

BOOL CClockOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MoveWindowToCursor(m_hWnd);
  // A stored mode outside 0 to 2 falls back to 0, since the mode is added to kShowCurrentTime to
  // find the radio button: 2 gives 1637, kCountUpFrom.
  m_type = m_run.m_clockMode >= 0 && m_run.m_clockMode <= 2 ? m_run.m_clockMode : 0;
  const time_t shown = m_type == 1 || m_type == 2 ? m_run.m_clockTarget : w32_time(nullptr);
  SetPickerTime(m_hWnd, kCountDownTime, shown);
  SetPickerTime(m_hWnd, kCountUpTime, shown);
  m_seconds = m_settings.m_bShowSeconds;
  m_military = m_settings.m_bShowMilitary;
  m_ampm = m_settings.m_bShowAmpm;
  CheckRadioButton(kShowCurrentTime, kCountUpFrom, kShowCurrentTime + m_type);
  CheckDlgButton(kSeconds, m_seconds);
  CheckDlgButton(kMilitary, m_military);
  CheckDlgButton(kAmPm, m_ampm);
  UpdateEnables();
  return TRUE;
}

void CClockOptionsDlg::ReadFields() {
  m_type = IsDlgButtonChecked(kCountDownTo) ? 1 : IsDlgButtonChecked(kCountUpFrom) ? 2 : 0;
  m_seconds = IsDlgButtonChecked(kSeconds) ? 1 : 0;
  m_military = IsDlgButtonChecked(kMilitary) ? 1 : 0;
  m_ampm = IsDlgButtonChecked(kAmPm) ? 1 : 0;
}

void CClockOptionsDlg::UpdateEnables() {
  ::EnableWindow(::GetDlgItem(m_hWnd, kCountDownTime), m_type == 1);
  ::EnableWindow(::GetDlgItem(m_hWnd, kCountUpTime), m_type == 2);
  ::EnableWindow(::GetDlgItem(m_hWnd, kAmPm), m_type == 0 && !m_military);
}

void CClockOptionsDlg::OnShowCurrentTime() {
  ReadFields();
  const time_t now = w32_time(nullptr);
  SetPickerTime(m_hWnd, kCountDownTime, now);
  SetPickerTime(m_hWnd, kCountUpTime, now);
  UpdateEnables();
}

void CClockOptionsDlg::OnTypeChanged() {
  ReadFields();
  UpdateEnables();
}

void CClockOptionsDlg::OnLeqSettings() {
  // Ending as a cancel drops the edits made here before the host is sent on to the other settings.
  EndDialog(IDCANCEL);
  m_host.ViewCommand(kLeqSettingsCommand);
}

void CClockOptionsDlg::OnOK() {
  ReadFields();
  m_settings.m_bShowSeconds = m_seconds;
  m_settings.m_bShowMilitary = m_military;
  m_settings.m_bShowAmpm = m_ampm;
  m_run.m_clockMode = m_type;
  // In mode 0 neither line runs, so the stored target survives.
  if (m_type == 1) m_run.m_clockTarget = PickerTime(m_hWnd, kCountDownTime);
  if (m_type == 2) m_run.m_clockTarget = PickerTime(m_hWnd, kCountUpTime);
  _log(256, "CClockOptionsDlg::OnOK type=%d\n", m_type);
  EndDialog(IDOK);
}
