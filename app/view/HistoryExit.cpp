// Leaving a history display: the graph that showed the spectrograph or the
// SPL history becomes an ordinary graph again, with the locked cursor it had
// before, its axes and titles, and the run mode rebuilt around it.
#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <tqchart.h>
#include <tqlog.h>
#include <win32/user.h>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewState.h"

namespace {
KaAppServices* App() { return KaApp(); }
}  // namespace

void Graphs::SetNoDraw(int flag) {
  if (graph) graph->bNoDraw = flag;
}

void Graphs::RedrawGraph(int recalc) {
  if (graph) WGRedrawGraph(graph, recalc);
}

void CKaView::exitSpectrograph() {
  _log(128, "View::exitSpectrograph\n");
  // This works only while the services still report the display as shown; after a change of mode,
  // exitLeftHistory does the job from a remembered state.
  if (!App()->ShowsSpectrograph() || !page1) return;
  exitHistoryDisplay(page1->GetSpectroGraph());
  _log(128, "View::exitSpectrograph,exit\n");
}

void CKaView::exitSPLHistory() {
  _log(128, "View::exitSPLHistory\n");
  if (!App()->ShowsSplHistory() || !page1) return;
  exitHistoryDisplay(page1->GetSplHistGraph());
  _log(128, "View::exitSPLHistory,exit\n");
}

// Take this before a change that may end a history display, then hand it to exitLeftHistory.
CKaView::ShownHistory CKaView::shownHistory() const {
  if (!page1) return {};
  return {page1->GetSpectroGraph(), page1->GetSplHistGraph()};
}

bool CKaView::exitLeftHistory(const ShownHistory& before) {
  const ShownHistory now = shownHistory();
  bool left = false;
  // A display that moved to the other graph also counts as left, and its former graph is restored.
  // One that was not shown before is ignored.
  if (before.spectrograph && now.spectrograph != before.spectrograph) {
    _log(128, "View::exitSpectrograph\n");
    exitHistoryDisplay(before.spectrograph);
    _log(128, "View::exitSpectrograph,exit\n");
    left = true;
  }
  if (before.splHistory && now.splHistory != before.splHistory) {
    _log(128, "View::exitSPLHistory\n");
    exitHistoryDisplay(before.splHistory);
    _log(128, "View::exitSPLHistory,exit\n");
    left = true;
  }
  return left;
}

void CKaView::exitHistoryDisplay(Graphs* g) {
  KaAppServices* app = App();
  if (!g) return;
  // The former value is put back at the end, so a caller that was already busy stays so.
  const BOOL wasBusy = app->m_bBusy;
  app->m_bBusy = 1;
  ++busy;
  Graphs* graphs[2] = {GetGraph1(), GetGraph2()};
  // Drawing is off for both graphs while the axes, titles and layout change, which avoids painting
  // half-changed states.
  for (Graphs* each : graphs)
    if (each) each->SetNoDraw(1);
  mouseQuiet = 1;
  resetCursors(0);
  app->CheckBandWindow();
  const auto& saved = ViewState().historyLocked;
  // The cursor keeps one level per run mode, and the current mode picks which goes with the saved
  // frequency.
  if (saved.shown) g->SetLockedCursor(saved.x, app->IsTransferMode() ? saved.transferY : saved.spectrumY);
  g->SetXLabelPrecision(2);
  applyAxisRanges(0);
  if (g->Desc() && g->YAxis()) WGChangeAxisScale(g->Desc(), g->YAxis(), 0, 0);
  g->SetYTitle();
  updateTitle();
  g->SetXTitle();
  if (auto* frame = app->MainFrame()) frame->ShowModeBars();
  if (page1) page1->Layout(app->GetNumGraphs(), 0);
  for (Graphs* each : graphs)
    if (each) {
      // Drawing must be on again before the redraw, which here works on the final layout.
      each->SetNoDraw(0);
      each->RedrawGraph(1);
    }
  newRunMode();
  // Pending paints are carried out at once, still under the busy flags.
  for (Graphs* each : graphs)
    if (each && each->Desc()) ::UpdateWindow(WGGetGraphWindow(each->Desc()));
  newSrFft();
  mouseQuiet = 0;
  --busy;
  app->m_bBusy = wasBusy;
  // Runs last, with the busy state back to what the caller had.
  Update(1);
}
