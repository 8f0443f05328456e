// Laying out and painting the plot area of a graph, and the two clip
// set-ups used around all plot drawing.
#include "chart_internal.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include "pixel_units.h"

using namespace tqchart;

namespace tqchart {

// Turns the stored plot position, given as fractions of the graph's extent, into rcPlot and paints
// the layers beneath the plots. WGSetPlotArea leads: it computes rcPlot, sets the mapping and,
// outside building, paints background, plot rectangle and frame in that order, each over the last.
// The clip set-ups, background and frame all read rcPlot, so it must be current before they run.
// Both clip set-ups first replace the old clip region by that of g_top, or by none, and then
// narrow it, so repeated calls do not add up.
void ClipToPlot(GrDesc* graph, HDC hdc) {
  SelectClipRgn(hdc, g_top ? g_top->hClipRgn : nullptr);
  const RECT& r = graph->rcPlot;
  IntersectClipRect(hdc, r.left, r.top, r.right + graph->xPix, r.bottom + graph->yPix);
}

void ClipToGraph(GrDesc* graph, HDC hdc) {
  SelectClipRgn(hdc, g_top ? g_top->hClipRgn : nullptr);
  IntersectClipRect(hdc, 0, 0, graph->xEL, graph->yEL);
}

// Tiles a bitmap over a logical rectangle of the graph, the pattern anchored
// at the graph's origin.
void TileBitmap(GrDesc* graph, HDC hdc, const RECT& area) {
  BITMAP info = {};
  // Zero sizes must stop here, because the loops below take remainders by them.
  if (!GetObject(graph->hBkBitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  RECT device = area;
  // The corners are converted under the graph's mapping, so this has to precede PixelUnits, which
  // changes that mapping.
  LPtoDP(hdc, reinterpret_cast<POINT*>(&device), 2);
  PixelUnits pixels(hdc);
  MemoryDC source(hdc, graph->hBkBitmap);
  for (int y = device.top; y < device.bottom;) {
    // With a bitmap 64 high, y = 100 starts at row 36 and copies 28 rows; the next strip begins at
    // 128 with row 0.
    int row = y % info.bmHeight;
    int h = info.bmHeight - row;
    if (h > device.bottom - y) h = device.bottom - y;
    for (int x = device.left; x < device.right;) {
      int column = x % info.bmWidth;
      int w = info.bmWidth - column;
      if (w > device.right - x) w = device.right - x;
      BitBlt(hdc, x, y, w, h, source, column, row, SRCCOPY);
      x += w;
    }
    y += h;
  }
}

void FillArea(HDC hdc, const RECT& area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) {
    ErrHdlr(TQERR_NO_BRUSH, 0, nullptr);
    return;
  }
  FillRect(hdc, &area, brush);
  DeleteObject(brush);
}

void DrawPlotFrame(GrDesc* graph, HDC hdc) {
  RECT device = graph->rcPlot;
  LPtoDP(hdc, reinterpret_cast<POINT*>(&device), 2);
  InflateRect(&device, 5, 5);
  PixelUnits pixels(hdc);
  DrawBevel(hdc, &device, 5, graph->rgbFrame[0], graph->rgbFrame[1], graph->nFrame == 2);
}

}  // namespace tqchart

namespace {

void PaintGraphBackground(GrDesc* graph, HDC hdc) {
  const int px = graph->xPix, py = graph->yPix;
  // FillRect leaves out the right and bottom edges, hence the extra pixel.
  RECT whole = {0, 0, graph->xEL + px, graph->yEL + py};
  if (graph->hBkBitmap) {
    TileBitmap(graph, hdc, whole);
    if (graph->cRaise) RaisedRect(graph, hdc, &whole, graph->rgbGraphBack, graph->cRaise);
    return;
  }
  // The exclusions below serve the fill alone; RestoreDC brings back the caller's clip before the
  // raised edge is drawn.
  int saved = SaveDC(hdc);
  const RECT& p = graph->rcPlot;
  ExcludeClipRect(hdc, p.left, p.top, p.right, p.bottom);
  if (graph->bClipBorder) {
    // An xEL of 2000 gives e = 10, so the columns 0 to 10 and 1990 to 2000 are left unpainted.
    int e = graph->xEL * 5 / 1000;
    _log(128, "SetPlotArea left edge l=%d t=%d r=%d b=%d\n", 0, 0, e + 1, graph->yEL + 1);
    _log(128, "SetPlotArea right edge l=%d t=%d r=%d b=%d\n", graph->xEL - e, 0, graph->xEL + 1, graph->yEL + 1);
    ExcludeClipRect(hdc, 0, 0, e + 1, graph->yEL + 1);
    ExcludeClipRect(hdc, graph->xEL - e, 0, graph->xEL + 1, graph->yEL + 1);
  }
  if (!graph->bTransparent) FillArea(hdc, whole, graph->rgbGraphBack);
  RestoreDC(hdc, saved);
  if (graph->cRaise) {
    ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
    RECT frame = {0, 0, graph->xEL, graph->yEL};
    RaisedRect(graph, hdc, &frame, graph->rgbGraphBack, graph->cRaise);
  }
}

}  // namespace

// While building, the arguments are stored and no painting is done; otherwise they are ignored and
// the stored values are painted.
int WGSetPlotArea(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                  COLORREF plotBackground, int frameStyle) {
  if (graph->bBuilding) {
    graph->nFrame = frameStyle;
    graph->rgbPlotBack = plotBackground;
    graph->fPlotPos[0] = static_cast<float>(left);
    graph->fPlotPos[1] = static_cast<float>(top);
    graph->fPlotPos[2] = static_cast<float>(right);
    graph->fPlotPos[3] = static_cast<float>(bottom);
    graph->ldBorder.iStyle = PS_INSIDEFRAME;
    if (graph->ldBorder.crLine == 0xFFFFFFFF) {
      graph->bBorder = 0;
      graph->ldBorder.crPen = 0;
    } else {
      graph->ldBorder.crPen = graph->ldBorder.crLine;
      graph->bBorder = 1;
    }
  }
  RECT& r = graph->rcPlot;
  // Adding 0.5 rounds to the nearest unit: 1003 * 0.25 = 250.75 becomes 251.
  r.left = static_cast<LONG>(graph->xEL * graph->fPlotPos[0] + 0.5);
  r.top = static_cast<LONG>(graph->yEL * graph->fPlotPos[1] + 0.5);
  r.right = static_cast<LONG>(graph->xEL * graph->fPlotPos[2] + 0.5);
  r.bottom = static_cast<LONG>(graph->yEL * graph->fPlotPos[3] + 0.5);
  MapGraph(graph, hdc);
  int l = r.left, t = r.top, rt = r.right, b = r.bottom;
  WGExactPixel(hdc, &l, &t);
  WGExactPixel(hdc, &rt, &b);
  r = {l, t, rt, b};
  if (graph->bBuilding) {
    int w = OnePixel(graph, hdc) * graph->ldBorder.wPixWidth;
    graph->ldBorder.ptWidth = {w, w};
    return 1;
  }
  ClipToGraph(graph, hdc);
  PaintGraphBackground(graph, hdc);
  if (r.right - r.left == 0) return 1;
  // Pen and brush share one colour, so the rectangle shows no edge.
  LineDesc fill = {PS_SOLID, {0, 0}, graph->rgbPlotBack, 1, graph->rgbPlotBack, graph->hWnd};
  if (SelectPenIndirect(graph, hdc, &fill) && SelectSolidBrush(graph, hdc, graph->rgbPlotBack))
    Rectangle(hdc, r.left, r.top, r.right + graph->xPix, r.bottom + graph->yPix);
  if (graph->nFrame) DrawPlotFrame(graph, hdc);
  return 1;
}
