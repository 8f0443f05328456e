// A set of pixels described by disjoint rectangles: update regions and visible regions of windows.
#pragma once

#include <win32/types.h>

#include <vector>

namespace w32u {

class RectRegion {
 public:
  RectRegion() = default;
  explicit RectRegion(const RECT &r);

  bool empty() const { return rects_.empty(); }
  const std::vector<RECT> &rects() const { return rects_; }
  RECT bounds() const;  // empty RECT when the region is empty
  bool contains(int x, int y) const;

  void clear() { rects_.clear(); }
  void add(const RECT &r);                 // union with a rectangle
  void add(const RectRegion &other);        // union with a region
  void subtract(const RECT &r);
  void subtract(const RectRegion &other);
  void intersect(const RECT &r);
  void intersect(const RectRegion &other);
  void offset(int dx, int dy);

 private:
  std::vector<RECT> rects_;
};

bool RectEmpty(const RECT &r);
RECT RectIntersection(const RECT &a, const RECT &b);
RECT RectOffset(RECT r, int dx, int dy);

}  // namespace w32u
