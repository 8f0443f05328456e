// Conversion of a data set's values into logical points of a plot, with the
// treatment of values on logarithmic axes, clamping and the baseline.
#include "chart_internal.h"
#include "log_positions.h"

#include <tqlog.h>

#include <climits>
#include <cmath>
#include <cstdio>

namespace tqchart {

namespace {
// Turns x and y arrays into clamped logical points, one per x value, using the first y of each
// group of bFormat values. A single loop maps values linearly or by logarithm, marks missing y
// values and gathers the extent; the baseline and extent go into the plot at the end. A y that a
// log axis cannot show may turn that axis linear and start the loop again.
constexpr int kLow = -20000;
constexpr int kHigh = 32000;

int ClampPoint(double v) { return ClampToLogical(v, kLow, kHigh); }
}  // namespace

int ConvertXY(GrDesc* graph, PlotObj* plot, const double* x, const double* y, POINT* points, int count) {
  AxisObj* xAxis = GetAxisObj(graph, plot->h.wXAxis);
  AxisObj* yAxis = GetAxisObj(graph, plot->h.wYAxis);
  const RECT& r = graph->rcPlot;
  const double W = r.right - r.left, H = r.bottom - r.top;
  const int stride = plot->xy.bFormat ? plot->xy.bFormat : 1;

// Everything derived from the axis scales is worked out below this label, so a second pass gets
// fresh factors and an empty extent.
restart:
  const bool xLog = xAxis && xAxis->ax.scale == 1;
  const bool yLog = yAxis && yAxis->ax.scale == 1;
  const double xLogMin = xLog ? xAxis->ax.logMin : 1, yLogMin = yLog ? yAxis->ax.logMin : 1;
  const double xSpan = xLog ? std::log10(xAxis->ax.logMax / xLogMin) : 1;
  const double ySpan = yLog ? std::log10(yAxis->ax.logMax / yLogMin) : 1;
  const double xFactor = W / (plot->dXMax - plot->dXMin);
  const double yFactor = H / (plot->dYMax - plot->dYMin);
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  // The logarithms of the same values on the same axis and width were taken before.
  LogPositions& kept = LogPositions::OfThisThread();
  const LogPositions::Axis logAxis{xLogMin, xLog ? xAxis->ax.logMax : 1, double(r.left), W};
  const int* knownX = xLog ? kept.Find(x, count, logAxis) : nullptr;
  int* newX = xLog && !knownX ? kept.Prepare(x, count, logAxis) : nullptr;

  for (int i = 0; i < count; ++i) {
    double xv = x[i];
    int px;
    if (knownX) {
      px = knownX[i];
    } else if (xLog) {
      if (!(xv > 0)) {
        _log(1, "ConvertXY: i = %u rx=%lx rx[i]=%f\n", static_cast<unsigned>(i),
             reinterpret_cast<unsigned long>(x), xv);
        char text[128];
        snprintf(text, sizeof text, "Log x <= 0\n(i = %u rx=%lx rx[i]=%f)\n\nContinue?", static_cast<unsigned>(i),
                 reinterpret_cast<unsigned long>(x), xv);
        return ErrHdlr(TQERR_LOG_NONPOSITIVE, 2, text);
      }
      // With logMin 1, logMax 1000 and W 900, xSpan is 3 and x = 10 lands 300 to the right of
      // r.left.
      px = ClampPoint(r.left + std::log10(xv / xLogMin) / xSpan * W);
      if (newX) newX[i] = px;
    } else {
      px = ClampPoint(r.left + (xv - plot->dXMin) * xFactor);
    }
    if (px < minX) minX = px;
    if (px > maxX) maxX = px;
    points[i].x = px;

    double yv = y[i * stride];
    // The point keeps its x, which still counts in the extent, but its y becomes a marker that
    // stays out of minY and maxY.
    if (yv == TQ_NO_DATA || std::isnan(yv)) {
      points[i].y = TQ_NO_DATA_LOG;
      continue;
    }
    int py;
    if (yLog) {
      if (!(yv > 0)) {
        char text[32];
        snprintf(text, sizeof text, "Y #%d", i);
        if (ErrHdlr(TQERR_LOG_NONPOSITIVE, 2, text) == 1) return 1;
        // Any answer but 1 gives up the log scale for the axis itself, not just for this plot;
        // points already converted are overwritten after the jump.
        yAxis->ax.scale = 0;
        UpdateAxisStyle(graph, yAxis, &yAxis->ax);
        InvalidateGraph(graph, TRUE);
        goto restart;
      }
      py = ClampPoint(r.bottom - std::log10(yv / yLogMin) / ySpan * H);
    } else {
      py = ClampPoint(r.bottom - (yv - plot->dYMin) * yFactor);
    }
    if (py < minY) minY = py;
    if (py > maxY) maxY = py;
    points[i].y = py;
  }

  // Reached only after a full pass, so positions from a pass cut short are not kept.
  if (newX) kept.Keep();
  if (yLog) {
    plot->nBaseline = xAxis && xAxis->ax.y0 > yAxis->ax.logMin ? r.top : r.bottom;
  } else if (xAxis) {
    // The baseline lies where the x axis crosses: with bottom 1000, yFactor 100, dYMin -5 and y0 0
    // it is 500.
    plot->nBaseline = ClampToLogical(r.bottom - (xAxis->ax.y0 - plot->dYMin) * yFactor, -32767, 32767);
  } else {
    plot->nBaseline = r.bottom;
  }
  // If every y was missing, top and bottom become 0 instead of the INT_MAX and INT_MIN start
  // values.
  if (count > 0) plot->rcExtent = RECT{minX, minY == INT_MAX ? 0 : minY, maxX, maxY == INT_MIN ? 0 : maxY};
  return 0;
}

}  // namespace tqchart
