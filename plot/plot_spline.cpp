// Smoothing of a plot's line by a natural cubic spline through its points,
// evaluated at every device pixel across.
#include "chart_internal.h"

#include <cmath>
#include <vector>

namespace tqchart {

// Computes the smoothed line of a plot from the converted points in hCalc, which must be filled
// first, and leaves it in hSpline. It chooses the run of points that spans the plot, thins a long
// run, solves for the spline's coefficients and samples the curve from left to right. On failure
// hSpline stays null, and Plot then joins the points by straight lines. Some failures also clear
// bSpline, which ends further attempts.
void MakeSpline(GrDesc* graph, PlotObj* plot) {
  FreeBlock(plot->hSpline);
  plot->hSpline = nullptr;
  plot->nSpline = 0;
  const POINT* p = static_cast<const POINT*>(plot->hCalc);
  int n = plot->xy.nPoints;
  int step = graph->xPix > 0 ? graph->xPix : 1;
  if (!p || n < 4) {
    plot->bSpline = 0;
    return;
  }
  // Leading points with the same x as the next one are skipped.
  int begin = 0;
  while (begin + 1 < n && p[begin].x == p[begin + 1].x) ++begin;
  if (begin + 1 >= n) {
    plot->bSpline = 0;
    return;
  }
  const bool rising = p[begin + 1].x > p[begin].x;
  const RECT& r = graph->rcPlot;
  // Indices in scan order.
  std::vector<int> order;
  // Falling data is walked backwards, so the scan goes from left to right in both cases.
  for (int i = 0; i < n - begin; ++i) order.push_back(rising ? begin + i : n - 1 - i);
  int first = -1, last = -1;
  for (size_t k = 0; k + 1 < order.size(); ++k) {
    const POINT& q = p[order[k]];
    if (q.x != p[order[k + 1]].x && q.x >= r.left) {
      first = static_cast<int>(k);
      break;
    }
  }
  // The loop body sees k from size - 1 down to 1, so k - 1 is a valid index.
  for (size_t k = order.size(); k-- > 1;) {
    const POINT& q = p[order[k]];
    if (q.x != p[order[k - 1]].x && q.x <= r.right) {
      last = static_cast<int>(k);
      break;
    }
  }
  if (first < 0 || last <= first) {
    plot->bSpline = 0;
    return;
  }
  int runLength = last - first + 1;
  double x0 = p[order[first]].x, x1 = p[order[last]].x;
  int steps = static_cast<int>((x1 - x0) / step);
  if (steps < 0) steps = -steps;
  // bSpline stays set here, so the next conversion tries again.
  if (runLength >= 5001 || steps < 10) return;  // drawn unsmoothed

  std::vector<float> xs, ys;
  for (int k = first; k <= last; ++k) {
    const POINT& q = p[order[k]];
    if (q.y == TQ_NO_DATA_LOG) continue;
    // With step 4 and a kept point at 100, a point at 106 is dropped and one at 109 kept.
    if (runLength >= 120 && !xs.empty() && std::fabs(q.x - xs.back()) <= 2.0 * step) continue;
    xs.push_back(static_cast<float>(q.x));
    ys.push_back(static_cast<float>(q.y));
  }
  const int m = static_cast<int>(xs.size());
  if (m < 2) return;
  // Natural cubic spline: c'' = 0 at both ends.
  std::vector<float> h(m - 1), c(m, 0.f), diag(m, 1.f), upper(m, 0.f), rhs(m, 0.f);
  for (int i = 0; i + 1 < m; ++i) h[i] = xs[i + 1] - xs[i];
  for (int i = 1; i + 1 < m; ++i) {
    // Each inner row demands equal slopes where two cubic pieces meet.
    diag[i] = 2 * (h[i - 1] + h[i]);
    upper[i] = h[i];
    rhs[i] = 3 * ((ys[i + 1] - ys[i]) / h[i] - (ys[i] - ys[i - 1]) / h[i - 1]);
  }
  // Elimination starts at row 2, because c[0] is zero and row 1 has nothing to its left.
  for (int i = 2; i + 1 < m; ++i) {
    float factor = h[i - 1] / diag[i - 1];
    if (std::fabs(factor) < 1e-15f) factor = 0;
    diag[i] -= factor * upper[i - 1];
    rhs[i] -= factor * rhs[i - 1];
  }
  for (int i = m - 2; i >= 1; --i) c[i] = (rhs[i] - upper[i] * c[i + 1]) / diag[i];
  std::vector<float> bco(m - 1), dco(m - 1);
  // With two points all c are zero, and the piece is the straight line between them.
  for (int i = 0; i + 1 < m; ++i) {
    bco[i] = (ys[i + 1] - ys[i]) / h[i] - h[i] * (2 * c[i] + c[i + 1]) / 3;
    dco[i] = (c[i + 1] - c[i]) / (3 * h[i]);
  }
  auto* out = static_cast<POINT*>(AllocBlock(sizeof(POINT) * (steps + 1)));
  if (!out) {
    ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    plot->bSpline = 0;
    return;
  }
  const int span = static_cast<int>(x1 - x0);
  const bool ascending = xs.back() > xs.front();
  int segment = 0;
  for (int k = 0; k <= steps; ++k) {
    // Multiplying first, in 64 bits, avoids overflow and makes the last sample land exactly on x1.
    int x = static_cast<int>(x0) + static_cast<int>(static_cast<long long>(span) * k / steps);
    float fx = static_cast<float>(x);
    // The segment holding x: the first with x(i) <= x < x(i+1), else the last.
    int seg = m - 2;
    for (int i = segment; i + 1 < m; ++i) {
      bool inside = ascending ? xs[i] <= fx && fx < xs[i + 1] : xs[i] >= fx && fx > xs[i + 1];
      if (inside) {
        seg = i;
        break;
      }
    }
    // Samples advance in one direction, so the search can resume here; m - 2 may be just the
    // fallback and does not move it.
    if (seg < m - 2) segment = seg;
    float dx = fx - xs[seg];
    float y = ys[seg] + dx * (bco[seg] + dx * (c[seg] + dx * dco[seg]));
    out[k] = {x, static_cast<LONG>(y)};
  }
  plot->hSpline = out;
  plot->nSpline = steps + 1;
}

}  // namespace tqchart
