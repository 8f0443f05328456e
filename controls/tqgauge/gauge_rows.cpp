// The bar style laid out in rows, for a control wider than high that cannot
// hold the columns: the scale runs from left to right over the control's width.
#include "gauge_layout.h"

namespace tqgauge {

GaugeLayout LayoutBarRows(const GaugeLook& look, int charHeight, int width, int height) {
  const GaugeLevels& levels = *look.levels;
  const int d = look.bevelDepth, n = levels.count();
  GaugeLayout l;
  l.rows = true;
  l.charHeight = charHeight;
  // The labels go between the rows when each row keeps at least its bevels and a bar of four pixels.
  const int smallest = 2 * d + 4;
  const bool labelled = height - charHeight >= 2 * smallest;
  const int rowHeight = labelled ? (height - charHeight) / 2 : height / 2;
  l.labelY = labelled ? rowHeight : 0;
  for (int c = 0; c < 2; ++c) {
    GaugeColumn& row = l.column[c];
    const int top = c == 0 ? 0 : height - rowHeight;
    row.topBox = RECT{width - rowHeight, top, width, top + rowHeight};
    row.clip = RECT{row.topBox.left + d, row.topBox.top + d, row.topBox.right - d, row.topBox.bottom - d};
    row.frame = RECT{0, top, row.topBox.left - 1, top + rowHeight};
    row.clipLabelY = row.clip.bottom;
  }
  // The scale's segments share the bar's length evenly, the top one (0 dB) at the right.
  const RECT& upper = l.column[0].frame;
  const int left = upper.left + d + 1, right = upper.right - d - 1;
  const int step = n > 0 && right > left ? (right - left) / n : 0;
  for (GaugeColumn& row : l.column) {
    const int top = row.frame.top + d, bottom = row.frame.bottom - d;
    for (int i = 0; i < n; ++i) {
      const int segmentRight = right - i * step;
      row.lights.push_back(RECT{segmentRight - step, top, segmentRight, bottom});
      row.labelY.push_back(segmentRight - step);  // rows: the x of the segment's threshold
    }
  }
  const int yellowX = LevelToX(l, levels, levels.yellow()), redX = LevelToX(l, levels, levels.red());
  for (GaugeColumn& row : l.column) {
    const int top = row.frame.top + d, bottom = row.frame.bottom - d;
    const int start = row.frame.left + d, end = row.lights.empty() ? start : row.lights.front().right;
    row.zones[kNormal] = RECT{start, top, yellowX, bottom};
    row.zones[kYellow] = RECT{yellowX, top, redX, bottom};
    row.zones[kRed] = RECT{redX, top, end, bottom};
  }
  l.labelX = 0;
  l.values = RECT{0, 0, width, height};
  return l;
}

int LevelToX(const GaugeLayout& layout, const GaugeLevels& levels, int level) {
  const std::vector<RECT>& scale = layout.column[0].lights;
  if (scale.empty()) return 0;
  const std::vector<short>& t = levels.thresholds();
  for (size_t i = 0; i < t.size() && i < scale.size(); ++i) {
    if (level < t[i]) continue;
    const int upper = i == 0 ? 0 : t[i - 1];
    const int span = upper - t[i];
    const int length = scale[i].right - scale[i].left;
    const int rise = span == 0 ? length : static_cast<int>(static_cast<double>(level - t[i]) / span * length);
    const int x = scale[i].left + rise;
    return x > scale.front().right ? scale.front().right : x;
  }
  return scale.back().left;
}

GaugeLayout LayoutBarsIn(const GaugeLook& look, int aveCharWidth, int charHeight, int width, int height) {
  GaugeLayout columns = LayoutBars(look, aveCharWidth, charHeight);
  if (columns.column[0].frame.bottom <= height || width <= height) return columns;
  return LayoutBarRows(look, charHeight, width, height);
}

bool OnLeftChannel(const GaugeLayout& layout, POINT point) {
  return layout.rows ? point.y < layout.column[1].frame.top : point.x < layout.column[1].frame.left;
}

}  // namespace tqgauge
