// The bar renderers: one bar face, one bar plot, several bar plots drawn
// together (the tallest bar of each band in front), and several line plots
// drawn together one device column at a time.
#pragma once

#include "chart_internal.h"

#include <vector>

namespace tqchart {

// The most plots drawn together.
constexpr int kMaxGroupedPlots = 20;

// Bar types: vertical bars (6, 8) and dashes (10, 11); 7 and 9 are horizontal.
inline bool IsVertical(int type) { return type == 6 || type == 8; }
inline bool IsDash(int type) { return type == 10 || type == 11; }
// The logical top and bottom of a dash marking the value y on a bar of the
// given logical width: a third of the width deep, hanging from the value, so
// that its top edge stands at the value as a bar's top does.
inline void DashExtent(int y, int width, LONG* top, LONG* bottom) {
  *top = y;
  *bottom = y + width / 3;
}
// A device coordinate kept within what a 16-bit extent can hold.
inline int ClampShort(int v) { return v < -32767 ? -32767 : v > 32767 ? 32767 : v; }

// Device x of each logical point.
std::vector<int> DeviceColumns(HDC hdc, const POINT* points, int count);
// Horizontal extent (device pixels, right edge exclusive) of the bar of
// point i of dx[first..last]; false when no bar is drawn at i because the
// next point falls on the same device column.
bool BarSpan(const int* dx, int i, int first, int last, int* left, int* right);
// The logical length of `pixels` device pixels down (positive).
int PixelsDown(HDC hdc, int pixels);

// Whether hdc shows fewer than 16 bits a pixel: bar faces are then plain.
bool LowColourDisplay(HDC hdc);
// One bar face in a logical rectangle, shaded by bar type, with the current
// pen and brush; lowColour is LowColourDisplay(hdc), asked once for many bars.
void DrawBar3D(GrDesc* graph, HDC hdc, const RECT* rect, int type, COLORREF fill);
void DrawBar3D(GrDesc* graph, HDC hdc, const RECT* rect, int type, COLORREF fill, bool lowColour);
// One bar plot (types 6..11) from its logical points.
void DrawBars(GrDesc* graph, HDC hdc, const POINT* points, PlotObj* plot);
// Several bar plots, the first in front, after the bar broadcast; top and
// bottom receive the vertical band (logical) that changed. Without `draw`
// only the band is found: nothing is drawn nor broadcast.
void DrawManyBars(GrDesc* graph, HDC hdc, const POINT* const* points, PlotObj* const* plots, int count,
                  short* top, short* bottom, bool draw);
// Several line plots, the first in front, one connecting line and one
// vertical stroke per device column and plot; top, bottom and draw as above.
void DrawManyLines(GrDesc* graph, HDC hdc, const POINT* const* points, PlotObj* const* plots, int count,
                   short* top, short* bottom, bool draw);

}  // namespace tqchart
