// The options sheet: the view builds it with the pages of the current mode,
// opens it on the chosen page and re-applies what the pages changed.
#include "KaView.h"

#include "Graphs.h"
#include "GeneratorSetup.h"
#include "Page1.h"
#include "ViewOptionsHost.h"

#include <KaAppServices.h>
#include <Presets.h>
#include <DelayPage.h>
#include <ColorPage.h>
#include <DevicesPage.h>
#include <GraphPage.h>
#include <InputPage.h>
#include <KaDoc.h>
#include <LocatorPage.h>
#include <mm_input.h>
#include <PrintingPage.h>
#include <SpectrographPage.h>
#include <SplHistoryPage.h>
#include <KaFrameServices.h>
#include <OptionsSheet.h>
#include <ZoomPage.h>
#include <afx/CCmdUI.h>
#include <tqlog.h>

#include <memory>

namespace {
KaAppServices* App() { return KaApp(); }

// The pages that only make sense outside impulse mode.
bool OutsideImpulseOnly(int page) {
  return page == kOptionsDevices || page == kOptionsGraph || page == kOptionsInput ||
         page == kOptionsSpectrograph || page == kOptionsSplHistory || page == kOptionsZoom;
}

// The zoom page's range links take effect at once: the graph that follows
// takes its range again when it is shown.
void PhaseZoomLinked(KaAppServices& app, CKaView& view) {
  Graphs* phase = view.GetPage1() ? view.GetPage1()->GetPhaseGraph() : nullptr;
  if (!app.IsTransferMode() || !phase) return;
  phase->SetXAxis(app.m_phaseZoomMin, app.m_phaseZoomMax, app.m_xScaleT);
  view.redrawGraphObjects(1, 0);
  view.Update(1);
}

void SpectrographZoomLinked(KaAppServices& app, CKaView& view) {
  Graphs* spectrograph = view.GetPage1() ? view.GetPage1()->GetSpectroGraph() : nullptr;
  if (!app.IsSpectrumMode() || !spectrograph) return;
  spectrograph->SetYAxis();
  view.redrawGraphObjects(0, 1);
  view.Update(1);
}
}  // namespace

void CKaView::DoTabOptions(unsigned start) {
  KaAppServices* app = App();
  const bool impulse = app->m_bImpulse != 0;

  // The pages of the full set, in index order (null: not offered).
  ViewOptionsHost host(*app, *this);
  float delayPresets[5];
  for (int i = 0; i < 5; ++i) delayPresets[i] = app->DelayPresets()[i].m_time;
  CTabColor color(host);
  CTabDelayLt delay(*app, delayPresets);
  CTabGraphLt graph(host);
  CTabPrint printingPage(host);
  CTabLiveSpec spectrograph(host, app->m_engDB);
  CTabLiveSPL splHistory(host);
  CTabDevice devices(host);
  CTabInputLt input(host);
  input.m_generatorRunning = app->m_bGenerating;
  CLocatorLt locator(host);
  locator.m_selector = app->m_locateSet;
  locator.m_flip = app->m_pDoc && app->m_pDoc->m_bFlipImpulse ? 1 : 0;
  CTabZoomLt zoom(*app, app->m_samplerate0,
                  {[app](const char* text, UINT type) { return app->AppMessageBox(text, type); },
                   [app, this] { PhaseZoomLinked(*app, *this); },
                   [app, this] { SpectrographZoomLinked(*app, *this); }});
  CPropertyPage* pages[kOptionsPageCount] = {};
  pages[kOptionsLocator] = &locator;
  pages[kOptionsInput] = &input;
  pages[kOptionsDevices] = &devices;
  pages[kOptionsPrinting] = &printingPage;
  pages[kOptionsSpectrograph] = &spectrograph;
  pages[kOptionsSplHistory] = &splHistory;
  pages[kOptionsColor] = &color;
  pages[kOptionsDelay] = &delay;
  pages[kOptionsGraph] = &graph;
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
  // The locator's pages may change its rate and size: its recorder is
  // closed while the sheet is open and opened again afterwards.
  if (impulse) {
    OnDelayRecordDone(0);
    if (app->m_pDoc) app->m_pDoc->closeRecorder();
    if (CMMInput* live = app->LiveInput()) live->closeWav();
  }
  // The generator plays on under the sheet: what is measured meanwhile and
  // after it stays the signal's.

  if (sheet.DoModal() == IDOK) {
    if (color.m_changed) {
      applyColorScheme();
      newCoherenceTrace();
      retrackCursor(1);
      updateReadout();
      if (auto* frame = app->MainFrame()) frame->UpdateAllControls();
      if (CWnd* frame = app->MainWnd()) frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (graph.m_changed) applyGraphOptions();
    if (locator.m_changed) {
      if (app->m_pDoc) app->m_pDoc->m_bFlipImpulse = locator.m_flip;
      applyLocatorOptions();
    }
    if (devices.m_changed) devicesChanged();
    if (input.m_changed) applyInputOptions();
    if (spectrograph.m_changed || splHistory.m_changed)
      applyHistoryOptions(spectrograph.m_changed, splHistory.m_changed);
    if (delay.m_changed) {
      _log(128, "View::DoTabOptions,  delay options changed\n");
      for (int i = 0; i < 5; ++i) app->DelayPresets()[i].m_time = delayPresets[i];
      setPresetModified();
      if (Graphs* upper = GetGraph1())
        for (int i = 0; i < 5; ++i) upper->SetDelayPresetTime(i, app->DelayPresets()[i].m_time);
      if (!impulse)
        newSrFft();
      else if (auto* frame = app->MainFrame())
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

  // It starts again only on a new output device or when the sheet changed the
  // rate, size or sample format it plays with.
  if (app->m_bGenerating && (devices.m_changed || !GeneratorPlaysCurrentSetup(*app))) generate(1);
  if (impulse && app->m_bImpulse && !(app->m_pDoc && app->m_pDoc->InitDelayLocator())) OnDelayDone();
  m_placeOptionsAtCursor = 0;
  app->m_bBusy = wasBusy;
}

void CKaView::OnOptionsZoom() { DoTabOptions(kOptionsZoom); }
void CKaView::OnOptionsDelay() { DoTabOptions(kOptionsDelay); }
void CKaView::OnOptionsAll() { DoTabOptions(static_cast<unsigned>(App()->m_lastTab)); }

// The command's page of the full set; the title button opens the page last
// shown in impulse mode and the Graph page otherwise.
void CKaView::OnOptionsPage(UINT id) {
  unsigned page = kOptionsGraph;
  switch (id) {
    case kCmdOptionsColor: page = kOptionsColor; break;
    case kCmdOptionsDevices: page = kOptionsDevices; break;
    case kCmdOptionsGraph: page = kOptionsGraph; break;
    case kCmdOptionsInput: page = kOptionsInput; break;
    case kCmdOptionsLocator: page = kOptionsLocator; break;
    case kCmdOptionsPrinting: page = kOptionsPrinting; break;
    case kCmdOptionsSpectrograph:
    case kCmdSpectroLegend:
    case kCmdSpectroRange:
    case kCmdSpectroRangeValue: page = kOptionsSpectrograph; break;
    case kCmdOptionsSplHistory: page = kOptionsSplHistory; break;
    case kCmdTitleButton:
      page = App()->m_bImpulse ? static_cast<unsigned>(App()->m_lastTab) : static_cast<unsigned>(kOptionsGraph);
      break;
    default: break;
  }
  DoTabOptions(page);
}

void CKaView::OnUpdateOptionsInput(CCmdUI* ui) { ui->Enable(!App()->m_bImpulse && !App()->m_bPaused); }
