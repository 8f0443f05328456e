// Run modes and graph panes: the rebuild of both graphs for the current mode,
// panes and show flags, the binding of display traces to the graphs, the pane
// toggles and the run-mode commands.
#include <tqlog.h>
#include <utility>
#include <win32/user.h>

#include "Graphs.h"
#include "HistoryDisplays.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewColors.h"
#include "ViewState.h"

#include <CTqeqHost.h>
#include <CoherenceThresholdDlg.h>
#include <KaAppPeers.h>
#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <ka_trace.h>
#include <kainput.h>

namespace {

KaAppServices* App() { return KaApp(); }

// Display slots.
constexpr int kSlotLive0 = 0, kSlotLive1 = 1, kSlotWindowed = 7, kSlotPeak0 = 8, kSlotPeak1 = 9, kSlotPhase = 10,
              kSlotWindowedPhase = 16;

// A slot may be empty: test the result before using it.
CKaTrace* Trace(int slot) { return App()->m_pTraces[slot]; }

// Adds (on) or removes the mask from a trace's shown panes.
void SetShown(int slot, bool on, int mask) {
  // With graphs = 1 and mask = 2, on gives 3 and off gives 1 again. A mask of 0, as a hidden pane
  // has, changes nothing.
  if (CKaTrace* t = Trace(slot)) t->graphs = on ? (t->graphs | mask) : (t->graphs & ~mask);
}

// The live transfer slots' panes: coherence, magnitude and phase when the live
// transfer is shown, the time-windowed pair when time windowing applies.
void ShowLiveTransferSlots(KaAppServices* app) {
  const int m5 = app->ShowsMagnitude(), m6 = app->ShowsPhase();
  const bool show = app->m_bShowLiveTransfer != 0;
  // The time-windowed pair does not depend on the show flag, so it can stay visible while the live
  // transfer is hidden.
  const bool windowed = app->m_bTimeWindowing && !app->IsTransferFppo();
  SetShown(kSlotLive0, show && app->m_bCohTrace, m5);
  SetShown(kSlotLive1, show, m5);
  SetShown(kSlotPhase, show, m6);
  SetShown(kSlotWindowed, windowed, m5);
  SetShown(kSlotWindowedPhase, windowed, m6);
}

void SetOffset(int slot, float offset) {
  if (CKaTrace* t = Trace(slot)) t->offset = offset;
}

}  // namespace

Graphs* CKaView::GetGraph1() const { return page1 ? page1->graph1 : nullptr; }
Graphs* CKaView::GetGraph2() const { return page1 ? page1->graph2 : nullptr; }

// Brings both graphs in line with one trace. Two masks of the trace decide: flags says on which
// panes it is bound, graphs on which of those it is visible. A change to either mask reaches the
// screen through this call, so make it after the change.
void CKaView::showTrace(int slot) {
  KaAppServices* app = App();
  CKaTrace* trace = Trace(slot);
  if (!trace || !page1) return;
  const int graphs = app->GetNumGraphs();
  for (int n = 1; n <= 2; ++n) {
    Graphs* g = n == 1 ? page1->graph1 : page1->graph2;
    // Graph 2 is skipped while one pane is shown, and history displays are skipped because they do
    // not draw traces as curves.
    if (!g || (n == 2 && graphs < 2) || g->IsSpectrograph() || g->IsSplHistory()) continue;
    // This works for two graphs alone: 1 and 2 are both the graph number and its bit.
    const int bit = n;  // pane mask bit of graph n
    if (!(trace->flags & bit)) {
      if (g->Desc() && g->TracePlot(slot)) WGShowObject(g->Desc(), g->TracePlot(slot), 0);
      continue;
    }
    // With measurement stopped, a trace without an input or with an input other than a reference
    // is emptied; reference curves stay on the graph.
    if (!app->m_bRunning && (!trace->input || trace->input->GetType() != CKaInput::kTypeReference)) {
      g->ClearTrace(slot);
    } else {
      // The data set only reads the trace's arrays.
      g->SetTrace(slot, trace->GetPlotType(slot), 0, const_cast<double*>(trace->x), trace->y.data(),
                  trace->numPoints, static_cast<COLORREF>(trace->colour), (trace->graphs & bit) ? 1 : 0, 0);
    }
  }
}

// Gives a trace a new source on the panes in mask, or 0 when the slot is empty. The plots are left
// cleared, so showTrace must follow before the curve can be seen again.
int CKaView::bindTrace(int slot, int type, int channel, int mask) {
  CKaTrace* trace = Trace(slot);
  if (!trace) return 0;
  // NewInput frees the arrays a graph's data set reads: no graph may keep one
  // (a cursor snaps to the sets of hidden plots too).
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->ClearTrace(slot);
  return trace->NewInput(static_cast<int16_t>(type), 0, channel, static_cast<uint8_t>(mask));
}

// Changes visibility but not the binding: a trace whose flags lack the pane stays hidden even with
// on set.
void CKaView::setTraceShown(int slot, int on, int mask) {
  SetShown(slot, on != 0, mask);
  showTrace(slot);
  Update(1);
}

// Moves the content of graph 2 to graph 1. The shift turns pane bit 2 into bit 1 and drops the old
// bit 1: a mask of 2 becomes 1, 3 becomes 1, and 1 becomes 0.
void CKaView::swapGraphContents() {
  if (page1 && page1->graph1 && page1->graph2) page1->graph1->SwapSlots(*page1->graph2);
  for (CKaTrace* t : App()->m_pTraces) {
    if (!t) continue;
    t->flags = static_cast<uint8_t>(t->flags >> 1);
    t->graphs = static_cast<uint8_t>(t->graphs >> 1);
  }
  extentValid = 0;
}

// Rebuilds everything that depends on the mode. Program mode, pane choice and show flags must be
// final before the call, since they are read here. Rate and FFT size come first, then the old
// mode's curves and references leave, the branch for the mode binds and shows its traces, and
// layout, scale, references and live phase follow.
void CKaView::newRunMode() {
  _log(128, "newRunMode()\n");
  KaAppServices* app = App();
  // A count rather than a flag, because afterPaneToggle raises it around this call as well; each
  // raise needs its matching decrement.
  ++busy;
  mouseQuiet = 1;
  extentValid = 0;
  // A rebuilt graph shows its references again.
  ViewState().refsHidden = 0;
  const bool transfer = app->IsTransferMode();
  // The sizes of the mode must be in place before newSrFft, which brings the input and its traces
  // to them.
  if (transfer) {
    app->m_fftsize0 = app->m_fftTransfer;
    app->m_samplerate0 = app->m_srTransfer;
  } else {
    app->m_fftsize0 = app->m_fftRta;
    app->m_samplerate0 = *app->GetRtaSrPtr();
  }
  // The live input and the traces bound to it follow the new rate and FFT size.
  newSrFft();
  // Both peak slots lose their source here; the RTA part below binds them again, so in the other
  // modes they stay unbound.
  bindTrace(kSlotPeak0, CKaTrace::kTypeUnbound, 0, 0);
  bindTrace(kSlotPeak1, CKaTrace::kTypeUnbound, 1, 0);
  // The page may show the new mode's graphs before the rebuild ends: the read-out shows their values from here.
  restoreLockedReadouts();
  resetCursors(0);
  updateReadout();
  Graphs* g1 = GetGraph1();
  Graphs* g2 = GetGraph2();
  for (Graphs* g : {g1, g2}) {
    if (!g) continue;
    for (int slot : {kSlotLive0, kSlotLive1, kSlotWindowed}) g->ClearTrace(slot);
    g->SetXTitle();
  }
  KaFrameServices* frame = app->MainFrame();
  if (frame) frame->ShowModeBars();
  // The references of the mode leave the graphs; they come back below.
  hideRefTraces(1);
  // External-device mode as the user last asked for it (on only with a device to show).
  if (const int wish = ViewState().eqModeWish;
      (wish != 0) != (app->m_bEqMode != 0) && (!wish || (app->EqHost() && app->EqHost()->m_pCurrentDevice)))
    setDeviceMode(wish, wish, 1);
  // The piano belongs to a frequency curve, so it is taken off when graph 1 holds a history
  // display or impulse mode is on.
  if (g1 && g1->Desc())
    WGSetPiano(g1->Desc(), g1->XAxis(),
               app->m_bPiano && app->m_bShowPiano && !g1->IsSpectrograph() && !g1->IsSplHistory() &&
                   !app->m_bImpulse);
  const COLORREF* colors = app->m_pCurrentScheme ? app->m_pCurrentScheme->m_colors : nullptr;
  if (CKaTrace* t = Trace(kSlotLive1)) t->colour = static_cast<int32_t>(ColorOf(colors, transfer ? kColorTransfer : kColorTrace1));
  CKaInput* live = app->m_pInputs[0];
  const int numGraphs = app->GetNumGraphs();
  ViewRunState& state = ViewState();
  if (transfer) {
    if (CKaTrace* t = Trace(kSlotPhase)) t->colour = static_cast<int32_t>(ColorOf(colors, kColorTransfer));
    if (CKaTrace* t = Trace(kSlotWindowedPhase)) t->colour = static_cast<int32_t>(ColorOf(colors, kColorTimeWindow));
    if (Graphs* phase = page1 ? page1->GetPhaseGraph() : nullptr; phase && phase->Desc()) {
      const int width = app->m_pCurrentScheme ? app->m_pCurrentScheme->m_lineWidth : 0;
      for (int slot : {kSlotPhase, kSlotWindowedPhase}) {
        WGChangeLineColor(phase->Desc(), phase->TracePlot(slot), static_cast<COLORREF>(Trace(slot) ? Trace(slot)->colour : 0), 0);
        WGChangeLineWidth(phase->Desc(), phase->TracePlot(slot), width, 0);
      }
    }
    restoreLockedReadouts();
    updateReadout();
    for (Graphs* g : {g1, g2}) {
      // The second graph can exist while one pane is shown; it is then left alone, as its window
      // gets hidden further down.
      if (!g || !g->Desc() || (g == g2 && numGraphs < 2)) continue;
      g->ShowNcCurves(0);
      WGToggleGrid(g->Desc(), g->XAxis(), app->m_xGrid, 1);
      WGToggleGrid(g->Desc(), g->YAxis(), app->m_yGrid, 1);
    }
    const int m5 = app->ShowsMagnitude(), m6 = app->ShowsPhase();
    const bool show = app->m_bShowLiveTransfer != 0;
    const bool windowed = app->m_bTimeWindowing && !app->IsTransferFppo();
    ShowLiveTransferSlots(app);
    // Peak hold is a spectrum feature, so its slots leave the magnitude pane.
    SetShown(kSlotPeak0, false, m5);
    SetShown(kSlotPeak1, false, m5);
    // Slots 2 to 6 go with the magnitude and 11 to 15 with the phase. In spectrum mode both groups
    // share the RTA pane.
    for (int slot = 2; slot <= 6; ++slot) SetShown(slot, true, m5);
    for (int slot = 11; slot <= 15; ++slot) SetShown(slot, true, m6);
    // Swapping the two channels inverts the ratio, so the shift changes sign: 3 becomes -3.
    // OnFlipInputs negates the offsets to the same effect, so keep the two in step.
    const float sign = state.flipTransferInputs ? -1.0f : 1.0f;
    SetOffset(kSlotLive0, sign * app->m_shiftT);
    SetOffset(kSlotLive1, sign * app->m_shiftT);
    SetOffset(kSlotWindowed, sign * app->m_shiftTW);
    for (Graphs* g : {g1, g2})
      if (g) g->SetYAxis();
    if (live) live->SetMode(state.flipTransferInputs ? CKaInput::kModeTransferInverted : CKaInput::kModeTransfer);
    bindTrace(kSlotLive0, CKaTrace::kTypeLive, 0, m5);
    if (live) {
      // The three averages share the one transfer setting, unlike the RTA, where each channel has
      // its own average and factor.
      live->NewAverage(&app->m_averageT, 0, app->m_expFactorT, app->m_averageTypeT);
      live->NewAverage(&app->m_averageT, 1, app->m_expFactorT, app->m_averageTypeT);
      live->NewAverage(&app->m_averageT, 2, app->m_expFactorT, app->m_averageTypeT);
    }
    bindTrace(kSlotWindowed, CKaTrace::kTypeLiveTimeWindowed, 1, m5);
    for (int slot : {kSlotLive0, kSlotLive1, kSlotWindowed, kSlotPhase, kSlotWindowedPhase}) showTrace(slot);
    // The live transfer traces.
    if (Graphs* magnitude = page1 ? page1->GetMagnitudeGraph() : nullptr)
      for (int slot : {kSlotLive0, kSlotLive1, kSlotWindowed}) magnitude->ClearTrace(slot);
    bindTrace(kSlotLive1, CKaTrace::kTypeLive, 1, m5);
    // setTraceShown ends in showTrace, which gives the magnitude graph back the plots cleared just
    // above.
    setTraceShown(kSlotLive0, show && app->m_bCohTrace, m5);
    setTraceShown(kSlotLive1, show, m5);
    setTraceShown(kSlotWindowed, windowed, m5);
    showTrace(kSlotLive1);
    Update(1);
    for (int index : {8, 9, 0, 1}) app->SetActiveRef(index);
    if (app->IsTimeWindowTrace()) app->SetActiveRef(7);
  } else {
    // The time-windowed trace belongs to transfer mode, so it is visible on no pane here.
    if (CKaTrace* t = Trace(kSlotWindowed)) t->graphs = 0;
    if (const int r = app->ShowsRta()) {
      Graphs* g = page1 ? page1->GetRtaGraph() : nullptr;
      restoreLockedReadouts();
      updateReadout();
      if (g && g->Desc()) {
        g->ShowNcCurves(app->m_bNcMode || app->m_bShowNcCurves);
        WGToggleGrid(g->Desc(), g->XAxis(), app->m_xGrid, 1);
        WGToggleGrid(g->Desc(), g->YAxis(), app->m_yGrid, 1);
      }
      SetShown(kSlotLive0, state.showInput[0], r);
      SetShown(kSlotLive1, state.showInput[1], r);
      // A peak curve needs both its channel shown and that channel's hold switched on.
      SetShown(kSlotPeak0, state.showInput[0] && app->m_bPeakHold0, r);
      SetShown(kSlotPeak1, state.showInput[1] && app->m_bPeakHold1, r);
      for (int slot = 2; slot <= 6; ++slot) SetShown(slot, true, r);
      for (int slot = 11; slot <= 15; ++slot) SetShown(slot, true, r);
      SetOffset(kSlotLive0, app->m_shift0);
      SetOffset(kSlotLive1, app->m_shift1);
      if (g) g->SetYAxis();
      if (live) live->SetMode(CKaInput::kModeSpectrum);
      bindTrace(kSlotLive0, CKaTrace::kTypeLive, 0, r);
      if (live) {
        live->NewAverage(&app->m_average0rta, 0, app->m_expFactor0, 1);
        live->NewAverage(&app->m_average1rta, 1, app->m_expFactor1, 1);
      }
      // Each binding has cleared the slot's plots, so each is followed by its own showTrace.
      showTrace(kSlotLive0);
      bindTrace(kSlotLive1, CKaTrace::kTypeLive, 1, r);
      showTrace(kSlotLive1);
      bindTrace(kSlotPeak0, CKaTrace::kTypePeakHold, 0, r);
      showTrace(kSlotPeak0);
      bindTrace(kSlotPeak1, CKaTrace::kTypePeakHold, 1, r);
      showTrace(kSlotPeak1);
    }
    // The history displays compute the live inputs but never draw them as curves.
    auto historyPane = [&](int mask, Graphs* g, int frames) {
      // A mask of 0 means the display is not shown, and nothing may be touched. A null graph still
      // lets the traces be bound, which is why g is tested at each use.
      if (!mask) return;
      if (g) {
        // The locked cursor is saved before the axes and bindings of this pane change.
        const Graphs::LockedCursorState locked = g->GetLockedState();
        ViewState().historyLocked = {locked.shown, locked.x, locked.spectrumY, locked.transferY};
      }
      if (g && g->Desc()) {
        g->ShowNcCurves(0);
        WGToggleGrid(g->Desc(), g->XAxis(), 2, 0);
        WGToggleGrid(g->Desc(), g->YAxis(), 2, 0);
      }
      for (CKaTrace* t : app->m_pTraces)
        if (t) t->graphs = static_cast<uint8_t>(t->graphs & ~mask);
      if (live) live->SetMode(CKaInput::kModeSpectrum);
      if (g) g->SetYAxis();
      for (int slot : {kSlotLive0, kSlotLive1}) {
        bindTrace(slot, CKaTrace::kTypeLive, slot, mask);
        // The binding keeps the input computing, and removing the pane bit keeps the curve off the
        // history. With the RTA on graph 1 and a history on graph 2, flags go from 3 to 1, and
        // showTrace then restores the curve on graph 1, which bindTrace had cleared.
        if (CKaTrace* t = Trace(slot)) t->flags = static_cast<uint8_t>(t->flags & ~mask);
        showTrace(slot);
      }
      SetHistoryTimeAxis(g, frames);
    };
    historyPane(app->ShowsSpectrograph(), page1 ? page1->GetSpectroGraph() : nullptr, app->m_spectroFrames);
    historyPane(app->ShowsSplHistory(), page1 ? page1->GetSplHistGraph() : nullptr, app->m_splHistoryFrames);
    // The history images start again on the new layout.
    reallocHistoryBuffers();
    // The device graph draws none of the traces, so its pane bit is taken from each trace's
    // visible mask; their bindings stay as they are.
    if (const int c = app->ShowsControl()) {
      Graphs* g = page1 ? page1->GetDeviceGraph() : nullptr;
      if (g && g->Desc()) {
        g->ShowNcCurves(0);
        WGToggleGrid(g->Desc(), g->XAxis(), app->m_xGrid, 1);
        WGToggleGrid(g->Desc(), g->YAxis(), app->m_yGrid, 1);
      }
      for (CKaTrace* t : app->m_pTraces)
        if (t) t->graphs = static_cast<uint8_t>(t->graphs & ~c);
      if (g) g->SetYAxis();
    }
  }
  if (page1) page1->Layout(numGraphs, 0);
  // The frequency scale the mode had last time.
  applyScaleCode(transfer ? app->m_xScaleT : app->m_xScale);
  // References are curves, so they stay away when the panes hold nothing but history displays.
  if (!app->ShowsOnlyHistory()) reshowRefs();
  // A held peak from before the rebuild would not fit the new rate or mode, so both holds start
  // over.
  for (int slot : {kSlotPeak0, kSlotPeak1})
    if (CKaTrace* t = Trace(slot)) t->ResetAverage();
  if (frame) frame->UpdateAllControls();
  applySampleRateLimits(0);
  updateTitle();
  redrawGraphObjects(1, 1);
  for (Graphs* g : {g1, g2}) {
    if (!g) continue;
    g->SetXTitle();
    g->SetYTitle();
  }
  // The live phase on the phase panes, however the other mode's pane moves
  // left its bindings (they shift every trace's panes).
  if (page1 && page1->GetPhaseGraph()) {
    bindLivePhase();
    for (int slot : {kSlotPhase, kSlotWindowedPhase}) showTrace(slot);
  }
  // Graph 2 keeps its window when it is not in use, so the window has to be shown or hidden to
  // match the pane count.
  if (g2 && g2->Desc()) ::ShowWindow(WGGetGraphWindow(g2->Desc()), numGraphs == 2 ? SW_SHOW : SW_HIDE);
  // The Coherence Threshold window shows in transfer mode only.
  if (CCoherenceThresholdDlg* coherence = CCoherenceThresholdDlg::Current(); coherence && coherence->GetSafeHwnd())
    coherence->ShowWindow(app->IsTransferMode() && !app->m_bImpulse ? SW_SHOW : SW_HIDE);
  app->UpdateActiveRefColor();
  // When afterPaneToggle is the caller the count stays above zero until that method ends.
  --busy;
  mouseQuiet = 0;
  updateReadout();
  newCoherenceTrace();
  Update(0);
  Update(1);
  if (frame) frame->UpdateAllControls();
}

// Brings locked cursors back after a change of mode or panes. In transfer mode the panes first
// agree on a frequency, then each reads its value there; in spectrum mode just the RTA graph is
// restored. cursorChanged runs in either case.
void CKaView::restoreLockedReadouts() {
  KaAppServices* app = App();
  Graphs* g1 = GetGraph1();
  Graphs* g2 = GetGraph2();
  if (app->IsTransferMode() && ViewState().lockedShown) {
    // A pane that had no locked cursor in the mode left (the phase below
    // the RTA's single pane) shows it at the same frequency. So does a phase
    // pane that was hidden while the magnitude's cursor moved.
    Graphs* magnitude = page1 ? page1->GetMagnitudeGraph() : nullptr;
    // The frequency comes from the magnitude if it has a locked cursor, else from graph 1, else
    // from graph 2. If none has one, x is TQ_NO_DATA and no pane adopts anything.
    Graphs* lead = magnitude && magnitude->LockedX() != TQ_NO_DATA ? magnitude : g1;
    const double x = lead && lead->LockedX() != TQ_NO_DATA ? lead->LockedX() : g2 ? g2->LockedX() : TQ_NO_DATA;
    for (Graphs* g : {g1, g2}) {
      if (x == TQ_NO_DATA || !g || !g->Desc() || (g == g2 && app->GetNumGraphs() < 2)) continue;
      // With the magnitude locked at 1000 and the phase at 500, the phase moves to 1000. A pane
      // that is not a phase keeps a frequency of its own.
      if (g->LockedX() == TQ_NO_DATA || (g->IsPhase() && g->LockedX() != x)) g->AdoptLockedX(x);
    }
  }
  if (app->IsTransferMode()) {
    for (Graphs* g : {g1, g2})
      if (g && g->Desc() && (g != g2 || app->GetNumGraphs() >= 2)) g->RestoreLockedY();
  } else if (app->ShowsRta()) {
    if (Graphs* g = page1 ? page1->GetRtaGraph() : nullptr; g && g->Desc()) g->RestoreLockedY();
  }
  cursorChanged(0, 0, 0, 1);
}

// Graph 2 is left out while one pane is shown, as its window is hidden then.
void CKaView::redrawGraphObjects(int x, int y) {
  if (Graphs* g1 = GetGraph1()) g1->RedrawAxisLabels(x, y);
  if (Graphs* g2 = GetGraph2(); g2 && App()->GetNumGraphs() == 2) g2->RedrawAxisLabels(x, y);
}

// The common steps of the pane toggles after the pane pair changed.
void CKaView::afterPaneToggle(bool repaint, const ShownHistory& before) {
  // Call this after a toggle that succeeded; before must describe the history displays as they
  // were before it, so that exitLeftHistory can tell which one was left.
  KaAppServices* app = App();
  ++busy;
  mouseQuiet = 1;
  resetAverages();
  // The full rebuild runs just when exitLeftHistory returns false.
  if (!exitLeftHistory(before)) newRunMode();
  setPresetModified();
  if (KaFrameServices* frame = app->MainFrame()) frame->UpdateAllControls();
  mouseQuiet = 0;
  Update(1);
  if (Graphs* g2 = GetGraph2(); g2 && g2->Desc())
    ::ShowWindow(WGGetGraphWindow(g2->Desc()), app->GetNumGraphs() == 2 ? SW_SHOW : SW_HIDE);
  --busy;
  // UpdateWindow paints at once instead of waiting for the message loop; the RTA and phase toggles
  // ask for this.
  if (repaint && GetSafeHwnd()) ::UpdateWindow(GetSafeHwnd());
}

// Types 1 to 4 are the spectrum panes, 5 and 6 the transfer panes. A type of the wrong mode,
// impulse mode, or a result other than 1 gives false, and the callers then skip the rebuild.
bool CKaView::togglePane(int type) {
  KaAppServices* app = App();
  const bool spectrumType = type <= 4;
  if (app->m_bImpulse || (spectrumType ? !app->IsSpectrumMode() : !app->IsTransferMode())) return false;
  return app->ToggleGraphType(type) == 1;
}

void CKaView::toggleRta() {
  // Taken before the toggle, which changes what is shown; read afterwards, it could no longer
  // reveal a history display that was closed.
  const ShownHistory before = shownHistory();
  if (togglePane(1)) afterPaneToggle(true, before);
}

void CKaView::toggleSpectrograph() {
  const ShownHistory before = shownHistory();
  if (togglePane(2)) afterPaneToggle(false, before);
}

void CKaView::toggleSplHistory() {
  const ShownHistory before = shownHistory();
  if (togglePane(3)) afterPaneToggle(false, before);
}

void CKaView::toggleControl() {
  const ShownHistory before = shownHistory();
  if (togglePane(4)) afterPaneToggle(false, before);
}

void CKaView::toggleMagnitude() {
  // The history toggles are spectrum types, so none can be closed here and the state after the
  // toggle serves as the earlier one.
  if (togglePane(5)) afterPaneToggle(false, shownHistory());
}

void CKaView::togglePhase() {
  KaAppServices* app = App();
  if (app->m_bImpulse || !app->IsTransferMode()) return;
  if (Graphs* phase = page1 ? page1->GetPhaseGraph() : nullptr) phase->ClearTrace(0);
  if (app->ToggleGraphType(6) != 1) return;
  // The bindings must follow the new pane mask before afterPaneToggle goes on to rebuild the
  // graphs.
  bindLivePhase();
  afterPaneToggle(true, shownHistory());
}

// Binds both phase slots to the phase pane, or leaves them without a source when it is hidden. It
// does not draw: showTrace has to follow.
void CKaView::bindLivePhase() {
  if (const int m6 = App()->ShowsPhase()) {
    // Bound afresh: a binding adds its panes to those the trace had.
    bindTrace(kSlotPhase, CKaTrace::kTypeUnbound, 0, 0);
    bindTrace(kSlotWindowedPhase, CKaTrace::kTypeUnbound, 0, 0);
    bindTrace(kSlotPhase, CKaTrace::kTypeLive, 0, m6);
    bindTrace(kSlotWindowedPhase, CKaTrace::kTypeLive, 0, m6);
  } else {
    bindTrace(kSlotPhase, CKaTrace::kTypeUnbound, 0, 0);
    bindTrace(kSlotWindowedPhase, CKaTrace::kTypeUnbound, 0, 0);
  }
}

// The averages start over, the references of the mode left are hidden and
// the reference group the commands act on is the one the entered mode had
// when it was left.
void CKaView::enterOtherMode() {
  // Call this once per real change between spectrum and transfer. The swap exchanges the two
  // stored groups, so a second call would bring back the group of the mode just left.
  KaAppServices* app = App();
  resetAverages();
  hideRefTraces(1);
  std::swap(app->m_refGroup, app->m_otherActiveRef);
}

void CKaView::OnControlRta() {
  KaAppServices* app = App();
  app->m_bImpulseChosen = 0;
  _log(256, "CKaView::OnControlRta(), bShowEqCurve=TRUE\n");
  app->m_bShowEqCurve = 1;
  // The old mode must be tested before m_programMode is written, or the reference groups would not
  // be exchanged. When spectrum mode is already on, the exchange is skipped but the graphs are
  // still rebuilt.
  if (app->IsTransferMode()) {
    app->m_programMode = 1;
    enterOtherMode();
  }
  if (app->m_bImpulse) {
    // Leaving impulse mode brings the spectrum back.
    app->m_programMode = 1;
    OnDelayDone();
  } else {
    newRunMode();
  }
  reallocHistoryBuffers();
  applyColorScheme();
  setPresetModified();
  app->CheckBandWindow();
}

void CKaView::OnControlTransfer() {
  KaAppServices* app = App();
  // The impulse choice is dropped even when the command then refuses because nothing is started or
  // the locator is recording.
  app->m_bImpulseChosen = 0;
  if (!app->m_bStarted || ViewState().locatorRecording) return;
  // Read before the mode changes, while the spectrum panes and their history displays still count
  // as shown.
  const ShownHistory before = shownHistory();
  if (app->IsSpectrumMode()) {
    app->m_programMode = 2;
    enterOtherMode();
  }
  // Leaving impulse mode goes through OnDelayDone with the program mode already set; otherwise a
  // history display that was left is handled first, and newRunMode runs if that returns false.
  if (app->m_bImpulse) {
    app->m_programMode = 2;
    OnDelayDone();
  } else if (!exitLeftHistory(before)) {
    newRunMode();
  }
  setPresetModified();
}

void CKaView::OnFlipInputs() {
  KaAppServices* app = App();
  CKaInput* live = app->m_pInputs[0];
  if (!live || !live->IsValid() || !app->IsTransferMode() || app->m_bImpulse) return;
  ViewRunState& state = ViewState();
  state.flipTransferInputs = !state.flipTransferInputs;
  KaFrameServices* frame = app->MainFrame();
  if (frame) frame->UpdateAllControls();
  if (CKaTrace* t0 = Trace(kSlotLive0)) {
    // Negating matches the sign newRunMode uses, so a later rebuild gives the same offset. Both
    // live slots share one value.
    t0->offset = -t0->offset;
    SetOffset(kSlotLive1, t0->offset);
  }
  live->SetMode(state.flipTransferInputs ? CKaInput::kModeTransferInverted : CKaInput::kModeTransfer);
  app->m_pPeers->RefreshBarControls();
  // The device's curves turn over with the channels.
  app->m_eqInverted = !app->m_eqInverted;
  // The argument is 1 when measurement is stopped or paused, and 0 while it is running.
  if (app->IsEqCurveShown()) updateDeviceFilters(!app->m_bRunning || app->m_bPaused ? 1 : 0);
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->SetXTitle();
  setPresetModified();
  // Averages gathered with the old channel order must not mix with the inverted values.
  resetAverages();
}

void CKaView::OnShowTransfer() {
  KaAppServices* app = App();
  // The flag changes in any mode and is kept for the next rebuild; the plots are touched only when
  // the transfer graphs are on screen.
  app->m_bShowLiveTransfer = !app->m_bShowLiveTransfer;
  if (app->IsTransferMode() && !app->m_bImpulse) {
    for (Graphs* g : {GetGraph1(), GetGraph2()})
      if (g)
        for (int slot : {kSlotLive0, kSlotLive1, kSlotWindowed, kSlotPhase, kSlotWindowedPhase}) g->ClearTrace(slot);
    // The visible masks must be set before the loop below, because showTrace reads them when it
    // fills the plots that were just cleared.
    ShowLiveTransferSlots(app);
    for (int slot : {kSlotLive0, kSlotLive1, kSlotWindowed, kSlotPhase, kSlotWindowedPhase}) showTrace(slot);
    app->UpdateActiveRefColor();
  }
  setPresetModified();
  newCoherenceTrace();
  Update(1);
  if (KaFrameServices* frame = app->MainFrame()) frame->UpdateAllControls();
}
