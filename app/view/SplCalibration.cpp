// The double click on a graph: on the RTA it calibrates the amplitude to the
// level the user reads off a calibrator ("Calibrate Using Peak"); on the
// linear impedance display it opens the impedance calibration.
#include <EngUnitsDlg.h>
#include <KaAppServices.h>
#include <WarningDlg.h>
#include <ZCalibrateDlg.h>
#include <afx/CCmdUI.h>
#include <kainput.h>
#include <tqlog.h>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewState.h"

namespace {

// Routes a double click by display mode: a running RTA goes to CalibrateSpl, the linear transfer
// display sends the command for the impedance calibration. CalibrateSpl shifts the offset m_engDB
// by the difference between the entered level and the one under the cursor, and moves the axis and
// history limits with it. OnZCalibrate lets its dialog work on a copy of the settings. Both keep
// m_bBusy set while a dialog is open.
KaAppServices* App() { return KaApp(); }

const char kNarrowbandWarning1[] =
    "For accurate SPL calibration using a Sound Level Calibrator, the calibration procedure should be performed on "
    "an octave- or fractional octave-banded RTA display.";
const char kNarrowbandWarning2[] =
    "Performing this calibration using narrowband data will introduce an error into subsequent broadband SPL and "
    "banded RTA measurements.";

}  // namespace

void Graphs::OnDoubleClick(HWND) {
  KaAppServices* app = App();
  double x = 0, y = 0;
  if (!MouseInside(&x, &y) || IsImpulseMain()) return;
  if (app->IsSpectrumMode()) {
    if (!app->m_bPaused && IsRta()) CalibrateSpl();
  } else if (app->IsTransferMode() && app->m_bLinearTransfer) {
    if (CKaView* view = CKaView::GetView()) view->SendMessage(WM_COMMAND, CKaView::kCmdZCalibrate, 0);
  }
}

void Graphs::CalibrateSpl() {
  KaAppServices* app = App();
  CKaView* view = CKaView::GetView();
  if (!view) return;
  if (!app->m_bNoWarnNarrowbandCalibrate && (app->m_xScale == 0 || app->m_xScale == 1)) {
    CWarningDlg warning(view);
    warning.m_first = kNarrowbandWarning1;
    warning.m_second = kNarrowbandWarning2;
    app->m_bBusy = TRUE;
    const INT_PTR answer = warning.DoModal();
    app->m_bBusy = FALSE;
    if (answer != IDOK) return;
    // Stored only after OK, so a cancelled warning appears again next time.
    app->m_bNoWarnNarrowbandCalibrate = warning.m_doNotWarn;
  }
  // SendMessage returns once the command is handled, so the locked cursor is looked up again
  // afterwards.
  if (app->m_bRunning && !ViewState().lockedShown) view->SendMessage(WM_COMMAND, CKaView::kCmdFindPeak, 0);
  const bool locked = ViewState().lockedShown != 0;
  const double level = locked ? LockedY() : FreeY();
  // No level under either cursor: nothing to calibrate from (the dialog
  // would refuse the no-data value for ever).
  if (level == TQ_NO_DATA) {
    _log(1, "Graphs::CalibrateSpl: no cursor level\n");
    RemoveLockedCursor(0);
    return;
  }
  // Cut to two decimals, towards zero: 93.987 becomes 93.98. Both dialog values start equal, so an
  // unchanged OK shifts nothing.
  const float rounded = static_cast<float>(static_cast<int>(level * 100) * 0.01);
  CEngUnitsDlg dialog(view);
  dialog.m_fromLockedCursor = locked ? 1 : 0;
  dialog.m_currentValue = dialog.m_newValue = rounded;
  app->m_bBusy = TRUE;
  if (dialog.DoModal() == IDOK) {
    const float before = app->m_engDB;
    // Full scale drops the offset altogether. Otherwise a cursor level of 91.5 and an entry of 94
    // raise it by 2.5.
    if (dialog.m_fullScale) app->m_engDB = 0.0f;
    else app->m_engDB += dialog.m_newValue - dialog.m_currentValue;
    const float d = app->m_engDB - before;
    _log(128, "Graphs::CalibrateSpl engDB=%f\n", app->m_engDB);
    // The limits move by the same amount, so 20 to 120 becomes 22.5 to 122.5 and the range keeps
    // its span.
    app->m_yNormalMin += d;
    app->m_yNormalMax += d;
    app->m_splHistoryMinDb += d;
    app->m_splHistoryMaxDb += d;
    for (Graphs* g : {view->GetGraph1(), view->GetGraph2()})
      if (g) g->SetYAxis();
    // Starts the history afresh, because its ring holds readings taken under the former offset.
    if (app->ShowsSplHistory()) view->allocSplHistory();
    // Cleared before the recalculation and redraw; the line at the end serves the cancelled
    // dialog.
    app->m_bBusy = FALSE;
    app->RecalcCalibration();
    view->resetAverages();
    view->redrawGraphObjects(0, 1);
    view->Update(0);
    ResetCursor();
  }
  RemoveLockedCursor(0);
  app->m_bBusy = FALSE;
}

// Z Calibrate: the impedance calibration of the linear impedance display.
void CKaView::OnZCalibrate() {
  KaAppServices* app = App();
  ImpedanceSettings s;
  s.differential = app->m_bZCalibTopoDiff;
  s.shunt = app->m_zCalibRShunt;
  s.upper = app->m_linearTransferMax;
  s.lower = app->m_linearTransferMin;
  s.linearMode = app->m_bLinearTransfer;
  CKaInput* live = app->m_pInputs[0];
  CZCalibrateDlg dialog(s, ViewState().impedanceRatio, live && live->HasNewData(), this);
  app->m_bBusy = TRUE;
  const INT_PTR answer = dialog.DoModal();
  app->m_bBusy = FALSE;
  // Cancel leaves the application's settings as they were, since only s has been filled so far.
  if (answer != IDOK) return;
  app->m_bZCalibTopoDiff = s.differential;
  app->m_zCalibRShunt = s.shunt;
  app->m_linearTransferMax = s.upper;
  app->m_linearTransferMin = s.lower;
  // Called last, when both limits already hold their new values.
  setLinearMagnitude(s.linearMode);
}

void CKaView::OnUpdateZCalibrate(CCmdUI* ui) {
  KaAppServices* app = App();
  // The same linear transfer display that OnDoubleClick accepts, with impulse excluded.
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse && app->m_bLinearTransfer);
}
