// Analyzer control: starting and stopping the live analysis, pause, turbo,
// the re-set-up of the live input and the live traces after a change of
// sample rate or FFT size, the Nyquist tracking of the frequency ranges and
// the reset of the averages.
#include <tqlog.h>
#include <win32/user.h>

#include <algorithm>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewState.h"

#include <GenOptions.h>
#include <KaFrameServices.h>
#include <afx/CCmdUI.h>

#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <ka_trace.h>
#include <kainput.h>
#include <mm_input.h>
#include <spl_meter.h>

namespace {

KaAppServices* App() { return KaApp(); }

CKaTrace* Trace(int slot) { return App()->m_pTraces[slot]; }

// Message "Serious Internal Error.  Contact technical support."
constexpr UINT kStrSeriousError = 62116;

bool IsBound(const CKaTrace* t) { return t && t->flags && t->type != CKaTrace::kTypeUnbound; }

// A live, peak-hold or time-windowed trace: the kinds that follow the live input.
bool FollowsLiveInput(const CKaTrace* t) {
  return t->type == CKaTrace::kTypeLive || t->type == CKaTrace::kTypePeakHold ||
         t->type == CKaTrace::kTypeLiveTimeWindowed;
}

// The live input when it is the sound-card input.
CMMInput* LiveSoundInput() {
  CKaInput* live = App()->m_pInputs[0];
  return live && live->GetType() == CKaInput::kTypeLive ? static_cast<CMMInput*>(live) : nullptr;
}

}  // namespace

bool CKaView::analyzerSwitchable(bool timed) const {
  KaAppServices* app = App();
  const bool liveBound = IsBound(Trace(0)) || IsBound(Trace(1));
  CKaInput* live = app->m_pInputs[0];
  return app->m_bStarted && (liveBound || app->ShowsSpectrograph() || app->ShowsSplHistory()) && !app->m_bImpulse &&
         !(timed && timedMeasurementPending()) && live && live->IsValid();
}

// A timed measurement waits for its window or runs: a reference average (1),
// a LEQ log (2) or a spectrum log (3).
bool CKaView::timedMeasurementPending() const {
  KaAppServices* app = App();
  return app->IsTimedActive(1) || app->IsTimedActive(2) || app->IsTimedActive(3);
}

void CKaView::rewriteXTitles() {
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->SetXTitle();
}

void CKaView::OnAnalyzerOnOff() {
  KaAppServices* app = App();
  if (!analyzerSwitchable()) return;
  CMMInput* live = LiveSoundInput();
  app->m_bRunning = !app->m_bRunning;
  app->m_pInputs[0]->ClearNewData();
  if (app->m_bRunning) {
    if (!live || live->StartRecording() != 0) {
      app->m_bRunning = 0;
      return;
    }
    const int liveIndex = app->GetLiveTraceIndex();
    app->SetActiveRef(liveIndex + 8);
    app->SetActiveRef(liveIndex);
    // References stay hidden while Hide All is on.
    const bool refsShown = !ViewState().refsHidden;
    for (int slot : {0, 1, 7, 8, 9}) showTrace(slot);
    if (refsShown)
      for (int slot = 2; slot <= 6; ++slot) showTrace(slot);
    newCoherenceTrace();
    showTrace(10);
    if (refsShown)
      for (int slot = 11; slot <= 15; ++slot) showTrace(slot);
    showTrace(16);
    resetAverages();
  } else {
    // The wave-in device stops even while the generator plays.
    const BOOL generating = app->m_bGenerating;
    app->m_bGenerating = 0;
    if (live) live->StopRecording();
    app->m_bGenerating = generating;
    if (CSplMeter* meter = app->SplMeter()) meter->ClearAlarms();
    reallocHistoryBuffers();
    for (Graphs* g : {GetGraph1(), GetGraph2()})
      if (g)
        for (int slot : {0, 1, 7, 10, 16, 8, 9}) g->ClearTrace(slot);
    if (!app->m_bShowCursorAlways) resetCursors(0);
    const double floor = -static_cast<double>(app->m_fullScaleDb) - 1.0;
    app->m_pPeers->UpdateLevelMeters(floor, floor);
    app->m_bPaused = 0;
    app->m_bBusy = 0;
    newCoherenceTrace();
    rewriteXTitles();
    updateTitle();
  }
  app->UpdateActiveRefColor();
  app->m_pPeers->RefreshBarControls();
  Update(1);
  if (app->IsSpectrumMode()) app->m_bShowEqCurve = 1;
}

void CKaView::OnPause() {
  KaAppServices* app = App();
  if (!app->m_bRunning || app->m_bImpulse || timedMeasurementPending()) return;
  app->m_bPaused = !app->m_bPaused;
  if (!app->m_bPaused) app->m_bBusy = 0;
  rewriteXTitles();
  updateTitle();
  if (KaFrameServices* frame = app->MainFrame()) frame->UpdateAllControls();
  app->m_pPeers->RefreshBarControls();
  Update(1);
}

void CKaView::OnTurbo() {
  KaAppServices* app = App();
  app->m_bTurbo = !app->m_bTurbo;
}

void CKaView::stopAnalyzer() {
  if (App()->m_bRunning) OnAnalyzerOnOff();
  newSrFft();
}

void CKaView::resetAverages() {
  KaAppServices* app = App();
  if (CKaInput* live = app->m_pInputs[0]) live->ResetAverages();
  for (CKaTrace* t : app->m_pTraces)
    if (t) t->ResetAverage();
}

int CKaView::newSrFft() {
  KaAppServices* app = App();
  _log(128, "view::newSrFft, theApp.m_fftsize0=%hd\n", static_cast<short>(app->m_fftsize0));
  app->SyncEngineSettings();
  // Held off: wave-in buffers and the timer process nothing while the input
  // and traces are rebuilt. The engine restarts the wave-in when it was running.
  app->EngineWasRunning() = app->m_bRunning != 0;
  app->m_bRunning = 0;

  // A periodic signal cannot run at fixed points per octave, nor signals 6
  // and 7 in spectrum mode: the generator stops and stays stopped.
  const bool transferFppo = app->IsTransferMode() && app->IsTransferFppo();
  const bool spectrumSignal = app->IsSpectrumMode() && app->m_bGenerating && (app->m_genType == 6 || app->m_genType == 7);
  if (transferFppo || spectrumSignal) {
    if (app->IsSyncGenerating()) generate(0);
    if (m_genOptions && m_genOptions->GetSafeHwnd()) m_genOptions->DestroyWindow();
  }
  // A signal built for another rate or FFT size stops now and starts again
  // once the input is set up.
  const LONG rate = app->m_bImpulse ? app->GetLocateSR() : app->m_samplerate0;
  const LONG fft = app->m_bImpulse ? app->GetLocateFFT() : app->m_fftsize0;
  bool restartGenerator = false;
  if (app->m_bGenerating && (rate != app->m_genSampleRate || fft != app->m_genFftSize)) {
    generate(0);
    restartGenerator = true;
  }

  reallocHistoryBuffers();

  // The transfer time window is at most half the transfer frame.
  app->m_timeWindow = std::min(app->m_timeWindow, timeWindowLimit());

  const bool transfer = app->IsTransferMode();
  if (CKaTrace* windowed = Trace(7)) {
    const int m5 = app->ShowsMagnitude();
    const bool shown = transfer && app->m_bTimeWindowing && !app->IsTransferFppo();
    windowed->graphs = static_cast<uint8_t>(shown ? (windowed->graphs | m5) : (windowed->graphs & ~m5));
  }

  if (CMMInput* live = LiveSoundInput()) {
    int one = 1;
    live->NewAverage(&one, 0, 0.0f, 1);
    live->NewAverage(&one, 1, 0.0f, 1);
    const int rc = live->setFFT(static_cast<uint32_t>(app->m_samplerate0), app->m_fftsize0,
                                static_cast<uint16_t>(app->m_fftsize0 / 2));
    if (rc != 0) {
      // The input made its arrays anew before its device refused the set-up.
      _log(1, "view::newSrFft, setFFT failed %d\n", rc);
      dropLiveArrays();
      return rc;
    }
    if (transfer) {
      live->NewAverage(&app->m_averageT, 0, app->m_expFactorT, app->m_averageTypeT);
      live->NewAverage(&app->m_averageT, 1, app->m_expFactorT, app->m_averageTypeT);
    } else {
      live->NewAverage(&app->m_average0rta, 0, app->m_expFactor0, 1);
      live->NewAverage(&app->m_average1rta, 1, app->m_expFactor1, 1);
    }
  }

  // A trace that cannot take the new arrays ends the set-up.
  auto bindFailed = [&] {
    dropLiveArrays();
    app->AppMessageBoxId(kStrSeriousError);
    return -1;
  };
  // The history displays compute the live inputs without drawing them.
  for (int mask : {app->ShowsSpectrograph(), app->ShowsSplHistory()}) {
    if (!mask) continue;
    for (int slot : {0, 1}) {
      CKaTrace* t = Trace(slot);
      if (!t) continue;
      if (bindTrace(slot, CKaTrace::kTypeLive, slot, mask) != 0) return bindFailed();
      t->flags = static_cast<uint8_t>(t->flags & ~mask);
      showTrace(slot);
    }
  }

  // Every bound trace that reads the live input takes its new arrays.
  const int magnitudeMask = transfer ? app->ShowsMagnitude() : app->ShowsRta();
  for (int slot = 0; slot <= 16; ++slot) {
    CKaTrace* t = Trace(slot);
    if (!IsBound(t)) continue;
    const bool phase = slot == 10 || slot == 16;
    if (slot > 9 && !phase) continue;
    if (!FollowsLiveInput(t)) continue;
    const int type = phase ? int(CKaTrace::kTypeLive) : t->type;
    const int mask = phase ? app->ShowsPhase() : magnitudeMask;
    if (bindTrace(slot, type, t->channel, mask) != 0) {
      _log(1, "view::newSrFft, trace %d cannot be bound\n", slot);
      return bindFailed();
    }
  }

  if (KaFrameServices* frame = app->MainFrame()) frame->UpdateDelayReadout();
  app->m_pPeers->RefreshBarControls();
  app->m_pPeers->RefreshBarControls();
  applySampleRateLimits(1);
  if (restartGenerator) generate(1);

  app->m_bRunning = app->EngineWasRunning() ? 1 : 0;
  app->EngineWasRunning() = false;

  for (int slot = 0; slot <= 16; ++slot) {
    CKaTrace* t = Trace(slot);
    if (!IsBound(t)) continue;
    if (slot <= 9 ? FollowsLiveInput(t) : t->type == CKaTrace::kTypeLive) showTrace(slot);
  }
  newCoherenceTrace();
  Update(0);
  return 0;
}

void CKaView::dropLiveArrays() {
  KaAppServices* app = App();
  CKaInput* live = app->m_pInputs[0];
  if (!live) return;
  for (int slot = 0; slot < engine_trace::kCount; ++slot) {
    CKaTrace* t = Trace(slot);
    if (!t || t->input != live) continue;
    // The same kind of trace over what the input holds now; its panes stay.
    bindTrace(slot, t->type, t->channel, 0);
  }
  // The coherence pane draws over the input's frequencies.
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->ClearTrace(0);
}

void CKaView::applySampleRateLimits(int force) {
  KaAppServices* app = App();
  double nyquist = 0.0;
  for (int slot = 0; slot <= 9; ++slot) {
    CKaTrace* t = Trace(slot);
    if (IsBound(t) && t->input && t->input->GetNyquist() > nyquist) nyquist = t->input->GetNyquist();
  }
  if (nyquist <= 0.0) nyquist = app->m_samplerate0 * 0.5;
  const float n = static_cast<float>(nyquist);

  float* maxima[5] = {&app->m_xZoomMax, &app->m_spectroMaxY, &app->m_transferZoomMax, &app->m_phaseZoomMax,
                      &app->m_controlMax};
  bool marked[5] = {};
  float oldValue[5] = {};
  for (int preset = 0; preset < 4; ++preset) {
    if (!app->m_bZoomNyquist[preset]) continue;
    for (int d = 0; d < 5; ++d) {
      if (*maxima[d] == app->m_zoomMax[preset]) {
        marked[d] = true;
        oldValue[d] = *maxima[d];
      }
    }
    app->m_zoomMax[preset] = n;
  }
  bool changed = false;
  for (int d = 0; d < 5; ++d) {
    if (marked[d] && oldValue[d] != n) {
      *maxima[d] = n;
      changed = true;
    }
  }
  app->SyncFollowZooms(1, 1, 1, 0);
  if (force == 1 || changed) {
    applyAxisRanges(1);
    Update(1);
  }
}

void CKaView::applyAxisRanges(int redraw) {
  for (int which : {kZoomRta, kZoomSpectrograph, kZoomControl, kZoomTransfer}) applyZoomAxes(which, redraw);
}

void CKaView::applyZoomAxes(int which, int redraw) {
  KaAppServices* app = App();
  if (!page1) return;
  // The labels of the axis that took the range are painted again: a refresh
  // draws only the plot rectangle.
  int xLabels = 0, yLabels = 0;
  switch (which) {
    case kZoomRta:
      if (app->ShowsRta())
        if (Graphs* g = page1->GetRtaGraph()) {
          g->SetXAxis(app->m_xZoomMin, app->m_xZoomMax, app->m_xScale);
          xLabels = 1;
        }
      break;
    case kZoomSpectrograph:
      // The image's rows map the old frequency range: it starts again.
      if (app->ShowsSpectrograph())
        if (Graphs* g = page1->GetSpectroGraph()) {
          g->SetYAxis();
          yLabels = 1;
          allocSpectrograph();
        }
      break;
    case kZoomControl:
      if (app->ShowsControl())
        if (Graphs* g = page1->GetDeviceGraph()) {
          g->SetXAxis(app->m_controlMin, app->m_controlMax, app->m_xScale);
          xLabels = 1;
        }
      break;
    case kZoomTransfer:
      if (app->IsTransferMode()) {
        const bool upperMagnitude = (app->ShowsMagnitude() & 1) != 0;
        Graphs* upper = page1->graph1;
        Graphs* lower = page1->graph2;
        const double tMin = app->m_transferZoomMin, tMax = app->m_transferZoomMax;
        const double pMin = app->m_phaseZoomMin, pMax = app->m_phaseZoomMax;
        if (upper) upper->SetXAxis(upperMagnitude ? tMin : pMin, upperMagnitude ? tMax : pMax, app->m_xScaleT);
        if (lower) lower->SetXAxis(upperMagnitude ? pMin : tMin, upperMagnitude ? pMax : tMax, app->m_xScaleT);
        xLabels = 1;
      }
      break;
    default:
      break;
  }
  if (!redraw) return;
  extentValid = 0;
  if (xLabels || yLabels) redrawGraphObjects(xLabels, yLabels);
}

void CKaView::OnInputBar() {
  KaAppServices* app = App();
  app->m_bShowInputBar = !app->m_bShowInputBar;
  if (auto* frame = app->MainFrame())
    frame->ShowInputBar(app->m_bShowInputBar && app->m_b800Wide);
}

void CKaView::OnUpdateInputBar(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->m_b800Wide ? TRUE : FALSE);
  ui->SetCheck(app->m_bShowInputBar && app->m_b800Wide ? 1 : 0);
}

// The generator level caption runs the generator's level command.
void CKaView::OnGeneratorLevelCaption() {
  if (CWnd* main = App()->MainWnd()) main->SendMessage(WM_COMMAND, kCmdGeneratorLevel, 0);
}
