// The frame's generator level: the level step of the generator arrows and
// handing a new level to the playing signal.
#include "MainFrame.h"

#include "KaApp.h"

#include <GenOptions.h>
#include <KaView.h>
#include <afx/CCmdUI.h>

namespace {

CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

// The level setting of a signal type; null for the types without one (two
// sines, file loop, unknown).
double* LevelOf(CKaApp& app, int type) {
  switch (type) {
    case 0: return &app.m_pinkLevel;
    case 1: return &app.m_toneLevel;
    case 4: return &app.m_pinkSyncLevel;
    case 5: return &app.m_pinkSweepLevel;
    case 6: return &app.m_redSyncLevel;
    case 7: return &app.m_redSweepLevel;
    default: return nullptr;
  }
}

}  // namespace

void CMainFrame::StepGeneratorLevel(int up) {
  CKaApp* app = App();
  if (!app) return;
  double* level = LevelOf(*app, app->m_genType);
  if (!level) return;
  *level += up ? 3.0 : -3.0;
  if (*level > 0.0) *level = 0.0;
  if (*level < -96.0) *level = -96.0;
  // An open Generate Options window shows the new level, or its next read of
  // the fields would put the old one back.
  if (auto* view = dynamic_cast<CKaView*>(GetActiveView()); view && view->m_genOptions)
    view->m_genOptions->UpdateControls();
  UpdateGeneratorLevelText();
  ApplyGeneratorLevel(0);
}

void CMainFrame::ApplyGeneratorLevel(int restart) {
  CKaApp* app = App();
  if (!app || !app->m_bGenerating) return;
  if (restart) {
    if (auto* view = dynamic_cast<CKaView*>(GetActiveView())) {
      view->generate(0);
      view->generate(1);
    }
    return;
  }
  const int type = app->m_genType;
  if (type == 1) {
    const double f[2] = {app->m_toneFrequency, 0.0}, l[2] = {app->m_toneLevel, 0.0};
    app->m_waveOut.setTones(f, l);
  } else if (type == 2) {
    const double f[2] = {app->m_distortFrequency1, app->m_distortFrequency2};
    const double l[2] = {app->m_distortLevel1, app->m_distortLevel2};
    app->m_waveOut.setTones(f, l);
  } else if (double* level = LevelOf(*app, type)) {
    app->m_waveOut.setLevel(static_cast<float>(*level));
  }
}

void CMainFrame::OnUpdateGeneratorLevel(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(app && app->m_genType != 3);
}
