/*
 * Renders a CBarLabel onto a canvas and judges the text by where its exact colour appears, since
 * glyph shapes depend on the font. Each test creates the control in a BarHost, sets the public
 * fields, and only then renders, because drawing reads them. The colours are chosen to differ from
 * the canvas background, so text can be found by scanning.
 */
#include <gtest/gtest.h>

#include "CBarLabel.h"
#include "bar_host.h"

namespace {
constexpr COLORREF kScreen = 0x405060;
constexpr COLORREF kSeg1 = 0x0000FF, kSeg2 = 0x00FF00, kSeg3 = 0xFF0000;

// Leftmost and rightmost column holding `colour`, or (-1, -1).
std::pair<int, int> Columns(const Canvas& c, COLORREF colour) {
  int lo = -1, hi = -1;
  // Columns are scanned from left to right, so the first hit fixes lo and the last one leaves hi
  // at the rightmost column.
  for (int x = 0; x < c.width; ++x)
    for (int y = 0; y < c.height; ++y)
      if (c.At(x, y) == colour) {
        if (lo < 0) lo = x;
        hi = x;
      }
  return {lo, hi};
}
}  // namespace

TEST(BarLabel, TabSegmentsTakeTheirColoursInOrder) {
  BarHost host;
  CBarLabel label;
  host.Add(label, "AAA\tBBB\tCCC", 150, 30);
  label.m_segmentColors[0] = kSeg1;
  label.m_segmentColors[1] = kSeg2;
  label.m_segmentColors[2] = kSeg3;
  Canvas c(150, 30, kScreen);
  Render(label, c);
  auto a = Columns(c, kSeg1), b = Columns(c, kSeg2), d = Columns(c, kSeg3);
  ASSERT_GE(a.first, 0);
  ASSERT_GE(b.first, 0);
  ASSERT_GE(d.first, 0);
  EXPECT_LT(a.second, b.first);
  EXPECT_LT(b.second, d.first);
  EXPECT_EQ(c.At(5, 15), kScreen);  // transparent: the bar shows beside the text
  EXPECT_EQ(c.At(0, 0), 0x3F3F3Fu);                                      // sunken bevel

  label.EnableWindow(FALSE);
  // The canvas still holds the first render, so the segment colours vanish only if this one covers
  // all of their pixels.
  Render(label, c);
  EXPECT_EQ(Columns(c, kSeg1).first, -1);
  EXPECT_EQ(Columns(c, kSeg2).first, -1);
  EXPECT_GE(Columns(c, 0x808080).first, 0);
}

TEST(BarLabel, OneLineInATwoLineLabelStaysInTheUpperHalf) {
  BarHost host;
  CBarLabel label;
  host.Add(label, "Level", 80, 40);
  label.m_lines = 2;
  label.m_transparent = 0;
  label.m_textColor = 0xFFFFFF;
  Canvas c(80, 40, kScreen);
  Render(label, c);
  EXPECT_EQ(c.At(40, 30), 0x00FF00u);  // opaque background
  int upper = 0, lower = 0;
  // The four-pixel margin keeps the border out of the counts; row 20 is the middle of the 40-pixel
  // label.
  for (int y = 4; y < 36; ++y)
    for (int x = 4; x < 76; ++x) (y < 20 ? upper : lower) += c.At(x, y) == 0xFFFFFFu;
  EXPECT_GT(upper, 5);
  EXPECT_EQ(lower, 0);
}

TEST(BarLabel, AutomaticFontFitsTheHeight) {
  BarHost host;
  CBarLabel label;
  host.Add(label, "8", 60, 20);
  label.SetBevel(FALSE);
  // Size -1 asks for the automatic fit; m_fittedSize is read only after Render.
  label.SetFontSize(-1);
  label.m_textColor = 0xFFFFFF;
  Canvas c(60, 20, kScreen);
  Render(label, c);
  EXPECT_GE(label.m_fittedSize, 1);
  EXPECT_LT(label.m_fittedSize, 40);
  HDC dc = c.dc;
  // Rebuilds the font at the fitted size to show that it is the largest one that fits: its text is
  // at most 20 pixels high, and one size up is higher.
  HFONT font = CreateFont(label.m_fittedSize, 0, 0, 0, 700, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s;
  GetTextExtentPoint32(dc, "0123456789yhABGYH", 17, &s);
  EXPECT_LE(s.cy, 20);
  // SelectObject returns the font it replaces, so the font is out of the DC before it is deleted.
  DeleteObject(SelectObject(dc, old));
  HFONT bigger = CreateFont(label.m_fittedSize + 1, 0, 0, 0, 700, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
  old = SelectObject(dc, bigger);
  GetTextExtentPoint32(dc, "0123456789yhABGYH", 17, &s);
  EXPECT_GT(s.cy, 20);
  DeleteObject(SelectObject(dc, old));
  EXPECT_GT(CountColour(c, RECT{0, 0, 60, 20}, 0xFFFFFF), 5);
}
