// Pixel areas of filled figures: polygons, ellipses, rounded rectangles, and
// the outline of an area.
#include <algorithm>
#include <cmath>

#include "figures.h"

namespace gdi {

// Fills by scan line: for each row it finds where the edges cross that y, sorts the crossings and
// keeps the stretches between neighbours that the fill mode counts as inside. All polygons share
// one edge list, so where they overlap the fill mode decides. Left and top borders are included,
// right and bottom ones are not: a square from (0,0) to (4,4) covers columns and rows 0 to 3.
RegionData PolygonRows(const std::vector<std::vector<POINT>>& polys, int fillMode, const RECT& limit) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  long long ymin = 0, ymax = 0;
  bool any = false;
  for (const auto& poly : polys) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      POINT a = poly[i], b = poly[(i + 1) % n];
      if (!any) { ymin = ymax = a.y; any = true; }
      ymin = std::min<long long>(ymin, std::min(a.y, b.y));
      ymax = std::max<long long>(ymax, std::max(a.y, b.y));
      // Level edges have no single crossing with a row and would divide by zero in the
      // interpolation below.
      if (a.y == b.y) continue;
      // Edges are stored with the smaller y first, and `dir` keeps the direction they were drawn
      // in for the winding count.
      if (a.y < b.y) edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), 1});
      else edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y), -1});
    }
  }
  // Clipping before the rows are allocated bounds their number by the limit, however far the
  // points lie outside it.
  ymin = std::max<long long>(ymin, limit.top);
  ymax = std::min<long long>(ymax, limit.bottom);
  if (!any || ymax <= ymin) return RegionData();
  std::vector<std::vector<Span>> rows(static_cast<size_t>(ymax - ymin));
  std::vector<std::pair<double, int>> xs;
  // Both ends of a span round the same way, so figures sharing an edge neither overlap nor leave a
  // gap there. The small slack keeps a crossing computed as 3.0000000001 on pixel 3.
  auto column = [&](double x) {
    // The first pixel at or right of x, kept inside the limit.
    return static_cast<int>(std::clamp<double>(std::ceil(x - 1e-9), limit.left, limit.right));
  };
  for (long long y = ymin; y < ymax; ++y) {
    xs.clear();
    for (const Edge& e : edges) {
      // The lower end is left out so that a vertex joining two descending edges counts as one
      // crossing, not two.
      if (y < e.y0 || y >= e.y1) continue;
      xs.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
    }
    std::sort(xs.begin(), xs.end());
    auto& row = rows[static_cast<size_t>(y - ymin)];
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      bool inside;
      // For two nested squares drawn in the same direction the winding runs 1, 2, 1, 0 and
      // everything is filled; the alternate rule takes gaps 0 and 2 and leaves the inner square
      // empty.
      if (fillMode == WINDING) {
        winding += xs[i].second;
        inside = winding != 0;
      } else {
        inside = i % 2 == 0;
      }
      if (!inside) continue;
      int a = column(xs[i].first), b = column(xs[i + 1].first);
      if (a < b) row.push_back({a, b});
    }
  }
  return RegionData::FromRows(static_cast<int>(ymin), std::move(rows));
}

namespace {

// Pixels x0..x1 (inclusive) of row `row` of the ellipse inscribed in a w x h
// box at the origin, tested at pixel centres. False when the row is empty.
bool EllipseRow(long long w, long long h, long long row, long long& x0, long long& x1) {
  // Pixel centres lie on whole coordinates here, so the middle of a box 4 wide is 1.5 and its half
  // axis 2. In a 4 x 4 box, row 0 has a half width of about 1.32 and covers pixels 1 to 2; row 1
  // has about 1.94 and covers 0 to 3.
  double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, a = w / 2.0, b = h / 2.0;
  double dy = (row - cy) / b;
  double q = 1 - dy * dy;
  if (q < 0) return false;
  double hw = a * std::sqrt(q);
  x0 = std::max(0LL, static_cast<long long>(std::ceil(cx - hw - 1e-9)));
  x1 = std::min(w - 1, static_cast<long long>(std::floor(cx + hw + 1e-9)));
  return x0 <= x1;
}

int Clamp(long long v, const RECT& limit) { return static_cast<int>(std::clamp<long long>(v, limit.left, limit.right)); }

}  // namespace

RegionData EllipseArea(int left, int top, int right, int bottom, const RECT& limit) {
  if (right <= left || bottom <= top) return RegionData();
  long long w = static_cast<long long>(right) - left, h = static_cast<long long>(bottom) - top;
  int from = std::max<int>(top, limit.top), to = std::min<int>(bottom, limit.bottom);
  if (to <= from) return RegionData();
  std::vector<std::vector<Span>> rows(static_cast<size_t>(to - from));
  for (int y = from; y < to; ++y) {
    long long x0, x1;
    if (!EllipseRow(w, h, y - top, x0, x1)) continue;
    // x1 is the last pixel inside, while a span ends one past it, hence the + 1.
    int a = Clamp(left + x0, limit), b = Clamp(left + x1 + 1, limit);
    if (a < b) rows[static_cast<size_t>(y - from)].push_back({a, b});
  }
  return RegionData::FromRows(from, std::move(rows));
}

RegionData RoundRectArea(int left, int top, int right, int bottom, int cw, int ch, const RECT& limit) {
  if (right <= left || bottom <= top) return RegionData();
  long long width = static_cast<long long>(right) - left, height = static_cast<long long>(bottom) - top;
  // Corner sizes count by magnitude and are capped at the rectangle; at the full width and height
  // the two halves of the corner ellipse meet.
  long long w = std::min<long long>(std::abs(static_cast<long long>(cw)), width);
  long long h = std::min<long long>(std::abs(static_cast<long long>(ch)), height);
  // Corners under two pixels either way cut nothing off, so the result is the plain rectangle
  // within the limit.
  if (w < 2 || h < 2) return RegionData::FromRect(left, top, right, bottom).Intersect(
                          RegionData::FromRect(limit.left, limit.top, limit.right, limit.bottom));
  int from = std::max<int>(top, limit.top), to = std::min<int>(bottom, limit.bottom);
  if (to <= from) return RegionData();
  std::vector<std::vector<Span>> rows(static_cast<size_t>(to - from));
  long long half = h / 2;
  for (int y = from; y < to; ++y) {
    // Row of the corner ellipse that this row uses, or -1 for the straight part between the
    // corners. With h = 5, the top two rows take ellipse rows 0 and 1, the bottom two take 3 and
    // 4.
    long long cy = -1;
    if (y - top < half) cy = y - top;
    else if (bottom - 1 - y < half) cy = h - (bottom - static_cast<long long>(y));
    long long x0 = 0, x1 = w - 1;
    if (cy >= 0 && !EllipseRow(w, h, cy, x0, x1)) continue;
    // The corner ellipse's left half bounds the left side, its right half the right side.
    long long a = cy < 0 ? left : left + x0, b = cy < 0 ? right : right - w + x1 + 1;
    // With a 4 x 4 corner on a rectangle from 0 to 10, the first row has x0 = 1 and x1 = 2, giving
    // the span 1 to 9: one pixel cut from each side.
    int ca = Clamp(a, limit), cb = Clamp(b, limit);
    if (ca < cb) rows[static_cast<size_t>(y - from)].push_back({ca, cb});
  }
  return RegionData::FromRows(from, std::move(rows));
}

RegionData Outline(const RegionData& area) {
  // Interior pixels have all four neighbours inside; the rest is outline.
  std::vector<std::vector<Span>> rows;
  RECT box = area.Box();
  if (area.Empty()) return RegionData();
  // Static because rowOf returns a reference, which needs an empty list that outlives the call.
  static const std::vector<Span> none;
  auto rowOf = [&](int y) -> const std::vector<Span>& {
    const Band* b = area.BandAt(y);
    return b ? b->spans : none;
  };
  for (int y = box.top; y < box.bottom; ++y) {
    const auto& cur = rowOf(y);
    // Taking one pixel off both ends of a span leaves those with a left and a right neighbour;
    // spans of one or two pixels have none.
    std::vector<Span> eroded;
    for (const Span& s : cur)
      if (s.x1 - s.x0 > 2) eroded.push_back({s.x0 + 1, s.x1 - 1});
    // Keeps only the pixels also covered in the rows above and below. A row without a band counts
    // as empty, so a 5 x 5 square keeps rows 0 and 4 whole and the two end pixels of the rows
    // between.
    auto inner = CombineSpans(CombineSpans(eroded, rowOf(y - 1), SetOp::And), rowOf(y + 1), SetOp::And);
    rows.push_back(CombineSpans(cur, inner, SetOp::Diff));
  }
  return RegionData::FromRows(box.top, std::move(rows));
}

RegionData AngularMask(const RegionData& area, double cx, double cy, double start, double sweep) {
  const double twoPi = 2 * M_PI;
  std::vector<std::vector<Span>> rows;
  if (area.Empty()) return RegionData();
  RECT box = area.Box();
  for (int y = box.top; y < box.bottom; ++y) {
    std::vector<Span> row;
    const Band* b = area.BandAt(y);
    if (b) {
      for (const Span& s : b->spans) {
        for (int x = s.x0; x < s.x1; ++x) {
          // y is negated because it grows downwards on the screen, so a pixel straight above the
          // centre gets +90 degrees.
          double ang = std::atan2(-(y - cy), x - cx);
          // The two added turns keep the dividend positive for a start of up to 3 pi, as fmod
          // keeps the sign. With the start at 270 degrees, a pixel at 0 degrees comes out 90
          // degrees into the sweep.
          double d = std::fmod(ang - start + 2 * twoPi, twoPi);
          // The centre pixel has no direction of its own and is kept whatever the sweep.
          bool in = (x == cx && y == cy) || d <= sweep + 1e-9;
          if (in) {
            if (!row.empty() && row.back().x1 == x) row.back().x1 = x + 1;
            else row.push_back({x, x + 1});
          }
        }
      }
    }
    // Empty rows are added too, since a row's place in the list gives its y, counted from box.top.
    rows.push_back(std::move(row));
  }
  return RegionData::FromRows(box.top, std::move(rows));
}

RegionData HalfPlane(const RegionData& area, POINT a, POINT b, bool left) {
  std::vector<std::vector<Span>> rows;
  if (area.Empty()) return RegionData();
  RECT box = area.Box();
  for (int y = box.top; y < box.bottom; ++y) {
    std::vector<Span> row;
    const Band* band = area.BandAt(y);
    if (band) {
      for (const Span& s : band->spans) {
        for (int x = s.x0; x < s.x1; ++x) {
          // Screen orientation: cross > 0 means left of a->b when y grows downwards.
          long long cross = (static_cast<long long>(b.x) - a.x) * (static_cast<long long>(y) - a.y) -
                            (static_cast<long long>(b.y) - a.y) * (static_cast<long long>(x) - a.x);
          // For a = (0,0) and b = (10,0), the pixel (5,-1) above the line gives 10 * -1 = -10 and
          // belongs to the left. Pixels exactly on the line give 0 and belong to both sides, and
          // if a equals b the whole area is kept.
          bool in = left ? cross <= 0 : cross >= 0;
          if (in) {
            if (!row.empty() && row.back().x1 == x) row.back().x1 = x + 1;
            else row.push_back({x, x + 1});
          }
        }
      }
    }
    rows.push_back(std::move(row));
  }
  return RegionData::FromRows(box.top, std::move(rows));
}

}  // namespace gdi
