/*
 * Runs one window with two faces, status and confirmation, whose controls are shown and hidden in
 * turn. Open registers the window's handle with the host; a cancel click either ends the
 * measurement at once or turns to the confirmation face. Ending goes through the host and merely
 * hides the window here.
 */
#include "TimedMeasurementDlg.h"

#include <tqlog.h>

namespace {
constexpr int kStatusFace[] = {CTimedMeasurementDlg::kStatusText, CTimedMeasurementDlg::kStatusTime,
                               CTimedMeasurementDlg::kCancelMeasurement};
constexpr int kConfirmFace[] = {CTimedMeasurementDlg::kConfirmText1, CTimedMeasurementDlg::kConfirmText2,
                                CTimedMeasurementDlg::kNoWarn, CTimedMeasurementDlg::kConfirmOk,
                                CTimedMeasurementDlg::kConfirmCancel};
}  // namespace

BEGIN_MESSAGE_MAP(CTimedMeasurementDlg, CDialog)
  ON_BN_CLICKED(kCancelMeasurement, OnCancelMeasurement)
  ON_BN_CLICKED(kConfirmOk, OnConfirmOk)
  ON_BN_CLICKED(kConfirmCancel, OnConfirmCancel)
END_MESSAGE_MAP()

CTimedMeasurementDlg* CTimedMeasurementDlg::Open(ITimedHost& host) {
  // Destroying the old window also deletes its dialog object through PostNcDestroy, so no delete
  // follows; IsWindow guards against a stale handle.
  if (HWND open = host.ProgressWindow(); open && ::IsWindow(open)) ::DestroyWindow(open);
  host.SetProgressWindow(nullptr);
  auto* dialog = new CTimedMeasurementDlg(host);
  if (!dialog->Create(IDD, nullptr)) {
    _log(1, "CTimedMeasurementDlg: the window could not be created\n");
    delete dialog;
    return nullptr;
  }
  host.SetProgressWindow(dialog->m_hWnd);
  dialog->ShowWindow(SW_SHOW);
  return dialog;
}

BOOL CTimedMeasurementDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowFace(false);
  return TRUE;
}

void CTimedMeasurementDlg::ShowFace(bool confirmation) {
  for (int id : kStatusFace) ::ShowWindow(::GetDlgItem(m_hWnd, id), confirmation ? SW_HIDE : SW_SHOW);
  for (int id : kConfirmFace) ::ShowWindow(::GetDlgItem(m_hWnd, id), confirmation ? SW_SHOW : SW_HIDE);
}

void CTimedMeasurementDlg::OnCancelMeasurement() {
  // With nothing pending or running there is nothing to confirm, so the question is skipped
  // whatever the setting.
  if (m_host.Settings().m_bNoWarnStopTimed || !m_host.TimedMeasurementActive()) {
    TerminateMeasurement();
    return;
  }
  // Drops a tick left from an earlier, declined confirmation.
  CheckDlgButton(kNoWarn, 0);
  ShowFace(true);
}

void CTimedMeasurementDlg::OnConfirmOk() {
  // Stored on OK alone: declining leaves the setting as it was.
  m_host.Settings().m_bNoWarnStopTimed = IsDlgButtonChecked(kNoWarn) ? 1 : 0;
  TerminateMeasurement();
}

void CTimedMeasurementDlg::OnConfirmCancel() { ShowFace(false); }

void CTimedMeasurementDlg::TerminateMeasurement() {
  _log(256, "CTimedMeasurementDlg::TerminateMeasurement\n");
  m_host.EndTimedWindow();
  // The next tick finds the window cleared and destroys this one.
  ShowWindow(SW_HIDE);
}
