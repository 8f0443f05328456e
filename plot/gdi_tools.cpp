// Mapping a device context onto a graph, logical sizes of device pixels, and
// the pens and brushes of the library: created when drawn, left selected,
// deleted when the next one is selected or by CleanGDI.
#include "chart_internal.h"

#include <win32/gdi.h>

#include <cstdlib>

using namespace tqchart;

namespace tqchart {

// Maps device contexts, converts between device pixels and logical units, and makes the pens and
// brushes for drawing. The conversions use the mapping the DC has at that moment, so MapGraph or
// SetMapping has to run first. SetLine fills a LineDesc, from which SelectPenIndirect later
// creates the pen. Selected tools stay in the DC until SelectReplacing or CleanGDI deletes them,
// so CleanGDI belongs before the release of the DC.
int LogicalLength(HDC hdc, int pixels, bool horizontal) {
  // Converting two points and subtracting cancels the window and viewport origins, which would
  // shift a single converted point.
  POINT p[2] = {{0, 0}, {horizontal ? pixels : 0, horizontal ? 0 : pixels}};
  DPtoLP(hdc, p, 2);
  return std::abs(horizontal ? p[1].x - p[0].x : p[1].y - p[0].y);
}

void SelectReplacing(HDC hdc, HGDIOBJ object) {
  // The replaced object is destroyed, so nothing else may still need the pen or brush that was
  // selected before.
  if (HGDIOBJ old = SelectObject(hdc, object)) DeleteObject(old);
}

}  // namespace tqchart

namespace {

// Device length of a logical length across or down.
int DeviceLength(HDC hdc, int logical, bool horizontal) {
  POINT p[2] = {{0, 0}, {horizontal ? logical : 0, horizontal ? 0 : logical}};
  LPtoDP(hdc, p, 2);
  return horizontal ? p[1].x - p[0].x : p[1].y - p[0].y;
}

}  // namespace

void MapGraph(GrDesc* graph, HDC hdc) {
  SetMapMode(hdc, graph->nMapMode ? graph->nMapMode : MM_ANISOTROPIC);
  // GDI ignores extents in the fixed-scale modes, so the mode is set first; in isotropic mode the
  // window extent also has to precede the viewport extent.
  SetWindowExtEx(hdc, graph->xEL, graph->yEL, nullptr);
  SetViewportExtEx(hdc, graph->cxE, graph->cyE, nullptr);
}

void SetMapping(HDC hdc, int mode, int viewportX, int viewportY, int windowX, int windowY) {
  SetMapMode(hdc, mode);
  if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
    SetWindowExtEx(hdc, windowX, windowY, nullptr);
    SetViewportExtEx(hdc, viewportX, viewportY, nullptr);
  }
}

int PointsToLogSize(GrDesc*, HDC hdc, int points) {
  // A point is 1/72 inch: 12 points at 96 pixels per inch give 12 * 96 / 72 = 16 pixels.
  int pixels = points * g_dev.yPixPerInch / 72;
  return LogicalLength(hdc, pixels, false);
}

void LineWidth(LineDesc* line, HDC hdc, int pixels) {
  // Other styles get width 0, a one-pixel pen, because GDI draws wider dashed or dotted pens of
  // this kind solid.
  if (pixels != 0 && (line->iStyle == PS_SOLID || line->iStyle == PS_INSIDEFRAME)) {
    int w = LogicalLength(hdc, pixels, true);
    line->ptWidth.x = w;
    line->ptWidth.y = w;
  } else {
    line->ptWidth.x = 0;
  }
}

int OnePixel(GrDesc*, HDC hdc) { return LogicalLength(hdc, 1, true); }

void GetAbsPix(GrDesc* graph, int* cx, int* cy) {
  if (cx) *cx = graph->xPix;
  if (cy) *cy = graph->yPix;
}

void WGExactPixel(HDC hdc, int* x, int* y) {
  POINT p = {x ? *x : 0, y ? *y : 0};
  LPtoDP(hdc, &p, 1);
  DPtoLP(hdc, &p, 1);
  if (x) *x = p.x;
  if (y) *y = p.y;
}

int OddPixel(HDC hdc, int* size, int* half, int direction) {
  bool horizontal = direction == 1;
  int pixels = std::abs(DeviceLength(hdc, *size, horizontal));
  // An odd count has a middle pixel: 8 becomes 9, with 4 on either side as the half.
  if (pixels % 2 == 0) ++pixels;
  *size = LogicalLength(hdc, pixels, horizontal);
  if (half) *half = LogicalLength(hdc, pixels / 2, horizontal);
  return pixels;
}

void SetLine(LineDesc* line, HDC hdc, COLORREF colour, int style, int pixels) {
  if (style > 6 || style < 0) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGSetLineStyle");
    return;
  }
  line->iStyle = style;
  // The value 0xFFFFFFFF leaves the pen colour as it was, though crLine still records it.
  if (colour != 0xFFFFFFFF) line->crPen = colour;
  line->wPixWidth = static_cast<int16_t>(pixels);
  line->crLine = colour;
  LineWidth(line, hdc, pixels);
}

HPEN SelectPenIndirect(GrDesc*, HDC hdc, LineDesc* line) {
  LOGPEN lp = {static_cast<UINT>(line->iStyle), line->ptWidth, line->crPen};
  HPEN pen = CreatePenIndirect(&lp);
  if (!pen) {
    ErrHdlr(TQERR_NO_PEN, 0, nullptr);
    return nullptr;
  }
  SelectReplacing(hdc, pen);
  return pen;
}

HBRUSH SelectSolidBrush(GrDesc*, HDC hdc, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) {
    ErrHdlr(TQERR_NO_BRUSH, 0, nullptr);
    return nullptr;
  }
  SelectReplacing(hdc, brush);
  return brush;
}

HBRUSH CreateBarBrush(HDC hdc, int hatch, COLORREF colour) {
  HBRUSH brush;
  if (hatch >= 0) {
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, colour);
    // Hatch lines need contrast with the bar colour that fills the gaps: RGB(40, 40, 90) gets
    // white lines, RGB(255, 0, 0) black ones.
    bool dark = GetRValue(colour) < 131 && GetGValue(colour) < 131 && GetBValue(colour) < 131;
    brush = CreateHatchBrush(hatch, dark ? RGB(255, 255, 255) : RGB(0, 0, 0));
  } else {
    brush = CreateSolidBrush(colour);
  }
  if (!brush) ErrHdlr(TQERR_NO_BRUSH, 0, nullptr);
  return brush;
}

BOOL CleanGDI(HDC hdc) {
  // GDI does not delete a selected object, so stock objects take the places first.
  HGDIOBJ brush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  HGDIOBJ font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  BOOL ok = TRUE;
  if (brush && !DeleteObject(brush)) ok = FALSE;
  if (pen && !DeleteObject(pen)) ok = FALSE;
  if (font && !DeleteObject(font)) ok = FALSE;
  return ok;
}
