// Several long line plots drawn together one device column at a time: per
// column and plot at most a connecting line and one vertical stroke over the
// column's range, so that thousands of points cost no more than the width
// of the graph. The vertical band that was drawn is reported.
#include "bars.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include <algorithm>

namespace tqchart {

namespace {

// The values of one plot in the current and the previous column.
struct Column {
  bool any = false;      // the column holds a value of this plot
  int first = 0, low = 0, high = 0, latest = 0;  // logical y (low = largest y, high = smallest)
  bool prevAny = false;
  int prevLatest = 0;

  void Start(int y) {
    any = y != TQ_NO_DATA_LOG;
    first = low = high = latest = y;
  }
  void Add(int y) {
    if (y == TQ_NO_DATA_LOG) return;
    if (!any) return Start(y);
    low = std::max(low, y);
    high = std::min(high, y);
    latest = y;
  }
};


}  // namespace

void DrawManyLines(GrDesc* graph, HDC hdc, const POINT* const* points, PlotObj* const* plots, int count,
                   short* top, short* bottom, bool draw) {
  count = std::min(count, kMaxGroupedPlots);
  const RECT& area = graph->rcPlot;
  int bandTop = area.bottom, bandBottom = area.top;
  if (count <= 0 || !points[0]) return;
  const int n0 = plots[0]->xy.nPoints;

  HPEN pens[kMaxGroupedPlots] = {};
  for (int p = 0; p < count; ++p) {
    const LineDesc& ld = plots[p]->h.ld;
    LOGPEN lp = {static_cast<UINT>(ld.iStyle), ld.ptWidth, ld.crPen};
    pens[p] = CreatePenIndirect(&lp);
  }
  ScopedSelect pen(hdc, nullptr);
  Column columns[kMaxGroupedPlots];
  auto valueAt = [&](int p, int i) {
    return points[p] && i < plots[p]->xy.nPoints ? static_cast<int>(points[p][i].y) : TQ_NO_DATA_LOG;
  };
  // Draws the current column of every plot, the first plot last (in front).
  auto drawColumn = [&](int x, int prevX) {
    for (int p = count - 1; p >= 0; --p) {
      Column& c = columns[p];
      if (!c.any || !pens[p]) continue;
      if (draw) {
        pen.Select(pens[p]);
        if (c.prevAny) {
          MoveToEx(hdc, prevX, c.prevLatest, nullptr);
          LineTo(hdc, x, c.first);
        }
        if (c.high != c.low) {
          MoveToEx(hdc, x, c.high, nullptr);
          LineTo(hdc, x, c.low);
        }
        MoveToEx(hdc, x, c.latest, nullptr);
      }
      bandTop = std::min(bandTop, c.high);
      bandBottom = std::max(bandBottom, c.low);
    }
  };

  if (n0 >= 2) {
    const std::vector<int> dx = DeviceColumns(hdc, points[0], n0);
    int column = dx[1], columnX = points[0][1].x, prevX = columnX;
    for (int p = 0; p < count; ++p) {
      columns[p].Start(valueAt(p, 1));
      columns[p].prevAny = false;
    }
    for (int i = 2; i < n0; ++i) {
      if (points[0][i].y == TQ_NO_DATA_LOG) continue;
      const bool beyond = points[0][i].x > area.right;
      const bool newColumn = i == n0 - 1 || beyond || dx[i] != column;
      if (!newColumn) {
        for (int p = 0; p < count; ++p) columns[p].Add(valueAt(p, i));
        continue;
      }
      if (columnX >= area.left) drawColumn(columnX, prevX);
      for (int p = 0; p < count; ++p) {
        Column& c = columns[p];
        c.prevAny = c.any;
        c.prevLatest = c.latest;
        c.Start(valueAt(p, i));
      }
      prevX = columnX;
      column = dx[i];
      columnX = points[0][i].x;
      if (beyond) break;
    }
    if (columnX >= area.left) drawColumn(columnX, prevX);
  }

  const int margin = PixelsDown(hdc, 10);
  bandTop = std::max<int>(bandTop - margin, area.top);
  bandBottom = std::min<int>(bandBottom + margin, area.bottom);
  pen.Restore();
  for (HPEN made : pens)
    if (made) DeleteObject(made);
  if (top) *top = static_cast<short>(ClampShort(bandTop));
  if (bottom) *bottom = static_cast<short>(ClampShort(bandBottom));
}

}  // namespace tqchart
