#include <gtest/gtest.h>

#include "CBarLampButton.h"
#include "CBarLevel.h"
#include "CBarLine.h"
#include "CBarPushButton.h"
#include "bar_host.h"
#include <tqchart.h>

namespace {
constexpr COLORREF kScreen = 0x405060;  // what the bar shows under the control
}

TEST(BarLevel, BarWidthIsTruncatedPercentOfInnerWidth) {
  BarHost host;
  CBarLevel level;
  host.Add(level, "", 109, 20);  // inner width 109 - 2 * (3 + 1) = 101
  level.SetLevel(50);
  Canvas c(109, 20, kScreen);
  Render(level, c);
  EXPECT_EQ(c.At(0, 0), 0x3F3F3Fu);      // sunken: top-left dark
  EXPECT_EQ(c.At(108, 19), 0x808080u);   // bottom-right light
  EXPECT_EQ(c.At(53, 10), 0x3F3F3Fu);    // last column of the 50-pixel bar: its raised bevel's dark edge
  EXPECT_EQ(c.At(54, 10), 0x00FF00u);    // trough
  EXPECT_EQ(c.At(100, 10), 0x00FF00u);
  EXPECT_NE(c.At(20, 10), 0x00FF00u);    // shaded bar
  level.SetLevel(100);
  Render(level, c);
  EXPECT_EQ(c.At(104, 10), 0x3F3F3Fu);   // the full bar's last column
  EXPECT_EQ(c.At(105, 10), 0x00FF00u);   // the one trough column between bar and bevel
}

TEST(BarLine, RaisedOrSunkenAndTextureBelow) {
  BarHost host;
  CBarLine line;
  host.Add(line, "", 40, 10);
  Canvas c(40, 10, kScreen);
  Render(line, c);
  EXPECT_EQ(c.At(0, 0), 0x808080u);  // raised: top in the second colour
  EXPECT_EQ(c.At(10, 3), 0x3F3F3Fu);
  EXPECT_EQ(c.At(10, 5), kScreen);  // below the line the bar shows through
  line.m_on = 1;
  line.Invalidate();
  Render(line, c);
  EXPECT_EQ(c.At(0, 0), 0x3F3F3Fu);
  EXPECT_EQ(c.At(10, 3), 0x808080u);
}

TEST(BarPushButton, PressedHeldDisabledStates) {
  BarHost host;
  CBarPushButton button;
  host.Add(button, "OK", 60, 24);
  button.m_shadeTop = button.m_shadeBottom = 0x000080;
  Canvas c(60, 24, kScreen);
  RECT inner{2, 2, 58, 22};
  struct Case {
    const char* name;
    int on, held, noFeedback, disabled;
    COLORREF corner;  // top-left bevel pixel
    COLORREF text;
  };
  const Case cases[] = {
      {"normal", 0, 0, 0, 0, 0x808080, 0xFFFFFF},   {"on", 1, 0, 0, 0, 0x3F3F3F, 0xFFFFFF},
      {"held", 0, 1, 0, 0, 0x3F3F3F, 0xFFFFFF},     {"held, no feedback", 0, 1, 1, 0, 0x808080, 0xFFFFFF},
      {"disabled", 0, 0, 0, 1, 0x808080, 0x808080},
  };
  for (const Case& k : cases) {
    button.m_on = k.on;
    button.m_noPressFeedback = k.noFeedback;
    button.SetState(k.held);
    button.EnableWindow(!k.disabled);
    Render(button, c);
    EXPECT_EQ(c.At(0, 0), k.corner) << k.name;
    EXPECT_EQ(c.At(59, 23), k.corner == 0x808080u ? 0x3F3F3Fu : 0x808080u) << k.name;
    EXPECT_GT(CountColour(c, inner, k.text), 5) << k.name;
    if (k.disabled) {
      EXPECT_EQ(CountColour(c, inner, 0xFFFFFF), 0) << k.name;
    }
    EXPECT_EQ(c.At(3, 3), ::HLStoRGB(0, 60, 240)) << k.name;  // shade, 0x000080 through HLS
  }
}

TEST(BarLampButton, LampColourFollowsOnAndSide) {
  BarHost host;
  CBarLampButton lamp;
  host.Add(lamp, "A1", 40, 30);
  lamp.SetStyle(CBarLampButton::kTop);
  Canvas c(40, 30, kScreen);
  Render(lamp, c);
  EXPECT_EQ(c.At(20, 8), 0x008000u);  // lamp (5, 5, 35, 11), off
  BYTE h, l, s;
  ::RGBtoHLS(0x008000, &h, &l, &s);
  EXPECT_EQ(c.At(5, 5), ::HLStoRGB(h, l - 20, s));  // sunken lamp bevel
  EXPECT_EQ(c.At(0, 0), 0x808080u);                          // raised button bevel
  lamp.m_on = 1;
  Render(lamp, c);
  EXPECT_EQ(c.At(20, 8), 0x00FF00u);
  EXPECT_GT(CountColour(c, RECT{4, 14, 36, 28}, 0xFFFFFF), 5);  // caption below the lamp

  lamp.SetStyle(CBarLampButton::kLeft);  // square lamp (5, 5, 25, 25)
  Render(lamp, c);
  EXPECT_EQ(c.At(15, 20), 0x00FF00u);
  EXPECT_NE(c.At(30, 8), 0x00FF00u);
  lamp.SetStyle(CBarLampButton::kBottom);  // lamp (5, 19, 35, 25)
  Render(lamp, c);
  EXPECT_EQ(c.At(20, 22), 0x00FF00u);
  EXPECT_NE(c.At(20, 8), 0x00FF00u);
}
