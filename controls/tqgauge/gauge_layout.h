// Where the level meter's parts go, in pixels of the control's image: two
// columns side by side with the scale labels in the gap between them, or, in
// the bar style on a control too low for the columns, two rows.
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
  GaugeColumn column[2];  // rows: the upper and the lower row
  int labelX = 0;
  int charHeight = 0;
  // Rows: each channel's bar runs from the left (the lowest threshold) to the
  // right (0 dB) with its clip box after it; the scale labels lie between the
  // rows, at labelY (their top; 0 when the rows leave no room for them).
  bool rows = false;
  int labelY = 0;
  RECT values{};  // what a value update repaints
};

// Segment style, with the font's average character width.
GaugeLayout LayoutSegments(const GaugeLook& look, int aveCharWidth);
// Bar style, with the font's average character width and height.
GaugeLayout LayoutBars(const GaugeLook& look, int aveCharWidth, int charHeight);
// Bar style: the height of a level on the left column's scale.
int LevelToY(const GaugeLayout& layout, const GaugeLevels& levels, int level);

// Bar style in a control of width x height: the columns where they fit the
// height, else, on a control wider than high, the rows.
GaugeLayout LayoutBarsIn(const GaugeLook& look, int aveCharWidth, int charHeight, int width, int height);
// Rows: the bars' rows across a control of width x height.
GaugeLayout LayoutBarRows(const GaugeLook& look, int charHeight, int width, int height);
// Rows: the x of a level on the upper row's scale.
int LevelToX(const GaugeLayout& layout, const GaugeLevels& levels, int level);
// Whether a point of the control lies on the left channel (its column or row).
bool OnLeftChannel(const GaugeLayout& layout, POINT point);

}  // namespace tqgauge
