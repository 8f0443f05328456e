// The view's cursor commands and the read-out line: the locked cursor moved
// by pixels or data points, its harmonic markers, the free cursor moved by
// keys, snapping, peak tracking and the THD read-out switch.
#include <afx/CCmdUI.h>
#include <tqlog.h>

#include <string>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewColors.h"
#include "ViewState.h"

#include <CBarButton.h>
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <KaFrameServices.h>
#include <FrameBarIds.h>

namespace {

KaAppServices* App() { return KaApp(); }

// Null graphs are accepted and give false, so callers can pass GetGraph1 or GetGraph2 unchecked.
bool CursorGraph(Graphs* g) { return g && g->Desc() && !g->IsSpectrograph() && !g->IsSplHistory() && !g->IsDeviceControl(); }

}  // namespace

void CKaView::updateReadout() {
  const ViewRunState& state = ViewState();
  std::string line = state.lockedText;
  // Tabs part the read-outs. With a locked text L, a free text F and a difference D the line is L,
  // F, D with a tab between each; without L it begins with F and has no leading tab.
  if (!line.empty()) line += "\t";
  line += state.freeText;
  if (!state.diffText.empty()) line += "\t" + state.diffText;
  // The line is kept before the frame is looked for, so readoutLine is current even when there is
  // no bar to show it.
  readoutLine = line;
  auto* frame = App()->MainFrame();
  if (!frame) return;
  if (CBarButton* label = frame->Control(kTopBar, bar_id::kCursorReadout)) {
    // The locked read-out in the locked cursor's colour, the coherence in its own.
    const COLORREF* colors = GetGraph1() ? GetGraph1()->Colors() : nullptr;
    const COLORREF locked = ColorOf(colors, kColorLockedCursor), coherence = ColorOf(colors, kColorLowCoherence);
    const COLORREF base = label->m_textColor;
    const bool coherenceShown = App()->IsCoherenceTraceShown() != 0;
    COLORREF* segment = label->m_segmentColors;
    // The array entries follow the parts of the line in order. With a locked cursor and coherence
    // they are locked, base, coherence, locked; without coherence the third takes the locked
    // colour. With neither shown the entries are left as they were.
    if (state.lockedShown) {
      segment[0] = locked;
      segment[1] = base;
      segment[2] = coherenceShown ? coherence : locked;
      if (coherenceShown) segment[3] = locked;
    } else if (coherenceShown) {
      segment[0] = base;
      segment[1] = coherence;
    }
  }
  frame->SetBarText(kTopBar, bar_id::kCursorReadout, line.c_str(), FALSE);
}

void CKaView::cursorChanged(int, int, int, int refresh) {
  // The marker is placed before the busy test, so it follows even when the read-out and the redraw
  // are skipped.
  if (Graphs* upper = GetGraph1()) upper->PlaceTimeWindowMarker();
  if (busy) return;
  updateReadout();
  if (refresh) Update(1);
}

void CKaView::resetCursors(int retrack) {
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->ResetCursor();
  ViewRunState& state = ViewState();
  // Only the free and difference texts are cleared; the locked text survives a reset.
  state.freeText.clear();
  state.diffText.clear();
  // Tracking runs before the line is rebuilt, so the read-out reflects the state it leaves.
  if (retrack) retrackCursor(1);
  updateReadout();
}

void CKaView::resetMouseTracking() {
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->ForgetMousePos();
}

void CKaView::retrackCursor(int force) {
  if (!busy && page1) page1->TrackMouse(force);
}

std::vector<Graphs*> CKaView::cursorGraphs() const {
  std::vector<Graphs*> graphs;
  const int shown = App()->GetNumGraphs();
  // Being created is not enough: a graph counts only when the number of panes shown reaches it, so
  // a hidden second graph is left out.
  if (shown >= 1 && CursorGraph(GetGraph1())) graphs.push_back(GetGraph1());
  if (shown >= 2 && CursorGraph(GetGraph2())) graphs.push_back(GetGraph2());
  return graphs;
}

bool CKaView::getActiveArrays(int n, double** x, double** y, int* count) {
  KaAppServices* app = App();
  *x = *y = nullptr;
  *count = 0;
  Graphs* g = n == 1 ? GetGraph1() : GetGraph2();
  if (!g || !g->Desc()) return false;
  // The slot stays -1 until a trace is found. The lists are searched from the front, and the first
  // entry with a data set on this graph wins.
  int slot = -1;
  if (app->m_bImpulse) {
    slot = 0;
  } else if (g->IsPhase()) {
    for (int i = 0; i < 10 && slot < 0; ++i) {
      const int e = app->m_mruXfer[i];
      // Phase traces have display slots of their own from 10 up. Entries 0, 1, 8 and 9 share slot
      // 10, while the others are shifted by 9, so 2 gives 11 and 7 gives 16.
      const int s = (e == 0 || e == 1 || e == 8 || e == 9) ? 10 : e + 9;
      if (e >= 0 && s < kDisplaySlots && g->TraceSet(s)) slot = s;
    }
  } else if (g->IsRta() || g->IsMagnitude()) {
    const bool transfer = app->IsTransferMode();
    const short* list = transfer ? app->m_mruXfer : app->m_mruSpec;
    for (int i = 0; i < 10 && slot < 0; ++i) {
      const int e = list[i];
      // Negative entries are unused places in the list. In transfer mode entry 1 is passed over
      // unless the live transfer trace is shown.
      if (e < 0 || e > 9 || (transfer && e == 1 && !app->m_bShowLiveTransfer)) continue;
      if (g->TraceSet(e)) slot = e;
    }
  }
  if (slot < 0 || !g->TraceSet(slot)) return false;
  int format = 0;
  // Success needs both arrays, so callers may use x and y without a null test after a true result.
  return WGGetDataSetArraysPtr(g->TraceSet(slot), x, y, count, &format) && *x && *y;
}

void CKaView::moveLocked(bool left, bool pixel) {
  KaAppServices* app = App();
  for (int n = 1; n <= 2; ++n) {
    Graphs* g = n == 1 ? GetGraph1() : GetGraph2();
    if (!CursorGraph(g) || app->GetNumGraphs() < n) continue;
    double *x = nullptr, *y = nullptr;
    int count = 0;
    const bool arrays = getActiveArrays(n, &x, &y, &count);
    // A move by data points needs the arrays; a move by pixels goes on without them, with null
    // pointers and a count of 0.
    if (!pixel && !arrays) continue;
    g->MoveLockedCursor(left, pixel, x, y, count);
    // The harmonic markers depend on the locked cursor, so they are set again after it has moved.
    if (app->m_bHarmonicsShown && !app->m_bImpulse) g->SetHarmonicCursor(app->m_harmonicType);
  }
}

void CKaView::OnLockedLeft() { moveLocked(true, true); }
void CKaView::OnLockedRight() { moveLocked(false, true); }
void CKaView::OnLockedLeftFft() { moveLocked(true, false); }
void CKaView::OnLockedRightFft() { moveLocked(false, false); }

void CKaView::OnLockedHarmonics() {
  KaAppServices* app = App();
  // Each press goes one step round: off, type 2, type 1, type 3, off. The step is settled before
  // the loop, so both graphs get the same one.
  int next = 0;
  if (!app->m_bHarmonicsShown) next = 2;
  else if (app->m_harmonicType == 2) next = 1;
  else if (app->m_harmonicType == 1) next = 3;
  for (Graphs* g : cursorGraphs()) {
    if (next) g->SetHarmonicCursor(next);
    else g->RemoveHarmonicCursor();
  }
  // Switching off leaves the last type stored, but the next switch-on begins with 2 all the same.
  if (next) app->m_harmonicType = next;
}

void CKaView::moveHarmonic(bool previous) {
  KaAppServices* app = App();
  if (app->IsEqCurveShown()) return;  // the device's filter width takes these keys
  for (int n = 1; n <= 2; ++n) {
    Graphs* g = n == 1 ? GetGraph1() : GetGraph2();
    double *x = nullptr, *y = nullptr;
    int count = 0;
    // The cheap tests come first, so the arrays are looked up only for a shown graph that has
    // cursors.
    if (CursorGraph(g) && app->GetNumGraphs() >= n && getActiveArrays(n, &x, &y, &count))
      g->MoveHarmonicCursor(previous, x, y, count);
  }
}

void CKaView::OnNextHarmonic() { moveHarmonic(false); }
void CKaView::OnPrevHarmonic() { moveHarmonic(true); }

void CKaView::OnLockedRemove() {
  if (page1) page1->ControlClick(1);
  updateReadout();
  Update(1);
}

void CKaView::OnSnapCursor() {
  KaAppServices* app = App();
  app->m_bSnapCursor = !app->m_bSnapCursor;
  app->m_pPeers->RefreshBarControls();
  // The old positions were found under the other snap setting, so the cursors are reset and
  // tracked afresh.
  resetCursors(1);
  Update(1);
}

void CKaView::OnTrackPeak() {
  KaAppServices* app = App();
  app->m_bTrackPeak = !app->m_bTrackPeak;
  // Only switching off needs work here: the locked text would otherwise stay in the read-out.
  if (!app->m_bTrackPeak) {
    ViewState().lockedText.clear();
    updateReadout();
    Update(1);
  }
}

void CKaView::OnShowThd() { App()->m_bUpdateThd = !App()->m_bUpdateThd; }

void CKaView::OnCursorMove(UINT id) {
  for (int n = 1; n <= 2; ++n) {
    Graphs* g = n == 1 ? GetGraph1() : GetGraph2();
    double *x = nullptr, *y = nullptr;
    int count = 0;
    if (!g || App()->GetNumGraphs() < n || !getActiveArrays(n, &x, &y, &count)) continue;
    int index = -1;
    const double next = g->NextValidX(g->FreeX(), &index, id == kCmdCursorLeft, x, y, count);
    // An unchanged x means there is no further point in that direction, so this graph is left
    // alone.
    if (next == g->FreeX()) continue;
    double mx = 0, my = 0;
    // The pointer's y is read first and handed back, so the key moves it along x only.
    WGGetMousePos(g->Desc(), g->XAxis(), g->YAxis(), &mx, &my);
    WGSetMousePos(g->Desc(), g->XAxis(), g->YAxis(), next, my);
    // The free cursor follows the pointer, so tracking is forced at once and does not wait for a
    // mouse message.
    if (!busy && page1) page1->TrackMouse(1);
  }
  updateReadout();
  Update(1);
}

void CKaView::OnUpdateLockedMove(CCmdUI* ui) { ui->Enable(ViewState().lockedShown ? TRUE : FALSE); }

void CKaView::OnUpdateLockedHarmonics(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(ViewState().lockedShown && !app->m_bImpulse && !app->ShowsOnlyHistory());
  ui->SetCheck(app->m_bHarmonicsShown ? 1 : 0);
}

void CKaView::OnUpdateMoveHarmonic(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(ViewState().lockedShown && app->m_bHarmonicsShown && !app->m_bImpulse && !app->ShowsOnlyHistory() &&
             !app->IsEqCurveShown());
}

void CKaView::OnUpdateLockedRemove(CCmdUI* ui) {
  ui->Enable(ViewState().lockedShown && !App()->ShowsOnlyHistory());
}

void CKaView::OnUpdateSnapCursor(CCmdUI* ui) { ui->SetCheck(App()->m_bSnapCursor ? 1 : 0); }

void CKaView::OnUpdateTrackPeak(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bImpulse && !app->m_bPaused);
  ui->SetCheck(app->m_bTrackPeak && !app->m_bImpulse ? 1 : 0);
}

void CKaView::OnUpdateShowThd(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable((app->ShowsRta() || app->ShowsSpectrograph()) && (app->m_xScale == 0 || app->m_xScale == 1 || app->m_xScale == 6));
  ui->SetCheck(app->IsThdActive() ? 1 : 0);
}

void CKaView::OnUpdateCursorMove(CCmdUI* ui) {
  double *x = nullptr, *y = nullptr;
  int count = 0;
  // The second graph is asked only when the first has no usable trace; one is enough to enable the
  // keys.
  ui->Enable(getActiveArrays(1, &x, &y, &count) || getActiveArrays(2, &x, &y, &count));
}

// Another component (a set-up wizard) puts the locked cursors: wParam the
// frequency, the low and high words of lParam the levels of graph 1 and 2.
LRESULT CKaView::OnSetLockedCursors(WPARAM wParam, LPARAM lParam) {
  KaAppServices* app = App();
  // The frequency comes as a whole number in wParam. With 1000 and an lParam of 0x005A0050, both
  // cursors go to 1000, graph 1 at level 80 and graph 2 at level 90.
  const double x = static_cast<double>(static_cast<unsigned>(wParam));
  if (Graphs* g1 = GetGraph1()) g1->SetLockedCursor(x, LOWORD(lParam));
  if (Graphs* g2 = GetGraph2()) g2->SetLockedCursor(x, HIWORD(lParam));
  if (app->m_bHarmonicsShown && !app->m_bImpulse)
    for (Graphs* g : {GetGraph1(), GetGraph2()})
      if (g) g->SetHarmonicCursor(app->m_harmonicType);
  Update(1);
  return 0;
}

void CKaView::setMarkerType(int type) {
  // The type is stored even when no free cursor is plotted; the loop below changes only markers
  // that exist already.
  App()->m_cursorType = type;
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g && g->Desc() && g->MarkerAt(Graphs::kFreeCursor).plot)
      WGChangeMarkerType(g->Desc(), g->MarkerAt(Graphs::kFreeCursor).plot, type, 4, 0);
  Update(1);
}

// The graph of the RTA or magnitude pane.
static Graphs* LiveMarkerGraph(CKaView& view) {
  KaAppServices* app = App();
  // Each call gives a mask of panes, bit 1 for the upper and bit 2 for the lower. They are joined,
  // so one test serves both displays, and the upper pane wins when both bits are set.
  const int mask = app->ShowsRta() | app->ShowsMagnitude();
  if (mask & 1) return view.GetGraph1();
  if (mask & 2) return view.GetGraph2();
  return nullptr;
}

void CKaView::setThresholdLine(double level) {
  if (Graphs* g = LiveMarkerGraph(*this)) g->SetThresholdLevel(level);
}

void CKaView::setLiveMarkerColor(COLORREF colour) {
  Graphs* g = LiveMarkerGraph(*this);
  // The marker may not have been plotted yet; in that case the colour is not applied.
  if (g && g->Desc() && g->MarkerAt(Graphs::kPercentMarker).plot)
    WGChangeMarkerColor(g->Desc(), g->MarkerAt(Graphs::kPercentMarker).plot, colour);
}

bool CKaView::lockedImpulseTime(double* ms) {
  Graphs* g = GetGraph1();
  // On false the caller's value is left untouched, so it must not be read without testing the
  // result.
  if (!App()->m_bImpulse || !ViewState().lockedShown || !g || g->LockedX() == TQ_NO_DATA) return false;
  *ms = g->LockedX();
  return true;
}
