// Filled figures: rectangles, rounded rectangles, ellipses, arcs, pies, chords
// and polygons, outlined with the pen and filled with the brush.
#include <algorithm>
#include <cmath>

#include "figures.h"

namespace gdi {
namespace {

using AreaFn = RegionData (*)(int, int, int, int, int, int, const RECT&);

RegionData RectArea(int l, int t, int r, int b, int, int, const RECT& limit) {
  return RegionData::FromRect(l, t, r, b).Intersect(RegionData::FromRect(limit.left, limit.top, limit.right, limit.bottom));
}
RegionData EllipseFn(int l, int t, int r, int b, int, int, const RECT& limit) { return EllipseArea(l, t, r, b, limit); }
RegionData RoundFn(int l, int t, int r, int b, int cw, int ch, const RECT& limit) {
  return RoundRectArea(l, t, r, b, cw, ch, limit);
}

// The rectangle of a figure in device coordinates, normalized.
RECT DeviceBox(DC* dc, int l, int t, int r, int b) {
  POINT a = ToDevice(dc, l, t), c = ToDevice(dc, r, b);
  return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

struct FigureParts {
  RegionData fill, outline;  // surface coordinates
};

// Splits a figure into the brush's area and the pen's area. A null pen leaves
// the figure one pixel smaller; a wide pen straddles the outline, or stays
// inside the box with PS_INSIDEFRAME.
FigureParts Parts(DC* dc, const Target& t, RECT box, AreaFn area, int cw, int ch) {
  FigureParts parts;
  int l = box.left + t.dx, tp = box.top + t.dy, r = box.right + t.dx, b = box.bottom + t.dy;
  int w = PenDeviceWidth(dc);
  // Outside the clip box nothing shows: the margin keeps cut edges from looking like outline.
  RECT limit = Inflated(t.bounds, w + 2);
  if (w == 0) {
    parts.fill = area(l, tp, r - 1, b - 1, cw, ch, limit);
    return parts;
  }
  if (w == 1) {
    RegionData all = area(l, tp, r, b, cw, ch, limit);
    parts.outline = Outline(all);
    parts.fill = RegionData::Combine(all, parts.outline, SetOp::Diff);
    return parts;
  }
  int ol = l, ot = tp, orr = r, ob = b;
  if (dc->st.pen->Style() != PS_INSIDEFRAME) {
    ol -= w / 2;
    ot -= w / 2;
    orr += w - 1 - w / 2;
    ob += w - 1 - w / 2;
  }
  RegionData outer = area(ol, ot, orr, ob, cw + (orr - r) + (l - ol), ch + (ob - b) + (tp - ot), limit);
  RegionData inner = area(ol + w, ot + w, orr - w, ob - w, std::max(0, cw - 2 * w + (orr - r) + (l - ol)),
                          std::max(0, ch - 2 * w + (ob - b) + (tp - ot)), limit);
  parts.outline = RegionData::Combine(outer, inner, SetOp::Diff);
  parts.fill = std::move(inner);
  return parts;
}

void PaintParts(DC* dc, Target& t, const FigureParts& parts, bool fill) {
  Paint brush;
  if (fill && BrushPaint(dc, t, nullptr, brush)) FillRegion(t, parts.fill, brush);
  if (!parts.outline.Empty()) {
    const Pen& pen = *dc->st.pen;
    FillRegion(t, parts.outline, PenPaint(dc, t, ResolveColor(dc, pen.dcPen ? dc->st.dcPenColor : pen.color)));
  }
}

// A rectangle drawn with no pen or a one-pixel pen, straight from its edges:
// the same pixels as its figure parts (a rectangle cut by the limit has its
// outline along the cut, outside the clip box), without building regions.
// False when the pen is wider.
bool PaintPlainRectangle(DC* dc, Target& t, const RECT& box) {
  const int w = PenDeviceWidth(dc);
  if (w > 1) return false;
  const RECT limit = Inflated(t.bounds, w + 2);
  // A figure without a pen is one pixel smaller.
  RECT all{std::max<int>(box.left + t.dx, limit.left), std::max<int>(box.top + t.dy, limit.top),
           std::min<int>(box.right + t.dx - (w == 0), limit.right),
           std::min<int>(box.bottom + t.dy - (w == 0), limit.bottom)};
  if (all.left >= all.right || all.top >= all.bottom) return true;
  Paint brush;
  const bool fill = BrushPaint(dc, t, nullptr, brush);
  if (w == 0) {
    if (fill) FillBox(t, all, brush);
    return true;
  }
  const Pen& pen = *dc->st.pen;
  const Paint edge = PenPaint(dc, t, ResolveColor(dc, pen.dcPen ? dc->st.dcPenColor : pen.color));
  // Up to two pixels wide or high, every pixel lies on the outline.
  if (all.right - all.left <= 2 || all.bottom - all.top <= 2) {
    FillBox(t, all, edge);
    return true;
  }
  if (fill) FillBox(t, {all.left + 1, all.top + 1, all.right - 1, all.bottom - 1}, brush);
  FillBox(t, {all.left, all.top, all.right, all.top + 1}, edge);
  FillBox(t, {all.left, all.top + 1, all.left + 1, all.bottom - 1}, edge);
  FillBox(t, {all.right - 1, all.top + 1, all.right, all.bottom - 1}, edge);
  FillBox(t, {all.left, all.bottom - 1, all.right, all.bottom}, edge);
  return true;
}

BOOL DrawBoxFigure(HDC hdc, int l, int tp, int r, int b, AreaFn area, int cw, int ch) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  RECT box = DeviceBox(dc, l, tp, r, b);
  if (box.right == box.left || box.bottom == box.top) return TRUE;
  if (area == RectArea && PaintPlainRectangle(dc, t, box)) {
    FinishTarget(t);
    return TRUE;
  }
  cw = WidthToDevice(dc, cw);
  ch = HeightToDevice(dc, ch);
  PaintParts(dc, t, Parts(dc, t, box, area, cw, ch), true);
  FinishTarget(t);
  return TRUE;
}

enum class ArcKind { Arc, Pie, Chord };

BOOL DrawArcFigure(HDC hdc, int l, int tp, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  RECT box = DeviceBox(dc, l, tp, r, b);
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
  POINT ps = ToDevice(dc, xs, ys), pe = ToDevice(dc, xe, ye);
  int L = box.left + t.dx, T = box.top + t.dy, R = box.right + t.dx, B = box.bottom + t.dy;
  double cx = (L + R - 1) / 2.0, cy = (T + B - 1) / 2.0;
  double a0 = std::atan2(-(ps.y + t.dy - cy), ps.x + t.dx - cx);
  double a1 = std::atan2(-(pe.y + t.dy - cy), pe.x + t.dx - cx);
  if (dc->st.arcDirection == AD_CLOCKWISE) std::swap(a0, a1);
  double sweep = std::fmod(a1 - a0 + 4 * M_PI, 2 * M_PI);
  if (sweep < 1e-9) sweep = 2 * M_PI;  // start and end on one radial: the whole ellipse
  // End points of the arc on the ellipse.
  auto onEllipse = [&](double ang) {
    double ea = (R - L - 1) / 2.0, eb = (B - T - 1) / 2.0;
    double c = std::cos(ang), s = std::sin(ang);
    double k = (ea == 0 || eb == 0) ? 0 : 1 / std::sqrt(c * c / (ea * ea) + s * s / (eb * eb));
    return POINT{static_cast<LONG>(std::lround(cx + k * c)), static_cast<LONG>(std::lround(cy - k * s))};
  };
  POINT p0 = onEllipse(a0), p1 = onEllipse(a0 + sweep);
  // The pen's ring of the whole ellipse, then cut to the arc.
  FigureParts whole = Parts(dc, t, {L - t.dx, T - t.dy, R - t.dx, B - t.dy}, EllipseFn, 0, 0);
  RegionData area = RegionData::Combine(whole.fill, whole.outline, SetOp::Or);
  FigureParts parts;
  parts.outline = AngularMask(whole.outline, cx, cy, a0, sweep);
  if (kind == ArcKind::Pie) parts.fill = AngularMask(area, cx, cy, a0, sweep);
  if (kind == ArcKind::Chord) parts.fill = HalfPlane(area, p0, p1, false);
  if (kind != ArcKind::Arc) parts.fill = RegionData::Combine(parts.fill, parts.outline, SetOp::Diff);
  // Straight edges: pie radii to the centre, or the chord.
  std::vector<POINT> edges;
  POINT centre{static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))};
  if (kind == ArcKind::Pie) edges = {p1, centre, p0};
  if (kind == ArcKind::Chord) edges = {p1, p0};
  if (!edges.empty() && !PenIsNull(dc)) {
    int w = PenDeviceWidth(dc);
    RECT limit = Inflated(t.bounds, w + 2);
    RegionData lines = w > 1 ? WideStroke(edges, false, w, dc->st.pen->style, limit)
                             : CosmeticPathPixels(edges, false, limit);
    parts.fill = RegionData::Combine(parts.fill, lines, SetOp::Diff);
    parts.outline = RegionData::Combine(parts.outline, lines, SetOp::Or);
  }
  PaintParts(dc, t, parts, kind != ArcKind::Arc);
  FinishTarget(t);
  return TRUE;
}

BOOL DrawPolygons(HDC hdc, const POINT* pts, const INT* counts, int polys) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !pts || !counts || polys <= 0) return FALSE;
  std::vector<std::vector<POINT>> dev;
  for (int i = 0; i < polys; ++i) {
    if (counts[i] < 2) return FALSE;
    std::vector<POINT> p;
    for (int k = 0; k < counts[i]; ++k) p.push_back(ToDevice(dc, pts[k].x, pts[k].y));
    pts += counts[i];
    dev.push_back(std::move(p));
  }
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  std::vector<std::vector<POINT>> surf = dev;
  for (auto& p : surf)
    for (POINT& q : p) { q.x += t.dx; q.y += t.dy; }
  RECT limit = Inflated(t.bounds, PenDeviceWidth(dc) + 2);
  RegionData fill = PolygonRows(surf, dc->st.fillMode, limit);
  // The pen's pixels are not filled again, so that raster operations touch each pixel once.
  if (!PenIsNull(dc)) {
    int w = PenDeviceWidth(dc);
    for (const auto& p : surf) {
      RegionData line = w > 1 ? WideStroke(p, true, w, dc->st.pen->style, limit) : CosmeticPathPixels(p, true, limit);
      fill = RegionData::Combine(fill, line, SetOp::Diff);
    }
  }
  Paint brush;
  if (BrushPaint(dc, t, nullptr, brush)) FillRegion(t, fill, brush);
  for (const auto& p : dev) StrokePath(dc, t, p, true, false);
  FinishTarget(t);
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) { return DrawBoxFigure(hdc, l, t, r, b, RectArea, 0, 0); }
BOOL Ellipse(HDC hdc, int l, int t, int r, int b) { return DrawBoxFigure(hdc, l, t, r, b, EllipseFn, 0, 0); }
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
  return DrawBoxFigure(hdc, l, t, r, b, RoundFn, w, h);
}
BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawArcFigure(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawArcFigure(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawArcFigure(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord);
}
BOOL Polygon(HDC hdc, const POINT* pts, int count) { return DrawPolygons(hdc, pts, &count, 1); }
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys) {
  return DrawPolygons(hdc, pts, counts, polys);
}
