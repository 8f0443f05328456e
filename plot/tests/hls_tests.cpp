// The integer HLS conversions the program uses for shades and greyed colours.
#include <tqchart.h>

#include <gtest/gtest.h>

TEST(Hls, KnownConversions) {
  BYTE h, l, s;
  RGBtoHLS(0x0000FF, &h, &l, &s);  // red
  EXPECT_EQ(h, 0);
  EXPECT_EQ(l, 120);
  EXPECT_EQ(s, 240);
  RGBtoHLS(0x808080, &h, &l, &s);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(HLStoRGB(160, 120, 240), 0xFF0000u);  // blue
  EXPECT_EQ(HLStoRGB(80, 120, 240), 0x00FF00u);   // green
  RGBtoHLS(0x00FF00, &h, nullptr, nullptr);       // null outputs are allowed
  EXPECT_EQ(h, 80);
  // Round trips of the primary and secondary colours.
  for (COLORREF c : {0x0000FFu, 0x00FFFFu, 0xFF00FFu, 0xFFFF00u, 0x000080u}) {
    RGBtoHLS(c, &h, &l, &s);
    EXPECT_EQ(HLStoRGB(h, l, s), c) << std::hex << c;
  }
}


TEST(Hls, WrappedHueAndLowLightness) {
  // A hue of 0 asks hue-to-value for 0 - 80, which wraps as a 16-bit number.
  EXPECT_EQ(HLStoRGB(0, 120, 240), 0x0000FFu);  // red
  // Lightness 0 is black whatever the hue; saturation 0 is grey L * 255 / 240.
  EXPECT_EQ(HLStoRGB(40, 0, 240), 0x000000u);
  EXPECT_EQ(HLStoRGB(0, 60, 0), RGB(63, 63, 63));
  // A lightness byte reduced by 60 below 0 wraps to a light colour (the greyed register colour).
  BYTE h, l, s;
  RGBtoHLS(0x000040, &h, &l, &s);  // dark red: L 30
  EXPECT_EQ(l, 30);
  BYTE greyed = static_cast<BYTE>(l - 60);
  EXPECT_EQ(greyed, 226);
  COLORREF light = HLStoRGB(h, greyed, s);
  EXPECT_GT(GetRValue(light), 200);
}
