// Impulse mode: entering and leaving the delay locator's displays, the
// recordings (single and continuous), the impulse computed or read, its
// display styles and the flipped inputs.
#include <afx/CCmdUI.h>
#include <path_field.h>
#include <cstdio>
#include <tqlog.h>
#include <win32/user.h>

#include "Graphs.h"
#include "KaView.h"
#include "LocatorSteps.h"
#include "Page1.h"
#include "ViewAppPeers.h"
#include "ViewState.h"

#include <CompareDelaysDlg.h>
#include <DelayNotZeroDlg.h>
#include <KaAppServices.h>
#include <Presets.h>
#include <KaDoc.h>
#include <KaFrameServices.h>
#include <afx/CFrameWnd.h>
#include <WarningDlg.h>
#include <kainput.h>
#include <mm_input.h>

namespace {
KaAppServices* App() { return KaApp(); }

// The upper graph's locked cursor while impulse mode shows the impulse.
struct SavedLocked {
  // Nonzero when a locked cursor was shown as doFinder took it down; OnDelayDone puts the cursor
  // back only then.
  int shown = 0;
  double x = 0, y = 0;
} s_savedLocked;

void SetStatus(const char* text, int progress) {
  if (KaFrameServices* frame = locator::Frame()) {
    frame->SetDelayStatusText(text);
    frame->SetDelayProgress(progress, TRUE);
  }
}

void SetLocatorButton(BOOL idle) {
  if (KaFrameServices* frame = locator::Frame()) frame->SetLocatorButtonText(idle);
}
}  // namespace

namespace locator {

// Null before the application or its main frame exists, so callers test the result before each
// use.
KaFrameServices* Frame() {
  KaAppServices* app = App();
  return app ? app->MainFrame() : nullptr;
}

// Returns true only when it stopped a running generator, so that the caller knows to start it
// again. With fftToo the locator's rate and FFT size must both equal the generator's: at equal
// rates, 65536 against 32768 points stops it. Without fftToo only the locator's rate counts,
// compared with m_samplerate0.
bool StopGeneratorForLocator(CKaView& view, bool fftToo) {
  KaAppServices* app = App();
  if (!app->m_bGenerating) return false;
  const bool differs = fftToo ? app->GetLocateSR() != app->m_genSampleRate || app->GetLocateFFT() != app->m_genFftSize
                              : app->GetLocateSR() != app->m_samplerate0;
  if (!differs) return false;
  view.generate(0);
  return true;
}

// The document must exist. A failed start takes the capturing flag back and leaves the locator
// through OnDelayDone, so after false the caller must not go on as if impulse mode were still on.
// The button changes only when impulseBar is set.
bool StartCapture(CKaView& view, bool impulseBar) {
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  doc->m_bCapturing = TRUE;
  if (!doc->recordDelay()) {
    doc->m_bCapturing = FALSE;
    view.OnDelayDone();
    return false;
  }
  if (impulseBar) SetLocatorButton(FALSE);
  SetStatus("Recording...", 0);
  // Set only after the recording has started: OnDelayDone returns early in impulse mode while this
  // flag is set, which would block the failure path above.
  ViewState().locatorRecording = 1;
  app->m_pPeers->RefreshBarControls();
  return true;
}

// Lets go of the live input before the locator is set up. The locator's sample rate decides how:
// cleanupWav at the analyzer's own rate, reset at another.
void ReleaseLiveInput() {
  KaAppServices* app = App();
  CMMInput* live = app->LiveInput();
  if (!live) return;
  if (app->GetLocateSR() == app->m_samplerate0)
    live->cleanupWav();
  else
    live->reset();
}

}  // namespace locator

// The command has two roles: in impulse mode it starts or stops a recording, otherwise it enters
// the mode, unless the user declines to interrupt a timed measurement.
void CKaView::OnImpulseCommand() {
  KaAppServices* app = App();
  app->m_bImpulseChosen = 1;
  if (app->m_bImpulse) {
    OnRecordImpulse();
    return;
  }
  if (!confirmImpulseMode()) return;
  setPresetModified();
  if (KaFrameServices* frame = locator::Frame()) frame->UpdateAllControls();
  OnControlFinder();
}

void CKaView::OnUpdateImpulseCommand(CCmdUI* ui) {
  KaAppServices* app = App();
  // In impulse mode a single recording disables the command, but a continuous series keeps it
  // enabled, so that it can end the series.
  const bool possible =
      app->m_bImpulse ? !ViewState().locatorRecording || ViewState().continuousActive : analyzerSwitchable(false);
  ui->Enable(!app->m_bPowerComparatorMode && !timedLogOrAveragePending() && !app->m_bPaused && !app->m_pAutoDelayDlg &&
             app->m_bStarted && possible);
  ui->SetCheck(app->IsImpulseDisplay());
}

void CKaView::OnControlFinder() {
  KaAppServices* app = App();
  _log(128, "View::OnControlFinder, bDelayFinder=%d\n", app->m_bImpulse);
  if (app->m_bImpulse) {
    // Leaving is ignored while a recording runs; it has to be stopped or finish first.
    if (!ViewState().locatorRecording) OnDelayDone();
    return;
  }
  // The live input must be shown (a live trace or a history display) and usable.
  if (app->m_bPaused || !analyzerSwitchable(false)) return;
  doFinder(0);
}

// True means go on into impulse mode. The question is asked only when a timed measurement is
// active and the warning was not turned off.
bool CKaView::confirmImpulseMode() {
  KaAppServices* app = App();
  if (!app->IsTimedActive(0) || app->m_bNoWarnInterruptTimed) return true;
  CWarningDlg warning(this);
  warning.m_first =
      "A timed measurement is currently pending or in progress.  That measurement will be interrupted while you are "
      "in impulse mode.";
  warning.m_second = "Click cancel to return to the previous display mode, or OK to enter impulse mode.";
  app->m_bBusy = 1;
  const INT_PTR answer = warning.DoModal();
  app->m_bBusy = 0;
  // The choice not to be warned again is kept after Cancel as well as after OK.
  app->m_bNoWarnInterruptTimed = warning.m_doNotWarn;
  return answer == IDOK;
}

// Switches the analyzer to the impulse display. The generator and live input are released before
// the locator is initialised, then the traces, cursors and axes are changed over. With fromJump
// zero the generator is resumed and a recording may start by itself; otherwise no recording
// starts, and the impulse file is processed if the jump state reports it as loaded.
void CKaView::doFinder(int fromJump) {
  _log(128, "View::doFinder\n");
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  if (!doc) return;
  ViewRunState& state = ViewState();
  state.impulseValid = 0;
  app->m_bBusy = 1;
  const bool generatorStopped = locator::StopGeneratorForLocator(*this, true);
  locator::ReleaseLiveInput();
  state.continuousActive = 0;
  if (!doc->InitDelayLocator()) {
    // The mode is marked as entered although initialising failed, because OnDelayDone does nothing
    // unless m_bImpulse is set, and it is what undoes the steps taken so far.
    app->m_bImpulse = 1;
    app->m_bBusy = 0;
    OnDelayDone();
    return;
  }
  // Raised only after the early returns, so that each increment meets its decrement at the end.
  ++busy;
  Graphs* g1 = GetGraph1();
  Graphs* g2 = GetGraph2();
  for (Graphs* g : {g1, g2}) {
    if (!g || !g->Desc()) continue;
    g->ShowNcCurves(0);
    if (g == g1) WGSetPiano(g->Desc(), g->XAxis(), 0);
  }
  for (int n = 0; n < 5; ++n) hideRef(n);
  for (Graphs* g : {g1, g2})
    if (g)
      for (int slot : {0, 1, 7, 8, 9}) g->ClearTrace(slot);
  app->m_bImpulse = 1;
  if (page1) page1->Layout(2, 0);
  resetCursors(0);
  if (g1) {
    // Has to come before the cursor is removed and lockedShown is cleared, or there would be
    // nothing left for OnDelayDone to restore.
    s_savedLocked = {state.lockedShown, g1->LockedX(), g1->LockedY()};
    g1->RemoveLockedCursor(0);
  }
  state.lockedShown = 0;
  if (KaFrameServices* frame = locator::Frame()) frame->ShowModeBars();
  if (g2 && g2->Desc()) ::ShowWindow(WGGetGraphWindow(g2->Desc()), SW_SHOW);
  // Styles 3 and 4 use -90 to 0, the others -100 to 100. setImpulseStyle applies the same limits,
  // so a change here belongs there too.
  state.impulseYMin = app->m_yStyle == 3 || app->m_yStyle == 4 ? -90.0 : -100.0;
  state.impulseYMax = app->m_yStyle == 3 || app->m_yStyle == 4 ? 0.0 : 100.0;
  for (Graphs* g : {g1, g2}) {
    if (!g || !g->Desc()) continue;
    g->ClearImpulseMarks();
    g->SetImpulseXAxis();
    // Labels and grid of the time axis on round steps of the span; the
    // overview's without labels.
    g->SetXScale(0, g == g1 ? 32 : 96);
    WGToggleGrid(g->Desc(), g->XAxis(), app->m_xGrid, 1);
    WGToggleGrid(g->Desc(), g->YAxis(), app->m_yGrid, 1);
    g->SetYAxis();
    g->SetXTitle();
    g->SetYTitle();
  }
  // Impulse times get four decimals on the upper graph; OnDelayDone returns both graphs to two.
  if (g1) g1->SetXLabelPrecision(4);
  SetStatus("Starting...", 0);
  updateTitle();
  redrawGraphObjects(1, 1);
  if (KaFrameServices* frame = locator::Frame()) frame->Window().RecalcLayout();
  --busy;
  app->m_bBusy = 0;
  if (!fromJump) {
    if (generatorStopped) generate(1);
    if (app->m_bAutoStart) OnRecordImpulse();
  } else if (app->Jump().delayFileLoaded) {
    processImpulse(1);
  }
  Update(1);
}

// Leaves impulse mode, or hands over to OnAlignDone when an automatic or quick delay measurement
// is what has ended. It also serves as the common way out after failures in initialising,
// recording, processing or monitoring.
void CKaView::OnDelayDone() {
  KaAppServices* app = App();
  _log(128, "View::OnDelayDone, bDelayFinder=%d\n", app->m_bImpulse);
  if (app->m_pAutoDelayDlg || ViewState().quickActive) {
    OnAlignDone();
    return;
  }
  ViewRunState& state = ViewState();
  // Nothing happens while a recording is marked as running, so code that ends one must clear
  // locatorRecording before calling here.
  if (!app->m_bImpulse || state.locatorRecording) return;
  app->m_bBusy = 1;
  ++busy;
  if (m_compareDelays) m_compareDelays->DestroyWindow();
  const bool generatorStopped = locator::StopGeneratorForLocator(*this);
  SetLocatorButton(TRUE);
  resetCursors(0);
  Graphs* g1 = GetGraph1();
  Graphs* g2 = GetGraph2();
  state.lockedShown = 0;
  if (g1) g1->RemoveLockedCursor(0);
  if (CKaDoc* doc = app->m_pDoc) doc->closeDelayLocator();
  if (KaFrameServices* frame = locator::Frame()) frame->ClearLevelMeters();
  for (Graphs* g : {g1, g2})
    if (g) g->ClearTrace(0);
  app->m_bImpulse = 0;
  state.impulseValid = 0;
  app->CheckBandWindow();
  // Puts back the cursor position that doFinder saved; cursors placed on the impulse itself were
  // removed above.
  if (g1 && s_savedLocked.shown) g1->SetLockedCursor(s_savedLocked.x, s_savedLocked.y);
  for (Graphs* g : {g1, g2})
    if (g) g->SetXLabelPrecision(2);
  newRunMode();
  if (generatorStopped) generate(1);
  --busy;
  app->m_bBusy = 0;
  if (KaFrameServices* frame = locator::Frame()) frame->ShowModeBars();
  updateTitle();
  Update(1);
  _log(128, "View::OnDelayDone,exit\n");
}

// Works as a toggle: during a recording or a continuous series it stops instead of starting.
void CKaView::OnRecordImpulse() {
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  ViewRunState& state = ViewState();
  if (!app->m_bImpulse || !doc) return;
  if (state.locatorRecording || state.continuousActive) {
    OnDelayRecordDone(0);
    return;
  }
  if (Graphs* g1 = GetGraph1()) g1->ClearImpulseMarks();
  KaFrameServices* frame = locator::Frame();
  // Setting to zero takes precedence over warning. With a delay of 12.5, m_bSetTo0 clears it
  // without asking. With only m_bWarnNot0 the user is asked: Cancel records nothing, and OK
  // records with 12.5 unless the dialog's option to zero it was chosen.
  if (app->m_bSetTo0 && app->m_delayTime != 0.0f) {
    app->m_delayTime = 0.0f;
    if (frame) frame->UpdateDelayReadout();
  } else if (app->m_bWarnNot0 && app->m_delayTime != 0.0f) {
    CDelayNotZeroDlg warning(this);
    app->m_bBusy = 1;
    const INT_PTR answer = warning.DoModal();
    app->m_bBusy = 0;
    if (answer != IDOK) {
      SetStatus("Done", 100);
      return;
    }
    if (warning.m_setToZero) {
      app->m_delayTime = 0.0f;
      if (frame) frame->UpdateDelayReadout();
    }
  }
  if (!locator::StartCapture(*this, true)) return;
  // The wish for a series becomes active only once its first recording has started.
  state.continuousActive = state.impulseContinuous;
}

// A nonzero finished means the recording is complete and gets processed. Zero means it was broken
// off: nothing is processed, and a continuous series ends with it.
void CKaView::OnDelayRecordDone(int finished) {
  _log(128, "View::OnDelayRecordDone\n");
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  ViewRunState& state = ViewState();
  // A stop is also accepted between two recordings of a series, when continuousActive is set but
  // locatorRecording is not. A finished report without a running recording is ignored.
  if (!doc || !(state.locatorRecording || (state.continuousActive && !finished))) return;
  // Cleared first, since the failure exits below call OnDelayDone, which refuses to work while it
  // is set.
  state.locatorRecording = 0;
  if (state.continuousActive && !finished) state.continuousActive = 0;
  doc->m_bCapturing = FALSE;
  doc->stopRecording();
  if (finished && !processImpulse(0)) {
    OnDelayDone();
    return;
  }
  // During a series the button keeps its recording text, as the next recording follows.
  if (!state.continuousActive) SetLocatorButton(TRUE);
  SetStatus("Done", 100);
  app->m_pPeers->RefreshBarControls();
  if (!doc->startMonitor()) {
    _log(1, "View::OnDelayRecordDone, StartDelayMonitor Failed\n");
    OnDelayDone();
    return;
  }
  if (!state.continuousActive || !finished) return;
  // The next recording, once the waiting messages were served (a quit ends the series). The keys and the mouse
  // wait for the loop this returns to: a menu opened meanwhile is that loop's, the series goes on under it, and
  // a menu open there keeps its keys (its Exit's x not taken for the frame's X).
  if (!app->PumpMessages(0, 0, true) || !app->m_bImpulse || !state.continuousActive || state.locatorRecording) return;
  // Repeats the series one recording at a time: the end of this one comes back through
  // OnDelayRecordDone with finished set.
  locator::StartCapture(*this, true);
}

// Reads the impulse from the current file, or computes it from a finished recording, then shows
// it. Returns 0 on failure before envelopes or cursor are touched; OnOpenImpulse then restores the
// earlier file name, while OnDelayRecordDone leaves impulse mode.
int CKaView::processImpulse(int fromFile) {
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  ViewRunState& state = ViewState();
  if (!doc) return 0;
  int ok = 0;
  if (fromFile) {
    ok = doc->ReadDelayOutput();
  } else {
    // A new recording is written to the locator's own file, never over a file the user opened.
    if (!state.recordedImpulse.empty())
      TakePath(nullptr, app->m_locatorOutFile, state.recordedImpulse.c_str());  // came from there: it fits
    SetStatus("Processing...", 0);
    ok = doc->ProcessDelayFile();
  }
  state.displayedImpulse = app->m_locatorOutFile;
  if (!ok) return 0;
  state.impulseValid = 1;
  // The refresh draws the envelope traces, so they are rebuilt before the Update below.
  rebuildImpulseEnvelopes();
  if (app->m_bAutoPeak) {
    // The locked cursor on the largest impulse sample, at its displayed value.
    double t = 0, v = 0;
    Graphs* g1 = GetGraph1();
    const double* time = doc->getImpulseTime();
    const double* shown = doc->getImpulseDisplay();
    if (g1 && time && shown && doc->findImpulsePeak(&t, &v)) {
      // Finds the first sample at or after the peak time, or the last sample if none is. With
      // times 0, 0.5 and 1.0 and a peak at 0.5, i ends at 1. This relies on ascending times.
      long i = 0;
      while (i + 1 < doc->getImpulseSize() && time[i] < t) ++i;
      g1->SetLockedCursor(t, shown[i]);
      state.lockedShown = 1;
    }
  }
  refreshCompareDelays();
  Update(1);
  return 1;
}

// Set 2 is the small one and set 1 the large one. The locator is restarted only when the set
// really changes, and before the recording starts. As OnRecordImpulse toggles, the same command
// also stops a running recording.
void CKaView::OnRecordSmall() {
  KaAppServices* app = App();
  if (app->m_locateSet != 2) {
    app->m_locateSet = 2;
    if (KaFrameServices* frame = locator::Frame()) frame->RestartDelayLocator();
  }
  OnRecordImpulse();
}

void CKaView::OnRecordLarge() {
  KaAppServices* app = App();
  if (app->m_locateSet != 1) {
    app->m_locateSet = 1;
    if (KaFrameServices* frame = locator::Frame()) frame->RestartDelayLocator();
  }
  OnRecordImpulse();
}

void CKaView::OnUpdateRecordImpulse(CCmdUI* ui) { ui->Enable(App()->m_bImpulse); }

void CKaView::OnUpdateImpulseIdle(CCmdUI* ui) {
  const ViewRunState& s = ViewState();
  ui->Enable(App()->m_bImpulse && !s.locatorRecording && !s.continuousActive);
}

void CKaView::OnUpdateRecordSet(CCmdUI* ui) {
  KaAppServices* app = App();
  const int set = ui->m_nID == kCmdRecordSmall ? 2 : 1;
  // While recording, only the command of the set in use stays enabled, where it acts as the stop;
  // the other would change the set under the recording.
  ui->Enable(app->m_bImpulse && !(ViewState().locatorRecording && app->m_locateSet != set));
}

// The style commands have consecutive ids from kCmdImpulseLinear, which is style 1; an id two
// higher gives style 3.
void CKaView::OnImpulseStyle(UINT id) { setImpulseStyle(static_cast<int>(id - kCmdImpulseLinear) + 1); }

// The document converts its display values first, because the envelope of graph 1 is built from
// them. The new limits are likewise stored before the axis is set and the graph redrawn.
void CKaView::setImpulseStyle(int type) {
  KaAppServices* app = App();
  if (CKaDoc* doc = app->m_pDoc) doc->setImpulseDisplay(type);
  app->m_yStyle = static_cast<short>(type);
  ViewRunState& state = ViewState();
  const bool level = type == 3 || type == 4;
  state.impulseYMin = level ? -90.0 : -100.0;
  state.impulseYMax = level ? 0.0 : 100.0;
  if (Graphs* g1 = GetGraph1(); g1 && g1->Desc()) {
    g1->SetYTitle();
    g1->SetYAxis();
  }
  redrawGraphObjects(1, 1);
  rebuildImpulseEnvelopes();
  if (KaFrameServices* frame = locator::Frame()) frame->UpdateAllControls();
  Update(1);
}

void CKaView::OnUpdateImpulseStyle(CCmdUI* ui) {
  KaAppServices* app = App();
  const ViewRunState& s = ViewState();
  ui->Enable(app->m_bImpulse && !s.locatorRecording && !s.continuousActive);
  // The reverse of the mapping in OnImpulseStyle, so exactly the current style is checked.
  ui->SetCheck(app->m_yStyle == static_cast<int>(ui->m_nID - kCmdImpulseLinear) + 1);
}

// Only the flag changes here; the impulse already shown is not computed again. The headline reads
// the same flag when it is next drawn.
void CKaView::OnImpulseFlipInputs() {
  if (CKaDoc* doc = App()->m_pDoc) doc->m_bFlipImpulse = !doc->m_bFlipImpulse;
}

void CKaView::OnUpdateImpulseFlipInputs(CCmdUI* ui) {
  KaAppServices* app = App();
  const ViewRunState& s = ViewState();
  ui->Enable(app->m_bImpulse && !s.locatorRecording && !s.continuousActive);
  ui->SetCheck(app->m_pDoc && app->m_pDoc->m_bFlipImpulse);
}

// Changes the wish only, which OnRecordImpulse copies when it starts. It is refused during a
// recording or series, so a running one keeps the kind it was started with.
void CKaView::OnContinuousImpulse() {
  ViewRunState& s = ViewState();
  if (s.continuousActive || s.locatorRecording) return;
  s.impulseContinuous = !s.impulseContinuous;
  if (KaFrameServices* frame = locator::Frame()) frame->UpdateAllControls();
}

void CKaView::OnUpdateContinuousImpulse(CCmdUI* ui) {
  const ViewRunState& s = ViewState();
  ui->Enable(App()->m_bImpulse && !s.continuousActive && !s.locatorRecording);
  ui->SetCheck(s.impulseContinuous);
}


// Does nothing without a view, and the view's own method does nothing outside impulse mode, so it
// may be called in either mode.
void ViewAppPeers::RebuildImpulseEnvelopes() {
  if (CKaView* view = CKaView::GetView()) view->rebuildImpulseEnvelopes();
}
