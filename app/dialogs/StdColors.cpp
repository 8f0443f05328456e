/*
 * Serves the fixed colour list by plain index, or as a split selection of m_count colours; a count
 * outside 1 to 20 leaves m_count at 20.
 */
#include "StdColors.h"

namespace {
constexpr COLORREF kStandard[StdColors::kCount] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
    0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};
}  // namespace

StdColors::StdColors(int n) {
  if (n >= 1 && n <= kCount) m_count = n;
}

COLORREF StdColors::GetColor(int i) { return (i >= 0 && i < kCount) ? kStandard[i] : kStandard[0]; }

COLORREF StdColors::GetSplitColor(int i) const {
  // With a count of 16, indices 0 to 7 map to themselves and 8 to 15 map to 12 to 19.
  return i < m_count / 2 ? GetColor(i) : GetColor(i - m_count + kCount);
}
