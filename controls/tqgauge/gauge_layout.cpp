/*
 * Turns the light size, border, bevel and font metrics into the rectangles the painters fill. A
 * column builder places one channel from a given x, and TwoColumns runs it twice, since the second
 * x depends on the first column's right edge. The bar style then maps the yellow and red levels
 * through LevelToY to cut its zones, which works only once the left column's scale exists. The
 * threshold count must be at least 1, and a layout fits only the count it was built for.
 */
#include "gauge_layout.h"

namespace tqgauge {
namespace {

// With 18x12 lights, a border of 1 and 13 lights, the column is 24 wide, the frame runs from y 26
// to 200, and the lights step by 13 from y 29 to 197, leaving 3 pixels at both ends.
GaugeColumn SegmentColumn(const GaugeLook& look, int n, int x, int y) {
  const int w = look.lightWidth, h = look.lightHeight, b = look.border;
  const int width = w + 2 * b + 4;
  GaugeColumn c;
  c.topBox = RECT{x, y, x + width, y + width};
  c.clip = RECT{x + b + 2, y + b + 2, x + b + 2 + w, y + b + 2 + w};
  const int frameTop = c.topBox.bottom + 2 * b;
  c.frame = RECT{x, frameTop, x + width, frameTop + n * h + (n + 1) * b + 4};
  for (int i = 0; i < n; ++i) {
    const int top = frameTop + b + 2 + i * (h + b);
    c.lights.push_back(RECT{x + b + 2, top, x + b + 2 + w, top + h});
    c.labelY.push_back(top + h + 1);
  }
  c.clipLabelY = c.clip.bottom;
  c.numeric = POINT{(c.topBox.left + c.topBox.right) / 2 - 2, c.labelY.back() + 3};
  return c;
}

GaugeColumn BarColumn(const GaugeLook& look, int n, int charHeight, int x, int y) {
  const int w = look.lightWidth, h = look.lightHeight, b = look.border, d = look.bevelDepth;
  const int width = 3 * b + 2 * d + 2 * w;
  GaugeColumn c;
  c.topBox = RECT{x, y, x + width, y + 2 * b + 2 * d + (3 * charHeight) / 5};
  c.clip = RECT{c.topBox.left + d, c.topBox.top + d, c.topBox.right - d, c.topBox.bottom - d};
  const int frameTop = c.topBox.bottom + d;
  // The 14 extra pixels give 7 above and 7 below the scale, the half height of the peak pointer.
  // With the final 1, a pointer at either end of the scale still lies inside the bevel.
  c.frame = RECT{x, frameTop, x + width, frameTop + n * h + 14 + 2 * d + 1};
  const int right = c.frame.right - 2 * d - b;
  for (int i = 0; i < n; ++i) {
    const int top = frameTop + d + 7 + i * h;
    c.lights.push_back(RECT{right - w, top, right, top + h});
    c.labelY.push_back(top + h);
  }
  c.clipLabelY = c.clip.bottom;
  return c;
}

// The second column sits five average characters to the right of the first;
// the labels are centred in the gap.
template <class MakeColumn>
GaugeLayout TwoColumns(MakeColumn make, int aveCharWidth) {
  // Both columns are made at the same y, so heights taken from the left one hold for the right one
  // too.
  GaugeLayout l;
  l.column[0] = make(0);
  const int gap = 5 * aveCharWidth;
  l.column[1] = make(l.column[0].frame.right + gap);
  l.labelX = l.column[0].frame.right + gap / 2;
  const GaugeColumn& left = l.column[0];
  l.values = RECT{left.topBox.left, left.topBox.top, l.column[1].topBox.right, left.frame.bottom};
  return l;
}

}  // namespace

GaugeLayout LayoutSegments(const GaugeLook& look, int aveCharWidth) {
  const int n = look.levels->count();
  return TwoColumns([&](int x) { return SegmentColumn(look, n, x, 0); }, aveCharWidth);
}

GaugeLayout LayoutBars(const GaugeLook& look, int aveCharWidth, int charHeight) {
  const GaugeLevels& levels = *look.levels;
  GaugeLayout l = TwoColumns([&](int x) { return BarColumn(look, levels.count(), charHeight, x, 0); }, aveCharWidth);
  l.charHeight = charHeight;
  const int top = l.column[0].lights.front().top;
  const int yellowY = LevelToY(l, levels, levels.yellow());
  const int redY = LevelToY(l, levels, levels.red());
  const int bottom = l.column[0].frame.bottom - look.bevelDepth;
  // Neighbouring zones share an edge, so lit zones join without a gap. The normal zone runs on
  // below the last scale segment to the inside of the bevel.
  for (GaugeColumn& c : l.column) {
    const int left = c.lights.front().left, right = c.lights.front().right;
    c.zones[kNormal] = RECT{left, yellowY, right, bottom};
    c.zones[kYellow] = RECT{left, redY, right, yellowY};
    c.zones[kRed] = RECT{left, top, right, redY};
  }
  return l;
}

// Finds the first threshold not above the level, so thresholds must descend, and interpolates
// within that segment; the first one reaches up to 0 dB. With the default thresholds and height
// 12, level -21 lies between -18 and -24: 3 / 6 * 12 puts it 6 pixels above that segment's bottom.
// Levels above 0 stop at the top of the scale.
int LevelToY(const GaugeLayout& layout, const GaugeLevels& levels, int level) {
  const std::vector<RECT>& scale = layout.column[0].lights;
  const std::vector<short>& t = levels.thresholds();
  for (size_t i = 0; i < t.size(); ++i) {
    if (level < t[i]) continue;
    const int upper = i == 0 ? 0 : t[i - 1];
    const int span = upper - t[i];
    const int height = scale[i].bottom - scale[i].top;
    // Equal neighbouring thresholds leave no span: the segment counts as full.
    const int rise = span == 0 ? height : static_cast<int>(static_cast<double>(level - t[i]) / span * height);
    const int y = scale[i].bottom - rise;
    return y < scale.front().top ? scale.front().top : y;
  }
  return scale.back().bottom;
}

}  // namespace tqgauge
