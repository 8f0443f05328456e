// The run-mode and pane commands of the view and their update rules.
#include <afx/CCmdUI.h>
#include <tqlog.h>

#include <cstdio>

#include "ButtonCaption.h"
#include "Graphs.h"
#include "KaView.h"
#include "ViewState.h"

#include <KaAppServices.h>
#include <kainput.h>

namespace {

KaAppServices* App() { return KaApp(); }

// The input slot may be empty, so the pointer is tested before the input itself is asked.
bool LiveInputUsable() {
  CKaInput* live = App()->m_pInputs[0];
  return live && live->IsValid();
}

bool PaneCommandsAllowed() {
  KaAppServices* app = App();
  return !app->m_bImpulse && !app->m_bPaused;
}

}  // namespace

// Pause is tested here because togglePhase itself tests just impulse and transfer mode; without it
// the command would change panes while paused.
void CKaView::OnPhaseCommand() {
  KaAppServices* app = App();
  if (app->m_bImpulse || app->m_bPaused || !app->IsTransferMode()) return;
  togglePhase();
  resetCursors(1);
}

// The button's meaning follows the run mode: RTA in spectrum mode, magnitude in transfer mode. The
// cursors are reset even when the toggle itself refused the change.
void CKaView::OnGraph1Button() {
  KaAppServices* app = App();
  if (!PaneCommandsAllowed()) return;
  if (app->IsSpectrumMode()) toggleRta();
  else if (app->IsTransferMode()) toggleMagnitude();
  resetCursors(1);
}

void CKaView::OnGraph2Button() {
  KaAppServices* app = App();
  if (!PaneCommandsAllowed()) return;
  if (app->IsSpectrumMode()) toggleSpectrograph();
  else if (app->IsTransferMode()) togglePhase();
  resetCursors(1);
}

// Buttons 3 and 4 have no transfer-mode pane, so outside spectrum mode they do nothing.
void CKaView::OnGraph3Button() {
  if (PaneCommandsAllowed() && App()->IsSpectrumMode()) toggleSplHistory();
}

void CKaView::OnGraph4Button() {
  if (PaneCommandsAllowed() && App()->IsSpectrumMode()) toggleControl();
}

// The program mode stays set during impulse mode, so the check mark needs both tests; otherwise
// this button would look active while the impulse display is on.
void CKaView::OnUpdateControlRta(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->m_bStarted && !app->m_bPaused);
  ui->SetCheck(app->IsSpectrumMode() && !app->m_bImpulse);
}

void CKaView::OnUpdateControlTransfer(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bPowerComparatorMode && app->m_bStarted && !app->m_bPaused);
  ui->SetCheck(app->IsTransferMode() && !app->m_bImpulse);
}

// The check mark follows the stored flag even while the button is disabled, so the flip stays
// visible in spectrum mode.
void CKaView::OnUpdateFlipInputs(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(LiveInputUsable() && app->IsTransferMode() && !app->m_bImpulse && !app->m_bPaused);
  ui->SetCheck(ViewState().flipTransferInputs);
}

void CKaView::OnUpdateShowTransfer(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse);
  ui->SetCheck(app->IsTransferMode() && app->m_bShowLiveTransfer);
  const bool flipped = ViewState().flipTransferInputs != 0;
  // With a label size of 16, for example, the buffer has 35 bytes: three for the separator and 32
  // for both labels and the closing zero. snprintf cuts what does not fit.
  char caption[2 * kChannelLabelSize + 3];
  snprintf(caption, sizeof caption, "%s / %s", flipped ? app->m_tr1Label : app->m_tr0Label,
           flipped ? app->m_tr0Label : app->m_tr1Label);
  SetButtonCaption(ui, caption);
}

void CKaView::OnUpdatePhaseCommand(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse && !app->m_bPaused);
  ui->SetCheck(app->ShowsPhase() != 0);
}

// Impulse mode is tested first for the caption, since the program mode underneath is still
// spectrum or transfer. The check mark is taken from the pane of that underlying mode.
void CKaView::OnUpdateGraph1Button(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->SetText(app->m_bImpulse ? "Graph1" : app->IsTransferMode() ? "Transfer" : "RTA");
  ui->Enable(PaneCommandsAllowed());
  ui->SetCheck((app->IsTransferMode() ? app->ShowsMagnitude() : app->ShowsRta()) != 0);
}

void CKaView::OnUpdateGraph2Button(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->SetText(app->m_bImpulse ? "Graph2" : app->IsTransferMode() ? "Phase" : "Spectro");
  ui->Enable(PaneCommandsAllowed());
  ui->SetCheck((app->IsTransferMode() ? app->ShowsPhase() : app->ShowsSpectrograph()) != 0);
}

void CKaView::OnUpdateGraph3Button(CCmdUI* ui) {
  KaAppServices* app = App();
  const bool spectrum = app->IsSpectrumMode() && !app->m_bImpulse;
  ui->SetText(spectrum ? "SPL" : "Graph3");
  ui->Enable(spectrum && !app->m_bPaused);
  ui->SetCheck(app->ShowsSplHistory() != 0);
}

void CKaView::OnUpdateGraph4Button(CCmdUI* ui) {
  KaAppServices* app = App();
  const bool spectrum = app->IsSpectrumMode() && !app->m_bImpulse;
  ui->SetText(spectrum ? "Control" : "Graph4");
  ui->Enable(spectrum && !app->m_bPaused);
  ui->SetCheck(app->ShowsControl() != 0);
}

// One rule serves four commands, told apart by the command id; an id that is not listed is treated
// as the control pane. The Shows functions give pane masks, where 2 means graph 2, so the check
// mark tests for nonzero rather than for 1.
void CKaView::OnUpdateSpectrumPane(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsSpectrumMode());
  int mask = 0;
  switch (ui->m_nID) {
    case kCmdShowRta: mask = app->ShowsRta(); break;
    case kCmdShowSpectrograph: mask = app->ShowsSpectrograph(); break;
    case kCmdShowSplHistory: mask = app->ShowsSplHistory(); break;
    default: mask = app->ShowsControl(); break;
  }
  ui->SetCheck(mask != 0);
}
