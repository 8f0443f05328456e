// The view's commands of the timed measurements and the clock: the settings
// that arm a timed measurement, the LEQ report from a spectrum log, the clock
// options of the top bar.
#include "KaView.h"

#include "ModalBusy.h"

#include <ClockOptionsDlg.h>
#include <KaAppServices.h>
#include <LeqReportDlg.h>
#include <LeqSettingsDlg.h>
#include <KaFrameServices.h>
#include <afx/CCmdUI.h>

namespace {

KaAppServices* App() { return KaApp(); }

}  // namespace

void CKaView::OnTimedLeqSettings() {
  KaAppServices* app = App();
  CLeqSettingsDlg dialog(App()->TimedHost(), this);
  RunModalBusy(*App(), dialog);
  if (auto* frame = app->MainFrame()) frame->UpdateAllControls();
}

void CKaView::OnUpdateTimedLeqSettings(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->IsTimedRunning(0) && !app->m_bImpulse);
}

void CKaView::OnLeqReportFromFile() {
  CLeqReportDlg dialog(App()->TimedHost(), this);
  RunModalBusy(*App(), dialog);
}

void CKaView::OnClockOptions() {
  CClockOptionsDlg dialog(App()->TimedHost(), this);
  RunModalBusy(*App(), dialog);
}
