// The options sheet: the view builds it with the pages of the current mode,
// opens it on the chosen page and re-applies what the pages changed.
#include "KaView.h"

#include "Graphs.h"
#include "Page1.h"

#include <KaApp.h>
#include <DelayPage.h>
#include <MainFrame.h>
#include <OptionsHost.h>
#include <OptionsSheet.h>
#include <ZoomPage.h>
#include <tqlog.h>

#include <memory>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

// The pages that only make sense outside impulse mode.
bool OutsideImpulseOnly(int page) {
  return page == kOptionsDevices || page == kOptionsGraph || page == kOptionsInput ||
         page == kOptionsSpectrograph || page == kOptionsSplHistory || page == kOptionsZoom;
}

// What the option pages ask of the program while the sheet is open.
class ViewOptionsHost : public COptionsHost {
public:
  ViewOptionsHost(CKaApp& app, CKaView& view) : m_app(app), m_view(view) {}
  KaSettings& Settings() override { return m_app; }
  const KaRunState& RunState() override { return m_app; }
  int MessageBox(const char* text, UINT type) override { return m_app.AppMessageBox(text, type); }

  void PhaseZoomLinked() override {
    Graphs* phase = m_view.GetPage1() ? m_view.GetPage1()->GetPhaseGraph() : nullptr;
    if (!m_app.IsTransferMode() || !phase) return;
    phase->SetXAxis(m_app.m_phaseZoomMin, m_app.m_phaseZoomMax, m_app.m_xScaleT);
    m_view.redrawGraphObjects(1, 0);
    m_view.Update(1);
  }

  void SpectrographZoomLinked() override {
    Graphs* spectrograph = m_view.GetPage1() ? m_view.GetPage1()->GetSpectroGraph() : nullptr;
    if (!m_app.IsSpectrumMode() || !spectrograph) return;
    spectrograph->SetYAxis();
    m_view.redrawGraphObjects(0, 1);
    m_view.Update(1);
  }

private:
  CKaApp& m_app;
  CKaView& m_view;
};
}  // namespace

void CKaView::DoTabOptions(unsigned start) {
  CKaApp* app = App();
  const bool impulse = app->m_bImpulse != 0;

  // The pages of the full set, in index order (null: not offered).
  ViewOptionsHost host(*app, *this);
  float delayPresets[5];
  for (int i = 0; i < 5; ++i) delayPresets[i] = app->m_delayPresets[i].m_time;
  CTabDelayLt delay(host, delayPresets);
  CTabZoomLt zoom(host);
  CPropertyPage* pages[kOptionsPageCount] = {};
  pages[kOptionsDelay] = &delay;
  pages[kOptionsZoom] = &zoom;
  int sheetIndex[kOptionsPageCount];
  int count = 0;
  for (int i = 0; i < kOptionsPageCount; ++i) {
    sheetIndex[i] = -1;
    if (!pages[i] || (impulse && OutsideImpulseOnly(i))) continue;
    sheetIndex[i] = count++;
  }
  if (count == 0) return;
  const int first = start < kOptionsPageCount && sheetIndex[start] >= 0 ? sheetIndex[start] : 0;
  COptionsSheet sheet(static_cast<UINT>(first));
  sheet.m_placeAtCursor = m_placeOptionsAtCursor;
  for (int i = 0; i < kOptionsPageCount; ++i)
    if (sheetIndex[i] >= 0) sheet.AddPage(pages[i]);

  const BOOL wasBusy = app->m_bBusy;
  app->m_bBusy = 1;
  const bool wasGenerating = app->m_bGenerating != 0;
  if (wasGenerating) generate(0);

  if (sheet.DoModal() == IDOK) {
    if (delay.m_changed) {
      _log(128, "View::DoTabOptions,  delay options changed\n");
      for (int i = 0; i < 5; ++i) app->m_delayPresets[i].m_time = delayPresets[i];
      setPresetModified();
      if (Graphs* upper = GetGraph1())
        for (int i = 0; i < 5; ++i) upper->MarkerAt(Graphs::kDelayPreset0 + i).x[0] = app->m_delayPresets[i].m_time;
      if (!impulse)
        newSrFft();
      else if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd))
        frame->UpdateDelayReadout();
    }
    if (zoom.m_modified) {
      _log(128, "View::DoTabOptions,  zoom options changed\n");
      applySampleRateLimits(1);
      if (page1) page1->Layout(app->GetNumGraphs(), 0);
    }
    if (!impulse || delay.m_changed) Update(1);
  }

  if (wasGenerating) generate(1);
  m_placeOptionsAtCursor = 0;
  app->m_bBusy = wasBusy;
}

void CKaView::OnOptionsZoom() { DoTabOptions(kOptionsZoom); }
void CKaView::OnOptionsDelay() { DoTabOptions(kOptionsDelay); }
void CKaView::OnOptionsAll() { DoTabOptions(static_cast<unsigned>(App()->m_lastTab)); }
