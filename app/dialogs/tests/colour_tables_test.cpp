/*
 * Follows colours from the plain table up to the device palette. ColorTable holds the entries,
 * StdColors and PalVEL supply fixed and computed ones, and ColorBox chooses among them by count,
 * mode and device. On a true-colour display ColorBox answers with RGB values; on a palette display
 * it answers with palette indices, and ColorBoxSelection puts the palette into a DC for a limited
 * scope. The screen depth therefore has to be set before the DC is created and the box is filled.
 */
#include <gtest/gtest.h>
#include <win32/gdi.h>
#include <win32/surface.h>

#include <string>

#include "ColorBox.h"
#include "ColorBoxSelection.h"
#include "PalVEL.h"
#include "StdColors.h"
#include "device_caps.h"
#include <tqchart.h>


TEST(ColorTable, IndexRulesAndBounds) {
  ColorTable t;
  EXPECT_EQ(t.GetColor(0), 0u);  // empty table: no crash
  EXPECT_EQ(t.SetColor(0, 1), 0);
  ASSERT_TRUE(t.Setup(3));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.SetColor(i, 0x10 * (i + 1)), 1);
  EXPECT_EQ(t.SetColor(3, 7), 0);
  EXPECT_EQ(t.SetColor(-1, 7), 0);
  // Reading outside the table doesn't fail: an index below zero gives the last entry and one past
  // the end gives the first. Writing outside it is refused.
  EXPECT_EQ(t.GetColor(-1), 0x30u);
  EXPECT_EQ(t.GetColor(3), 0x10u);
  EXPECT_EQ(t.GetColor(1), 0x20u);
  // A refused Setup also drops the three entries, so the count falls to 0.
  EXPECT_FALSE(t.Setup(0));
  EXPECT_EQ(t.GetCount(), 0);
}

TEST(StdColors, SplitTakesBothEnds) {
  // Eight of the twenty colours are the first four and the last four: index 3 is standard colour
  // 3, index 4 is 16 and index 7 is 19.
  StdColors eight(8);
  EXPECT_EQ(eight.GetSplitColor(0), 0x000000u);
  EXPECT_EQ(eight.GetSplitColor(3), 0x008080u);
  EXPECT_EQ(eight.GetSplitColor(4), 0xFF0000u);  // standard colour 16
  EXPECT_EQ(eight.GetSplitColor(7), 0xFFFFFFu);
  EXPECT_EQ(StdColors(0).GetCount(), 20);  // out-of-range counts keep 20
  EXPECT_EQ(StdColors(21).GetCount(), 20);
}

class ColorBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { W32SetScreenMetrics(1280, 1024, 32, 96); }
  void TearDown() override { W32SetScreenMetrics(1280, 1024, 32, 96); }
  HDC Screen() { return screen_ = CreateDC("DISPLAY", nullptr, nullptr, nullptr); }
  // Runs after the test body's objects are gone, so a ColorBoxSelection there can still restore
  // the palette on this DC.
  ~ColorBoxTest() override {
    if (screen_) DeleteDC(screen_);
  }
  HDC screen_ = nullptr;
};

TEST_F(ColorBoxTest, GreyRampOfFour) {
  ColorBox box;
  ASSERT_EQ(box.SetNumColors(4, 1, Screen()), 1);
  EXPECT_FALSE(box.UsingPalette());
  // The steps are 256 / 4 = 0x40 apart, but the last entry is full white instead of 0xC0.
  const COLORREF expected[] = {0x000000, 0x404040, 0x808080, 0xFFFFFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(box.GetColor(i), expected[i]) << i;
}

TEST_F(ColorBoxTest, ColourRampBetweenSettingsColours) {
  PalVEL pal;
  ASSERT_EQ(pal.Setup(128, 0, 0, RampColors{}), 1);
  EXPECT_EQ(pal.GetColor(0), 0x000000u);
  EXPECT_EQ(pal.GetColor(1), 0xFF0000u);
  EXPECT_EQ(pal.GetColor(127), 0x0000FFu);
  EXPECT_EQ(pal.GetColor(128), 0u);  // past the end
  // Hue falls steadily from blue (160) to red (0) along the ramp.
  BYTE previous = 161;
  // Starting from 161 lets the first hue of 160 pass; equal neighbours are allowed because hues
  // are whole numbers.
  for (int i = 1; i < 128; ++i) {
    BYTE h, l, s;
    RGBtoHLS(pal.GetColor(i), &h, &l, &s);
    EXPECT_LE(h, previous) << i;
    previous = h;
  }

  ColorBox box;
  ASSERT_EQ(box.SetNumColors(128, 0, Screen()), 1);
  EXPECT_FALSE(box.UsingPalette());
  EXPECT_EQ(box.GetColor(1), 0xFF0000u);
  EXPECT_EQ(box.GetColor(126), pal.GetColor(126));
  // The box replaces the last entry with white: PalVEL has red at 127, while entry 126 is the same
  // in both.
  EXPECT_EQ(box.GetColor(127), 0xFFFFFFu);
  EXPECT_EQ(box.GetColor(-1), 0xFFFFFFu);
  EXPECT_EQ(box.GetColor(133), 0x000000u);
}

TEST_F(ColorBoxTest, StandardColoursWithoutDevice) {
  ColorBox box;
  ASSERT_EQ(box.SetNumColors(8, 0, nullptr), 1);  // no DC counts as a 16-colour device
  const COLORREF expected[] = {0x000000, 0x000080, 0x008000, 0x008080, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(box.GetColor(i), expected[i]) << i;
  PalVEL odd;
  ASSERT_EQ(odd.Setup(5, 0, 1, RampColors{}), 1);
  EXPECT_EQ(odd.GetColor(2), 0x000000u);  // the middle entry of an odd count
  EXPECT_EQ(odd.GetColor(4), 0xFFFFFFu);
}

TEST_F(ColorBoxTest, CountLimits) {
  ColorBox box;
  ASSERT_EQ(box.SetNumColors(4, 1, Screen()), 1);
  // The limit is 236. A refused count also clears the four greys set up before, so no stale
  // colours remain.
  EXPECT_EQ(box.SetNumColors(237, 0, Screen()), 0);
  EXPECT_EQ(box.Table().GetCount(), 0);
  EXPECT_FALSE(box.HasPalette());
  EXPECT_EQ(box.SetNumColors(0, 0, Screen()), 0);
  EXPECT_EQ(box.SetNumColors(236, 0, Screen()), 1);
  EXPECT_EQ(box.Table().GetCount(), 236);
  // A single colour: the ramp has no room for its first colour.
  EXPECT_EQ(box.SetNumColors(1, 0, Screen()), 1);
  // Entry 0 is both first and last here, and the white of the last entry wins over the black of
  // the first.
  EXPECT_EQ(box.GetColor(0), 0xFFFFFFu);
}

TEST_F(ColorBoxTest, PaletteDisplayPaintsWithIndices) {
  W32SetScreenMetrics(800, 600, 8, 96);
  HDC dc = Screen();
  ASSERT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
  EXPECT_EQ(IsLowColorDevice(dc), 0);
  ColorBox box;
  ASSERT_EQ(box.SetNumColors(16, 0, dc), 1);
  EXPECT_TRUE(box.UsingPalette());
  // The high byte 1 marks a palette index, held in the low word. Out-of-range indices are clamped
  // here, -1 to 0 and 21 to 15, unlike the RGB lookup, where -1 gives the last entry.
  EXPECT_EQ(box.GetColor(-1), 0x01000000u);
  EXPECT_EQ(box.GetColor(21), 0x0100000Fu);
  EXPECT_EQ(box.GetColor(3), 0x01000003u);
  EXPECT_EQ(box.Table().GetColor(1), 0xFF0000u);  // the RGB table is still filled

  // Kept to show that leaving the inner scope puts the same palette back and returns the select
  // count to 0.
  HPALETTE before = static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL));
  {
    ColorBoxSelection sel(&box, dc, ColorBoxSelection::kRealizeOnRestore);
    EXPECT_EQ(box.GetSelectCount(), 1);
    EXPECT_NE(GetCurrentObject(dc, OBJ_PAL), before);
  }
  EXPECT_EQ(box.GetSelectCount(), 0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), before);
}

TEST_F(ColorBoxTest, SelectionWithoutPaletteDoesNothing) {
  HDC dc = Screen();
  ColorBox empty;
  ColorBoxSelection none(&empty, dc, 0);
  EXPECT_EQ(empty.Select(dc, FALSE), nullptr);
  EXPECT_EQ(empty.Deselect(dc, nullptr, FALSE, FALSE), 0);
  ColorBox trueColour;
  ASSERT_EQ(trueColour.SetNumColors(8, 0, dc), 1);
  EXPECT_EQ(trueColour.Select(dc, FALSE), nullptr);  // palette never created on a true-colour display
  EXPECT_EQ(trueColour.GetSelectCount(), 0);
}
