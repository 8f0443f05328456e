// The view's commands of the timed measurements and the clock: the settings
// that arm a timed measurement, the LEQ report from a spectrum log, the clock
// options of the top bar.
#include "KaView.h"

#include "ModalBusy.h"
#include "ViewTimedHost.h"

#include <ClockOptionsDlg.h>
#include <KaApp.h>
#include <LeqReportDlg.h>
#include <LeqSettingsDlg.h>
#include <MainFrame.h>
#include <afx/CCmdUI.h>

namespace {

CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

}  // namespace

void CKaView::OnTimedLeqSettings() {
  CKaApp* app = App();
  CLeqSettingsDlg dialog(ViewTimedHost(), this);
  RunModalBusy(*App(), dialog);
  if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) frame->UpdateAllControls();
}

void CKaView::OnUpdateTimedLeqSettings(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(!app->IsTimedRunning(0) && !app->m_bImpulse);
}

void CKaView::OnLeqReportFromFile() {
  CLeqReportDlg dialog(ViewTimedHost(), this);
  RunModalBusy(*App(), dialog);
}

void CKaView::OnClockOptions() {
  CClockOptionsDlg dialog(ViewTimedHost(), this);
  RunModalBusy(*App(), dialog);
}
