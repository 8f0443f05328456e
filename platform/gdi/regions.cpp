// Region objects and the clip region of a DC.
#include <algorithm>

#include "figures.h"

namespace gdi {
// Keeps region objects behind HRGN handles and uses them to paint and to limit drawing on a DC.
// The region calls turn a handle into a shared Region with RegionOf, then read or replace its
// RegionData. The clip calls work on the optional clip in the DC's state, held in device units;
// after changing it they raise clipGen and then answer through ClipComplexity, which asks TargetOf
// again. Region painting runs through PaintRegionWith, and the visibility queries through
// VisibleDevice.
std::shared_ptr<Brush> BrushArgument(HBRUSH h);
namespace {

// The region stays registered under the returned handle, so a temporary one has to go through
// DeleteObject, as in FrameRgn.
HRGN NewRegion(RegionData data) {
  auto r = std::make_shared<Region>();
  r->data = std::move(data);
  return static_cast<HRGN>(Register(r));
}

std::shared_ptr<Region> RegionOf(HRGN h) { return LookupAs<Region>(h, Kind::Region); }

// A region in logical units as device pixels. Regions are kept in device
// units, as documented; only the clip rectangle calls take logical units.
RECT LogicalRectToDevice(DC* dc, int l, int t, int r, int b) {
  // A mapping that flips an axis swaps the corners, so they are sorted after conversion: device y
  // values 10 and -5 give top -5 and bottom 10.
  POINT a = ToDevice(dc, l, t), c = ToDevice(dc, r, b);
  return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// The clip region of a DC that has none: no limit of its own.
RegionData Everything() { return RegionData::FromRect(-(1 << 27), -(1 << 27), 1 << 27, 1 << 27); }

int ClipComplexity(DC* dc) {
  Target t = TargetOf(dc);
  // Without a surface there is no combined clip to ask, so the DC's own clip decides; having none
  // counts as one plain rectangle.
  if (!t) return dc->st.clip ? dc->st.clip->Complexity() : SIMPLEREGION;
  return t.clip->Complexity();
}

// The region visible through the DC, in device coordinates.
RegionData VisibleDevice(DC* dc) {
  Target t = TargetOf(dc);
  if (!t) {
    RegionData all = RegionData::FromRect(0, 0, dc->horzRes, dc->vertRes);
    return dc->st.clip ? all.Intersect(*dc->st.clip) : all;
  }
  RegionData r = *t.clip;
  // The target's clip is in surface coordinates. Taking the offset off a copy gives device
  // coordinates and leaves the target's clip as it was.
  r.Offset(-t.dx, -t.dy);
  return r;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(RegionData::FromRect(l, t, r, b)); }
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
  if (!pts || count < 3 || (mode != ALTERNATE && mode != WINDING)) return nullptr;
  return NewRegion(PolygonRows({std::vector<POINT>(pts, pts + count)}, mode, kRegionLimit));
}
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  // Corners may come in any order. EllipseArea gets right and bottom less one, so 0, 0, 10, 10 is
  // passed on as 0, 0, 9, 9.
  return NewRegion(EllipseArea(std::min(l, r), std::min(t, b), std::max(l, r) - 1, std::max(t, b) - 1, kRegionLimit));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  auto d = RegionOf(dest), ra = RegionOf(a);
  if (!d || !ra) return ERROR;
  // A copy needs no second source, so b is not looked up and may be null here.
  if (mode == RGN_COPY) {
    d->data = ra->data;
    return d->data.Complexity();
  }
  auto rb = RegionOf(b);
  if (!rb) return ERROR;
  SetOp op;
  switch (mode) {
    case RGN_AND: op = SetOp::And; break;
    case RGN_OR: op = SetOp::Or; break;
    case RGN_XOR: op = SetOp::Xor; break;
    case RGN_DIFF: op = SetOp::Diff; break;
    // An unknown mode leaves before dest is written, so the old region survives the error.
    default: return ERROR;
  }
  // The result is complete before it is stored, so dest may be the same handle as a or b.
  d->data = RegionData::Combine(ra->data, rb->data, op);
  return d->data.Complexity();
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  auto rg = RegionOf(h);
  if (!rg) return FALSE;
  rg->data = RegionData::FromRect(l, t, r, b);
  return TRUE;
}

int OffsetRgn(HRGN h, int dx, int dy) {
  auto rg = RegionOf(h);
  if (!rg) return ERROR;
  rg->data.Offset(dx, dy);
  return rg->data.Complexity();
}

int GetRgnBox(HRGN h, LPRECT box) {
  auto rg = RegionOf(h);
  if (!rg || !box) return ERROR;
  *box = rg->data.Box();
  return rg->data.Complexity();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  auto rg = RegionOf(h);
  return rg && rg->data.Contains(x, y);
}

BOOL RectInRegion(HRGN h, const RECT* r) {
  auto rg = RegionOf(h);
  if (!rg || !r) return FALSE;
  // Overlap means at least one shared pixel. Right and bottom edges are exclusive: a region ending
  // at x = 10 and a rectangle starting there do not meet.
  return !rg->data.Intersect(RegionData::FromRect(r->left, r->top, r->right, r->bottom)).Empty();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = RegionOf(a), rb = RegionOf(b);
  if (!ra || !rb) return ERROR;
  return ra->data == rb->data;
}

namespace {
BOOL PaintRegionWith(HDC hdc, HRGN h, const Brush* brush, bool invert) {
  DC* dc = gdi::GetDC(hdc);
  auto rg = RegionOf(h);
  if (!dc || !rg) return FALSE;
  Target t = TargetOf(dc);
  // With no surface to draw on, an information DC fails while other DCs report success without
  // painting.
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  // Region coordinates are logical units; map the region's rectangles.
  RegionData dev;
  if (dc->st.mapMode == MM_TEXT) {
    dev = rg->data;
    // MM_TEXT maps units one to one, so where the origin lands is the whole shift and the region
    // can move in one piece.
    POINT o = ToDevice(dc, 0, 0);
    dev.Offset(o.x, o.y);
  } else {
    for (const Band& b : rg->data.Bands())
      for (const Span& s : b.spans) {
        RECT r = LogicalRectToDevice(dc, s.x0, b.y0, s.x1, b.y1);
        // Joining the mapped pieces with Or keeps a pixel covered by two of them single, so a
        // raster operation such as R2_NOT hits it once.
        dev = RegionData::Combine(dev, RegionData::FromRect(r.left, r.top, r.right, r.bottom), SetOp::Or);
      }
  }
  // From here on dev is in surface coordinates, which FillRegion works in.
  dev.Offset(t.dx, t.dy);
  Paint p;
  if (invert) {
    p.rop2 = R2_NOT;
    FillRegion(t, dev, p);
  } else if (BrushPaint(dc, t, brush, p)) {
    FillRegion(t, dev, p);
  }
  FinishTarget(t);
  return TRUE;
}
}  // namespace

BOOL FillRgn(HDC hdc, HRGN h, HBRUSH hbr) {
  auto brush = BrushArgument(hbr);
  if (!brush) return FALSE;
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  // The painter takes its drawing mode from the DC, so the mode is swapped for this one call and
  // must be put back whatever the result.
  int rop = dc->st.rop2;
  dc->st.rop2 = R2_COPYPEN;  // a pattern copy
  BOOL ok = PaintRegionWith(hdc, h, brush.get(), false);
  dc->st.rop2 = rop;
  return ok;
}

BOOL PaintRgn(HDC hdc, HRGN h) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  return PaintRegionWith(hdc, h, dc->st.brush.get(), false);
}

BOOL InvertRgn(HDC hdc, HRGN h) { return PaintRegionWith(hdc, h, nullptr, true); }

BOOL FrameRgn(HDC hdc, HRGN h, HBRUSH hbr, int w, int ht) {
  auto rg = RegionOf(h);
  if (!rg || w <= 0 || ht <= 0) return FALSE;
  // The frame is the region minus the region shrunk by w and h on every side.
  RegionData shrunk = rg->data;
  // The offsets are -w, 0 and w. For columns 0 to 9 and w = 1, the copies cover -1 to 8, 0 to 9
  // and 1 to 10; their common part is 1 to 8, which leaves columns 0 and 9 for the frame.
  for (int dx = -w; dx <= w; dx += (w > 0 ? w : 1)) {
    RegionData moved = rg->data;
    moved.Offset(dx, 0);
    shrunk = shrunk.Intersect(moved);
  }
  for (int dy = -ht; dy <= ht; dy += ht) {
    RegionData moved = rg->data;
    moved.Offset(0, dy);
    shrunk = shrunk.Intersect(moved);
  }
  // FillRgn takes a handle, so the frame is registered for the length of that call and deleted
  // right after.
  HRGN frame = NewRegion(RegionData::Combine(rg->data, shrunk, SetOp::Diff));
  BOOL ok = FillRgn(hdc, frame, hbr);
  DeleteObject(frame);
  return ok;
}

int SelectClipRgn(HDC hdc, HRGN h) { return ExtSelectClipRgn(hdc, h, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN h, int mode) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return ERROR;
  auto rg = RegionOf(h);
  if (!rg) {
    if (mode != RGN_COPY) return ERROR;
    dc->st.clip.reset();  // NULL: no clip region
  } else {
    // A DC without a clip combines as if it had an unlimited one; otherwise RGN_DIFF and RGN_XOR
    // would have nothing to work on.
    RegionData current = dc->st.clip ? *dc->st.clip : Everything();
    switch (mode) {
      // The DC takes a copy, so later changes to the region, or its deletion, do not alter the
      // clip.
      case RGN_COPY: dc->st.clip = rg->data; break;
      case RGN_AND: dc->st.clip = RegionData::Combine(current, rg->data, SetOp::And); break;
      case RGN_OR: dc->st.clip = RegionData::Combine(current, rg->data, SetOp::Or); break;
      case RGN_XOR: dc->st.clip = RegionData::Combine(current, rg->data, SetOp::Xor); break;
      case RGN_DIFF: dc->st.clip = RegionData::Combine(current, rg->data, SetOp::Diff); break;
      default: return ERROR;
    }
  }
  // Raised only after a successful change and before ClipComplexity, so that its target lookup
  // already sees the new generation.
  ++dc->clipGen;
  return ClipComplexity(dc);
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return ERROR;
  RECT d = LogicalRectToDevice(dc, l, t, r, b);
  RegionData rect = RegionData::FromRect(d.left, d.top, d.right, d.bottom);
  dc->st.clip = dc->st.clip ? dc->st.clip->Intersect(rect) : rect;
  ++dc->clipGen;
  return ClipComplexity(dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return ERROR;
  RECT d = LogicalRectToDevice(dc, l, t, r, b);
  RegionData base = dc->st.clip ? *dc->st.clip : Everything();
  dc->st.clip = RegionData::Combine(base, RegionData::FromRect(d.left, d.top, d.right, d.bottom), SetOp::Diff);
  ++dc->clipGen;
  return ClipComplexity(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return ERROR;
  if (dc->st.clip) {
    // The sign is put back by hand, which relies on the two conversions returning magnitudes.
    dc->st.clip->Offset(WidthToDevice(dc, dx) * (dx < 0 ? -1 : 1), HeightToDevice(dc, dy) * (dy < 0 ? -1 : 1));
    ++dc->clipGen;
  }
  return ClipComplexity(dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !rect) return ERROR;
  RegionData vis = VisibleDevice(dc);
  RECT b = vis.Box();
  // The logical y axis may run upwards, so the converted corners are sorted again before they are
  // returned.
  POINT a = ToLogical(dc, b.left, b.top), c = ToLogical(dc, b.right, b.bottom);
  *rect = {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  return vis.Complexity();
}

int GetClipRgn(HDC hdc, HRGN h) {
  DC* dc = gdi::GetDC(hdc);
  auto rg = RegionOf(h);
  if (!dc || !rg) return -1;
  // Zero means that no clip is set and h is left untouched; limits that come from the surface
  // alone are not reported here.
  if (!dc->st.clip) return 0;
  rg->data = *dc->st.clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DC* dc = gdi::GetDC(hdc);
  // A bad DC gives -1, which is also non-zero, so callers have to tell it apart from a visible
  // point.
  if (!dc) return -1;
  POINT d = ToDevice(dc, x, y);
  return VisibleDevice(dc).Contains(d.x, d.y);
}

BOOL RectVisible(HDC hdc, const RECT* r) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !r) return FALSE;
  RECT d = LogicalRectToDevice(dc, r->left, r->top, r->right, r->bottom);
  return !VisibleDevice(dc).Intersect(RegionData::FromRect(d.left, d.top, d.right, d.bottom)).Empty();
}
