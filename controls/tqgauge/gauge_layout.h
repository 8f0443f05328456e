// Where the level meter's parts go, in pixels of the control's image: two
// columns side by side with the scale labels in the gap between them.
#pragma once

#include "gauge_look.h"

#include <vector>

namespace tqgauge {

struct GaugeColumn {
  RECT topBox{}, clip{}, frame{};
  std::vector<RECT> lights;  // segments: the lights; bars: the scale segments
  std::vector<int> labelY;
  int clipLabelY = 0;
  POINT numeric{};  // segments: where the numeric text goes
  RECT zones[3]{};  // bars: normal, yellow, red
};

struct GaugeLayout {
  GaugeColumn column[2];
  int labelX = 0;
  int charHeight = 0;
};

// Segment style, with the font's average character width.
GaugeLayout LayoutSegments(const GaugeLook& look, int aveCharWidth);
// Bar style, with the font's average character width and height.
GaugeLayout LayoutBars(const GaugeLook& look, int aveCharWidth, int charHeight);
// Bar style: the height of a level on the left column's scale.
int LevelToY(const GaugeLayout& layout, const GaugeLevels& levels, int level);

}  // namespace tqgauge
