// The impulse graphs in the refresh: the "IMPULSE" headline with the decay
// read-outs of a drag over the logarithmic impulse, the impulse envelope,
// and the markers of the delay presets, the time window, the decay line and
// the overview's zoom.
#include "ImpulseDrawing.h"

#include <KaAppServices.h>
#include <Presets.h>
#include <readout_number.h>
#include <KaDoc.h>
#include <tqchart.h>

#include <cstdio>

#include "Graphs.h"
#include "ViewColors.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// Index selects one of the graph's read-outs, and one the graph lacks is skipped. An empty text is
// passed on as a single space, which is how the decay read-outs go blank when no decay line
// exists.
void DrawReadout(Graphs* g, HDC dc, int index, const std::string& text) {
  if (!g->Readout(index)) return;
  WGChangeString(g->Desc(), g->Readout(index), text.empty() ? " " : text.c_str(), 0);
  WGChangeTextColor(g->Desc(), g->Readout(index), ColorOf(g->Colors(), kColorCursor));
  WGRedrawText(g->Desc(), g->Readout(index), dc, nullptr);
}

// A vertical marker (drawn through the whole plot) needs a level inside the graph.
double MiddleLevel(Graphs* g) {
  // The overview's markers sit at level 0, while the main graph takes the midpoint of its current
  // limits: -45 for -90..0, 0 for -100..100.
  if (g->IsImpulseOverview()) return 0.0;
  const ViewRunState& state = ViewState();
  return (state.impulseYMin + state.impulseYMax) / 2;
}

// Both ends of the range count as inside. TQ_NO_DATA marks a position that was never set, so it is
// refused whatever the range.
bool InsideTimeRange(Graphs* g, double x) {
  double lo = 0, hi = 0;
  g->GetXRange(&lo, &hi);
  return x != TQ_NO_DATA && x >= lo && x <= hi;
}

// The position is stored in the marker's own record before the redraw, so callers may pass that
// record's x[0] back in. A time outside the visible range draws nothing and leaves the record
// unchanged.
void DrawVertical(Graphs* g, HDC dc, int marker, double x) {
  MarkerRecord& m = g->MarkerAt(marker);
  if (!m.plot || !InsideTimeRange(g, x)) return;
  m.x[0] = x;
  m.y[0] = MiddleLevel(g);
  WGRedrawPlot(g->Desc(), m.plot, dc, 1, 0);
}

}  // namespace

namespace impulse_drawing {

// From (100 ms, -10 dB) to (350 ms, -25 dB), dt is 0.25 sec and dl is -15 dB, giving "Slope =
// -60.00 dB/sec" and "T = 1.00 sec".
DecayTexts DecayReadout(double x1, double y1, double x2, double y2) {
  const double dt = (x2 - x1) * 0.001;
  const double dl = y2 - y1;
  char text[64];
  DecayTexts out;
  out.span = "(" + readout::Format("%.4f sec", dt) + ", " + readout::Format("%.2f dB", dl) + ")";
  // A vertical drag has no slope (and no decay time).
  if (dt != 0) {
    out.slope = readout::Format("Slope = %.2f dB/sec", dl / dt);
  } else {
    out.slope = "Slope = N/A";
  }
  // The time for a 60 dB change at this slope, negative when the level falls. A level or rising
  // line, or one without time span, ends in N/A. Dragging the same line from right to left flips
  // both signs and gives the same T.
  const double t = dl != 0 ? 60.0 * dt / dl : 0.0;
  if (t < 0) {
    std::snprintf(text, sizeof text, "T = %.2f sec", -t);
    out.decay = text;
  } else {
    out.decay = "T = N/A";
  }
  return out;
}

void DrawReadoutsAndImpulse(Graphs* g, HDC dc) {
  KaAppServices* app = App();
  GrDesc* desc = g->Desc();
  // The read-outs are drawn on the plot colour; the background must be switched back before the
  // trace is redrawn.
  WGChangeGraphBackgnd(desc, ColorOf(g->Colors(), kColorPlot));
  if (g->IsImpulseMain()) {
    const bool flipped = app->m_pDoc && app->m_pDoc->m_bFlipImpulse;
    DrawReadout(g, dc, 0, flipped ? "IMPULSE[Flip]" : "IMPULSE");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DecayTexts decay;
    if (g->DecayLine(&x1, &y1, &x2, &y2)) decay = DecayReadout(x1, y1, x2, y2);
    DrawReadout(g, dc, 1, decay.span);
    DrawReadout(g, dc, 2, decay.slope);
    DrawReadout(g, dc, 3, decay.decay);
  } else {
    DrawReadout(g, dc, 0, " ");
  }
  WGChangeGraphBackgnd(desc, ColorOf(g->Colors(), kColorGraphBackground));
  if (g->TraceSet(0)) WGRedrawPlot(desc, g->TracePlot(0), dc, 1, 0);
}

void DrawMarkers(Graphs* g, HDC dc) {
  KaAppServices* app = App();
  GrDesc* desc = g->Desc();
  if (g->IsImpulseMain()) {
    for (int i = 0; i < 5; ++i)
      if (app->DelayPresets()[i].m_bShown) DrawVertical(g, dc, Graphs::kDelayPreset0 + i, app->DelayPresets()[i].m_time);
    // The time window marker is shown only while a locked cursor is shown, and at the time already
    // held in its record.
    if (app->m_bTimeWindowing && ViewState().lockedShown)
      DrawVertical(g, dc, Graphs::kTimeWindowMarker, g->MarkerAt(Graphs::kTimeWindowMarker).x[0]);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const MarkerRecord& line = g->MarkerAt(Graphs::kDecayLine);
    if ((g->DecayLine(&x1, &y1, &x2, &y2) || g->IsDraggingLevel()) && line.plot)
      WGRedrawPlot(desc, line.plot, dc, 1, 0);
  } else if (g->IsImpulseOverview()) {
    if (g->IsTimeZoomed()) {
      DrawVertical(g, dc, Graphs::kImpulseZoom0, g->MarkerAt(Graphs::kImpulseZoom0).x[0]);
      DrawVertical(g, dc, Graphs::kImpulseZoom0 + 1, g->MarkerAt(Graphs::kImpulseZoom0 + 1).x[0]);
    }
    // The dragged range is a line at level 0, so only its times come from the drag.
    MarkerRecord& range = g->MarkerAt(Graphs::kOverviewRange);
    if (g->IsDraggingRange() && range.plot) {
      range.y[0] = range.y[1] = 0.0;
      WGRedrawPlot(desc, range.plot, dc, 1, 0);
    }
  }
}

}  // namespace impulse_drawing
