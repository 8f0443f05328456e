// Several bar plots drawn together, band by band: each band shows the
// first plot in front and, behind it, only the parts of taller bars that
// stick out above it. The vertical band that changed is reported.
#include "bars.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include <algorithm>
#include <climits>

#include "rta_broadcast.h"

namespace tqchart {

// Draws several plots as grouped bars at the x positions of the first plot. Pens, brushes and the
// order of overlap are prepared first, then the bar edges are converted in one batch. The main
// loop goes band by band, collecting each plot's highest value and drawing from the last plot to
// the first. The vertical range touched is gathered on the way and returned through top and
// bottom, even when draw is false.
void DrawManyBars(GrDesc* graph, HDC hdc, const POINT* const* points, PlotObj* const* plots, int count,
                  short* top, short* bottom, bool draw) {
  // The arrays below have kMaxGroupedPlots entries; plots beyond that are left out.
  count = std::min(count, kMaxGroupedPlots);
  if (count <= 0 || !points[0]) return;
  const int n0 = plots[0]->xy.nPoints;
  if (draw) RtaBroadcastFrame(graph->rcPlot, points[0], n0);
  _log(128, "DrawManyBars: start drawing\n");

  const RECT& area = graph->rcPlot;
  const bool hollowAll = plots[0]->cHatch == -2;
  // A range symmetric about zero, such as -5 to 5, sums to 0 and puts the baseline halfway up;
  // otherwise bars stand on the bottom edge.
  const int baseline = plots[0]->dYMin + plots[0]->dYMax == 0 ? (area.top + area.bottom) / 2 : area.bottom;
  const int onePixelDown = PixelsDown(hdc, 1);
  HGDIOBJ hollow = GetStockObject(HOLLOW_BRUSH);

  HPEN pens[kMaxGroupedPlots] = {};
  HBRUSH brushes[kMaxGroupedPlots] = {};
  int tallest[kMaxGroupedPlots];  // logical y of the tallest value in the band, or "none"
  int front[kMaxGroupedPlots];    // the nearest vertical plot in front (lower index), -1 none
  for (int p = 0; p < count; ++p) {
    const LineDesc& ld = plots[p]->h.ld;
    LOGPEN lp = {static_cast<UINT>(ld.iStyle), ld.ptWidth, ld.crPen};
    pens[p] = CreatePenIndirect(&lp);
    if (!hollowAll) brushes[p] = CreateBarBrush(hdc, plots[p]->cHatch, plots[p]->crBar);
    // Logical y grows downwards and the highest value is found as a minimum, so the no-data mark
    // must exceed each real y.
    tallest[p] = TQ_NO_DATA_LOG;
    front[p] = -1;
    // With plots 0 and 2 vertical and plot 1 a dash, front[2] is 0. A plot that is not vertical
    // keeps -1.
    for (int q = p - 1; q >= 0 && IsVertical(plots[p]->h.wSubType); --q)
      if (IsVertical(plots[q]->h.wSubType)) {
        front[p] = q;
        break;
      }
  }
  ScopedSelect pen(hdc, nullptr), brush(hdc, nullptr);
  int selected = -1;  // the plot whose pen and brush are selected
  auto select = [&](int p) {
    if (p == selected) return;
    pen.Select(pens[p] ? static_cast<HGDIOBJ>(pens[p]) : GetStockObject(BLACK_PEN));
    brush.Select(brushes[p] ? static_cast<HGDIOBJ>(brushes[p]) : hollow);
    selected = p;
  };
  select(0);
  const bool lowColour = LowColourDisplay(hdc);

  int bandTop = area.bottom, bandBottom = area.top;
  const std::vector<int> dx = DeviceColumns(hdc, points[0], n0);
  // The logical edges of every band's bar, converted in one call.
  std::vector<POINT> spans(2 * static_cast<size_t>(n0));
  std::vector<char> spanned(n0);
  for (int i = 0; i < n0; ++i) {
    int left = 0, right = 0;
    spanned[i] = BarSpan(dx.data(), i, 0, n0 - 1, &left, &right);
    spans[2 * i] = {left, 0};
    spans[2 * i + 1] = {right, 0};
  }
  if (n0 > 0) DPtoLP(hdc, spans.data(), 2 * n0);
  for (int i = 0; i < n0; ++i) {
    if (points[0][i].y == TQ_NO_DATA_LOG) continue;
    const bool drawn = spanned[i];
    const POINT* edges = &spans[2 * i];
    // Relies on x rising from point to point: once a bar starts beyond the right edge, the rest do
    // too.
    if (drawn && edges[0].x > area.right) break;
    for (int p = 0; p < count; ++p) {
      if (!points[p] || i >= plots[p]->xy.nPoints) continue;
      const int y = points[p][i].y;
      if (y != TQ_NO_DATA_LOG && y < tallest[p]) tallest[p] = y;
    }
    // Skipping the reset at the end of the loop carries these values into the next bar drawn: y 90
    // here and 120 there give a bar top at 90.
    if (!drawn) continue;
    const bool overlaps = edges[1].x > area.left && edges[0].x < area.right;
    for (int p = count - 1; p >= 0; --p) {
      const int type = plots[p]->h.wSubType;
      const int t = tallest[p];
      if (t == TQ_NO_DATA_LOG) continue;
      if (IsVertical(type)) {
        const int q = front[p];
        const bool frontmost = hollowAll || q < 0;
        // With the front top at 100, a bar behind at 140 is skipped, while one at 60 is drawn from
        // 60 to 100.
        if (!frontmost && t >= tallest[q]) continue;  // hidden behind the bar in front
        const bool toBaseline = frontmost || tallest[q] > baseline;
        RECT bar = {edges[0].x, t, edges[1].x, toBaseline ? baseline + (t < baseline ? onePixelDown : 0) : tallest[q]};
        if (overlaps && draw) {
          select(p);
          DrawBar3D(graph, hdc, &bar, type, plots[p]->crBar, lowColour);
        }
        bandTop = std::min(bandTop, t);
        if (frontmost) bandBottom = std::max(bandBottom, t);
      } else if (IsDash(type)) {
        RECT bar = {edges[0].x, 0, edges[1].x, 0};
        DashExtent(t, edges[1].x - edges[0].x, &bar.top, &bar.bottom);
        if (overlaps) {
          if (draw) {
            select(p);
            DrawBar3D(graph, hdc, &bar, type, plots[p]->crBar, lowColour);
          }
          bandBottom = area.bottom;
          bandTop = std::min(bandTop, static_cast<int>(bar.top));
        }
      }
    }
    std::fill(tallest, tallest + count, TQ_NO_DATA_LOG);
  }
  bandBottom += PixelsDown(hdc, 5);

  // The DC's own pen and brush go back first, since GDI does not delete selected objects.
  pen.Restore();
  brush.Restore();
  for (int p = 0; p < count; ++p) {
    if (pens[p]) DeleteObject(pens[p]);
    if (brushes[p]) DeleteObject(brushes[p]);
  }
  if (top) *top = static_cast<short>(ClampShort(bandTop));
  if (bottom) *bottom = static_cast<short>(ClampShort(bandBottom));
}

}  // namespace tqchart
