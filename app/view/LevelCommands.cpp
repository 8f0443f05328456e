// The view's commands of the levels: the NC rating table, the SPL read-out
// options with the removal of the SPL calibration, and the power
// comparator's configuration.
#include "KaView.h"

#include "ModalBusy.h"

#include "Graphs.h"

#include <KaAppServices.h>
#include <NcRatingDlg.h>
#include <PowerComparatorDlg.h>
#include <RefFileDialogs.h>
#include <SplReadoutDlg.h>
#include <afx/CCmdUI.h>
#include <ka_trace.h>
#include <octave_tables.h>
#include <tqlog.h>

#include <algorithm>

namespace {

KaAppServices* App() { return KaApp(); }

// Where the next NC rating is saved.
CString& NcFolder() {
  static CString folder;
  return folder;
}

// The rating's file and comment, through the save dialog with a comment field.
bool ChooseNcFile(CWnd* owner, const char* folder, CString& path, CString& comment) {
  CFileDlgCom dialog(FALSE, "txt", "*.txt", kRefFileDialogFlags, kTextFileFilter, owner);
  UseRefDialogTemplate(dialog, "SAVEFILECOMMENT", folder);
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  comment = dialog.m_comment;
  return true;
}

}  // namespace

double CKaView::ncRating(const double* levels) { return ncRatingOf(levels); }

void CKaView::OnNcRating() {
  KaAppServices* app = App();
  CNcRatingDlg::Rating rating;
  ncTraceLevels(app->m_pTraces[0], rating.levels1);
  ncTraceLevels(app->m_pTraces[1], rating.levels2);
  rating.rating1 = static_cast<float>(ncRating(rating.levels1));
  rating.rating2 = static_cast<float>(ncRating(rating.levels2));
  rating.label1 = app->m_tr0Label;
  rating.label2 = app->m_tr1Label;
  rating.product = KaApp()->ProgramText(62168);
  CNcRatingDlg dialog(rating, NcFolder(), [app](const char* text) { app->AppMessageBox(text); }, ChooseNcFile, this);
  RunModalBusy(*App(), dialog);
}

void CKaView::OnUpdateNcRating(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsSpectrumMode() && app->m_xScale == 2 && !app->m_bImpulse && app->m_bRunning &&
             !app->ShowsOnlyHistory());
}

void CKaView::OnSplReadout() {
  KaAppServices* app = App();
  CSplReadoutDlg::State state;
  state.impulse = app->m_bImpulse != 0;
  state.calibrated = app->IsEngCalibrated() != 0;
  state.leqActive = app->IsTimedActive(2) != 0;
  Graphs* rta = nullptr;
  // The RTA graph whose peak calibrates: the upper one, or the lower one while it is shown.
  for (Graphs* g : {GetGraph1(), app->GetNumGraphs() >= 2 ? GetGraph2() : nullptr})
    if (!rta && g && g->IsRta()) rta = g;
  state.canCalibratePeak = app->m_bRunning && !app->m_bPaused && !app->m_bImpulse && app->ShowsRta() && rta;
  CSplReadoutDlg dialog(*app, state, this);
  const int result = RunModalBusy(*App(), dialog);
  if (result == CSplReadoutDlg::kCalibrateUsingPeak && rta) rta->CalibrateSpl();
  if (result == CSplReadoutDlg::kFullScale) removeSplCalibration();
  if (result == CSplReadoutDlg::kLeqSettings) OnTimedLeqSettings();
}

void CKaView::removeSplCalibration() {
  KaAppServices* app = App();
  const float offset = app->m_engDB;
  _log(256, "CKaView::removeSplCalibration offset=%g\n", static_cast<double>(offset));
  if (offset == 0.0f) return;
  app->m_engDB = 0.0f;
  // The graphs keep showing the same signals at their full-scale levels.
  app->m_yNormalMin -= offset;
  app->m_yNormalMax -= offset;
  app->m_splHistoryMinDb -= offset;
  app->m_splHistoryMaxDb -= offset;
  app->RecalcCalibration();
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->SetYAxis();
  resetAverages();
  redrawGraphObjects(0, 1);
  Update(0);
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->ResetCursor();
}

void CKaView::OnPowerComparatorConfig() {
  KaAppServices* app = App();
  // The groups' flags stand for the bands of the 1/24-octave table, which the mode analyses.
  std::vector<double> centres;
  if (const COctaveTables* tables = app->m_pOctaves) {
    const BandTable& bands = tables->bands[COctaveTables::kTwentyFourth];
    centres.assign(bands.centre, bands.centre + std::min<int>(bands.count, kMaxBands));
  }
  CPowerComparatorDlg::Open(this, *app, std::move(centres), m_powerComparator);
}

void CKaView::OnUpdatePowerCompareConfig(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bImpulse && !app->IsTransferMode() && !timedLogOrAveragePending());
}

void CKaView::closeLevelWindows() {
  if (m_powerComparator && m_powerComparator->m_hWnd) ::DestroyWindow(m_powerComparator->m_hWnd);
  m_powerComparator = nullptr;
}
