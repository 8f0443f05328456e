// The locked cursor's level after new data: a cursor placed in one run mode
// keeps its frequency in the other and takes its level from that mode's
// trace once the trace has data; the impulse cursor follows a new impulse.
#include <KaAppServices.h>
#include <tqlog.h>

#include "Graphs.h"
#include "Page1.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// The frames a re-snap on live data follows the trace: as many as the mode's
// average spans (at least two). The first frames after a mode change may hold
// the silence of the input's restart, which the transfer function reads as
// 0 dB and 0 degrees; the average holds them until it has filled with new ones.
constexpr int kFollowedFramesOfOpenAverages = 16;  // infinite and exponential averaging

int ResnapFrames(KaAppServices* app) {
  const bool transfer = app->IsTransferMode() != 0;
  if (transfer ? app->m_bInstantaneousT : app->m_bInstantaneous) return 2;
  const int code = transfer ? app->m_averageT : app->m_liveChannel ? app->m_average1rta : app->m_average0rta;
  if (code < 2 || code > 128) return code == 1 ? 2 : kFollowedFramesOfOpenAverages;
  return code;
}

}  // namespace

void Graphs::HideLockedCursor() {
  MarkerRecord& locked = markers[kLockedCursor];
  locked.shown = 0;
  locked.x[0] = locked.y[0] = TQ_NO_DATA;
  InvalidateViewExtent();
}

bool Graphs::NearestLevel(int slot, double x, double* level) {
  if (!graph) return false;
  double px = 0, py = 0;
  int set = 0, index = -1;
  auto at = [&](int s) {
    return s >= 0 && s < kDisplaySlots && traceSet[s] &&
           WGGetNearestPoint(graph, tracePlot[s], x, 0, 0, &px, &py, &set, &index) && py != TQ_NO_DATA;
  };
  if (slot >= 0) {
    if (!at(slot)) return false;
    *level = py;
    return true;
  }
  // Every trace of the graph: the point nearest in frequency.
  bool found = false;
  double best = 0;
  for (int s = 0; s < kDisplaySlots; ++s) {
    if (!at(s)) continue;
    const double d = px > x ? px - x : x - px;
    if (found && !(d < best)) continue;
    found = true;
    best = d;
    *level = py;
  }
  return found;
}

void Graphs::ResnapLockedCursor(bool newFrame) {
  KaAppServices* app = App();
  MarkerRecord& locked = markers[kLockedCursor];
  const double x = locked.x[0];
  if (x == TQ_NO_DATA) return;
  ViewRunState& state = ViewState();
  const bool counts = app->GetNumGraphs() >= pane;
  if (IsImpulseMain()) {
    if (!resnapImpulse) return;
    resnapImpulse = 0;
    double y = 0;
    locked.y[0] = NearestLevel(0, x, &y) ? y : 0;
    InvalidateViewExtent();
    if (counts) state.lockedText = FormatReadout(true, false, false);
    return;
  }
  int slot = -1;
  double* saved = nullptr;
  int* flag = nullptr;
  if (app->IsSpectrumMode() && IsRta() && resnapSpectrum) {
    const int live = app->GetLiveTraceIndex();
    if (app->m_bRunning && traceSet[live]) slot = live;
    saved = &lockedSpectrumY;
    flag = &resnapSpectrum;
  } else if (app->IsTransferMode() && resnapTransfer && (IsMagnitude() || IsPhase())) {
    if (app->m_bRunning) {
      const int windowed = IsMagnitude() ? 7 : 16, live = IsMagnitude() ? 1 : 10;
      if (app->m_bTimeWindowing && !app->IsTransferFppo() && traceSet[windowed]) slot = windowed;
      else if (traceSet[live]) slot = live;
      else return;
    }
    saved = &lockedTransferY;
    flag = &resnapTransfer;
  } else {
    return;
  }
  double y = 0;
  if (NearestLevel(slot, x, &y)) {
    // On live data the level is taken from each new frame until the average has filled.
    if (slot < 0 || (newFrame && ++resnapFrames >= ResnapFrames(app))) *flag = 0;
    if (!*flag) resnapFrames = 0;
    locked.y[0] = y;
    if (counts) state.lockedText = FormatReadout(true, false, app->m_bHarmonicsShown != 0);
  } else {
    locked.y[0] = 0;
  }
  *saved = locked.y[0];
  InvalidateViewExtent();
}

void Graphs::AdoptLockedX(double x) {
  MarkerRecord& locked = markers[kLockedCursor];
  locked.x[0] = x;
  locked.y[0] = 0;
  locked.shown = 1;
  lockedSpectrumY = lockedTransferY = 0;
  resnapSpectrum = resnapTransfer = 1;
  resnapFrames = 0;
  InvalidateViewExtent();
}

void Graphs::SetThresholdLevel(double level) {
  MarkerRecord& m = markers[kPercentMarker];
  double xmin = 0, xmax = 0;
  GetXRange(&xmin, &xmax);
  // The line runs through the whole plot; its point lies inside the x range.
  m.x[0] = (xmin + xmax) / 2;
  m.y[0] = level;
  m.shown = 1;
  InvalidateViewExtent();
}

Graphs::LockedCursorState Graphs::GetLockedState() const {
  LockedCursorState s;
  s.shown = ViewState().lockedShown;
  s.x = LockedX();
  s.spectrumY = lockedSpectrumY;
  s.transferY = lockedTransferY;
  return s;
}

void Graphs::RestoreLockedY() {
  ViewRunState& state = ViewState();
  if (!state.lockedShown) return;
  MarkerRecord& locked = markers[kLockedCursor];
  if (IsPhase() && App()->IsTransferMode() && locked.x[0] != TQ_NO_DATA) {
    // The phase is kept nowhere: however the cursor came to its frequency
    // (placed while the pane was hidden, in the other mode), it reads the
    // phase trace there, now when the trace has data, else on the next frames.
    locked.y[0] = 0;
    resnapTransfer = 1;
    resnapFrames = 0;
    ResnapLockedCursor(false);
  } else {
    locked.y[0] = IsMagnitude() ? lockedTransferY : lockedSpectrumY;
  }
  InvalidateViewExtent();
  state.lockedText = FormatReadout(true, false, App()->m_bHarmonicsShown != 0);
}
