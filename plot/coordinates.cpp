// Conversions between data coordinates of an axis and logical units of its
// graph, linear and logarithmic.
#include "chart_internal.h"

#include <cmath>

namespace tqchart {

int ClampToLogical(double v, int low, int high) {
  if (std::isnan(v) || v <= low) return low;
  if (v >= high) return high;
  return static_cast<int>(v);  // truncated toward zero
}

}  // namespace tqchart

using namespace tqchart;

namespace {

struct Scale {
  bool log;
  double lo, hi;  // linear range, or the log-ready range on a log scale
};

// The horizontal scale an axis record describes (its own when horizontal,
// the perpendicular one when vertical), and likewise the vertical one.
Scale HorizontalScale(const AxisDesc* a) {
  if (a->isX) return a->scale == 1 ? Scale{true, a->logMin, a->logMax} : Scale{false, a->xMin, a->xMax};
  if (a->otherScale == 1) {
    double lo = a->xMin, hi = a->xMax;
    ScaleLog(&lo, &hi);
    return {true, lo, hi};
  }
  return {false, a->xMin, a->xMax};
}

Scale VerticalScale(const AxisDesc* a) {
  if (!a->isX) return a->scale == 1 ? Scale{true, a->logMin, a->logMax} : Scale{false, a->yMin, a->yMax};
  if (a->otherScale == 1) {
    double lo = a->yMin, hi = a->yMax;
    ScaleLog(&lo, &hi);
    return {true, lo, hi};
  }
  return {false, a->yMin, a->yMax};
}

// Fraction of the way from the low to the high end of a scale. A value that
// is not positive on a log scale sits at the low end.
double Fraction(const Scale& s, double v) {
  if (s.log) {
    if (!(v > 0) || !(s.lo > 0)) return 0.0;
    return std::log10(v / s.lo) / std::log10(s.hi / s.lo);
  }
  return (v - s.lo) / (s.hi - s.lo);
}

double FromFraction(const Scale& s, double f) {
  if (s.log) return std::pow(10.0, std::log10(s.lo) + f * std::log10(s.hi / s.lo));
  return s.lo + (s.hi - s.lo) * f;
}

}  // namespace

void EngToLogX(GrDesc* graph, AxisDesc* axis, double x, int* lx) {
  const RECT& p = graph->rcPlot;
  *lx = ClampToLogical(p.left + Fraction(HorizontalScale(axis), x) * (p.right - p.left), -32767, 32767);
}

void EngToLogY(GrDesc* graph, AxisDesc* axis, double y, int* ly) {
  const RECT& p = graph->rcPlot;
  *ly = ClampToLogical(p.bottom - Fraction(VerticalScale(axis), y) * (p.bottom - p.top), -32767, 32767);
}

int EngToLog(GrDesc* graph, WORD xAxisId, WORD yAxisId, double x, double y, int* lx, int* ly) {
  int converted = 0;
  if (xAxisId) {
    if (AxisObj* a = GetAxisObj(graph, xAxisId)) {
      EngToLogX(graph, &a->ax, x, lx);
      converted = 1;
    }
  }
  if (yAxisId) {
    if (AxisObj* a = GetAxisObj(graph, yAxisId)) {
      EngToLogY(graph, &a->ax, y, ly);
      converted = 1;
    }
  }
  return converted;
}

int LogToEng(GrDesc* graph, WORD xAxisId, WORD yAxisId, int lx, int ly, double* x, double* y) {
  const RECT& p = graph->rcPlot;
  int converted = 0;
  if (xAxisId) {
    if (AxisObj* a = GetAxisObj(graph, xAxisId)) {
      *x = FromFraction(HorizontalScale(&a->ax), static_cast<double>(lx - p.left) / (p.right - p.left));
      converted = 1;
    }
  }
  if (yAxisId) {
    if (AxisObj* a = GetAxisObj(graph, yAxisId)) {
      *y = FromFraction(VerticalScale(&a->ax), static_cast<double>(p.bottom - ly) / (p.bottom - p.top));
      converted = 1;
    }
  }
  return converted;
}
