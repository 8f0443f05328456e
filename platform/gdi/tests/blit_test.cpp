// Block transfers: ternary raster codes, monochrome conversions, stretching, scrolling onto itself.
#include <gtest/gtest.h>

#include <katesting/canvas.h>

namespace {

TEST(Blit, RasterCodesCombinePatternSourceAndDestination) {
  const COLORREF S = RGB(0xF0, 0x0F, 0xAA), D = RGB(0xCC, 0x33, 0x55), P = RGB(0x81, 0x42, 0x24);
  auto bits = [](COLORREF c) { return c; };
  struct Case {
    DWORD rop;
    COLORREF want;
  } cases[] = {
      {SRCCOPY, S},
      {SRCPAINT, bits(S) | bits(D)},
      {SRCAND, bits(S) & bits(D)},
      {SRCINVERT, bits(S) ^ bits(D)},
      {SRCERASE, bits(S) & (~bits(D) & 0xFFFFFF)},
      {NOTSRCCOPY, ~bits(S) & 0xFFFFFF},
      {NOTSRCERASE, ~(bits(S) | bits(D)) & 0xFFFFFF},
      {MERGECOPY, bits(P) & bits(S)},
      {MERGEPAINT, (~bits(S) | bits(D)) & 0xFFFFFF},
      {PATCOPY, P},
      {PATINVERT, bits(P) ^ bits(D)},
      {PATPAINT, (bits(P) | ~bits(S) | bits(D)) & 0xFFFFFF},
      {DSTINVERT, ~bits(D) & 0xFFFFFF},
      {BLACKNESS, RGB(0, 0, 0)},
      {WHITENESS, RGB(255, 255, 255)},
      {0x00E20746, (bits(S) & bits(P)) | (bits(D) & ~bits(S) & 0xFFFFFF)},  // P where S is set, else D: a code without a shortcut
  };
  for (const Case& c : cases) {
    Canvas src(8, 8, S), dst(8, 8, D);
    HBRUSH brush = CreateSolidBrush(P);
    HGDIOBJ old = SelectObject(dst.dc, brush);
    ASSERT_TRUE(BitBlt(dst.dc, 2, 2, 4, 4, src.dc, 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(dst.At(3, 3), c.want) << std::hex << c.rop;
    EXPECT_EQ(dst.At(1, 1), D) << std::hex << c.rop;  // outside the block
    EXPECT_EQ(dst.At(6, 6), D) << std::hex << c.rop;
    DeleteObject(SelectObject(dst.dc, old));
  }
}

TEST(Blit, MonochromeMaskTakesTextAndBackgroundColoursAndColourToMonoUsesBackground) {
  // A 1-bit mask: 0 bits become the destination's text colour, 1 bits its background colour.
  static const BYTE rows[4][2] = {{0xF0, 0}, {0xF0, 0}, {0x0F, 0}, {0x0F, 0}};
  HBITMAP mask = CreateBitmap(8, 4, 1, 1, rows);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldMask = SelectObject(mdc, mask);
  Canvas dst(8, 4, RGB(9, 9, 9));
  SetTextColor(dst.dc, RGB(255, 0, 0));
  SetBkColor(dst.dc, RGB(0, 0, 255));
  BitBlt(dst.dc, 0, 0, 8, 4, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dst.At(7, 0), RGB(255, 0, 0));
  EXPECT_EQ(dst.At(0, 3), RGB(255, 0, 0));
  EXPECT_EQ(dst.At(7, 3), RGB(0, 0, 255));

  // Colour to monochrome: pixels of the source's background colour become white, the rest black.
  Canvas colour(8, 4, RGB(10, 200, 30));
  SetPixel(colour.dc, 2, 1, RGB(1, 2, 3));
  SetBkColor(colour.dc, RGB(10, 200, 30));
  BitBlt(mdc, 0, 0, 8, 4, colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mdc, 2, 1), RGB(0, 0, 0));

  // The transparent-draw idiom: AND with the mask, then XOR the image.
  Canvas scene(8, 4, RGB(50, 60, 70));
  Canvas image(8, 4, RGB(0, 0, 0));
  SetPixel(image.dc, 2, 1, RGB(200, 0, 0));
  SetTextColor(scene.dc, RGB(0, 0, 0));
  SetBkColor(scene.dc, RGB(255, 255, 255));
  BitBlt(scene.dc, 0, 0, 8, 4, mdc, 0, 0, SRCAND);
  BitBlt(scene.dc, 0, 0, 8, 4, image.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(scene.At(2, 1), RGB(200, 0, 0));
  EXPECT_EQ(scene.At(0, 0), RGB(50, 60, 70));
  SelectObject(mdc, oldMask);
  DeleteObject(mask);
  DeleteDC(mdc);
}

TEST(Blit, NewMemoryDCMakesMonochromeCompatibleBitmaps) {
  HDC mdc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(mdc, 4, 4);
  BITMAP bm;
  ASSERT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidth, 4);
  DeleteObject(b);
  DeleteDC(mdc);
}

TEST(Blit, ScrollOntoItselfAndStretch) {
  Canvas cv(16, 16);
  for (int x = 0; x < 16; ++x) SetPixel(cv.dc, x, 0, RGB(x * 10, 0, 0));
  BitBlt(cv.dc, 0, 1, 16, 15, cv.dc, 0, 0, SRCCOPY);  // move everything down one row
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(cv.At(x, 1), RGB(x * 10, 0, 0));
    EXPECT_EQ(cv.At(x, 2), RGB(255, 255, 255));
  }
  Canvas small(2, 2, RGB(0, 0, 0));
  SetPixel(small.dc, 1, 0, RGB(255, 0, 0));
  Canvas big(8, 8);
  StretchBlt(big.dc, 0, 0, 8, 8, small.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(big.At(5, 2), RGB(255, 0, 0));
  EXPECT_EQ(big.At(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(big.At(5, 6), RGB(0, 0, 0));
  // A negative width mirrors.
  StretchBlt(big.dc, 7, 0, -8, 8, small.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(big.At(1, 1), RGB(255, 0, 0));
}

// A bitmap copied onto itself shifted either way, across and down, shows the
// picture as it stood before the copy: no row or column is read after the
// copy wrote it. The clip has two pieces on the same rows.
TEST(Blit, ScrollOntoItselfReadsThePictureBeforeTheCopy) {
  auto colour = [](int x, int y) { return RGB(10 * x + 1, 20 * y + 2, 7); };
  const struct Shift {
    int dx, dy;
  } shifts[] = {{-3, 0}, {3, 0}, {0, -2}, {0, 2}, {2, -1}, {-1, 3}};
  for (const Shift& s : shifts) {
    Canvas cv(20, 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) SetPixel(cv.dc, x, y, colour(x, y));
    HRGN clip = CreateRectRgn(0, 0, 8, 12), right = CreateRectRgn(10, 2, 20, 11);
    CombineRgn(clip, clip, right, RGN_OR);
    SelectClipRgn(cv.dc, clip);
    // The block (1, 1) 18 x 10 moved by the shift.
    BitBlt(cv.dc, 1 + s.dx, 1 + s.dy, 18, 10, cv.dc, 1, 1, SRCCOPY);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inClip = x < 8 || (x >= 10 && y >= 2 && y < 11);
        const int sx = x - s.dx, sy = y - s.dy;
        const bool copied = inClip && sx >= 1 && sx < 19 && sy >= 1 && sy < 11;
        EXPECT_EQ(cv.At(x, y), copied ? colour(sx, sy) : colour(x, y)) << s.dx << "," << s.dy << " at " << x << "," << y;
      }
    }
    SelectClipRgn(cv.dc, nullptr);
    DeleteObject(clip);
    DeleteObject(right);
  }
}

// A straight copy between two bitmaps lands exactly where a pixel-by-pixel
// copy would: inside the clip region only, shifted by the viewport origin, and
// only from the part of the source rectangle that lies on the source bitmap.
TEST(Blit, StraightCopyKeepsToTheClipAndTheSourceBitmap) {
  Canvas src(20, 12, RGB(0, 0, 0)), dst(24, 16);
  auto colour = [](int x, int y) { return RGB(10 * x + 1, 20 * y + 2, 7); };
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) SetPixel(src.dc, x, y, colour(x, y));
  // A clip of two pieces, with a gap between them on the same rows.
  HRGN clip = CreateRectRgn(0, 0, 9, 16), right = CreateRectRgn(12, 3, 24, 13);
  CombineRgn(clip, clip, right, RGN_OR);
  SelectClipRgn(dst.dc, clip);
  SetViewportOrgEx(dst.dc, 2, 1, nullptr);
  // 22 x 14 from source (-3, -2): the source runs off its bitmap on every side.
  BitBlt(dst.dc, 0, 0, 22, 14, src.dc, -3, -2, SRCCOPY);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inClip = (x < 9) || (x >= 12 && y >= 3 && y < 13);
      const int bx = x - 2, by = y - 1;  // block position
      const int sx = bx - 3, sy = by - 2;
      const bool copied = inClip && bx >= 0 && bx < 22 && by >= 0 && by < 14 && sx >= 0 && sx < 20 &&
                          sy >= 0 && sy < 12;
      EXPECT_EQ(dst.At(x, y), copied ? colour(sx, sy) : RGB(255, 255, 255)) << x << "," << y;
    }
  }
  SelectClipRgn(dst.dc, nullptr);
  DeleteObject(clip);
  DeleteObject(right);
}

TEST(Blit, PatBltInvertsAndBitBltRejectsASourceLessDC) {
  Canvas cv(8, 8, RGB(0, 0, 0));
  PatBlt(cv.dc, 0, 0, 4, 8, DSTINVERT);
  EXPECT_EQ(cv.At(3, 3), RGB(255, 255, 255));
  EXPECT_EQ(cv.At(4, 3), RGB(0, 0, 0));
  HDC info = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_FALSE(BitBlt(cv.dc, 0, 0, 4, 4, info, 0, 0, SRCCOPY));
  EXPECT_FALSE(PatBlt(cv.dc, 0, 0, 4, 4, SRCCOPY));  // a code that needs a source
  DeleteDC(info);
}

}  // namespace
