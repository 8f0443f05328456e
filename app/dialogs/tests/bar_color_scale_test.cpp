#include <gtest/gtest.h>

#include "CBarColorScale.h"
#include "ColorBox.h"
#include "bar_host.h"

namespace {
struct FakeSource : ColorScaleSource {
  ColorBox box;
  int count = 3;
  bool shows = true;
  ColorBox* SpectrographColors() override { return &box; }
  int SpectrographColorCount() override { return count; }
  bool ShowsSpectrograph() override { return shows; }
  COLORREF DisabledTextColor() override { return 0x112233; }
};
}  // namespace

TEST(BarColorScale, StripsFromTheColourSet) {
  BarHost host;
  CBarColorScale scale;
  host.Add(scale, "", 106, 16);  // inner width 100
  FakeSource source;
  ASSERT_EQ(source.box.SetNumColors(3, 1, nullptr), 1);  // grey: 0x000000, 0x555555, white
  scale.SetSource(&source);
  Canvas c(106, 16, 0x405060);
  Render(scale, c);
  EXPECT_EQ(c.At(0, 0), 0x3F3F3Fu);
  EXPECT_EQ(c.At(3, 8), 0xFFFFFFu);
  EXPECT_EQ(c.At(35, 8), 0xFFFFFFu);   // first strip 0..33
  EXPECT_EQ(c.At(36, 8), 0x555555u);   // second 33..66: colour 1
  EXPECT_EQ(c.At(68, 8), 0x555555u);
  EXPECT_EQ(c.At(69, 8), 0x000000u);   // third 66..100: colour 0
  EXPECT_EQ(c.At(102, 8), 0x000000u);

  source.shows = false;  // no spectrograph: flat strips
  Render(scale, c);
  EXPECT_EQ(c.At(3, 8), 0x112233u);
  EXPECT_EQ(c.At(69, 8), 0x112233u);
  source.shows = true;
  source.box.Release();  // no colour table yet
  Render(scale, c);
  EXPECT_EQ(c.At(50, 8), 0x112233u);
  source.count = 0;
  Canvas fresh(106, 16, 0x405060);
  Render(scale, fresh);  // no strips at all: the bar shows inside the bevel
  EXPECT_EQ(fresh.At(50, 8), 0x405060u);
}
