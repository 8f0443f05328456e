// Pen strokes: one-pixel lines (Bresenham, with pen styles) and wide pens.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"

namespace gdi {

namespace {

// Dash patterns of the cosmetic styles, in pixels: on, off, on, off ...
const std::vector<int>& StylePattern(const Pen& pen) {
  // The vectors are static because callers receive references to them. Even positions are drawn
  // lengths and odd positions are gaps; the empty one stands for a solid line.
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

// Keeps the place in a dash pattern while a path is walked pixel by pixel: index is the current
// entry and left the pixels still to come from it. The caller must load left with pattern[0]
// before the first Next, since a zero there moves straight on to entry 1.
struct StyleWalker {
  std::vector<int> pattern;
  size_t index = 0;
  int left = 0;
  bool Next() {  // true when the next pixel is "on"
    if (pattern.empty()) return true;
    // Steps over entries of length zero. A pattern made up of zeros would never leave this loop,
    // so at least one entry must be positive.
    while (left == 0) {
      index = (index + 1) % pattern.size();
      left = pattern[index];
    }
    --left;
    return index % 2 == 0;
  }
  void Skip(long long n) {  // pixels walked outside the drawing area
    if (pattern.empty() || n <= 0) return;
    long long total = 0;
    for (int v : pattern) total += v;
    // Whole repeats change nothing, so only the remainder is stepped: with {18, 6} a skip of 100
    // comes down to 100 % 24 = 4 calls.
    for (long long k = n % total; k > 0; --k) Next();
  }
};

// Pixels of the segment from a to b, b excluded, in Bresenham order: at step
// i along the major axis the minor axis has moved round(i * minor / major),
// halves rounding up. Only the steps whose major coordinate lies inside
// `limit` are visited; skip(n) is told how many steps were passed over.
template <class F, class S>
void WalkSegment(POINT a, POINT b, const RECT& limit, F&& plot, S&& skip) {
  // Widened before subtracting, because the difference of two 32-bit coordinates may not fit in 32
  // bits.
  long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  long long major = xMajor ? std::llabs(dx) : std::llabs(dy), minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  if (major == 0) return;
  long long start = xMajor ? a.x : a.y;
  long long lo = xMajor ? limit.left : limit.top, hi = (xMajor ? limit.right : limit.bottom) - 1;
  // Steps i in [0, major) with start + i * sMajor inside [lo, hi].
  long long i0, i1;
  // Example: start -5, limit 0 to 9 and major 20 give i0 = 5 and i1 = 15, so steps 5 to 14 visit
  // coordinates 0 to 9.
  if (sMajor > 0) {
    i0 = std::max(0LL, lo - start);
    i1 = std::min(major, hi - start + 1);
  } else {
    i0 = std::max(0LL, start - hi);
    i1 = std::min(major, start - lo + 1);
  }
  // A segment wholly outside still reports its full length, so that a dash pattern goes on
  // correctly in the next segment.
  if (i0 >= i1) {
    skip(major);
    return;
  }
  skip(i0);
  // Places the minor axis directly at step i0 instead of walking there. With major 10, minor 3 and
  // i0 = 5, num is 40 and k is 40 / 20 = 2, which is 1.5 rounded up. The product can pass 64 bits,
  // hence __int128.
  __int128 num = static_cast<__int128>(2) * i0 * minor + major;
  long long k = static_cast<long long>(num / (2 * static_cast<__int128>(major)));
  // err >= 0 after step i means the minor axis moves before step i + 1.
  long long err = static_cast<long long>(static_cast<__int128>(2) * minor * (i0 + 1) - major -
                                         static_cast<__int128>(2) * major * k);
  long long m = start + i0 * sMajor;
  long long n = (xMajor ? a.y : a.x) + k * sMinor;
  // With major 10, minor 3 and i0 = 0, err starts at -4 and is 2 by step 1, so the minor axis
  // moves before step 2. Only the major coordinate is held inside the limit; a plot callback that
  // writes or indexes directly must test the other one.
  for (long long i = i0; i < i1; ++i) {
    if (xMajor) plot(static_cast<int>(m), static_cast<int>(n));
    else plot(static_cast<int>(n), static_cast<int>(m));
    if (err >= 0) {
      n += sMinor;
      err -= 2 * major;
    }
    err += 2 * minor;
    m += sMajor;
  }
  // Together with the first skip and the plotted steps this adds up to major, so a dash pattern
  // advances equally whatever the limit cuts off.
  skip(major - i1);
}

bool Inside(const RECT& r, long long x, long long y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

RegionData CosmeticPathPixels(const std::vector<POINT>& pts, bool closed, const RECT& limit) {
  if (pts.empty() || limit.bottom <= limit.top) return RegionData();
  long long ymin = pts[0].y, ymax = pts[0].y;
  for (const POINT& p : pts) {
    ymin = std::min<long long>(ymin, p.y);
    ymax = std::max<long long>(ymax, p.y);
  }
  // Rows are allocated only for the part of the path inside the limit, so far-off points cost no
  // memory.
  ymin = std::max<long long>(ymin, limit.top);
  ymax = std::min<long long>(ymax, limit.bottom - 1);
  if (ymax < ymin) return RegionData();
  std::vector<std::vector<Span>> rows(static_cast<size_t>(ymax - ymin + 1));
  auto put = [&](int x, int y) {
    // The test also guards the row index: a pixel that passes lies between ymin and ymax.
    if (Inside(limit, x, y)) rows[static_cast<size_t>(y - ymin)].push_back({x, x + 1});
  };
  auto none = [](long long) {};
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  // Each segment leaves out its end point, which the next one supplies as its start; the modulo
  // leads a closed path back to its first point.
  for (size_t i = 0; i < segs; ++i) WalkSegment(pts[i], pts[(i + 1) % n], limit, put, none);
  // An open path has no following segment to supply its last point. This also makes a single point
  // one pixel.
  if (!closed) put(pts.back().x, pts.back().y);
  return RegionData::FromRows(static_cast<int>(ymin), std::move(rows));
}

bool PenIsNull(DC* dc) { return dc->st.pen->Style() == PS_NULL; }

int PenDeviceWidth(DC* dc) {
  const Pen& pen = *dc->st.pen;
  if (pen.Style() == PS_NULL) return 0;
  // A pen that is not geometric, with width 0 or 1, stays one pixel wide under any mapping. Other
  // widths are scaled and clamped to at least 1, so a result of 0 means a null pen and nothing
  // else.
  if ((pen.style & PS_TYPE_MASK) != PS_GEOMETRIC && pen.width <= 1) return 1;
  return std::clamp(WidthToDevice(dc, pen.width), 1, 65536);
}

// Builds the stroke row by row as the union of one rectangle per segment and discs at joins and
// round ends. Bringing them together in one region lets overlapping parts be painted once.
RegionData WideStroke(const std::vector<POINT>& pts, bool closed, int width, DWORD penStyle, const RECT& limit) {
  if (pts.empty() || width < 1 || limit.bottom <= limit.top) return RegionData();
  const double r = width / 2.0;
  // Even widths need a centre between pixels. Width 4 at x = 10 covers 7.5 to 11.5, which is
  // pixels 8 to 11; unshifted, 8 to 12 would give five.
  const double shift = (width % 2 == 0) ? -0.5 : 0.0;
  DWORD cap = penStyle & PS_ENDCAP_MASK;
  double ymin = pts[0].y, ymax = pts[0].y;
  for (const POINT& p : pts) {
    ymin = std::min<double>(ymin, p.y);
    ymax = std::max<double>(ymax, p.y);
  }
  // Rows y0 .. y1 inclusive, inside the limit.
  int y0 = static_cast<int>(std::max<double>(limit.top, std::floor(ymin + shift - r - 1)));
  int y1 = static_cast<int>(std::min<double>(limit.bottom - 1, std::ceil(ymax + shift + r + 1)));
  if (y1 < y0) return RegionData();
  std::vector<std::vector<Span>> rows(static_cast<size_t>(y1 - y0 + 1));
  const double eps = 1e-9;
  auto addInterval = [&](int y, double lo, double hi) {
    if (y < y0 || y > y1) return;
    lo = std::max<double>(lo, limit.left);
    hi = std::min<double>(hi, limit.right - 1);
    if (lo > hi + eps) return;
    // Takes the whole pixels inside the closed interval and stores them with an exclusive end, so
    // 7.5 to 11.5 becomes {8, 12}. The tolerance keeps a pixel exactly on the edge despite
    // rounding, and the clamping above keeps both casts in range.
    int a = static_cast<int>(std::ceil(lo - eps)), b = static_cast<int>(std::floor(hi + eps));
    if (a <= b) rows[static_cast<size_t>(y - y0)].push_back({a, b + 1});
  };
  // Row range of [top, bottom] clipped to the rows kept.
  auto rowsOf = [&](double top, double bottom, int& from, int& to) {
    from = static_cast<int>(std::max<double>(y0, std::ceil(top - eps)));
    to = static_cast<int>(std::min<double>(y1, std::floor(bottom + eps)));
  };
  auto disc = [&](double cx, double cy) {
    int from, to;
    rowsOf(cy - r, cy + r, from, to);
    for (int y = from; y <= to; ++y) {
      double h = r * r - (y - cy) * (y - cy);
      if (h < -eps) continue;
      // A row that just touches the circle may come out slightly negative; it counts as zero and
      // keeps its single pixel.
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
    // Only an open path has free ends. In a closed one both flags stay false, so its corners are
    // treated as joins.
    bool first = i == 0 && !closed, last = i + 1 == segs && !closed;
    // A repeated point has no direction and would divide by zero below. It leaves a disc at a join
    // or with round caps, and nothing at the flat or square start of an open path.
    if (len == 0) {
      if (cap == PS_ENDCAP_ROUND || !first) disc(ax, ay);
      continue;
    }
    double ux = dx / len, uy = dy / len;
    if (cap == PS_ENDCAP_SQUARE) {
      // A square cap is the segment made longer by half the width at its free end, so the length
      // is worked out again for the rectangle test.
      if (first) { ax -= ux * r; ay -= uy * r; }
      if (last) { bx += ux * r; by += uy * r; }
      dx = bx - ax; dy = by - ay; len = std::hypot(dx, dy);
    }
    // Joins are round; a round cap is a disc at the end point too.
    if (!first || cap == PS_ENDCAP_ROUND) disc(ax, ay);
    if (last && cap == PS_ENDCAP_ROUND) disc(bx, by);
    // The rectangle along the segment: 0 <= (p-a).u <= len and |(p-a) x u| <= r.
    int from, to;
    rowsOf(std::min(ay, by) - r, std::max(ay, by) + r, from, to);
    for (int y = from; y <= to; ++y) {
      // Each row starts unbounded and is narrowed by two conditions. The direction is a unit
      // vector, so ux and uy cannot both be near zero and at least one condition sets finite ends.
      double lo = -1e18, hi = 1e18;
      double ry = y - ay;
      // along: (x-ax)*ux + ry*uy in [0, len]
      if (std::fabs(ux) > 1e-12) {
        // Dividing by a negative ux reverses the two ends, hence the min and max.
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

// Takes points in device coordinates. Wide pens are filled as one region, without dashes and
// without regard to lastPixel; thin pens are walked pixel by pixel, with a direct write for the
// plain solid case.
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
    FillRegion(t, WideStroke(sp, closed, width, pen.style, Inflated(t.bounds, 1)), paint);
    return;
  }
  StyleWalker style;
  if (pen.Style() == PS_USERSTYLE) {
    // Zero lengths are raised to 1, which guarantees that the loop in StyleWalker::Next ends.
    for (DWORD v : pen.userStyle) style.pattern.push_back(static_cast<int>(std::max<DWORD>(v, 1)));
  } else {
    style.pattern = StylePattern(pen);
  }
  // Starts the walker at the beginning of the first dash. The one walker serves the whole path, so
  // dashes run on around corners.
  if (!style.pattern.empty()) style.left = style.pattern[0];
  bool gaps = !style.pattern.empty() && dc->st.bkMode == OPAQUE;
  Paint gapPaint = PenPaint(dc, t, ResolveColor(dc, dc->st.bkColor));
  // The clip box in device coordinates: steps outside it are not walked.
  RECT limit = Inflated({t.bounds.left - t.dx, t.bounds.top - t.dy, t.bounds.right - t.dx, t.bounds.bottom - t.dy}, 1);
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  auto walk = [&](auto&& plot, auto&& skip) {
    for (size_t i = 0; i < segs; ++i) {
      const POINT a = pts[i], b = pts[(i + 1) % n];
      if (style.pattern.empty() && a.y == b.y && a.x != b.x) {
        // A solid horizontal segment (grid lines): its pixels from a to b, b
        // excluded, are one span.
        long long x0 = a.x < b.x ? a.x : static_cast<long long>(b.x) + 1;
        // Going left from 10 to 5 draws pixels 10 down to 6, so the span is x0 = 6 to x1 = 11,
        // exclusive.
        long long x1 = a.x < b.x ? b.x : static_cast<long long>(a.x) + 1;
        x0 = std::max<long long>(x0, limit.left);
        x1 = std::min<long long>(x1, limit.right);
        const long long y = static_cast<long long>(a.y) + t.dy;
        if (x0 < x1 && y >= t.bounds.top && y < t.bounds.bottom)
          FillSpan(t, static_cast<int>(y), static_cast<int>(x0 + t.dx), static_cast<int>(x1 + t.dx), paint);
        continue;
      }
      WalkSegment(a, b, limit, plot, skip);
    }
    if (lastPixel && !closed) plot(pts.back().x, pts.back().y);
  };
  const RegionData& clip = *t.clip;
  // Dashes, other raster operations, monochrome surfaces and clips of several rectangles need the
  // general route below. IsRect must hold before the first band and span are read.
  if (style.pattern.empty() && paint.solid && paint.rop2 == R2_COPYPEN && !t.mono && clip.IsRect()) {
    // A solid pen copied onto a colour surface inside one rectangle (a trace
    // of thousands of points): each pixel is written where it lies.
    const Band& box = clip.Bands()[0];
    const int left = box.spans[0].x0, right = box.spans[0].x1, top = box.y0, bottom = box.y1;
    W32Surface* surface = t.surface;
    // Starts inside out, so the first pixel sets all four sides and a stroke that writes none
    // fails the test before Touched. Horizontal segments go through FillSpan and are not counted
    // in this box.
    int x0 = right, y0 = bottom, x1 = left, y1 = top;  // the box of the pixels written
    walk(
        [&](int x, int y) {
          x += t.dx;
          y += t.dy;
          // WalkSegment limits one axis only and its limit is a pixel wider than the clip bounds,
          // so this test is what keeps the write inside the clip.
          if (y >= top && y < bottom && x >= left && x < right) {
            *surface->At(x, y) = color;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
          }
        },
        [](long long) {});
    if (x0 < x1 && y0 < y1) Touched(t, x0, y0, x1, y1);
    return;
  }
  // Next runs once per visited pixel and Skip covers the rest, so the dashes do not shift when the
  // clip changes.
  walk(
      [&](int x, int y) {
        bool on = style.Next();
        if (on) PlotPixel(t, x + t.dx, y + t.dy, paint);
        else if (gaps) PlotPixel(t, x + t.dx, y + t.dy, gapPaint);
      },
      [&](long long n) { style.Skip(n); });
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
  // The last pixel is left out, so lines drawn end to end share no pixel: from (0, 0) to (5, 0) x
  // runs from 0 to 4.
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
  // The start is read before the current position is overwritten. The position moves even when
  // nothing can be drawn.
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
  // The current position becomes the first point, so a count of 1 is enough for a line.
  all.push_back(dc->st.current);
  all.insert(all.end(), pts, pts + count);
  dc->st.current = pts[count - 1];
  return StrokeLogical(dc, all.data(), all.size());
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD lines) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !pts || !counts) return FALSE;
  // Counts are checked up front, so a bad one late in the list fails the call before anything is
  // drawn.
  for (DWORD i = 0; i < lines; ++i)
    if (counts[i] < 2) return FALSE;
  for (DWORD i = 0; i < lines; ++i) {
    // Each polyline is a stroke of its own, so the dash pattern starts afresh with it. The current
    // position is neither used nor moved.
    if (!StrokeLogical(dc, pts, counts[i])) return FALSE;
    pts += counts[i];
  }
  return TRUE;
}
