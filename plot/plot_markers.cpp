// The marker shapes of line-with-marker and scatter plots.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>

namespace tqchart {

namespace {

// Draws one marker shape at each point of a plot, in logical coordinates. DrawMarkers selects pen
// and brush, works out the sizes once, packs them into a MarkerContext and then calls DrawOne for
// each point that has data. DrawOne picks the shape by type number and relies on that pen and
// brush being selected. The types 26 to 28 take two neighbouring points for one shape, the others
// one.
void Stroke(HDC hdc, int x1, int y1, int x2, int y2) {
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
}

void Poly(HDC hdc, std::initializer_list<POINT> p) { Polygon(hdc, p.begin(), static_cast<int>(p.size())); }

// The sizes are logical units and s is a + b. A shape reaches a to one side of its point and b to
// the other, so that an odd number of pixels can be split around the centre.
struct MarkerContext {
  GrDesc* g;
  HDC hdc;
  const PlotObj* plot;
  int a, b, s;
  int xPix, yPix;
  int textHeight;  // height of the letter "d", for the triangles of type 16
};

// The line starts one pixel inside the top edge, and LineTo leaves out its end point, so the
// bottom row stays free.
void VerticalThroughPlot(const MarkerContext& m, int x) {
  const RECT& r = m.g->rcPlot;
  Stroke(m.hdc, x, r.top + m.yPix, x, r.bottom);
}

void HorizontalThroughPlot(const MarkerContext& m, int y) {
  const RECT& r = m.g->rcPlot;
  Stroke(m.hdc, r.left + m.xPix, y, r.right, y);
}

// The second point x2, y2 matters for the types 26 to 28 alone. A type without a case draws
// nothing.
void DrawOne(const MarkerContext& m, int type, int x, int y, int x2, int y2) {
  HDC hdc = m.hdc;
  const int a = m.a, b = m.b, s = m.s;
  const RECT& r = m.g->rcPlot;
  switch (type) {
    case 1:
      Stroke(hdc, x, y, x - b, y - b);
      Stroke(hdc, x, y, x - b, y + b);
      Stroke(hdc, x, y, x + b, y - b);
      Stroke(hdc, x, y, x + b, y + b);
      break;
    case 2: Poly(hdc, {{x - a, y + b}, {x, y - a}, {x + a, y + b}}); break;
    case 3: Poly(hdc, {{x, y}, {x - a, y - s}, {x + a, y - s}}); break;
    case 4:
      Stroke(hdc, x - 2 * a, y, x + b + a + 1, y);
      Stroke(hdc, x, y - 2 * a, x, y + b + a + 1);
      // Drawn after the two strokes, the filled box hides their crossing and leaves four stubs
      // outside it.
      Rectangle(hdc, x - a, y - a, x + b + 1, y + b + 1);
      break;
    case 5:
      Stroke(hdc, x - a, y, x + b, y);
      Stroke(hdc, x, y - a, x, y + b);
      break;
    case 6:
      Stroke(hdc, x - a, y, x + b, y);
      Stroke(hdc, x, y, x, y - b);
      Stroke(hdc, x, y, x, y + b);
      // The diagonals of type 1 turn the upright cross into a star of eight rays.
      DrawOne(m, 1, x, y, x2, y2);
      break;
    case 7: Poly(hdc, {{x - a, y}, {x, y + a}, {x + a, y}, {x, y - a}}); break;
    case 8: Ellipse(hdc, x - a, y + b, x - a + s, y + b - s); break;
    // Since s = a + b, the box runs from x - a to x + b and from y - a to y + b.
    case 9: SetPixelV(hdc, x, y, m.plot->crMark); break;
    case 10: break;
    // The stem of this type is drawn in DrawMarkers, which knows the row of zero.
    case 11: VerticalThroughPlot(m, x); break;
    case 12: HorizontalThroughPlot(m, y); break;
    case 13: {
      POINT p = {x, y};
      // The arms are measured in device pixels so that both come out equally long even if the
      // mapping scales x and y differently. A plot 800 pixels wide gives arms of 20 pixels.
      LPtoDP(hdc, &p, 1);
      int cx = 0;
      POINT w[2] = {{r.left, 0}, {r.right, 0}};
      LPtoDP(hdc, w, 2);
      cx = (w[1].x - w[0].x) / 40;
      POINT ends[4] = {{p.x - cx, p.y}, {p.x + cx, p.y}, {p.x, p.y - cx}, {p.x, p.y + cx}};
      DPtoLP(hdc, ends, 4);
      Stroke(hdc, ends[0].x, ends[0].y, ends[1].x, ends[1].y);
      Stroke(hdc, ends[2].x, ends[2].y, ends[3].x, ends[3].y);
      break;
    }
    case 14:
      VerticalThroughPlot(m, x);
      HorizontalThroughPlot(m, y);
      break;
    case 15:
    case 16: {
      VerticalThroughPlot(m, x);
      int half = (r.right - r.left) / 80;
      Stroke(hdc, x - half, y, x + half, y);
      if (type == 16) {
        int h = m.textHeight;
        int top = r.top + m.yPix;
        // The tips of both triangles point into the plot.
        Poly(hdc, {{x, top + h}, {x - h / 2, top}, {x + h / 2, top}});
        Poly(hdc, {{x, r.bottom - h}, {x - h / 2, r.bottom}, {x + h / 2, r.bottom}});
      }
      break;
    }
    case 17: {
      VerticalThroughPlot(m, x);
      int top = r.top + m.yPix;
      int f = (r.bottom - r.top - m.yPix) / 16;
      Poly(hdc, {{x, top}, {x, top + f}, {x - 3 * f / 2, top + f / 2}});
      break;
    }
    case 18: Poly(hdc, {{x, y - a}, {x, y + a}, {x - s, y}}); break;
    case 19: Poly(hdc, {{x, y - a}, {x, y + a}, {x + s, y}}); break;
    case 20: VerticalThroughPlot(m, x); break;
    case 21: {
      int c = a / 4;
      Poly(hdc, {{x - a, y - a}, {x - a, y - a + c}, {x - c, y}, {x - a, y + a - c}, {x - a, y + a},
                 {x - a + c, y + a}, {x, y + c}, {x + a - c, y + a}, {x + a, y + a}, {x + a, y + a - c},
                 {x + c, y}, {x + a, y - a + c}, {x + a, y - a}, {x + a - c, y - a}, {x, y - c},
                 {x - a + c, y - a}});
      break;
    }
    case 22:
    case 23: {
      // The sign k mirrors the same outline from left to right for the second type of the pair.
      int c = a / 4, d = static_cast<int>(a * 0.1035534);
      int k = type == 22 ? 1 : -1;
      Poly(hdc, {{x - k * a, y - d}, {x - k * a, y + c}, {x, y + c}, {x + k * (a - c), y + a}, {x + k * a, y + a},
                 {x + k * a, y + a - c}, {x + k * (c - d), y - d}});
      break;
    }
    case 24:
    case 25: {
      int e = static_cast<int>(a * 0.176777), h = a / 2;
      int k = type == 24 ? 1 : -1;
      Poly(hdc, {{x - k * a, y - h - e}, {x - k * a, y - h + e}, {x - k * e, y - h + e}, {x - k * e, y + h + e},
                 {x + k * a, y + h + e}, {x + k * a, y + h - e}, {x + k * e, y + h - e}, {x + k * e, y - h - e}});
      break;
    }
    case 26: {
      // The hollow brush keeps the plot visible inside the rectangle; the scope's end brings back
      // the marker brush for the next point.
      ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
      Rectangle(hdc, x, r.top, x2, r.bottom);
      break;
    }
    case 27: {
      ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
      Rectangle(hdc, r.left, y, r.right, y2);
      break;
    }
    case 28: Stroke(hdc, x, y, x2, y2); break;
    default: break;
  }
}

}  // namespace

void DrawMarkers(GrDesc* graph, HDC hdc, PlotObj* plot, const POINT* points, int count) {
  const int type = plot->wMarkType;
  LineDesc pen = plot->h.ld;
  // A GDI dash pen must be no wider than one pixel, so type 20 also gets width zero below.
  pen.iStyle = type == 20 ? PS_DASH : PS_SOLID;
  pen.crPen = plot->crMark;
  if (type == 20) pen.ptWidth = {0, 0};
  if (!SelectPenIndirect(graph, hdc, &pen)) return;
  if (!SelectSolidBrush(graph, hdc, plot->nMarkStyle == 0 ? plot->crMark : graph->rgbPlotBack)) return;
  // Zero means not yet converted. The result is kept in the plot, and CreatePlot resets it.
  if (plot->nMarkLog == 0) plot->nMarkLog = PointsToLogSize(graph, hdc, plot->wMarkSize);

  int size = plot->nMarkLog, a = 0;
  OddPixel(hdc, &size, &a, 1);
  int b = size - a;
  // With a = 100 this gives b = 73 and s = 173, the height of an equilateral triangle on a base of
  // 2 * a.
  if (type == 2 || type == 3 || type == 18 || type == 19) b = static_cast<int>(a * 0.73);
  if (type == 7) {
    // A diamond fills only half of its box, so it is enlarged, for instance from 10 to 14, and
    // then split anew.
    size = size * 7 / 5;
    OddPixel(hdc, &size, &a, 1);
    b = size - a;
  }
  MarkerContext m{graph, hdc, plot, a, b, a + b, graph->xPix, graph->yPix, 0};
  if (type == 16) {
    SIZE extent = {0, 0};
    GetTextExtentPoint32(hdc, "d", 1, &extent);
    m.textHeight = extent.cy;
  }

  auto snap = [&](POINT p) {
    // The round trip through device units puts the point on the pixel grid.
    LPtoDP(hdc, &p, 1);
    DPtoLP(hdc, &p, 1);
    return p;
  };
  int zeroRow = 0;
  if (type == 10) {
    AxisObj* yAxis = GetAxisObj(graph, plot->h.wYAxis);
    if (yAxis) EngToLogY(graph, &yAxis->ax, 0.0, &zeroRow);
    else zeroRow = plot->nBaseline;
  }
  const bool pairs = type >= 26 && type <= 28;
  for (int i = 0; i < count; i += pairs ? 2 : 1) {
    // For paired types a mark at the first point skips both points.
    if (points[i].y == TQ_NO_DATA_LOG) continue;
    POINT p = snap(points[i]);
    POINT q = p;
    if (pairs) {
      if (i + 1 >= count) break;
      q = snap(points[i + 1]);
    }
    if (type == 10) {
      // LineTo omits its end, so the stem aims one pixel past the zero row in its own direction.
      int end = zeroRow + (zeroRow >= p.y ? graph->yPix : -graph->yPix);
      Stroke(hdc, p.x, p.y, p.x, end);
    }
    DrawOne(m, type, p.x, p.y, q.x, q.y);
    if (plot->nMarkStyle == 2) SetPixelV(hdc, p.x, p.y, plot->crMark);
  }
}

}  // namespace tqchart
