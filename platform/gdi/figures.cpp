// Pixel areas of filled figures: polygons, ellipses, rounded rectangles, and
// the outline of an area.
#include <algorithm>
#include <cmath>

#include "figures.h"

namespace gdi {

RegionData PolygonRows(const std::vector<std::vector<POINT>>& polys, int fillMode) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  int ymin = 0, ymax = 0;
  bool any = false;
  for (const auto& poly : polys) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      POINT a = poly[i], b = poly[(i + 1) % n];
      if (!any) { ymin = ymax = a.y; any = true; }
      ymin = std::min<int>(ymin, std::min(a.y, b.y));
      ymax = std::max<int>(ymax, std::max(a.y, b.y));
      if (a.y == b.y) continue;
      if (a.y < b.y) edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), 1});
      else edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y), -1});
    }
  }
  if (!any || ymax <= ymin) return RegionData();
  std::vector<std::vector<Span>> rows(static_cast<size_t>(ymax - ymin));
  std::vector<std::pair<double, int>> xs;
  for (int y = ymin; y < ymax; ++y) {
    xs.clear();
    for (const Edge& e : edges) {
      if (y < e.y0 || y >= e.y1) continue;
      xs.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
    }
    std::sort(xs.begin(), xs.end());
    auto& row = rows[static_cast<size_t>(y - ymin)];
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size() + 1 && i < xs.size(); ++i) {
      bool inside;
      if (fillMode == WINDING) {
        winding += xs[i].second;
        inside = winding != 0;
      } else {
        inside = i % 2 == 0;
      }
      if (inside && i + 1 < xs.size()) {
        int a = static_cast<int>(std::ceil(xs[i].first - 1e-9)), b = static_cast<int>(std::ceil(xs[i + 1].first - 1e-9));
        if (a < b) row.push_back({a, b});
      }
    }
  }
  return RegionData::FromRows(ymin, std::move(rows));
}

RegionData EllipseArea(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return RegionData();
  // The ellipse inscribed in the pixels left..right-1, top..bottom-1, tested at pixel centres.
  double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
  double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  std::vector<std::vector<Span>> rows(static_cast<size_t>(bottom - top));
  for (int y = top; y < bottom; ++y) {
    double dy = (y - cy) / b;
    double h = 1 - dy * dy;
    if (h < 0) continue;
    double hw = a * std::sqrt(h);
    int x0 = static_cast<int>(std::ceil(cx - hw - 1e-9)), x1 = static_cast<int>(std::floor(cx + hw + 1e-9));
    x0 = std::max(x0, left);
    x1 = std::min(x1, right - 1);
    if (x0 <= x1) rows[static_cast<size_t>(y - top)].push_back({x0, x1 + 1});
  }
  return RegionData::FromRows(top, std::move(rows));
}

RegionData RoundRectArea(int left, int top, int right, int bottom, int cw, int ch) {
  if (right <= left || bottom <= top) return RegionData();
  cw = std::min(std::abs(cw), right - left);
  ch = std::min(std::abs(ch), bottom - top);
  if (cw < 2 || ch < 2) return RegionData::FromRect(left, top, right, bottom);
  RegionData corner = EllipseArea(0, 0, cw, ch);
  std::vector<std::vector<Span>> rows(static_cast<size_t>(bottom - top));
  int half = ch / 2;
  for (int y = top; y < bottom; ++y) {
    int cy = -1;
    if (y - top < half) cy = y - top;
    else if (bottom - 1 - y < half) cy = ch - (bottom - y);
    if (cy < 0) {
      rows[static_cast<size_t>(y - top)].push_back({left, right});
      continue;
    }
    const Band* b = corner.BandAt(cy);
    if (!b) continue;
    int x0 = b->spans.front().x0, x1 = b->spans.back().x1;
    rows[static_cast<size_t>(y - top)].push_back({left + x0, right - cw + x1});
  }
  return RegionData::FromRows(top, std::move(rows));
}

RegionData Outline(const RegionData& area) {
  // Interior pixels have all four neighbours inside; the rest is outline.
  std::vector<std::vector<Span>> rows;
  RECT box = area.Box();
  if (area.Empty()) return RegionData();
  static const std::vector<Span> none;
  auto rowOf = [&](int y) -> const std::vector<Span>& {
    const Band* b = area.BandAt(y);
    return b ? b->spans : none;
  };
  for (int y = box.top; y < box.bottom; ++y) {
    const auto& cur = rowOf(y);
    std::vector<Span> eroded;
    for (const Span& s : cur)
      if (s.x1 - s.x0 > 2) eroded.push_back({s.x0 + 1, s.x1 - 1});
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
          double ang = std::atan2(-(y - cy), x - cx);
          double d = std::fmod(ang - start + 2 * twoPi, twoPi);
          bool in = (x == cx && y == cy) || d <= sweep + 1e-9;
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
          long long cross = static_cast<long long>(b.x - a.x) * (y - a.y) - static_cast<long long>(b.y - a.y) * (x - a.x);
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
