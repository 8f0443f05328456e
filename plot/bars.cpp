// Bar layout and shading: the extent of each bar, the bevelled faces of the
// bar types and the drawing of one bar plot.
#include "bars.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "pixel_units.h"

namespace tqchart {

namespace {

// Draws bar plots by working out widths in device pixels and converting the result back to logical
// units, so that neighbouring bars meet without rounding gaps. DrawBars turns the points into
// pixel columns, asks BarSpan for the extent of each bar, adds the vertical extent according to
// the bar type and passes the rectangle to DrawBar3D. That function adds bevels where the type and
// the colour depth call for them, and paints the face with the pen and brush already selected by
// its caller.
int ToLogicalX(HDC hdc, int deviceX) {
  POINT p = {deviceX, 0};
  DPtoLP(hdc, &p, 1);
  return p.x;
}

// The lighter and darker shades of a fill colour for bevels.
void BevelColours(COLORREF fill, COLORREF* light, COLORREF* dark) {
  BYTE h = 0, l = 0, s = 0;
  RGBtoHLS(fill, &h, &l, &s);
  // The lightness is capped at 240 and kept from going below zero: 50 gives 70 and 10, 120 gives
  // 160 and 80, and 210 gives 240 and 170.
  int lighter = std::min(l < 100 ? l + 20 : l + 40, 240);
  int darker = l >= 41 ? l - 40 : 0;
  *light = HLStoRGB(h, static_cast<WORD>(lighter), s);
  *dark = HLStoRGB(h, static_cast<WORD>(darker), s);
}

void RectangleFromDevice(HDC hdc, RECT device) {
  DPtoLP(hdc, reinterpret_cast<POINT*>(&device), 2);
  Rectangle(hdc, device.left, device.top, device.right, device.bottom);
}

}  // namespace

std::vector<int> DeviceColumns(HDC hdc, const POINT* points, int count) {
  std::vector<POINT> device(points, points + std::max(count, 0));
  for (POINT& p : device) p.y = 0;  // y may hold the no-data mark
  if (!device.empty()) LPtoDP(hdc, device.data(), static_cast<int>(device.size()));
  std::vector<int> columns(device.size());
  for (size_t i = 0; i < device.size(); ++i) columns[i] = device[i].x;
  return columns;
}

// Splits the space between neighbouring columns. For columns 10, 20 and 30 the bars are 5 to 16,
// 16 to 26 and 26 to 35, with the right edge exclusive. Needs first <= i <= last. Returns false if
// the next point shares the column, so that DrawBars can merge them into one bar.
bool BarSpan(const int* dx, int i, int first, int last, int* left, int* right) {
  if (first == last) {  // a lone point: a one-pixel bar
    *left = dx[i];
    *right = dx[i] + 1;
    return true;
  }
  if (i == first) {
    int d = dx[i + 1] - dx[i];
    *right = dx[i] + 1 + d / 2 + (d % 2 != 0 ? 1 : 0);
    *left = dx[i] - d / 2;
    return d != 0;
  }
  if (i == last) {
    int d = dx[i] - dx[i - 1];
    *left = dx[i] - (d - 1) / 2;
    *right = dx[i] + 1 + (d - 1) / 2;
    return true;
  }
  *right = dx[i] + 1 + (dx[i + 1] - dx[i]) / 2;
  *left = dx[i] - (dx[i] - dx[i - 1] - 1) / 2;
  return dx[i + 1] != dx[i];
}

bool LowColourDisplay(HDC hdc) { return GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES) < 16; }

// Taking the difference of two converted points cancels the origin, and the absolute value makes
// the result independent of the direction of y.
int PixelsDown(HDC hdc, int pixels) {
  POINT p[2] = {{0, 0}, {0, pixels}};
  DPtoLP(hdc, p, 2);
  return std::abs(p[1].y - p[0].y);
}

// Looks up the colour depth itself; DrawBars uses the other overload so that it asks the device
// once for a whole plot.
void DrawBar3D(GrDesc* graph, HDC hdc, const RECT* rect, int type, COLORREF fill) {
  DrawBar3D(graph, hdc, rect, type, fill, LowColourDisplay(hdc));
}

void DrawBar3D(GrDesc*, HDC hdc, const RECT* rect, int type, COLORREF fill, bool lowColour) {
  if (!IsVertical(type) && !IsDash(type)) {
    Rectangle(hdc, rect->left, rect->top, rect->right, rect->bottom);
    return;
  }
  RECT device = *rect;
  LPtoDP(hdc, reinterpret_cast<POINT*>(&device), 2);
  // The mapping may flip either axis, and the widths and insets below assume ordered edges.
  if (device.left > device.right) std::swap(device.left, device.right);
  if (device.top > device.bottom) std::swap(device.top, device.bottom);
  const int w = device.right - device.left, h = device.bottom - device.top;
  // Under four pixels there is no room for an inset, so the bar is painted plain, or not at all if
  // it has no height.
  if (w < 4) {
    if (h > 0) Rectangle(hdc, rect->left, rect->top, rect->right, rect->bottom);
    return;
  }
  int d;
  // The inset grows with the width: for type 8, a bar 8 pixels wide gets 1, one of 12 gets 3 and
  // one of 20 gets 5. Type 11 also needs enough height for the larger insets.
  if (type == 6 || type == 10 || w < 9 || (type == 11 && h < 9)) d = 1;
  else if (w < 17 || (type == 11 && h < 13)) d = 3;
  else d = 5;
  if (lowColour) {
    RECT narrowed = {device.left + d, device.top, device.right - d, device.bottom};
    if (narrowed.right > narrowed.left) RectangleFromDevice(hdc, narrowed);
    return;
  }
  const bool bevelled = type == 8 || type == 11;
  if (bevelled) {
    COLORREF light, dark;
    BevelColours(fill, &light, &dark);
    // Bevels are drawn in pixels; the pen and brush of the face stay selected.
    ScopedSelect facePen(hdc, GetCurrentObject(hdc, OBJ_PEN));
    ScopedSelect faceBrush(hdc, GetCurrentObject(hdc, OBJ_BRUSH));
    {
      PixelUnits pixels(hdc);
      RECT r = device;
      POINT origin = {0, 0};
      GetViewportOrgEx(hdc, &origin);
      POINT window = {0, 0};
      GetWindowOrgEx(hdc, &window);
      // In pixel units a device point p is at logical p - viewport origin + window origin.
      OffsetRect(&r, window.x - origin.x, window.y - origin.y);
      if (type == 8) DrawBarBevel(hdc, &r, d, light, dark, FALSE);
      else DrawBevelPoly(hdc, &r, d, light, dark, FALSE);
    }
  }
  // For a bar from 0 to 20 with an inset of 5, the face runs from 5 to 16. Type 8 is inset at the
  // top as well, and type 11 at the top and bottom.
  RECT face = {device.left + d, device.top, device.right - (d - 1), device.bottom};
  if (bevelled) face.top += d;
  if (type == 11) face.bottom -= d - 1;
  if (face.bottom > face.top && face.right > face.left) RectangleFromDevice(hdc, face);
}

void DrawBars(GrDesc* graph, HDC hdc, const POINT* points, PlotObj* plot) {
  const int count = plot->xy.nPoints;
  if (!points || count <= 0) return;
  const RECT& area = graph->rcPlot;
  const int type = plot->h.wSubType;
  // When the limits are equal and opposite, such as -5 and 5, bars grow from the middle of the
  // plot; otherwise they stand on its bottom edge.
  const int baseline = plot->dYMin + plot->dYMax == 0 ? (area.top + area.bottom) / 2 : area.bottom;
  const int onePixelDown = PixelsDown(hdc, 1);

  int first = 0;
  while (count - first > 1 && points[first].x < -19999) ++first;
  // Thickness of horizontal bars: the spacing of the first two points, an odd number of pixels.
  int thickness = 0, half = 0;
  if (count - first >= 2) {
    thickness = std::abs(points[first + 1].y - points[first].y);
    OddPixel(hdc, &thickness, &half, 0);
  }

  HPEN edgePen = nullptr;
  if (plot->nMarkStyle == 2) {
    LOGPEN lp = {static_cast<UINT>(plot->h.ld.iStyle), plot->h.ld.ptWidth, plot->h.ld.crPen};
    edgePen = CreatePenIndirect(&lp);
    if (!edgePen) {
      ErrHdlr(TQERR_NO_PEN, 0, nullptr);
      return;
    }
  }
  HPEN greyPen = CreatePen(PS_SOLID, 0, RGB(0xC0, 0xC0, 0xC0));
  HBRUSH barBrush = plot->cHatch != -2 ? CreateBarBrush(hdc, plot->cHatch, plot->crBar) : nullptr;
  HGDIOBJ hollow = GetStockObject(HOLLOW_BRUSH);
  // Bars with an index below nDisabledBars are outlined in grey with no fill; selectBarTools
  // switches to the plot's own pen and brush when the loop reaches that index.
  ScopedSelect pen(hdc, greyPen), brush(hdc, hollow);
  const int disabled = graph->nDisabledBars;
  auto selectBarTools = [&] {
    pen.Select(edgePen ? static_cast<HGDIOBJ>(edgePen) : GetStockObject(NULL_PEN));
    brush.Select(barBrush ? static_cast<HGDIOBJ>(barBrush) : hollow);
  };
  if (disabled <= 0) selectBarTools();
  const bool lowColour = LowColourDisplay(hdc);

  const std::vector<int> dx = DeviceColumns(hdc, points, count);
  int tallest = TQ_NO_DATA_LOG;  // smallest y since the last bar drawn
  int tallestX = 0;
  for (int i = first; i < count; ++i) {
    if (i == disabled && disabled > 0) selectBarTools();
    if (points[i].y == TQ_NO_DATA_LOG) continue;
    if (points[i].y < tallest) {
      tallest = points[i].y;
      tallestX = points[i].x;
    }
    int left, right;
    // The smallest y is kept when a point is skipped here, so points in the same pixel column end
    // up as one bar reaching to the extreme value.
    if (!BarSpan(dx.data(), i, first, count - 1, &left, &right)) continue;
    RECT bar = {ToLogicalX(hdc, left), 0, ToLogicalX(hdc, right), 0};
    if (IsVertical(type)) {
      bar.top = tallest;
      // Rectangle leaves out its bottom edge, so one extra pixel makes the bar touch the baseline.
      bar.bottom = baseline + (tallest < baseline ? onePixelDown : 0);
    } else if (IsDash(type)) {
      DashExtent(tallest, bar.right - bar.left, &bar.top, &bar.bottom);
    } else {
      // Horizontal bars: from the plot's left edge to the value, stacked in y
      // by the justification (0, 1 below the point; 2, 4 centred; 3 above).
      bar.left = area.left;
      bar.right = tallestX;
      const int y = points[i].y;
      if (plot->bJust <= 1) bar.top = y, bar.bottom = y + thickness;
      else if (plot->bJust == 3) bar.top = y - thickness, bar.bottom = y;
      else bar.top = y - half, bar.bottom = y - half + thickness;
    }
    if (bar.left <= area.right) DrawBar3D(graph, hdc, &bar, type, plot->crBar, lowColour);
    tallest = TQ_NO_DATA_LOG;
  }
  // The old tools go back first, because GDI refuses to delete a pen or brush that is still
  // selected.
  pen.Restore();
  brush.Restore();
  DeleteObject(greyPen);
  if (edgePen) DeleteObject(edgePen);
  if (barBrush) DeleteObject(barBrush);
}

}  // namespace tqchart
