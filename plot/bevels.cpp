// 3D frames: bevels of plot areas, graphs and bars, raised and sunken
// rectangles and grooves.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include <utility>

#include "pixel_units.h"

using namespace tqchart;

namespace {

// Selects a 1-pixel pen and a solid brush of a colour; the destructor puts
// back what was selected and deletes its own objects.
class Tools {
 public:
  // Width 0 makes the pen one device pixel wide under any mapping.
  Tools(HDC hdc, COLORREF colour)
      : pen_(CreatePen(PS_SOLID, 0, colour)), brush_(CreateSolidBrush(colour)), penSelect_(hdc, pen_),
        brushSelect_(hdc, brush_) {}
  // The old objects go back first, because GDI does not delete a pen or brush properly while it is
  // selected into a DC.
  ~Tools() {
    brushSelect_.Restore();
    penSelect_.Restore();
    DeleteObject(pen_);
    DeleteObject(brush_);
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  // Members are initialised in this order, so the handles must stay declared before the selections
  // that use them.
  HPEN pen_;
  HBRUSH brush_;
  ScopedSelect penSelect_;
  ScopedSelect brushSelect_;
};

// LineTo leaves out the end point, so callers pass an end one past the last pixel or let the next
// line start there.
void Line(HDC hdc, int x1, int y1, int x2, int y2) {
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
}

// Polygon closes the figure itself, outlines it with the current pen and fills it with the current
// brush; under a Tools both have the same colour.
void Poly(HDC hdc, std::initializer_list<POINT> points) {
  Polygon(hdc, points.begin(), static_cast<int>(points.size()));
}

}  // namespace

// Draws depth nested one-pixel rings, each one pixel further in; right and bottom are exclusive.
// For a 10 by 10 rectangle at 0,0 the light line runs (9,0), (0,0), (0,9) and the dark one (0,9),
// (9,9), (9,0). As end points are left out, the top right corner is light and the bottom left one
// dark.
void DrawBevel(HDC hdc, const RECT* r, int depth, COLORREF light, COLORREF dark, BOOL swap) {
  if (swap) std::swap(light, dark);
  for (int i = 0; i < depth; ++i) {
    {
      Tools t(hdc, light);
      MoveToEx(hdc, r->right - 1 - i, r->top + i, nullptr);
      LineTo(hdc, r->left + i, r->top + i);
      LineTo(hdc, r->left + i, r->bottom - 1 - i);
    }
    Tools t(hdc, dark);
    MoveToEx(hdc, r->left + i, r->bottom - 1 - i, nullptr);
    LineTo(hdc, r->right - 1 - i, r->bottom - 1 - i);
    LineTo(hdc, r->right - 1 - i, r->top + i);
  }
}

// Only the left and right edges are drawn, and i moves them sideways but never shortens them. The
// ends bottom + 1 and top - 1 are not painted, so both lines cover the rows top to bottom
// inclusive, unlike in DrawBevel.
void DrawSideBevel(HDC hdc, const RECT* r, int depth, COLORREF light, COLORREF dark, BOOL swap) {
  if (swap) std::swap(light, dark);
  for (int i = 0; i < depth; ++i) {
    {
      Tools t(hdc, light);
      Line(hdc, r->left + i, r->top, r->left + i, r->bottom + 1);
    }
    Tools t(hdc, dark);
    Line(hdc, r->right - 1 - i, r->bottom, r->right - 1 - i, r->top - 1);
  }
}

// The foot of the bar stays open: light along the top and left, dark on the right. With d = 3 and
// a rectangle 0,0,20,30 the light bands end at row 2 and column 2, and the dark strip covers
// columns 18 and 19.
void DrawBarBevel(HDC hdc, const RECT* r, int d, COLORREF light, COLORREF dark, BOOL swap) {
  if (swap) std::swap(light, dark);
  int l = r->left, t = r->top, rt = r->right, b = r->bottom;
  // A depth of 1 needs lines: the dark polygon's inner edge rt - d + 1 would be rt, outside its
  // outer edge rt - 1.
  if (d == 1) {
    {
      Tools tl(hdc, light);
      Line(hdc, l, t, rt, t);
      Line(hdc, l, t + 1, l, b + 1);
    }
    Tools td(hdc, dark);
    Line(hdc, rt - 1, t + 1, rt - 1, b + 1);
    return;
  }
  {
    Tools tl(hdc, light);
    Poly(hdc, {{l, b}, {l, t}, {rt - 1, t}, {rt - d, t + d - 1}, {l + d - 1, t + d - 1}, {l + d - 1, b}});
    Rectangle(hdc, l, t, l + d, t + d);
  }
  Tools td(hdc, dark);
  Poly(hdc, {{rt - d + 1, b}, {rt - d + 1, t + d - 1}, {rt - 1, t + 1}, {rt - 1, b}});
}

// Like DrawBarBevel, but the polygons also close the frame at the bottom: the dark one runs on
// along the bottom edge and meets the light one on the slant from (l, b) to (l + d - 1, b - d +
// 1).
void DrawBevelPoly(HDC hdc, const RECT* r, int d, COLORREF light, COLORREF dark, BOOL swap) {
  if (swap) std::swap(light, dark);
  int l = r->left, t = r->top, rt = r->right, b = r->bottom;
  if (d == 1) {
    {
      Tools tl(hdc, light);
      Line(hdc, l, t, rt, t);
      Line(hdc, l, t, l, b);
    }
    Tools td(hdc, dark);
    Line(hdc, rt - 1, t, rt - 1, b);
    return;
  }
  {
    Tools tl(hdc, light);
    Poly(hdc, {{l, b}, {l, t}, {rt - 1, t}, {rt - d, t + d - 1}, {l + d - 1, t + d - 1}, {l + d - 1, b - d + 1}});
  }
  Tools td(hdc, dark);
  Poly(hdc, {{rt - d + 1, b - d + 1}, {rt - d + 1, t + d - 1}, {rt - 1, t + 1}, {rt - 1, b}, {l, b},
             {l + d - 1, b - d + 1}});
}

// Fills the face with the caller's brush, then adds the edges. Styles 7 and 8 draw only a bevel in
// device pixels, style 6 has bars at the left and right only, and the others get a full frame,
// light at the top left for style 1 and dark there otherwise.
void RaisedRect(GrDesc* graph, HDC hdc, RECT* rect, COLORREF colour, int style) {
  COLORREF darkColour = WGCreateShadeColor(colour), lightColour = CreateLighterColor(colour);
  if (style == 7 || style == 8) {
    RECT device = *rect;
    // The conversion needs the caller's mapping, so it must come before PixelUnits; it works on a
    // copy to leave the caller's rectangle alone.
    LPtoDP(hdc, reinterpret_cast<POINT*>(&device), 2);
    PixelUnits pixels(hdc);
    // In pixel units the device rectangle is drawn as it is.
    if (style == 7) DrawBevel(hdc, &device, 5, 0x3F3F3F, 0x808080, TRUE);
    else DrawSideBevel(hdc, &device, 5, 0x3F3F3F, 0x808080, TRUE);
    return;
  }
  // The border is half a percent of xEL in whole units: 10000 gives 50, and anything below 200
  // gives 0.
  int b = graph->xEL * 5 / 1000;
  int px = graph->xPix, py = graph->yPix;
  int l = rect->left, t = rect->top, r = rect->right, bt = rect->bottom;
  // With a null pen Rectangle stops short at the right and bottom, which the added 2 * px and 2 *
  // py make up for.
  ScopedSelect nullPen(hdc, GetStockObject(NULL_PEN));
  if (style == 6) Rectangle(hdc, l + b, t, r - b + 2 * px, bt + 2 * py);
  else Rectangle(hdc, l + b, t + b, r - b + 2 * px, bt - b + 2 * py);
  nullPen.Restore();
  COLORREF first = style == 1 ? lightColour : darkColour, second = style == 1 ? darkColour : lightColour;
  if (style == 6) {
    {
      Tools tl(hdc, first);
      Rectangle(hdc, l, t, l + b, bt);
    }
    Tools td(hdc, second);
    Rectangle(hdc, r - b, t, r, bt);
    return;
  }
  {
    Tools tl(hdc, first);
    Poly(hdc, {{l, bt}, {l, t}, {r - px, t}, {r - b, t + b}, {l + b, t + b}, {l + b, bt - b}});
  }
  Tools td(hdc, second);
  Poly(hdc, {{l, bt}, {r, bt}, {r, t}, {r - b, t + b}, {r - b, bt - b}, {l + b, bt - b}});
}

// The current pen and brush draw the face first, and the edge lines go over its outline. Each line
// starts where the one before ended, so the point LineTo leaves out is painted by the next. Style
// 3 puts the light colour at the top left, other styles the dark one.
void LowRect(GrDesc* graph, HDC hdc, RECT* rect, COLORREF colour, int style) {
  int px = graph->xPix, py = graph->yPix;
  int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  Rectangle(hdc, l, t, r + px, b + py);
  COLORREF darkColour = WGCreateShadeColor(colour), lightColour = CreateLighterColor(colour);
  COLORREF first = style == 3 ? lightColour : darkColour, second = style == 3 ? darkColour : lightColour;
  {
    Tools t1(hdc, first);
    Line(hdc, l, b, l, t);
    Line(hdc, l, t, r, t);
  }
  Tools t2(hdc, second);
  Line(hdc, r, t, r, b);
  Line(hdc, r, b, l, b);
}

// Builds a frame with opposite shading on its two edges: the outer edge is light at the top left,
// the inner edge dark there. With depth 3 the flat rings lie 1 to 3 steps of px and py inside, the
// inner edge is drawn over ring 3, and the face starts at step 4.
void Rect3DBorder(GrDesc* graph, HDC hdc, RECT* rect, int depth, COLORREF colour) {
  if (depth < 1) depth = 1;
  int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  WGExactPixel(hdc, &l, &t);
  WGExactPixel(hdc, &r, &b);
  int px = graph->xPix, py = graph->yPix;
  Rectangle(hdc, l + (depth + 1) * px, t + (depth + 1) * py, r - (depth + 1) * px, b - (depth + 1) * py);
  {
    Tools frame(hdc, colour);
    // Has to follow the frame tools, whose solid brush would otherwise fill the face just drawn.
    // Being declared later, it is also undone before they delete that brush.
    ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
    for (int i = 1; i <= depth; ++i) Rectangle(hdc, l + i * px, t + i * py, r - i * px, b - i * py);
  }
  COLORREF lightColour = CreateLighterColor(colour), darkColour = WGCreateShadeColor(colour);
  int il = l + depth * px, it = t + depth * py, ir = r - depth * px, ib = b - depth * py;
  {
    Tools light(hdc, lightColour);
    Line(hdc, l, b, l, t);
    Line(hdc, l, t, r, t);
    Line(hdc, ir, it, ir, ib);
    Line(hdc, ir, ib, il, ib);
  }
  Tools dark(hdc, darkColour);
  Line(hdc, il, ib, il, it);
  Line(hdc, il, it, ir, it);
  Line(hdc, r, t, r, b);
  Line(hdc, r, b, l, b);
}
