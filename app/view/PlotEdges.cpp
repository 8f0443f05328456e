/*
 * Picks plot-area fractions from screen width and zoom state, and turns a graph's logical plot
 * rectangle into window pixels.
 */
#include "PlotEdges.h"

#include <tqchart.h>
#include <win32/gdi.h>
#include <win32/user.h>

#include <utility>

namespace plot_edges {

bool Compact(bool is800Wide) { return is800Wide || GetSystemMetrics(SM_CXSCREEN) < 1280; }

double Left(bool zoomed, bool compact) {
  if (compact) return zoomed ? 0.10 : 0.12;
  return zoomed ? 0.07 : 0.09;
}

double Bottom(bool compact) { return compact ? 0.86 : 0.9; }

double UpperBottom(bool compact) { return compact ? 0.73 : 0.79; }

RECT PlotPixels(GrDesc* desc) {
  RECT plot = desc->rcPlot;
  HDC measure = CreateCompatibleDC(nullptr);
  MapGraph(desc, measure);
  LPtoDP(measure, reinterpret_cast<POINT*>(&plot), 2);
  DeleteDC(measure);
  // The mapping may flip an axis, so the corners are ordered first; the added pixel then makes the
  // exclusive RECT cover both far edges.
  if (plot.left > plot.right) std::swap(plot.left, plot.right);
  if (plot.top > plot.bottom) std::swap(plot.top, plot.bottom);
  return RECT{plot.left, plot.top, plot.right + 1, plot.bottom + 1};
}

}  // namespace plot_edges
