// Where the meter's parts go, for the default sizes: the segment and bar
// layouts and the bar style's level-to-height rule.
#include "../gauge_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace tqgauge;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
#define EXPECT_RECT(r, l, t, rr, b) EXPECT_TRUE(Same(r, RECT{l, t, rr, b})) << #r << ": " << (r).left << "," << (r).top << "," << (r).right << "," << (r).bottom

class Layout : public ::testing::Test {
 protected:
  GaugeLevels levels;
  GaugeLook Look(int type) {
    GaugeLook look;
    look.type = type;
    look.levels = &levels;
    return look;
  }
};

TEST_F(Layout, SegmentsColumnsLightsAndLabels) {
  GaugeLayout l = LayoutSegments(Look(1), 5);  // lights 18 x 12, border 1, 13 lights
  const GaugeColumn& left = l.column[0];
  EXPECT_RECT(left.topBox, 0, 0, 24, 24);
  EXPECT_RECT(left.clip, 3, 3, 21, 21);
  EXPECT_RECT(left.frame, 0, 26, 24, 200);  // 13 x 12 + 14 x 1 + 4 high
  ASSERT_EQ(left.lights.size(), 13u);
  EXPECT_RECT(left.lights[0], 3, 29, 21, 41);
  EXPECT_RECT(left.lights[12], 3, 185, 21, 197);
  EXPECT_EQ(left.labelY[0], 42);
  EXPECT_EQ(left.clipLabelY, 21);
  EXPECT_EQ(left.numeric.x, 10);
  EXPECT_EQ(left.numeric.y, 201);
  EXPECT_RECT(l.column[1].frame, 49, 26, 73, 200);  // five characters to the right
  EXPECT_EQ(l.labelX, 36);
}

TEST_F(Layout, BarsColumnsScaleAndZones) {
  GaugeLayout l = LayoutBars(Look(2), 5, 13);  // segments 18 x 12, border 1, bevel depth 3
  const GaugeColumn& left = l.column[0];
  EXPECT_RECT(left.topBox, 0, 0, 45, 15);
  EXPECT_RECT(left.clip, 3, 3, 42, 12);
  EXPECT_RECT(left.frame, 0, 18, 45, 195);
  EXPECT_RECT(left.lights[0], 20, 28, 38, 40);
  EXPECT_RECT(left.lights[12], 20, 172, 38, 184);
  EXPECT_EQ(left.labelY[1], 52);
  EXPECT_RECT(left.zones[kNormal], 20, 100, 38, 192);  // below the yellow level -18
  EXPECT_RECT(left.zones[kYellow], 20, 52, 38, 100);   // up to the red level -6
  EXPECT_RECT(left.zones[kRed], 20, 28, 38, 52);
  EXPECT_RECT(l.column[1].zones[kRed], 90, 28, 108, 52);
  EXPECT_EQ(l.labelX, 57);
}

TEST_F(Layout, LevelToHeightOnTheBarScale) {
  GaugeLayout l = LayoutBars(Look(2), 5, 13);
  struct Case {
    int level, y;
  } cases[] = {
      {-3, 40},     // on a threshold: the bottom of its segment
      {0, 28},      // the top segment spans -3 .. 0
      {20, 28},     // never above the top
      {-4, 44},     // two thirds of the way from -6 to -3
      {-95, 184},   // a truncated 1/18 of a segment
      {-200, 184},  // below the lowest threshold
  };
  for (const Case& c : cases) EXPECT_EQ(LevelToY(l, levels, c.level), c.y) << c.level;

  // A top threshold of 0 leaves the top segment no span: it counts as full.
  const short t[] = {0, -10, -20};
  ASSERT_TRUE(levels.SetAll(3, t, -10, 0));
  GaugeLayout three = LayoutBars(Look(2), 5, 13);
  EXPECT_EQ(LevelToY(three, levels, 0), three.column[0].lights[0].top);
  EXPECT_EQ(LevelToY(three, levels, 7), three.column[0].lights[0].top);
  EXPECT_EQ(LevelToY(three, levels, -5), three.column[0].lights[1].top + 6);
}

}  // namespace
