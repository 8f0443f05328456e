// When the analyzer, averaging and input commands are enabled and checked.
#include <afx/CCmdUI.h>

#include "KaView.h"
#include "ViewState.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>

namespace {

KaAppServices* App() { return KaApp(); }

}  // namespace

void CKaView::OnUpdateAnalyzerOnOff(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(analyzerSwitchable());
  ui->SetCheck(app->m_bRunning != 0);
  ui->SetText("ON");
}

void CKaView::OnUpdatePause(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->m_bRunning && !app->m_bImpulse && !app->m_pPeers->IsTimedSpectrumLogPending());
  ui->SetCheck(app->m_bPaused != 0);
}

void CKaView::OnUpdateTurbo(CCmdUI* ui) {
  ui->Enable(TRUE);
  ui->SetCheck(App()->m_bTurbo != 0);
}

void CKaView::OnUpdateOutsideImpulse(CCmdUI* ui) { ui->Enable(!App()->m_bImpulse); }

void CKaView::OnUpdateRmsAveraging(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode());
  ui->SetCheck(app->m_averageTypeT == 1);
}

void CKaView::OnUpdateVectorAveraging(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode());
  ui->SetCheck(app->m_averageTypeT == 3);
}

void CKaView::OnUpdateShowInput(CCmdUI* ui) {
  KaAppServices* app = App();
  const int channel = ui->m_nID == kCmdShowInput0 ? 0 : 1;
  const bool rta = app->ShowsRta() != 0;
  ui->Enable(rta);
  ui->SetCheck(rta && ViewState().showInput[channel]);
  ui->SetText(channel == 0 ? app->m_tr0Label : app->m_tr1Label);
}

void CKaView::OnUpdateActivateInput(CCmdUI* ui) {
  KaAppServices* app = App();
  const int channel = ui->m_nID == kCmdActivateInput0 ? 0 : 1;
  ui->Enable(!app->m_bImpulse);
  ui->SetRadio(app->m_liveChannel == channel);
}

void CKaView::OnUpdateToggleActiveInput(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsSpectrumMode() && !app->m_bImpulse);
}
