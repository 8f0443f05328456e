// When the analyzer, averaging and input commands are enabled and checked.
#include <afx/CCmdUI.h>

#include "ButtonCaption.h"
#include "KaView.h"
#include "ViewState.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <CBarButton.h>
#include <ColorScheme.h>
#include <FrameBarIds.h>
#include <KaFrameServices.h>
#include <SchemeSlots.h>

namespace {

KaAppServices* App() { return KaApp(); }

// A COLORREF is laid out as 0x00BBGGRR, so this is full red and green without blue: yellow.
constexpr COLORREF kPausedLamp = 0x00FFFF;

// The lamps of the analyzer's ON button and of the run lamp beside it burn
// yellow while paused.
void TintRunLamps(KaAppServices* app, CCmdUI* ui) {
  KaFrameServices* frame = app->MainFrame();
  // A menu item has no control window in m_pOther, and so no lamp to tint.
  if (!frame || !ui->m_pOther) return;
  for (int bar = 0; bar < kBarCount; ++bar) {
    CBarButton* button = frame->Control(bar, ui->m_nID);
    // The command's button is looked up by id on every bar, but only the one whose window is being
    // updated now is tinted.
    if (!button || button->m_hWnd != ui->m_pOther->m_hWnd) continue;
    const COLORREF lamp = app->m_bPaused ? kPausedLamp
                          : app->m_pCurrentScheme ? app->m_pCurrentScheme->m_colors[scheme_slot::kButtonLight]
                                                  : button->m_lampOn;
    // Update handlers run again and again while the program idles, so the button is repainted only
    // when its colour really changes.
    if (button->m_lampOn != lamp) {
      button->m_lampOn = lamp;
      button->Invalidate();
    }
  }
}

}  // namespace

void CKaView::OnUpdateAnalyzerOnOff(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(analyzerSwitchable());
  ui->SetCheck(app->m_bRunning != 0);
  SetButtonCaption(ui, "ON");
  TintRunLamps(app, ui);
}

void CKaView::OnUpdateRunLamp(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->SetCheck(app->m_bRunning != 0);
  TintRunLamps(app, ui);
}

void CKaView::OnUpdatePause(CCmdUI* ui) {
  KaAppServices* app = App();
  // Pausing needs a running analyzer and is blocked in impulse mode and while a timed measurement
  // is pending.
  ui->Enable(app->m_bRunning && !app->m_bImpulse && !timedMeasurementPending());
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
  // Averaging type 1 checks this command and type 3 the vector one; with another value neither is
  // checked.
  ui->SetCheck(app->m_averageTypeT == 1);
}

void CKaView::OnUpdateVectorAveraging(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode());
  ui->SetCheck(app->m_averageTypeT == 3);
}

void CKaView::OnUpdateShowInput(CCmdUI* ui) {
  KaAppServices* app = App();
  // Both inputs share this handler: an id other than kCmdShowInput0 counts as channel 1.
  const int channel = ui->m_nID == kCmdShowInput0 ? 0 : 1;
  const bool rta = app->ShowsRta() != 0;
  ui->Enable(rta);
  // While the RTA is not shown the button appears unchecked, though the stored choice in showInput
  // is kept.
  ui->SetCheck(rta && ViewState().showInput[channel]);
  SetButtonCaption(ui, channel == 0 ? app->m_tr0Label : app->m_tr1Label);
}

void CKaView::OnUpdateActivateInput(CCmdUI* ui) {
  KaAppServices* app = App();
  const int channel = ui->m_nID == kCmdActivateInput0 ? 0 : 1;
  ui->Enable(!app->m_bImpulse);
  // A radio mark, since m_liveChannel holds a single channel: marking one input unmarks the other.
  ui->SetRadio(app->m_liveChannel == channel);
}

void CKaView::OnUpdateToggleActiveInput(CCmdUI* ui) {
  KaAppServices* app = App();
  // Stricter than OnUpdateActivateInput, which does not ask for spectrum mode.
  ui->Enable(app->IsSpectrumMode() && !app->m_bImpulse);
}
