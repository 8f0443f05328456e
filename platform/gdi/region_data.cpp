/*
 * Builds, combines and queries pixel sets held as bands of rows, where the rows of a band share
 * one list of x-spans. Combine cuts both operands at every band edge, lets CombineSpans work out
 * each strip and hands the result to Append, which joins equal neighbours. The searches and merges
 * rely on bands and spans being sorted and disjoint, so FromRows normalizes its input first. All
 * ranges are half-open.
 */
#include "region_data.h"

#include <algorithm>
#include <climits>

namespace gdi {

void NormalizeSpans(std::vector<Span>& spans) {
  spans.erase(std::remove_if(spans.begin(), spans.end(), [](const Span& s) { return s.x1 <= s.x0; }), spans.end());
  if (spans.size() < 2) return;
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  size_t out = 0;
  for (size_t i = 1; i < spans.size(); ++i) {
    // Half-open spans that touch are joined too: 0-3 and 3-5 become 0-5.
    if (spans[i].x0 <= spans[out].x1) {
      // The maximum matters when a span lies inside the previous one: 0-10 followed by 2-4 must
      // keep its end at 10.
      spans[out].x1 = std::max(spans[out].x1, spans[i].x1);
    } else {
      spans[++out] = spans[i];
    }
  }
  spans.resize(out + 1);
}

// Both lists must be normalized, as each is walked once from left to right. For 0-10 Diff 4-6, x
// stops at 0, 4, 6 and 10, and the output is 0-4 and 6-10.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, SetOp op) {
  std::vector<Span> out;
  size_t ia = 0, ib = 0;
  int x = INT_MIN;
  // Walk the boundaries of both lists in order; between two boundaries the
  // membership in a and b is constant.
  while (true) {
    int next = INT_MAX;
    bool inA = false, inB = false;
    while (ia < a.size() && a[ia].x1 <= x) ++ia;
    while (ib < b.size() && b[ib].x1 <= x) ++ib;
    if (ia < a.size()) {
      if (a[ia].x0 <= x) { inA = true; next = std::min(next, a[ia].x1); }
      else next = std::min(next, a[ia].x0);
    }
    if (ib < b.size()) {
      if (b[ib].x0 <= x) { inB = true; next = std::min(next, b[ib].x1); }
      else next = std::min(next, b[ib].x0);
    }
    // No boundary is left in either list, so nothing further can be inside.
    if (next == INT_MAX) break;
    bool in = false;
    switch (op) {
      case SetOp::And: in = inA && inB; break;
      case SetOp::Or: in = inA || inB; break;
      case SetOp::Xor: in = inA != inB; break;
      case SetOp::Diff: in = inA && !inB; break;
    }
    if (in && x != INT_MIN) {
      // Neighbouring stretches that are both inside become one span, which keeps the output
      // normalized: 0-5 Or 5-8 gives 0-8.
      if (!out.empty() && out.back().x1 == x) out.back().x1 = next;
      else out.push_back({x, next});
    }
    x = next;
  }
  return out;
}

namespace {
// Region coordinates stay within the device coordinate range.
int Bound(long long v) { return static_cast<int>(std::clamp<long long>(v, -(1LL << 29), 1LL << 29)); }
}  // namespace

// Reversed edges are swapped, and a zero width or height gives the empty region.
RegionData RegionData::FromRect(int left, int top, int right, int bottom) {
  RegionData r;
  left = Bound(left);
  top = Bound(top);
  right = Bound(right);
  bottom = Bound(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) r.bands_.push_back({top, bottom, {{left, right}}});
  return r;
}

// Strips must arrive from top to bottom, since only the last band is considered for merging. A
// strip that touches it and has identical spans just extends it; empty strips are dropped and
// leave a gap.
void RegionData::Append(int y0, int y1, std::vector<Span>&& spans) {
  if (spans.empty() || y1 <= y0) return;
  if (!bands_.empty()) {
    Band& last = bands_.back();
    if (last.y1 == y0 && last.spans.size() == spans.size() &&
        std::equal(spans.begin(), spans.end(), last.spans.begin(),
                   [](const Span& p, const Span& q) { return p.x0 == q.x0 && p.x1 == q.x1; })) {
      last.y1 = y1;
      return;
    }
  }
  bands_.push_back({y0, y1, std::move(spans)});
}

RegionData RegionData::FromRows(int firstRow, std::vector<std::vector<Span>> rows) {
  RegionData r;
  for (size_t i = 0; i < rows.size(); ++i) {
    NormalizeSpans(rows[i]);
    int y = firstRow + static_cast<int>(i);
    r.Append(y, y + 1, std::move(rows[i]));
  }
  return r;
}

// Top and bottom come from the first and last band, but any band may reach furthest left or right,
// so all are visited. An empty region gives a zero rectangle.
RECT RegionData::Box() const {
  RECT box{0, 0, 0, 0};
  if (bands_.empty()) return box;
  box.top = bands_.front().y0;
  box.bottom = bands_.back().y1;
  box.left = INT_MAX;
  box.right = INT_MIN;
  for (const Band& b : bands_) {
    box.left = std::min<LONG>(box.left, b.spans.front().x0);
    box.right = std::max<LONG>(box.right, b.spans.back().x1);
  }
  return box;
}

const Band* RegionData::BandAt(int y) const {
  // Finds the first band ending below row y, which may also start below it. With bands 0-5 and
  // 8-10, row 6 finds the second, and the check on y0 rejects it.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.y1; });
  if (it == bands_.end() || it->y0 > y) return nullptr;
  return &*it;
}

bool RegionData::Contains(int x, int y) const {
  const Band* b = BandAt(y);
  if (!b) return false;
  for (const Span& s : b->spans) {
    // Spans are sorted, so once x lies before one, no later span can hold it.
    if (x < s.x0) return false;
    if (x < s.x1) return true;
  }
  return false;
}

int RegionData::Complexity() const {
  if (bands_.empty()) return 1;  // NULLREGION
  return IsRect() ? 2 : 3;       // SIMPLEREGION : COMPLEXREGION
}

void RegionData::Offset(int dx, int dy) {
  for (Band& b : bands_) {
    // The sum is made in 64 bits so that it cannot overflow before Bound limits it.
    b.y0 = Bound(static_cast<long long>(b.y0) + dy);
    b.y1 = Bound(static_cast<long long>(b.y1) + dy);
    for (Span& s : b.spans) {
      s.x0 = Bound(static_cast<long long>(s.x0) + dx);
      s.x1 = Bound(static_cast<long long>(s.x1) + dx);
    }
  }
  // Bands and spans pushed against the limit may have become empty.
  for (Band& b : bands_)
    b.spans.erase(std::remove_if(b.spans.begin(), b.spans.end(), [](const Span& s) { return s.x1 <= s.x0; }),
                  b.spans.end());
  bands_.erase(std::remove_if(bands_.begin(), bands_.end(),
                              [](const Band& b) { return b.y1 <= b.y0 || b.spans.empty(); }),
               bands_.end());
}

// Comparing band by band is enough because Append merges equal neighbours, so building the same
// pixels in different ways gives the same bands.
bool RegionData::operator==(const RegionData& o) const {
  if (bands_.size() != o.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& p = bands_[i];
    const Band& q = o.bands_[i];
    if (p.y0 != q.y0 || p.y1 != q.y1 || p.spans.size() != q.spans.size()) return false;
    for (size_t k = 0; k < p.spans.size(); ++k)
      if (p.spans[k].x0 != q.spans[k].x0 || p.spans[k].x1 != q.spans[k].x1) return false;
  }
  return true;
}

RegionData RegionData::Combine(const RegionData& a, const RegionData& b, SetOp op) {
  std::vector<int> ys;
  ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
  for (const Band& x : a.bands_) { ys.push_back(x.y0); ys.push_back(x.y1); }
  for (const Band& x : b.bands_) { ys.push_back(x.y0); ys.push_back(x.y1); }
  std::sort(ys.begin(), ys.end());
  // Between two neighbouring edges, neither operand changes its spans. Rows 0-10 combined with
  // rows 4-6 give the strips 0-4, 4-6 and 6-10.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  RegionData r;
  // Stands in for an operand that has no band in a strip, so the references below have a lasting
  // object to bind to.
  static const std::vector<Span> none;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y0 = ys[i], y1 = ys[i + 1];
    while (ia < a.bands_.size() && a.bands_[ia].y1 <= y0) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].y1 <= y0) ++ib;
    const std::vector<Span>& sa = (ia < a.bands_.size() && a.bands_[ia].y0 <= y0) ? a.bands_[ia].spans : none;
    const std::vector<Span>& sb = (ib < b.bands_.size() && b.bands_[ib].y0 <= y0) ? b.bands_[ib].spans : none;
    r.Append(y0, y1, CombineSpans(sa, sb, op));
  }
  return r;
}

}  // namespace gdi
