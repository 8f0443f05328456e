// The options sheet: the view builds it with the pages of the current mode,
// opens it on the chosen page and re-applies what the pages changed.
#include "KaView.h"

#include "Graphs.h"
#include "Page1.h"

#include <KaApp.h>
#include <DelayPage.h>
#include <MainFrame.h>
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
}  // namespace

void CKaView::DoTabOptions(unsigned start) {
  CKaApp* app = App();
  const bool impulse = app->m_bImpulse != 0;

  // The pages of the full set, in index order (null: not offered).
  CTabDelayLt delay(*app);
  CTabZoomLt zoom(*app);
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
      setPresetModified();
      if (Graphs* upper = GetGraph1())
        for (int i = 0; i < 5; ++i) upper->MarkerAt(Graphs::kDelayPreset0 + i).x[0] = app->m_delayPresets[i].m_time;
      if (!impulse)
        newSrFft();
      else if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd))
        frame->UpdateDelayReadout();
      refreshCompareDelays();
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
