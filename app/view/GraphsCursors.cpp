// The cursors of a graph: the locked cursor (Ctrl+click, the cursor
// commands) with its harmonic markers, the free cursor that follows the
// mouse, and the read-out texts of both.
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <KaDoc.h>
#include <tqlog.h>
#include <win32/user.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Graphs.h"
#include "Page1.h"
#include "RecordingReadout.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// TQ_NO_DATA marks a missing coordinate and is compared exactly. Arithmetic on it gives an
// ordinary-looking number that would pass this test, so both operands have to be checked before a
// subtraction, as FormatReadout does.
bool Valid(double v) { return v != TQ_NO_DATA; }

// A number as the chart library writes it: fixed decimals, exactly 0 as "0".
std::string Number(double value, int decimals) {
  // A null result becomes an empty string, because a std::string must not be built from a null
  // pointer.
  const char* text = ftoa(value, decimals, 0);
  return text ? text : "";
}

// Frequency and level of the RTA, magnitude, phase and device displays.
std::string Frequency(double x) {
  // The unit is chosen from the unrounded value: 1250 gives "1.25 kHz," and 440 gives "440.0 Hz,".
  // The comma is part of the result because a level or phase follows.
  return x >= 1000 ? Number(x * 0.001, 2) + " kHz," : Number(x, 1) + " Hz,";
}

// Does nothing while there is no view, so callers can store cursor state first and call this
// without a check.
void Refresh(int redraw) {
  if (CKaView* view = CKaView::GetView()) {
    view->updateReadout();
    view->cursorChanged(0, 0, 0, redraw);
  }
}

}  // namespace

// The position is written to x and y before the test against the axes, so after a false result
// they may already hold a point outside them.
bool Graphs::MouseInside(double* x, double* y) {
  if (!graph || !WGGetMousePos(graph, xAxis, yAxis, x, y)) return false;
  return !IsMouseOutsideAxes();
}

bool Graphs::IsMouseOutsideAxes() {
  double x = 0, y = 0, step = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  // No graph or no mouse position counts as outside, so a caller never treats the zeros above as a
  // real point.
  if (!graph || !WGGetMousePos(graph, xAxis, yAxis, &x, &y)) return true;
  WGGetAxisRange(graph, xAxis, &xmin, &xmax, &step);
  WGGetAxisRange(graph, yAxis, &ymin, &ymax, &step);
  // The limits themselves belong to the inside: a pointer exactly on xmax is still within the
  // axes.
  return x < xmin || x > xmax || y < ymin || y > ymax;
}

void Graphs::ForgetMousePos() {
  if (DevDesc* dev = GetDevDesc()) {
    dev->xMouse = -1;
    dev->yMouse = -1;
  }
}

// Walks the ten entries of the current mode's list in order and returns the plot of the first one
// that has a data set here. 0 means that there is nothing to snap to, and callers then keep the
// mouse position.
WORD Graphs::SnapPlot(bool freeCursor) const {
  KaAppServices* app = App();
  if (IsImpulseMain()) return traceSet[0] ? tracePlot[0] : 0;
  const bool transfer = app->IsTransferMode();
  // The live transfer function: the locked cursor takes it while it is
  // shown, the free cursor only while it is time-windowed (elsewhere the
  // free cursor stays where the mouse is, on the device's handles too).
  const bool liveTransfer = freeCursor ? app->m_bTimeWindowing && !app->IsTransferFppo() : app->m_bShowLiveTransfer != 0;
  const short* list = transfer ? app->m_mruXfer : app->m_mruSpec;
  for (int i = 0; i < 10; ++i) {
    const int e = list[i];
    // Entries outside 0 to 9 are passed over; this also keeps the index into traceSet and
    // tracePlot in range.
    if (e < 0 || e > 9) continue;
    if (IsPhase()) {
      // Phase plots sit behind the magnitude ones. Entries 0, 1, 8 and 9 share slot 10, while 2 to
      // 7 get a slot each: entry 3 becomes slot 12.
      const int slot = (e == 0 || e == 1 || e == 8 || e == 9) ? 10 : e + 9;
      if (slot < kDisplaySlots && traceSet[slot]) return tracePlot[slot];
      continue;
    }
    // In transfer mode entry 0 is no candidate, and entry 1 counts only under the live condition
    // worked out above.
    if (transfer && (e == 0 || (e == 1 && !liveTransfer))) continue;
    if (traceSet[e]) return tracePlot[e];
  }
  return 0;
}

// Keeps the locked level for one mode, zeroes that of the other and raises the other's resnap
// flag. Exactly one of the two flags is set afterwards, and the frame count starts again from 0.
void Graphs::SaveLockedLevel(bool transfer) {
  const double y = LockedY();
  resnapFrames = 0;
  if (transfer) {
    lockedTransferY = y, lockedSpectrumY = 0, resnapSpectrum = 1, resnapTransfer = 0;
  } else {
    lockedSpectrumY = y, lockedTransferY = 0, resnapSpectrum = 0, resnapTransfer = 1;
  }
}

// The text is rebuilt before Refresh, so the view updates run with the new read-out already in
// place.
void Graphs::LockedChanged(bool harmonicTags) {
  ViewState().lockedText = FormatReadout(true, false, harmonicTags);
  Refresh(1);
  App()->m_pPeers->RefreshBarControls();
}

// Locks the cursor at the mouse. The position goes to the nearest point of the trace chosen by
// SnapPlot, or else stays at the pointer, and then the level is saved, the text written and the
// harmonics rebuilt around the new frequency.
void Graphs::ControlClick() {
  KaAppServices* app = App();
  ViewRunState& state = ViewState();
  InvalidateViewExtent();
  MarkerRecord& locked = markers[kLockedCursor];
  // These displays take over the x of the other graph on the page with level 0 instead of
  // snapping, and leave the read-out alone. With fewer than two graphs the cursor stays as it was.
  if (IsSpectrograph() || IsSplHistory() || IsDeviceControl()) {
    if (app->GetNumGraphs() >= 2 && page) {
      Graphs* other = page->graph1 == this ? page->graph2 : page->graph1;
      locked.x[0] = other ? other->LockedX() : TQ_NO_DATA;
      locked.y[0] = 0;
      lockedSpectrumY = lockedTransferY = 0;
      resnapSpectrum = 0;
      resnapTransfer = 1;
      resnapFrames = 0;
    }
    return;
  }
  double x = 0, y = 0;
  // Without a mouse position the method leaves before lockedShown is set, so the earlier cursor
  // and its text remain.
  if (!WGGetMousePos(graph, xAxis, yAxis, &x, &y)) return;
  state.lockedShown = 1;
  double px = 0, py = 0;
  int set = 0, index = -1;
  const WORD plot = SnapPlot(false);
  // Both returned coordinates must hold data, not just the call succeed; otherwise the pointer's
  // own position is used.
  if (plot && WGGetNearestPoint(graph, plot, x, y, 0, &px, &py, &set, &index) && Valid(px) && Valid(py)) {
    locked.x[0] = px;
    locked.y[0] = py;
  } else {
    locked.x[0] = x;
    // A height outside the axes is no level of this graph, so 0 is stored instead.
    locked.y[0] = IsMouseOutsideAxes() ? 0 : y;
  }
  locked.shown = 1;
  if (!app->m_bImpulse) SaveLockedLevel(app->IsTransferMode() != 0);
  // The locked text is shared through the view state. A graph whose pane number is above the
  // number of graphs moves its cursor but must not overwrite that text: pane 2 stops here while
  // one graph is shown.
  if (app->GetNumGraphs() >= pane) {
    state.lockedText = FormatReadout(true, false, false);
    // The harmonics are multiples of the locked frequency, so their table is rebuilt after the
    // cursor moved. This also writes the text again, now with the tag.
    if (app->m_bHarmonicsShown && !IsImpulseMain()) SetHarmonicCursor(app->m_harmonicType);
    RefreshCompareDelays();
    Refresh(1);
    app->m_pPeers->RefreshBarControls();
  }
  _log(128, "Graphs::ControlClick, exit x=%f y=%f b=%d\n", locked.x[0], locked.y[0], state.lockedShown);
}

// Takes the coordinates as given, without snapping to a trace.
void Graphs::SetLockedCursor(double x, double y) {
  KaAppServices* app = App();
  InvalidateViewExtent();
  MarkerRecord& locked = markers[kLockedCursor];
  locked.x[0] = x;
  locked.y[0] = y;
  locked.shown = 1;
  SaveLockedLevel(app->IsTransferMode() != 0);
  ViewState().lockedShown = 1;
  // The position and level are already stored at this point; only the shared read-out is skipped
  // for these displays and for a pane that is not among the shown graphs.
  if (IsSpectrograph() || IsSplHistory() || IsDeviceControl() || app->GetNumGraphs() < pane) return;
  // The locked read-out of impulse mode is the upper graph's, with the
  // level's sign; the overview's own would replace it.
  if (IsImpulseOverview()) return;
  LockedChanged(app->m_bHarmonicsShown != 0);
  RefreshCompareDelays();
}

// The coordinates are cleared before RemoveHarmonicCursor is called, because that method rewrites
// the locked text and leaves it empty only when the locked x holds no data. In the other order the
// old read-out would come back.
void Graphs::RemoveLockedCursor(int redraw) {
  ViewRunState& state = ViewState();
  InvalidateViewExtent();
  state.lockedShown = 0;
  MarkerRecord& locked = markers[kLockedCursor];
  locked.shown = 0;
  locked.x[0] = locked.y[0] = TQ_NO_DATA;
  state.diffText.clear();
  RemoveHarmonicCursor();
  Refresh(redraw);
  App()->m_pPeers->RefreshBarControls();
  RefreshCompareDelays();
}

void Graphs::RefreshCompareDelays() {
  if (CKaView* view = CKaView::GetView()) view->refreshCompareDelays();
}

// Fills the table with fractions and multiples of the locked frequency f and connects it to the
// harmonic plot. Tags below 0 are fractions, 0 is f itself, and the multiple n gets n - 1. Type 3
// writes the most, 19 entries, so the arrays must hold at least that many.
void Graphs::SetHarmonicCursor(int type) {
  KaAppServices* app = App();
  const double f = LockedX();
  app->m_bHarmonicsShown = 1;
  HarmonicTable& h = harmonics;
  auto put = [&](double x, int tag) {
    h.x[h.count] = x;
    h.tag[h.count] = tag;
    ++h.count;
  };
  // Another type leaves the former entries and count in place, and the data set is then defined
  // over them again.
  if (type >= 1 && type <= 3) {
    h.count = 0;
    // Even multiples: f = 100 gives 50, 100, 200, 400 and so on up to 1600, ten entries with the
    // tags -1, 0, 1, 3 up to 15.
    if (type == 1) {
      put(f / 2, -1);
      put(f, 0);
      for (int n = 2; n <= 16; n += 2) put(n * f, n - 1);
    } else if (type == 2) {
      // Odd multiples: f = 300 gives 100, 300, 900, 1500 and so on up to 5100, again ten entries.
      put(f / 3, -2);
      put(f, 0);
      for (int n = 3; n <= 17; n += 2) put(n * f, n - 1);
    } else {
      put(f / 3, -2);
      put(f / 2, -1);
      put(f, 0);
      for (int n = 2; n <= 17; ++n) put(n * f, n - 1);
    }
  }
  // The number of points is given when the set is defined, so a new count needs a new set. The
  // plot is then reconnected, as the handle it held has been freed.
  if (h.set) WGFreeDataSet(h.set, 0);
  h.set = WGDefineDataSetPtr("", h.x, h.y, h.count);
  _log(128, "Graphs::SetHarmonicCursor, count=%d\n", h.count);
  if (graph && markers[kHarmonicCursor].plot) {
    WGReconnectDataSet(graph, markers[kHarmonicCursor].plot, h.set);
    WGShowObject(graph, markers[kHarmonicCursor].plot, 1);
  }
  InvalidateViewExtent();
  if (IsSpectrograph() || IsSplHistory() || IsDeviceControl() || app->GetNumGraphs() < pane) return;
  LockedChanged(true);
}

// Clears the shown flag but not the table's count; MoveHarmonicCursor checks the flag first and so
// ignores the old entries.
void Graphs::RemoveHarmonicCursor() {
  App()->m_bHarmonicsShown = 0;
  markers[kHarmonicCursor].x[0] = markers[kHarmonicCursor].y[0] = TQ_NO_DATA;
  if (harmonics.set) WGFreeDataSet(harmonics.set, 0);
  harmonics.set = 0;
  if (graph && markers[kHarmonicCursor].plot) {
    // The plot gets the empty set in place of the one just freed.
    WGReconnectDataSet(graph, markers[kHarmonicCursor].plot, emptySet);
    WGShowObject(graph, markers[kHarmonicCursor].plot, 0);
  }
  ViewState().lockedText = Valid(LockedX()) ? FormatReadout(true, false, false) : "";
  Refresh(1);
}

// Steps the locked cursor through the harmonic table without rebuilding it, so the fundamental
// stays the same while the cursor is on one of its multiples.
void Graphs::MoveHarmonicCursor(bool previous, const double* xs, const double* ys, int count) {
  KaAppServices* app = App();
  if (!app->m_bHarmonicsShown || harmonics.count == 0) return;
  int b = -1;
  // Exact comparison works here because the locked x is itself a table value: SetHarmonicCursor
  // stores f unchanged, and each step copies an entry. A cursor that was moved elsewhere matches
  // nothing and the command does nothing.
  for (int i = 0; i < harmonics.count; ++i)
    if (harmonics.x[i] == LockedX()) b = i;
  if (b < 0) return;
  // Wraps at both ends: with ten entries, previous from 0 goes to 9 and next from 9 goes to 0.
  const int next = previous ? (b == 0 ? harmonics.count - 1 : b - 1) : (b + 1) % harmonics.count;
  MarkerRecord& locked = markers[kLockedCursor];
  locked.x[0] = harmonics.x[next];
  if (ys && xs) {
    // Takes the level of the first point at or above the new frequency, which requires xs to be in
    // ascending order.
    for (int i = 0; i < count; ++i)
      if (xs[i] >= locked.x[0]) {
        locked.y[0] = ys[i];
        SaveLockedLevel(app->IsTransferMode() != 0);
        break;
      }
  }
  InvalidateViewExtent();
  ViewState().lockedText = FormatReadout(true, false, true);
  _log(128, "Graphs::MoveHarmonicCursor new x=%f str=\"%s\"\n", locked.x[0], ViewState().lockedText.c_str());
  Refresh(1);
  RefreshCompareDelays();
}

// Finds the nearest point with data on one side that falls in another pixel column, so that each
// step visibly moves the cursor. When there is none, or no data arrays are given, index stays -1
// and x is returned unchanged.
double Graphs::NextValidX(double x, int* index, bool left, const double* xs, const double* ys, int count) {
  *index = -1;
  if (!Valid(x) || !xs || !ys) return x;
  double xmin = 0, xmax = 0;
  GetXRange(&xmin, &xmax);
  POINT at{};
  if (!WGEngToPixel(graph, xAxis, x, yAxis, 0, &at)) return x;
  double result = x;
  auto column = [&](double v) {
    POINT p{};
    WGEngToPixel(graph, xAxis, v, yAxis, 0, &p);
    return p.x;
  };
  // Each mapping takes the graph window's DC: only the points on the side the
  // step goes are mapped, the first of them in another column ends the search.
  if (!left) {
    for (int i = 0; i < count; ++i) {
      // The search can end here because xs ascends: no later point would be in view.
      if (xs[i] > xmax) break;
      if (xs[i] <= x) continue;
      // The data test comes first, so points without a level are never mapped. If the cursor is in
      // column 120 and the next points fall in 120, 120 and 121, the third is taken.
      if (Valid(ys[i]) && column(xs[i]) > at.x) {
        *index = i;
        result = xs[i];
        break;
      }
    }
  } else {
    for (int i = count - 1; i >= 0; --i) {
      if (xs[i] < xmin) break;
      if (xs[i] >= x) continue;
      if (Valid(ys[i]) && column(xs[i]) < at.x) {
        *index = i;
        result = xs[i];
        break;
      }
    }
  }
  _log(128, "Graphs::NextValidX oldx=%f newx=%f left=%d\n", x, result, left ? 1 : 0);
  return result;
}

// Moves either by a screen column, through NextValidX, or to the next point with data, which may
// lie in the same column. At the end of the visible range the cursor stays where it is.
void Graphs::MoveLockedCursor(bool left, bool pixel, const double* xs, const double* ys, int count) {
  KaAppServices* app = App();
  MarkerRecord& locked = markers[kLockedCursor];
  _log(128, "Graphs::MoveLockedCursor x=%f left=%d pixel=%d\n", locked.x[0], left ? 1 : 0, pixel ? 1 : 0);
  double xmin = 0, xmax = 0;
  GetXRange(&xmin, &xmax);
  // A locked cursor outside the visible range is not moved.
  if (locked.x[0] < xmin || locked.x[0] > xmax) return;
  if (pixel) {
    int index = -1;
    locked.x[0] = NextValidX(locked.x[0], &index, left, xs, ys, count);
    // An index of -1 means that no step was made, so the level must not change either.
    if (index >= 0 && ys) locked.y[0] = ys[index];
  } else if (xs && ys) {
    int found = -1;
    if (left) {
      for (int i = count - 1; i >= 0 && found < 0; --i)
        if (xs[i] < locked.x[0] && Valid(ys[i]) && xs[i] >= xmin) found = i;
    } else {
      for (int i = 0; i < count && found < 0; ++i)
        if (xs[i] > locked.x[0] && Valid(ys[i]) && xs[i] <= xmax) found = i;
    }
    if (found >= 0) {
      locked.x[0] = xs[found];
      locked.y[0] = ys[found];
    }
  }
  SaveLockedLevel(IsMagnitude() != 0);
  InvalidateViewExtent();
  ViewState().lockedText = FormatReadout(true, false, app->m_bHarmonicsShown != 0);
  _log(128, "Graphs::MoveLockedCursor new x=%f str=\"%s\"\n", locked.x[0], ViewState().lockedText.c_str());
  Refresh(1);
  RefreshCompareDelays();
}

void Graphs::TrackFreeCursor(int, double x, double y) {
  KaAppServices* app = App();
  // A drag in progress may alter x, so its result is used for the cursors and texts below.
  x = FollowDrags(x, y);
  app->m_bFreeCursor = 1;
  MarkerRecord& free = markers[kFreeCursor];
  free.x[0] = x;
  free.y[0] = y;
  free.shown = 1;
  Graphs* magnitude = page ? page->GetMagnitudeGraph() : nullptr;
  Graphs* phase = page ? page->GetPhaseGraph() : nullptr;
  if (magnitude && phase) {
    // The pointer's height is a level in its own graph only: the other graph's
    // free cursor has a value where it finds its trace at x, none otherwise.
    magnitude->SnapFreeCursor(x, magnitude == this ? y : TQ_NO_DATA);
    phase->SnapFreeCursor(x, phase == this ? y : TQ_NO_DATA);
  } else {
    SnapFreeCursor(x, y);
  }
  // The texts read the markers, so they are written only after both graphs have snapped.
  WriteFreeTexts();
  InvalidateViewExtent();
}

// Builds the free text from scratch and adds the size of the recording only while one is running
// to a file. The difference text is emptied when this graph has no locked x.
void Graphs::WriteFreeTexts() {
  KaAppServices* app = App();
  ViewRunState& state = ViewState();
  state.freeText = FormatReadout(false, false, false);
  if (app->m_bRecordToFile && app->m_bRunning)
    state.freeText += RecordingSizeText(app->m_recordedFrames, app->m_fileModeRecordSampleRate,
                                        app->m_bFileModeRecordStereo != 0, app->m_fileModeRecordPcmBits);
  // No difference on a graph without the locked cursor (the impulse overview).
  if (state.lockedShown) state.diffText = Valid(LockedX()) ? FormatReadout(false, true, false) : "";
}

// Rewrites only read-outs that already exist: an empty free text stays empty.
void Graphs::RewriteCursorTexts() {
  ViewRunState& state = ViewState();
  if (state.lockedShown && Valid(LockedX()) && !IsImpulseOverview())
    state.lockedText = FormatReadout(true, false, App()->m_bHarmonicsShown != 0 && !IsImpulseMain());
  if (Valid(FreeX()) && !state.freeText.empty()) WriteFreeTexts();
}

// Stores the raw position first, so the marker holds a usable point whichever way the method ends.
void Graphs::SnapFreeCursor(double x, double y) {
  KaAppServices* app = App();
  MarkerRecord& free = markers[kFreeCursor];
  free.x[0] = x;
  free.y[0] = y;
  free.shown = 1;
  if (!app->m_bSnapCursor || (!app->m_bImpulse && (IsSpectrograph() || IsSplHistory() || IsDeviceControl()))) return;
  const WORD plot = SnapPlot(true);
  double px = 0, py = 0;
  int set = 0, index = -1;
  if (plot && WGGetNearestPoint(graph, plot, x, y, 0, &px, &py, &set, &index) && Valid(px) && Valid(py)) {
    free.x[0] = px;
    free.y[0] = py;
  }
}

// Builds the locked, free and difference read-outs. When the page has both a magnitude and a phase
// graph, the magnitude graph supplies frequency and level and the phase graph the second value,
// whichever of them was called.
std::string Graphs::FormatReadout(bool locked, bool difference, bool harmonicTag) {
  KaAppServices* app = App();
  Graphs* primary = this;
  Graphs* secondary = nullptr;
  if (page) {
    Graphs* magnitude = page->GetMagnitudeGraph();
    Graphs* phase = page->GetPhaseGraph();
    if (magnitude && phase) primary = magnitude, secondary = phase;
  }
  auto cursorX = [&](Graphs* g) { return locked ? g->LockedX() : g->FreeX(); };
  auto cursorY = [&](Graphs* g) { return locked ? g->LockedY() : g->FreeY(); };
  double x = cursorX(primary), y = cursorY(primary), second = TQ_NO_DATA;
  if (difference) {
    // A difference needs the level of both cursors. If the magnitude graph lacks one, the phase
    // graph takes its place and no second value is shown.
    if (!Valid(primary->FreeY()) || !Valid(primary->LockedY())) {
      if (secondary) primary = secondary, secondary = nullptr;
    }
    // Free minus locked: 1200 Hz against a locked 1000 Hz reads as 200.0 Hz.
    x = primary->FreeX() - primary->LockedX();
    y = Valid(primary->FreeY()) && Valid(primary->LockedY()) ? primary->FreeY() - primary->LockedY() : TQ_NO_DATA;
    if (secondary && Valid(secondary->FreeY()) && Valid(secondary->LockedY()))
      second = secondary->FreeY() - secondary->LockedY();
  } else {
    // Without a level on the magnitude graph the read-out is taken from the phase graph alone,
    // including its x.
    if (secondary && !Valid(y)) {
      primary = secondary;
      secondary = nullptr;
      x = cursorX(primary);
      y = cursorY(primary);
    }
    if (secondary) second = cursorY(secondary);
  }
  std::string text = difference ? " [" : " ";
  const std::string end = difference ? "] " : " ";
  const bool impedance = app->IsTransferMode() && app->m_bLinearTransfer;
  const char* unit = impedance ? "Ohms" : "dB";
  auto phaseText = [&](double v) {
    return app->m_bGroupDelay ? " " + Number(v, 1) + " ms" : " " + Number(v, 1) + "\xB0";
  };
  if (IsImpulseMain() || IsImpulseOverview()) {
    text += Number(x, 2) + " ms";
    // Milliseconds to metres: 10 ms at a speed of 343 gives 3.43.
    const double d = app->m_speedOfSound * 0.001 * x;
    if (app->m_bUnitsInFeet) {
      const double feet = d * 3.281;
      // 3.43 m is 11.25 feet, shown as 11' 3". The cast truncates towards zero, so a negative
      // distance leaves negative inches; abs keeps a second minus sign out of the text.
      const int whole = static_cast<int>(feet);
      char buffer[48];
      snprintf(buffer, sizeof buffer, "(%d' %d\"),", whole, std::abs(static_cast<int>((feet - whole) * 12)));
      text += buffer;
    } else {
      text += "(" + Number(d, 2) + " m),";
    }
    if (IsImpulseMain()) {
      const int style = app->m_yStyle;
      text += style == 3 || style == 4 ? " " + Number(y, 1) + " dB" : " " + Number(y, 0) + "%";
      // The level styles lose the sign: the locked read-out gives it.
      if (locked && app->m_pDoc) text += app->m_pDoc->impulseValueAt(x) >= 0 ? "(+)" : "(-)";
    } else {
      text += " " + Number(y, 0) + "%";
    }
    return text + end;
  }
  // The text built so far is dropped, as the history displays write their whole read-out
  // themselves.
  if (IsSpectrograph() || IsSplHistory()) return HistoryReadout(locked, difference);
  text += Frequency(x);
  if (Valid(second)) {
    text += " " + Number(y, 1) + " " + unit + ",";
    text += phaseText(second);
  } else if (primary->IsPhase()) {
    text += phaseText(y);
  } else {
    text += " " + Number(y, 1) + " " + unit;
  }
  if (!locked && !difference && app->IsThdActive()) text += FormatThd();
  if (harmonicTag) {
    // The tag appears only when the cursor is exactly on a table entry. With a fundamental of 100,
    // the entry at 200 has tag 1 and adds ", H1", and the one at 50 adds ", S1".
    for (int i = 0; i < harmonics.count; ++i) {
      if (harmonics.x[i] != primary->LockedX()) continue;
      const int tag = harmonics.tag[i];
      char buffer[16];
      if (tag < 0) snprintf(buffer, sizeof buffer, ", S%d", -tag);
      else if (tag == 0) snprintf(buffer, sizeof buffer, ", F");
      else snprintf(buffer, sizeof buffer, ", H%d", tag);
      text += buffer;
      break;
    }
  }
  // Coherence belongs to the free read-out only. With live coherence forced it is left out unless
  // both index calls return the same trace. The cast drops the fraction, so 97.8 is shown as 97%.
  if (!locked && !difference && app->IsCoherenceTraceShown() &&
      (!app->m_bForceLiveCoherence || app->GetCoherenceTraceIndex(1) == app->GetCoherenceTraceIndex(0))) {
    if (CKaView* view = CKaView::GetView()) {
      char buffer[24];
      snprintf(buffer, sizeof buffer, "\t, %d%%", static_cast<int>(view->coherenceAt(x)));
      text += buffer;
    }
  }
  return text + end;
}
