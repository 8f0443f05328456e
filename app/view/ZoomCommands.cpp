// Zoom: the four frequency presets, the frequency and level keys of the
// upper and lower graph (also the impulse time axis and the external
// device's selected filter), and quick zoom.
#include <CTqeqHost.h>
#include <afx/CCmdUI.h>
#include <plugins/eq_device.h>
#include <tqlog.h>
#include <win32/user.h>

#include "FrameLayout.h"
#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewState.h"
#include "ZoomSteps.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>

namespace {

KaAppServices* App() { return KaApp(); }

}  // namespace

// Stores preset k in the range fields of the current mode only, then brings the other zooms, the
// bar controls, the axes and the picture up to date in that order, so each later call finds the
// new range in place. Impulse mode and a k outside 0 to 3 are ignored without a message.
void CKaView::applyZoomPreset(int k) {
  KaAppServices* app = App();
  if (app->m_bImpulse || k < 0 || k > 3) return;
  const float lo = app->m_zoomMin[k], hi = app->m_zoomMax[k];
  // Written as a negation so that equal limits are refused as well as reversed ones. Nothing has
  // been stored yet, so the old range stays in force after the message.
  if (!(lo < hi)) {
    app->AppMessageBox(
        "This zoom cannot be used with the current sample rate because the maximum (Nyquist) is less than the "
        "minimum.",
        MB_ICONEXCLAMATION);
    return;
  }
  if (app->IsTransferMode()) {
    // Both transfer graphs get the same limits, because presetShown compares each graph on display
    // with the preset.
    app->m_transferZoomMin = app->m_phaseZoomMin = lo;
    app->m_transferZoomMax = app->m_phaseZoomMax = hi;
  } else {
    app->m_spectroMinY = app->m_xZoomMin = app->m_controlMin = lo;
    app->m_spectroMaxY = app->m_xZoomMax = app->m_controlMax = hi;
  }
  // All flags are set here, whereas stepFrequency clears the one belonging to the spectrograph,
  // control or phase graph it has just stepped.
  app->SyncFollowZooms(1, 1, 1, 1);
  app->m_pPeers->RefreshBarControls();
  applyAxisRanges(1);
  Update(1);
}

// The preset command ids must be consecutive from kCmdZoomPreset1, as the difference is used
// directly as the array index.
void CKaView::OnZoomPreset(UINT id) { applyZoomPreset(static_cast<int>(id - kCmdZoomPreset1)); }

// True when every graph on display has exactly the limits of preset k; graphs not shown are
// skipped. Exact float comparison works because applyZoomPreset copies these same values, so one
// zoom step is enough to end the match. There is no range check here: k must be 0 to 3.
bool CKaView::presetShown(int k) const {
  KaAppServices* app = App();
  const float lo = app->m_zoomMin[k], hi = app->m_zoomMax[k];
  auto same = [&](float a, float b) { return a == lo && b == hi; };
  if (app->ShowsRta() && !same(app->m_xZoomMin, app->m_xZoomMax)) return false;
  if (app->ShowsSpectrograph() && !same(app->m_spectroMinY, app->m_spectroMaxY)) return false;
  if (app->ShowsControl() && !same(app->m_controlMin, app->m_controlMax)) return false;
  if (app->ShowsMagnitude() && !same(app->m_transferZoomMin, app->m_transferZoomMax)) return false;
  if (app->ShowsPhase() && !same(app->m_phaseZoomMin, app->m_phaseZoomMax)) return false;
  return true;
}

// The check mark is worked out from the current ranges rather than from the last preset chosen, so
// it also goes when the range is changed with the keys.
void CKaView::OnUpdateZoomPreset(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bImpulse);
  ui->SetCheck(presetShown(static_cast<int>(ui->m_nID - kCmdZoomPreset1)) ? 1 : 0);
}

// The external device's selected filter takes the arrow keys while its curve
// is shown over the control or magnitude graph; 1 when it did.
bool CKaView::stepDeviceFilter(Graphs* g, FrequencyStep step) {
  KaAppServices* app = App();
  // A false answer here or below hands the key back to stepFrequency, which then steps the axis
  // instead.
  if (!app->IsEqCurveShown() || !(g->IsDeviceControl() || g->IsMagnitude())) return false;
  DeviceType* type = app->EqHost() ? app->EqHost()->m_pCurrentType : nullptr;
  // Without a host the selection becomes -1, which the test below refuses in the same way as a
  // host with no filter selected.
  const short selected = app->EqHost() ? static_cast<short>(app->EqHost()->m_selectedFilter) : -1;
  if (!type || !type->device || app->m_bLinearTransfer || selected < 0) return false;
  // Inversion swaps the two gain directions but not the frequency ones: normally Out passes 0 and
  // In passes 1, inverted Out passes 1 and In passes 0.
  const LONG inverted = app->m_eqInverted ? 1 : 0;
  switch (step) {
    case FrequencyStep::Out: type->device->StepGain(selected, inverted); break;
    case FrequencyStep::In: type->device->StepGain(selected, !inverted); break;
    case FrequencyStep::Down: type->device->StepFreq(selected, 0); break;
    case FrequencyStep::Up: type->device->StepFreq(selected, 1); break;
  }
  // The key counts as used whatever the device did with the step, so it never moves the axis as
  // well.
  updateDeviceFilters(1);
  return true;
}

// Works on copies of the graph's own time range and hands them back through SetTimeRange only if
// the step moved them. At a limit it returns without any redraw.
void CKaView::stepImpulseTime(Graphs* g, FrequencyStep step) {
  double t0, t1, a, b;
  App()->GetImpulseTimeRange(&t0, &t1);
  g->GetXRange(&a, &b);
  // Taken before the step, so SetTimeRange gets a tenth of the old span: zooming in from 0..100
  // gives 10..90 but passes 10, not 8.
  const double span = b - a;
  bool moved = false;
  switch (step) {
    case FrequencyStep::Out: moved = zoom::TimeOut(a, b, t0, t1); break;
    case FrequencyStep::In: moved = zoom::TimeIn(a, b); break;
    case FrequencyStep::Down: moved = zoom::TimeDown(a, b, t0); break;
    case FrequencyStep::Up: moved = zoom::TimeUp(a, b, t1); break;
  }
  if (!moved) return;
  // The last argument is true while the range differs from the full one. The exact comparison
  // holds because the zoom functions assign t0 and t1 themselves when a step overshoots.
  g->SetTimeRange(a, b, static_cast<int>(span * 0.1), a != t0 || b != t1);
  redrawGraphObjects(1, 0);
  Update(1);
}

// Finds the pair of stored limits behind the graph, steps them in place, then syncs the other
// zooms and redraws. The device filter is asked first, and the impulse graph has its own path
// because its axis is time. A null graph, which lowerGraph gives when only one is shown, is
// ignored.
void CKaView::stepFrequency(Graphs* g, FrequencyStep step) {
  KaAppServices* app = App();
  if (!g || g->IsSplHistory() || g->IsImpulseOverview()) return;
  if (stepDeviceFilter(g, step)) return;
  if (g->IsImpulseMain()) {
    stepImpulseTime(g, step);
    return;
  }
  // These point into the application's own fields, so the zoom functions change the stored range
  // directly and no copy back is needed.
  float* lo = nullptr;
  float* hi = nullptr;
  int code = app->m_xScale;
  int follow[3] = {1, 1, 1};  // spectrograph, control, phase
  if (g->IsRta()) {
    lo = &app->m_xZoomMin, hi = &app->m_xZoomMax;
  } else if (g->IsSpectrograph()) {
    // The stepped graph's own follow flag is cleared. The RTA and magnitude branches have no entry
    // in the array and leave all three set.
    lo = &app->m_spectroMinY, hi = &app->m_spectroMaxY, follow[0] = 0;
  } else if (g->IsDeviceControl()) {
    lo = &app->m_controlMin, hi = &app->m_controlMax, follow[1] = 0;
  } else if (g->IsMagnitude()) {
    lo = &app->m_transferZoomMin, hi = &app->m_transferZoomMax, code = app->m_xScaleT;
  } else if (g->IsPhase()) {
    lo = &app->m_phaseZoomMin, hi = &app->m_phaseZoomMax, code = app->m_xScaleT, follow[2] = 0;
  } else {
    Update(1);
    return;
  }
  const bool linear = code == 1;
  bool moved = false;
  switch (step) {
    case FrequencyStep::Out: moved = zoom::FrequencyOut(*lo, *hi, linear); break;
    case FrequencyStep::In: moved = zoom::FrequencyIn(*lo, *hi, linear); break;
    case FrequencyStep::Down: moved = zoom::FrequencyDown(*lo, *hi, linear); break;
    case FrequencyStep::Up: moved = zoom::FrequencyUp(*lo, *hi, linear); break;
  }
  // At a limit nothing has changed, so the sync and the axis work are skipped and only the final
  // Update runs.
  if (moved) {
    app->SyncFollowZooms(follow[0], follow[1], follow[2], 1);
    // The spectrograph has frequency on its vertical axis, hence SetYAxis and the swapped redraw
    // arguments compared with the other graphs.
    if (g->IsSpectrograph()) {
      g->SetYAxis();
      resetCursors(0);
      redrawGraphObjects(0, 1);
    } else {
      g->SetXAxis(*lo, *hi, code);
      redrawGraphObjects(1, 0);
      if (g->IsMagnitude()) newCoherenceTrace();
    }
  }
  Update(1);
}

// Picks the range and the stepping rule from the graph type and its display mode. Unlike
// stepFrequency it doesn't look at whether the range moved, so axis, cursors and picture are
// renewed even at a limit.
void CKaView::stepLevel(Graphs* g, LevelStep step) {
  KaAppServices* app = App();
  if (!g || g->IsImpulseOverview()) return;
  ViewRunState& state = ViewState();
  // Up and Down are bounded by plus and minus m_maxAmplitude, while Out has no bound.
  auto dbRange = [&](float& lo, float& hi, float n) {
    switch (step) {
      case LevelStep::In: zoom::LevelIn(lo, hi, n); break;
      case LevelStep::Out: zoom::LevelOut(lo, hi, n); break;
      case LevelStep::Up: zoom::LevelUp(lo, hi, n, app->m_maxAmplitude); break;
      case LevelStep::Down: zoom::LevelDown(lo, hi, n, -app->m_maxAmplitude); break;
    }
  };
  // A span moved by a fixed step (phase, unwrapped or group delay).
  auto fixedRange = [&](float& lo, float& hi, float n, float minSpan, float maxSpan) {
    // The span is tested before the step and changes by 2n. Both callers pass a minSpan of 2n, so
    // narrowing can't close the range: with n = 45 a span of 180 becomes 90 and then stays. Up and
    // Down have no limit.
    switch (step) {
      case LevelStep::In:
        if (hi - lo > minSpan) hi -= n, lo += n;
        break;
      case LevelStep::Out:
        if (hi - lo < maxSpan) hi += n, lo -= n;
        break;
      case LevelStep::Up: hi += n, lo += n; break;
      case LevelStep::Down: hi -= n, lo -= n; break;
    }
  };
  const float normal = static_cast<float>(app->m_normalIncrement);
  const float transfer = static_cast<float>(app->m_transferIncrement);
  if (g->IsImpulseMain()) {
    // Styles 3 and 4 are the decibel styles; the others use per cent, with bounds of 100 and -100
    // instead.
    const bool db = app->m_yStyle == 3 || app->m_yStyle == 4;
    double& lo = state.impulseYMin;
    double& hi = state.impulseYMax;
    if (step == LevelStep::Up) {
      zoom::ImpulseUp(lo, hi, db ? 0.0 : 100.0);
    } else if (step == LevelStep::Down) {
      zoom::ImpulseDown(lo, hi, db ? -static_cast<double>(app->m_fullScaleDb) - 6.0 : -100.0);
    } else if (db) {
      // The impulse limits are doubles and dbRange takes float references, so the step is made on
      // copies and written back.
      float l = static_cast<float>(lo), h = static_cast<float>(hi);
      dbRange(l, h, normal);
      lo = l, hi = h;
    } else if (step == LevelStep::In) {
      zoom::PercentIn(lo, hi);
    } else {
      zoom::PercentOut(lo, hi);
    }
  } else if (g->IsRta()) {
    dbRange(app->m_yNormalMin, app->m_yNormalMax, normal);
  } else if (g->IsSpectrograph()) {
    dbRange(app->m_dynamicMin, app->m_dynamicMax, normal);
    app->m_pPeers->RefreshBarControls();
  } else if (g->IsSplHistory()) {
    dbRange(app->m_splHistoryMinDb, app->m_splHistoryMaxDb, normal);
  } else if (g->IsDeviceControl() || (g->IsMagnitude() && !app->m_bLinearTransfer)) {
    // The control graph and the decibel magnitude share one stored range, so a step on either
    // changes both.
    dbRange(app->m_yTransferMin, app->m_yTransferMax, transfer);
  } else if (g->IsMagnitude()) {
    int& lo = app->m_linearTransferMin;
    int& hi = app->m_linearTransferMax;
    switch (step) {
      case LevelStep::In: zoom::LinearIn(lo, hi); break;
      case LevelStep::Out: zoom::LinearOut(lo, hi); break;
      case LevelStep::Up: zoom::LinearUp(lo, hi); break;
      case LevelStep::Down: zoom::LinearDown(lo, hi); break;
    }
  } else if (g->IsPhase()) {
    // Group delay is tested first and so wins when both flags are set.
    if (app->m_bGroupDelay) {
      fixedRange(app->m_yMinGD, app->m_yMaxGD, 5, 10, 2000);
    } else if (app->m_bUnwrap) {
      fixedRange(app->m_yMinU, app->m_yMaxU, 45, 90, 18000);
    } else if (step == LevelStep::Up) {
      zoom::WrappedPhaseUp(app->m_yMinW, app->m_yMaxW);
    } else if (step == LevelStep::Down) {
      zoom::WrappedPhaseDown(app->m_yMinW, app->m_yMaxW);
    }
  }
  g->SetYAxis();
  resetCursors(1);
  redrawGraphObjects(0, 1);
  Update(1);
}

Graphs* CKaView::upperGraph() const { return GetGraph1(); }

// Null when a single graph is shown, which both step functions accept, so the keys of the lower
// graph then do nothing.
Graphs* CKaView::lowerGraph() const { return App()->GetNumGraphs() >= 2 ? GetGraph2() : nullptr; }

void CKaView::zoomOutFrequency(Graphs* g) { stepFrequency(g, FrequencyStep::Out); }
void CKaView::zoomInFrequency(Graphs* g) { stepFrequency(g, FrequencyStep::In); }
void CKaView::shiftFrequencyDown(Graphs* g) { stepFrequency(g, FrequencyStep::Down); }
void CKaView::shiftFrequencyUp(Graphs* g) { stepFrequency(g, FrequencyStep::Up); }
void CKaView::zoomInLevel(Graphs* g) { stepLevel(g, LevelStep::In); }
void CKaView::zoomOutLevel(Graphs* g) { stepLevel(g, LevelStep::Out); }
void CKaView::moveLevelUp(Graphs* g) { stepLevel(g, LevelStep::Up); }
void CKaView::moveLevelDown(Graphs* g) { stepLevel(g, LevelStep::Down); }

void CKaView::OnZoomKey(UINT id) {
  switch (id) {
    case kCmdZoomOutMain: zoomOutFrequency(upperGraph()); break;
    case kCmdZoomInMain: zoomInFrequency(upperGraph()); break;
    case kCmdShiftDownMain: shiftFrequencyDown(upperGraph()); break;
    case kCmdShiftUpMain: shiftFrequencyUp(upperGraph()); break;
    case kCmdZoomOutSecond: zoomOutFrequency(lowerGraph()); break;
    case kCmdZoomInSecond: zoomInFrequency(lowerGraph()); break;
    case kCmdShiftDownSecond: shiftFrequencyDown(lowerGraph()); break;
    case kCmdShiftUpSecond: shiftFrequencyUp(lowerGraph()); break;
    case kCmdLevelInMain: zoomInLevel(upperGraph()); break;
    case kCmdLevelOutMain: zoomOutLevel(upperGraph()); break;
    case kCmdLevelUpMain: moveLevelUp(upperGraph()); break;
    case kCmdLevelDownMain: moveLevelDown(upperGraph()); break;
    case kCmdLevelInSecond: zoomInLevel(lowerGraph()); break;
    case kCmdLevelOutSecond: zoomOutLevel(lowerGraph()); break;
    case kCmdLevelUpSecond: moveLevelUp(lowerGraph()); break;
    case kCmdLevelDownSecond: moveLevelDown(lowerGraph()); break;
    default: break;
  }
}

// Enables each key by the mode and the type of the pane it would act on. In impulse mode both
// spectrum and transfer are false, which leaves the upper graph's keys enabled and the lower
// graph's disabled.
void CKaView::OnUpdateZoomKey(CCmdUI* ui) {
  KaAppServices* app = App();
  const bool spectrum = app->IsSpectrumMode() && !app->m_bImpulse;
  const bool transfer = app->IsTransferMode() && !app->m_bImpulse;
  const BYTE* panes = app->IsTransferMode() ? app->m_xferPane : app->m_specPane;
  // A spectrum pane that takes the frequency keys: RTA, spectrograph or control.
  auto frequencyPane = [](BYTE type) { return type == 1 || type == 2 || type == 4; };
  const bool lowerPane = !app->m_bImpulse && panes[1] != 0;
  // Wrapped phase takes no level zoom.
  auto wrappedPhase = [&](BYTE type) { return transfer && type == 6 && !app->m_bUnwrap && !app->m_bGroupDelay; };
  BOOL enable = TRUE;
  switch (ui->m_nID) {
    case kCmdZoomOutMain:
    case kCmdZoomInMain:
    case kCmdShiftDownMain:
    case kCmdShiftUpMain:
      // In spectrum mode pane type 3 is left out, matching stepFrequency, which ignores the SPL
      // history.
      enable = app->IsTransferMode() || app->m_bImpulse || (spectrum && frequencyPane(app->m_specPane[0]));
      break;
    case kCmdZoomOutSecond:
    case kCmdZoomInSecond:
    case kCmdShiftDownSecond:
    case kCmdShiftUpSecond:
      enable = (spectrum && frequencyPane(app->m_specPane[1])) || (transfer && lowerPane);
      break;
    case kCmdLevelInMain:
    case kCmdLevelOutMain: enable = !wrappedPhase(panes[0]); break;
    case kCmdLevelUpMain:
    case kCmdLevelDownMain: enable = TRUE; break;
    case kCmdLevelInSecond:
    case kCmdLevelOutSecond:
      enable = (spectrum && lowerPane) || (transfer && lowerPane && !wrappedPhase(panes[1]));
      break;
    // Of the commands handled by OnZoomKey, only the two that move the lower graph's level up or
    // down arrive here.
    default: enable = lowerPane; break;
  }
  ui->Enable(enable);
}

void CKaView::OnQuickZoom() {
  KaAppServices* app = App();
  // Flipped before the call, since applyQuickZoom takes no argument and can only go by the stored
  // state.
  app->m_bZoomed = !app->m_bZoomed;
  applyQuickZoom();
}

void CKaView::OnLeaveQuickZoom() {
  // The test matters because OnQuickZoom toggles: called while quick zoom is off, it would switch
  // it on.
  if (App()->m_bZoomed) OnQuickZoom();
}

// Shows the bars for the mode first, then lays out the page and the frame. UpdateWindow paints
// what is pending at once, before the bar controls are refreshed.
void CKaView::applyQuickZoom() {
  KaAppServices* app = App();
  app->m_pPeers->ShowModeBars();
  if (page1) page1->Layout(app->GetNumGraphs(), 0);
  LayOutFrameForMode(app);
  if (app->MainWnd() && app->MainWnd()->GetSafeHwnd()) ::UpdateWindow(app->MainWnd()->GetSafeHwnd());
  app->m_pPeers->RefreshBarControls();
}

void CKaView::OnUpdateQuickZoom(CCmdUI* ui) {
  ui->Enable(TRUE);
  ui->SetCheck(App()->m_bZoomed ? 1 : 0);
}

void CKaView::OnUpdateLeaveQuickZoom(CCmdUI* ui) { ui->Enable(App()->m_bZoomed ? TRUE : FALSE); }
