// Rectangle operations of the window system's drawing: FillRect, FrameRect,
// InvertRect, DrawFocusRect, DrawEdge; single pixels; rectangle arithmetic.
#include <algorithm>

#include "gdi_internal.h"

namespace gdi {
std::shared_ptr<Brush> BrushArgument(HBRUSH h);

namespace {

// A logical rectangle as a surface-coordinate rectangle, normalized.
RECT SurfaceRect(DC* dc, const Target& t, const RECT& r) {
  // Both corners are mapped before taking minimum and maximum, because a mapping may flip an axis.
  // The target's dx and dy then move device coordinates onto the surface.
  POINT a = ToDevice(dc, r.left, r.top), b = ToDevice(dc, r.right, r.bottom);
  return {std::min(a.x, b.x) + t.dx, std::min(a.y, b.y) + t.dy, std::max(a.x, b.x) + t.dx,
          std::max(a.y, b.y) + t.dy};
}

}  // namespace
}  // namespace gdi

using namespace gdi;

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbr) {
  DC* dc = gdi::GetDC(hdc);
  auto brush = BrushArgument(hbr);
  if (!dc || !rect || !brush) return FALSE;
  Target t = TargetOf(dc);
  // An information DC cannot draw and reports failure. Other DCs without a target count as success
  // with nothing painted.
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  Paint p;
  if (BrushPaint(dc, t, brush.get(), p)) {
    p.rop2 = R2_COPYPEN;  // a pattern copy whatever the DC's ROP2
    // The emptiness test uses the logical rectangle, since SurfaceRect would turn a reversed one
    // into a fillable area. An empty or reversed rectangle therefore paints nothing and still
    // returns TRUE.
    if (rect->right > rect->left && rect->bottom > rect->top) FillBox(t, SurfaceRect(dc, t, *rect), p);
  }
  FinishTarget(t);
  return TRUE;
}

// Paints the frame as one region, the outer rectangle minus an inset copy, so corner pixels are
// filled once.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbr) {
  DC* dc = gdi::GetDC(hdc);
  auto brush = BrushArgument(hbr);
  if (!dc || !rect || !brush) return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  Paint p;
  if (BrushPaint(dc, t, brush.get(), p)) {
    p.rop2 = R2_COPYPEN;
    RECT r = SurfaceRect(dc, t, *rect);
    // The frame is one logical unit thick, but at least one pixel so that it stays visible when
    // the mapping shrinks units below a pixel.
    int w = std::max(1, WidthToDevice(dc, 1)), h = std::max(1, HeightToDevice(dc, 1));
    // For a 10 by 6 rectangle at the origin and a thickness of 1, the inner part is (1, 1, 9, 5).
    // That leaves 60 - 32 = 28 frame pixels.
    RegionData frame = RegionData::Combine(RegionData::FromRect(r.left, r.top, r.right, r.bottom),
                                           RegionData::FromRect(r.left + w, r.top + h, r.right - w, r.bottom - h),
                                           SetOp::Diff);
    FillRegion(t, frame, p);
  }
  FinishTarget(t);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !rect) return FALSE;
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  Paint p;
  // R2_NOT inverts what is already on the surface and ignores the paint's colour, so none is set.
  p.rop2 = R2_NOT;
  FillBox(t, SurfaceRect(dc, t, *rect), p);
  FinishTarget(t);
  return TRUE;
}

// The focus rectangle inverts every other pixel of the frame, so that drawing
// it twice restores the picture.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !rect) return FALSE;
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  RECT r = SurfaceRect(dc, t, *rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Paint p;
  p.rop2 = R2_NOT;
  auto dot = [&](int x, int y) {
    // The parity comes from surface coordinates, not from the rectangle's corner: (3, 5) is
    // inverted and (4, 5) is not. A second call with the same rectangle and mapping hits the same
    // pixels.
    if (((x + y) & 1) == 0) PlotPixel(t, x, y, p);
  };
  // Only the part of the frame inside the clip box is walked.
  for (int x = std::max(r.left, t.bounds.left); x < std::min(r.right, t.bounds.right); ++x) {
    dot(x, r.top);
    // In a frame one row high, the top and bottom are the same row. Inverting it twice would erase
    // it, hence the test; the right column below has the same guard.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // The first and last rows are left out because the horizontal pass has already inverted the
  // corners.
  for (int y = std::max(r.top + 1, t.bounds.top); y < std::min(r.bottom - 1, t.bounds.bottom); ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  FinishTarget(t);
  return TRUE;
}

// Each border is one pixel: the top and left lines in one colour, the bottom
// and right lines (which own the bottom-left and top-right corners) in the other.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !rect) return FALSE;
  Target t = TargetOf(dc);
  RECT r = *rect;
  struct Ring {
    int tl, br;
  };
  // Rings are listed from the outside in, with at most one for each of the outer and inner edges.
  // Each is drawn in the rectangle left by the one before.
  std::vector<Ring> rings;
  bool flat = flags & BF_FLAT, mono = flags & BF_MONO;
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  // BF_MONO takes precedence over BF_FLAT when both are set.
  if (mono) {
    if (outer) rings.push_back({COLOR_WINDOWFRAME, COLOR_WINDOWFRAME});
    if (inner) rings.push_back({COLOR_WINDOW, COLOR_WINDOW});
  } else if (flat) {
    if (outer) rings.push_back({COLOR_BTNSHADOW, COLOR_BTNSHADOW});
    if (inner) rings.push_back({COLOR_BTNFACE, COLOR_BTNFACE});
  } else {
    if (outer & BDR_RAISEDOUTER) rings.push_back({COLOR_3DLIGHT, COLOR_3DDKSHADOW});
    else if (outer & BDR_SUNKENOUTER) rings.push_back({COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT});
    if (inner & BDR_RAISEDINNER) rings.push_back({COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW});
    else if (inner & BDR_SUNKENINNER) rings.push_back({COLOR_3DDKSHADOW, COLOR_3DLIGHT});
  }
  Paint p;
  for (const Ring& ring : rings) {
    // A small rectangle can be used up by the outer ring, and then the inner one is dropped.
    if (r.right <= r.left || r.bottom <= r.top) break;
    // Only the painting depends on a target. The shrinking below runs regardless, so BF_ADJUST
    // gives the caller the same rectangle either way.
    if (t) {
      POINT a = ToDevice(dc, r.left, r.top), b = ToDevice(dc, r.right, r.bottom);
      RECT s = {a.x + t.dx, a.y + t.dy, b.x + t.dx, b.y + t.dy};
      p.color = ResolveColor(dc, GetSysColor(ring.tl));
      // The top line stops one pixel before the right edge and the left line one before the
      // bottom, leaving those corners to the second colour.
      if (flags & BF_TOP) FillSpan(t, s.top, s.left, s.right - 1, p);
      if (flags & BF_LEFT) FillBox(t, {s.left, s.top, s.left + 1, s.bottom - 1}, p);
      p.color = ResolveColor(dc, GetSysColor(ring.br));
      if (flags & BF_BOTTOM) FillSpan(t, s.bottom - 1, s.left, s.right, p);
      if (flags & BF_RIGHT) FillBox(t, {s.right - 1, s.top, s.right, s.bottom}, p);
    }
    // Only the sides named in the flags move inwards. With all four sides and two rings, (0, 0,
    // 20, 10) becomes (1, 1, 19, 9) and then (2, 2, 18, 8).
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  // The middle is whatever the rings left over, so it does not paint over them.
  if ((flags & BF_MIDDLE) && t && r.right > r.left && r.bottom > r.top) {
    p.color = ResolveColor(dc, GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE));
    POINT a = ToDevice(dc, r.left, r.top), b = ToDevice(dc, r.right, r.bottom);
    FillBox(t, {a.x + t.dx, a.y + t.dy, b.x + t.dx, b.y + t.dy}, p);
  }
  if (flags & BF_ADJUST) *rect = r;
  if (t) FinishTarget(t);
  return TRUE;
}

// Returns the colour actually stored, which can differ from the requested one after ResolveColor.
// A missing target or a point outside the clip area gives CLR_INVALID.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return CLR_INVALID;
  Target t = TargetOf(dc);
  if (!t) return CLR_INVALID;
  POINT d = ToDevice(dc, x, y);
  int sx = d.x + t.dx, sy = d.y + t.dy;
  // The pixel is written straight to the surface, so this function must check the clip itself
  // beforehand and report the changed pixel through Touched afterwards.
  if (!t.clip->Contains(sx, sy)) return CLR_INVALID;
  uint32_t c = ResolveColor(dc, color);
  *t.surface->At(sx, sy) = c;
  Touched(t, sx, sy, sx + 1, sy + 1);
  FinishTarget(t);
  return ToColorRef(c);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

// Follows the clip as SetPixel does: a point outside it reads as CLR_INVALID even if the surface
// has a pixel there. Nothing changes, so Touched and FinishTarget are not called.
COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return CLR_INVALID;
  Target t = TargetOf(dc);
  if (!t) return CLR_INVALID;
  POINT d = ToDevice(dc, x, y);
  int sx = d.x + t.dx, sy = d.y + t.dy;
  if (!t.clip->Contains(sx, sy)) return CLR_INVALID;
  return ToColorRef(*t.surface->At(sx, sy));
}

// ---- rectangle arithmetic ------------------------------------------------------

BOOL SetRect(LPRECT r, int l, int t, int rt, int b) {
  if (!r) return FALSE;
  *r = {l, t, rt, b};
  return TRUE;
}
BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(LPRECT d, const RECT* s) {
  if (!d || !s) return FALSE;
  *d = *s;
  return TRUE;
}
// Negative amounts shrink the rectangle and may reverse it: (0, 0, 4, 4) by -3 gives (3, 3, 1, 1),
// which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
// A null pointer counts as empty, and so does a reversed rectangle.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
// The right and bottom edges are outside: (0, 0, 10, 10) holds (9, 9) but not (10, 10).
BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
// The result is built in a local first, so `d` may be the same rectangle as `a` or `b`. Rectangles
// that merely touch have no intersection; `d` is then zeroed and the result is FALSE.
BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  RECT r = {std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(d);
    return FALSE;
  }
  *d = r;
  return TRUE;
}
// Gives the bounding box of both. An empty operand is ignored, otherwise its coordinates would
// stretch the box.
BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(d);
      return FALSE;
    }
    *d = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *d = *a;
    return TRUE;
  }
  *d = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom)};
  return TRUE;
}
// Trims `a` only where the remainder is still a single rectangle, that is, where the overlap spans
// its full height or width and reaches an edge. (0, 0, 10, 10) minus (6, 0, 20, 10) gives (0, 0,
// 6, 10), while minus (4, 0, 6, 10) it stays whole.
BOOL SubtractRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  RECT r = *a, i;
  if (IntersectRect(&i, a, b)) {
    if (i.top == r.top && i.bottom == r.bottom) {
      // If `b` covers all of `a`, this moves left up to right, and the empty result is caught
      // below.
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  if (IsRectEmpty(&r)) {
    SetRectEmpty(d);
    return FALSE;
  }
  *d = r;
  return TRUE;
}
// Compares coordinates only, so two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
