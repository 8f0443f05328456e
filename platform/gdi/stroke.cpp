// Pen strokes: one-pixel lines (Bresenham, with pen styles) and wide pens.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"

namespace gdi {

namespace {

// Dash patterns of the cosmetic styles, in pixels: on, off, on, off ...
const std::vector<int>& StylePattern(const Pen& pen) {
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
      alternate{1, 1}, none;
  switch (pen.Style()) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    case PS_ALTERNATE: return alternate;
  }
  return none;
}

struct StyleWalker {
  std::vector<int> pattern;
  size_t index = 0;
  int left = 0;
  bool Next() {  // true when the next pixel is "on"
    if (pattern.empty()) return true;
    while (left == 0) {
      index = (index + 1) % pattern.size();
      left = pattern[index];
    }
    --left;
    return index % 2 == 0;
  }
};

// Pixels of the segment from a to b, b excluded, in Bresenham order.
template <class F>
void WalkSegment(POINT a, POINT b, F&& plot) {
  int dx = b.x - a.x, dy = b.y - a.y;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int ax = std::abs(dx), ay = std::abs(dy);
  int x = a.x, y = a.y;
  if (ax >= ay) {
    // error term: 2*ax*(y offset) compared against rounding point
    int err = 2 * ay - ax;
    for (int i = 0; i < ax; ++i) {
      plot(x, y);
      if (err >= 0 && ay) {
        y += sy;
        err -= 2 * ax;
      }
      err += 2 * ay;
      x += sx;
    }
  } else {
    int err = 2 * ax - ay;
    for (int i = 0; i < ay; ++i) {
      plot(x, y);
      if (err >= 0 && ax) {
        x += sx;
        err -= 2 * ay;
      }
      err += 2 * ax;
      y += sy;
    }
  }
}

}  // namespace

RegionData CosmeticPathPixels(const std::vector<POINT>& pts, bool closed) {
  if (pts.empty()) return RegionData();
  int ymin = pts[0].y, ymax = pts[0].y;
  for (const POINT& p : pts) {
    ymin = std::min<int>(ymin, p.y);
    ymax = std::max<int>(ymax, p.y);
  }
  std::vector<std::vector<Span>> rows(static_cast<size_t>(ymax - ymin + 1));
  auto put = [&](int x, int y) { rows[static_cast<size_t>(y - ymin)].push_back({x, x + 1}); };
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) WalkSegment(pts[i], pts[(i + 1) % n], put);
  if (!closed) put(pts.back().x, pts.back().y);
  return RegionData::FromRows(ymin, std::move(rows));
}

bool PenIsNull(DC* dc) { return dc->st.pen->Style() == PS_NULL; }

int PenDeviceWidth(DC* dc) {
  const Pen& pen = *dc->st.pen;
  if (pen.Style() == PS_NULL) return 0;
  if ((pen.style & PS_TYPE_MASK) != PS_GEOMETRIC && pen.width <= 1) return 1;
  return std::max(1, WidthToDevice(dc, pen.width));
}

RegionData WideStroke(const std::vector<POINT>& pts, bool closed, int width, DWORD penStyle) {
  if (pts.empty() || width < 1) return RegionData();
  const double r = width / 2.0;
  const double shift = (width % 2 == 0) ? -0.5 : 0.0;
  DWORD cap = penStyle & PS_ENDCAP_MASK;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (const POINT& p : pts) {
    ymin = std::min<int>(ymin, p.y);
    ymax = std::max<int>(ymax, p.y);
  }
  int y0 = static_cast<int>(std::floor(ymin + shift - r - 1)), y1 = static_cast<int>(std::ceil(ymax + shift + r + 1));
  std::vector<std::vector<Span>> rows(static_cast<size_t>(y1 - y0 + 1));
  const double eps = 1e-9;
  auto addInterval = [&](int y, double lo, double hi) {
    int a = static_cast<int>(std::ceil(lo - eps)), b = static_cast<int>(std::floor(hi + eps));
    if (a <= b) rows[static_cast<size_t>(y - y0)].push_back({a, b + 1});
  };
  auto disc = [&](double cx, double cy) {
    for (int y = static_cast<int>(std::ceil(cy - r - eps)); y <= static_cast<int>(std::floor(cy + r + eps)); ++y) {
      double h = r * r - (y - cy) * (y - cy);
      if (h < -eps) continue;
      double d = std::sqrt(std::max(0.0, h));
      addInterval(y, cx - d, cx + d);
    }
  };
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    double ax = pts[i].x + shift, ay = pts[i].y + shift;
    double bx = pts[(i + 1) % n].x + shift, by = pts[(i + 1) % n].y + shift;
    double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    bool first = i == 0 && !closed, last = i + 1 == segs && !closed;
    if (len == 0) {
      if (cap == PS_ENDCAP_ROUND || !first) disc(ax, ay);
      continue;
    }
    double ux = dx / len, uy = dy / len;
    if (cap == PS_ENDCAP_SQUARE) {
      if (first) { ax -= ux * r; ay -= uy * r; }
      if (last) { bx += ux * r; by += uy * r; }
      dx = bx - ax; dy = by - ay; len = std::hypot(dx, dy);
    }
    // Joins are round; a round cap is a disc at the end point too.
    if (!first || cap == PS_ENDCAP_ROUND) disc(ax, ay);
    if (last && cap == PS_ENDCAP_ROUND) disc(bx, by);
    // The rectangle along the segment: 0 <= (p-a).u <= len and |(p-a) x u| <= r.
    double top = std::min(ay, by) - r, bottom = std::max(ay, by) + r;
    for (int y = static_cast<int>(std::ceil(top - eps)); y <= static_cast<int>(std::floor(bottom + eps)); ++y) {
      double lo = -1e18, hi = 1e18;
      double ry = y - ay;
      // along: (x-ax)*ux + ry*uy in [0, len]
      if (std::fabs(ux) > 1e-12) {
        double p = (0 - ry * uy) / ux, q = (len - ry * uy) / ux;
        lo = std::max(lo, std::min(p, q));
        hi = std::min(hi, std::max(p, q));
      } else if (ry * uy < -eps || ry * uy > len + eps) {
        continue;
      }
      // across: (x-ax)*uy - ry*ux in [-r, r]
      if (std::fabs(uy) > 1e-12) {
        double p = (-r + ry * ux) / uy, q = (r + ry * ux) / uy;
        lo = std::max(lo, std::min(p, q));
        hi = std::min(hi, std::max(p, q));
      } else if (std::fabs(ry * ux) > r + eps) {
        continue;
      }
      if (lo <= hi) addInterval(y, ax + lo, ax + hi);
    }
  }
  return RegionData::FromRows(y0, std::move(rows));
}

void StrokePath(DC* dc, Target& t, const std::vector<POINT>& pts, bool closed, bool lastPixel) {
  if (pts.empty() || PenIsNull(dc)) return;
  const Pen& pen = *dc->st.pen;
  uint32_t color = ResolveColor(dc, pen.dcPen ? dc->st.dcPenColor : pen.color);
  Paint paint = PenPaint(dc, t, color);
  int width = PenDeviceWidth(dc);
  if (width > 1) {
    std::vector<POINT> sp(pts);
    for (POINT& p : sp) {
      p.x += t.dx;
      p.y += t.dy;
    }
    FillRegion(t, WideStroke(sp, closed, width, pen.style), paint);
    return;
  }
  StyleWalker style;
  if (pen.Style() == PS_USERSTYLE) {
    for (DWORD v : pen.userStyle) style.pattern.push_back(static_cast<int>(std::max<DWORD>(v, 1)));
  } else {
    style.pattern = StylePattern(pen);
  }
  if (!style.pattern.empty()) style.left = style.pattern[0];
  bool gaps = !style.pattern.empty() && dc->st.bkMode == OPAQUE;
  Paint gapPaint = PenPaint(dc, t, ResolveColor(dc, dc->st.bkColor));
  auto plot = [&](int x, int y) {
    bool on = style.Next();
    if (on) PlotPixel(t, x + t.dx, y + t.dy, paint);
    else if (gaps) PlotPixel(t, x + t.dx, y + t.dy, gapPaint);
  };
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) WalkSegment(pts[i], pts[(i + 1) % n], plot);
  if (lastPixel && !closed) plot(pts.back().x, pts.back().y);
}

}  // namespace gdi

using namespace gdi;

namespace {

// Draws a list of logical points as one stroke.
BOOL StrokeLogical(DC* dc, const POINT* pts, size_t count) {
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  std::vector<POINT> dev(count);
  for (size_t i = 0; i < count; ++i) dev[i] = ToDevice(dc, pts[i].x, pts[i].y);
  StrokePath(dc, t, dev, false, false);
  FinishTarget(t);
  return TRUE;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.current;
  dc->st.current = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !pos) return FALSE;
  *pos = dc->st.current;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  POINT pts[2] = {dc->st.current, {x, y}};
  dc->st.current = {x, y};
  return StrokeLogical(dc, pts, 2);
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !pts || count < 2) return FALSE;
  return StrokeLogical(dc, pts, static_cast<size_t>(count));
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !pts || count == 0) return FALSE;
  std::vector<POINT> all;
  all.reserve(count + 1);
  all.push_back(dc->st.current);
  all.insert(all.end(), pts, pts + count);
  dc->st.current = pts[count - 1];
  return StrokeLogical(dc, all.data(), all.size());
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD lines) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !pts || !counts) return FALSE;
  for (DWORD i = 0; i < lines; ++i)
    if (counts[i] < 2) return FALSE;
  for (DWORD i = 0; i < lines; ++i) {
    if (!StrokeLogical(dc, pts, counts[i])) return FALSE;
    pts += counts[i];
  }
  return TRUE;
}
