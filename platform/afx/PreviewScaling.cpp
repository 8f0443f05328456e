/*
 * Shrinks or enlarges a 32-bit pixel image. Both axes are first cut into runs of source cells;
 * then each destination row sums the red, green and blue of the source pixels in its run and
 * divides by their number. The sums sit in one slot per destination column and are cleared for
 * each destination row, so source rows are read one after another.
 */
#include "PreviewScaling.h"

#include <algorithm>
#include <vector>

namespace afx_internal {

namespace {

// The source cells [first[i], first[i + 1]) destination cell i covers: every
// source cell belongs to exactly one destination cell when shrinking; when
// enlarging, a cell takes the one source cell it starts on.
std::vector<int> Bounds(int source, int dest) {
  // One entry more than dest, so that first[i + 1] exists for the last cell. Source 10 over dest 4
  // gives 0, 2, 5, 7, 10; source 2 over dest 4 gives 0, 0, 1, 1, 2.
  std::vector<int> first(static_cast<size_t>(dest) + 1);
  for (int i = 0; i <= dest; ++i)
    first[static_cast<size_t>(i)] = static_cast<int>(static_cast<long long>(i) * source / dest);
  return first;
}

}  // namespace

void ScalePixels(const uint32_t* src, int sw, int sh, int srcStride, uint32_t* dst, int dw, int dh, int dstStride) {
  if (src == nullptr || dst == nullptr || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  std::vector<int> xs = Bounds(sw, dw), ys = Bounds(sh, dh);
  std::vector<uint64_t> r(static_cast<size_t>(dw)), g(r.size()), b(r.size()), n(r.size());
  for (int y = 0; y < dh; ++y) {
    int top = std::min(ys[static_cast<size_t>(y)], sh - 1);
    // When enlarging, a run can be empty (0 to 0 in the 2 over 4 case); it is widened to one row
    // here, and to one column below, which also keeps the divisor from being zero.
    int bottom = std::max(top + 1, std::min(ys[static_cast<size_t>(y) + 1], sh));
    std::fill(r.begin(), r.end(), 0);
    std::fill(g.begin(), g.end(), 0);
    std::fill(b.begin(), b.end(), 0);
    std::fill(n.begin(), n.end(), 0);
    for (int sy = top; sy < bottom; ++sy) {
      const uint32_t* row = src + static_cast<long long>(sy) * srcStride;
      for (int x = 0; x < dw; ++x) {
        int left = std::min(xs[static_cast<size_t>(x)], sw - 1);
        int right = std::max(left + 1, std::min(xs[static_cast<size_t>(x) + 1], sw));
        auto i = static_cast<size_t>(x);
        for (int sx = left; sx < right; ++sx) {
          uint32_t p = row[sx];
          r[i] += (p >> 16) & 0xFF;
          g[i] += (p >> 8) & 0xFF;
          b[i] += p & 0xFF;
        }
        n[i] += static_cast<uint64_t>(right - left);
      }
    }
    uint32_t* out = dst + static_cast<long long>(y) * dstStride;
    for (int x = 0; x < dw; ++x) {
      auto i = static_cast<size_t>(x);
      // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1)
      // / 2 = 3.
      uint64_t count = n[i], half = count / 2;
      out[x] = static_cast<uint32_t>(((r[i] + half) / count) << 16 | ((g[i] + half) / count) << 8 |
                                     ((b[i] + half) / count));
    }
  }
}

}  // namespace afx_internal
