/*
 * Keeps an area as a list of non-empty rectangles that never overlap. Adding cuts the newcomer
 * against the stored rectangles and appends what is left; subtracting cuts the stored ones
 * instead, and both rely on Cut. The region overloads apply the rectangle operations or intersect
 * pair by pair. Neighbouring rectangles are not merged, so the list can grow with repeated edits.
 */
#include "rect_region.h"

#include <algorithm>

namespace w32u {

bool RectEmpty(const RECT &r) { return r.left >= r.right || r.top >= r.bottom; }

RECT RectIntersection(const RECT &a, const RECT &b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) return RECT{0, 0, 0, 0};
  return r;
}

RECT RectOffset(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

RectRegion::RectRegion(const RECT &r) {
  if (!RectEmpty(r)) rects_.push_back(r);
}

RECT RectRegion::bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starting from the first rectangle, not from zeros, keeps the origin out of the bounds.
  RECT b = rects_[0];
  for (const RECT &r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool RectRegion::contains(int x, int y) const {
  for (const RECT &r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// The parts of `a` outside `b`, at most four rectangles.
static void Cut(const RECT &a, const RECT &b, std::vector<RECT> &out) {
  RECT i = RectIntersection(a, b);
  if (RectEmpty(i)) {
    out.push_back(a);
    return;
  }
  // Full-width strips above and below come first, then side pieces only as tall as the overlap, so
  // no corner is counted twice. Cutting {4,4,6,6} from {0,0,10,10} gives {0,0,10,4}, {0,6,10,10},
  // {0,4,4,6} and {6,4,10,6}.
  if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}

void RectRegion::add(const RECT &r) {
  if (RectEmpty(r)) return;
  // With {0,0,10,10} stored, adding {5,0,15,10} appends just {10,0,15,10}.
  std::vector<RECT> pieces{r};
  for (const RECT &have : rects_) {
    std::vector<RECT> next;
    for (const RECT &p : pieces) Cut(p, have, next);
    pieces.swap(next);
    // Already covered entirely, so the region stays unchanged.
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void RectRegion::add(const RectRegion &other) {
  for (const RECT &r : other.rects_) add(r);
}

void RectRegion::subtract(const RECT &r) {
  if (RectEmpty(r)) return;
  std::vector<RECT> next;
  for (const RECT &have : rects_) Cut(have, r, next);
  rects_.swap(next);
}

void RectRegion::subtract(const RectRegion &other) {
  for (const RECT &r : other.rects_) subtract(r);
}

void RectRegion::intersect(const RECT &r) {
  // An empty `r` overlaps nothing and so clears the region, whereas subtracting one changes
  // nothing.
  std::vector<RECT> next;
  for (const RECT &have : rects_) {
    RECT i = RectIntersection(have, r);
    if (!RectEmpty(i)) next.push_back(i);
  }
  rects_.swap(next);
}

void RectRegion::intersect(const RectRegion &other) {
  std::vector<RECT> next;
  for (const RECT &have : rects_)
    for (const RECT &r : other.rects_) {
      RECT i = RectIntersection(have, r);
      // Both lists are disjoint, so the pairwise overlaps are disjoint too and need no cutting.
      if (!RectEmpty(i)) next.push_back(i);
    }
  rects_.swap(next);
}

void RectRegion::offset(int dx, int dy) {
  for (RECT &r : rects_) r = RectOffset(r, dx, dy);
}

}  // namespace w32u
