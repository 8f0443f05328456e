// Device context state: clipping, mapping modes, saved states, palettes, device caps, surface DCs.
#include <gtest/gtest.h>

#include <katesting/canvas.h>

namespace {

// Sets device context state, draws a shape and then reads pixels or state back to see whether the
// setting took effect. Most tests use a canvas of their own, while the surface test reads the
// pixel memory directly to tell surface coordinates from those of the DC. The screen metrics are
// shared by the whole process, so the test that changes them sets them again at its end. Objects
// selected into a DC are normally swapped out before they are deleted, and the last test covers
// what happens when they are not.
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

TEST(Clip, IntersectExcludeAndRegionsLimitDrawing) {
  Canvas cv(40, 40);
  IntersectClipRect(cv.dc, 10, 10, 30, 30);
  // The hole makes the region complex, but its box is still that of the outer square, 10 to 30.
  ExcludeClipRect(cv.dc, 15, 15, 20, 20);
  RECT box;
  EXPECT_EQ(GetClipBox(cv.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 30);
  RECT all{0, 0, 40, 40};
  FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(cv.At(10, 10), kBlack);
  EXPECT_EQ(cv.At(29, 29), kBlack);
  EXPECT_EQ(cv.At(30, 30), kWhite);
  EXPECT_EQ(cv.At(9, 20), kWhite);
  EXPECT_EQ(cv.At(17, 17), kWhite);
  EXPECT_EQ(GetPixel(cv.dc, 5, 5), CLR_INVALID);  // outside the clip region

  // A polygon region: a triangle; a NULL region removes clipping.
  POINT tri[] = {{0, 0}, {40, 0}, {0, 40}};
  // The slanted edge runs where x + y is 40: (5, 5) lies inside and (35, 35) outside.
  HRGN rgn = CreatePolygonRgn(tri, 3, ALTERNATE);
  SelectClipRgn(cv.dc, rgn);
  cv.Clear(kWhite);
  FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(cv.At(5, 5), kBlack);
  EXPECT_EQ(cv.At(35, 35), kWhite);
  SelectClipRgn(cv.dc, nullptr);
  FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(cv.At(35, 35), kBlack);
  DeleteObject(rgn);
}

TEST(Clip, CombineRgnOperations) {
  // CombineRgn needs an existing region as its target, so r starts out empty and is overwritten by
  // each call.
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), r = CreateRectRgn(0, 0, 0, 0);
  // The squares overlap from 5 to 10. The point (7, 7) is thus in the AND but not in the XOR or
  // DIFF, and (12, 2) is inside the box of the OR but in neither square.
  struct Case {
    int mode, result;
    POINT in, out;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.result) << c.mode;
    EXPECT_TRUE(PtInRegion(r, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(r, c.out.x, c.out.y)) << c.mode;
  }
  EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
  RECT box;
  CombineRgn(r, a, b, RGN_OR);
  GetRgnBox(r, &box);
  EXPECT_EQ(box.right, 15);
  EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_AND), ERROR);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(r);
}

TEST(Mapping, AnisotropicAndIsotropicConversions) {
  Canvas cv(100, 100);
  SetMapMode(cv.dc, MM_ANISOTROPIC);
  SetWindowOrgEx(cv.dc, 100, 50, nullptr);
  SetWindowExtEx(cv.dc, 1000, -500, nullptr);  // y grows upwards
  SetViewportOrgEx(cv.dc, 10, 90, nullptr);
  SetViewportExtEx(cv.dc, 80, 80, nullptr);
  // Device x is (x - 100) * 80 / 1000 + 10 and device y is (y - 50) * 80 / -500 + 90. For (600,
  // 300) that gives 40 + 10 = 50 and -40 + 90 = 50.
  POINT p[] = {{100, 50}, {1100, 50}, {100, 550}, {600, 300}};
  LPtoDP(cv.dc, p, 4);
  EXPECT_EQ(p[0].x, 10);
  EXPECT_EQ(p[0].y, 90);
  EXPECT_EQ(p[1].x, 90);
  EXPECT_EQ(p[2].y, 10);
  EXPECT_EQ(p[3].x, 50);
  EXPECT_EQ(p[3].y, 50);
  DPtoLP(cv.dc, p, 4);
  EXPECT_EQ(p[3].x, 600);
  EXPECT_EQ(p[3].y, 300);
  // A rectangle in logical units lands where the mapping puts it.
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(cv.dc, 100, 550, 600, 300);  // device 10..50 x 10..50
  SetMapMode(cv.dc, MM_TEXT);
  RECT b = cv.Bounds();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.right, 49);  // null pen: one pixel smaller
  EXPECT_EQ(b.bottom, 49);

  // MM_ISOTROPIC keeps one unit equally long on both axes.
  SetMapMode(cv.dc, MM_ISOTROPIC);
  SetWindowExtEx(cv.dc, 100, 100, nullptr);
  // With equal window extents the larger viewport side shrinks to the smaller, so 200 x 50 becomes
  // 50 x 50.
  SetViewportExtEx(cv.dc, 200, 50, nullptr);
  SIZE vp;
  GetViewportExtEx(cv.dc, &vp);
  EXPECT_EQ(vp.cx, 50);
  EXPECT_EQ(vp.cy, 50);
  // MM_TEXT ignores extents.
  SetMapMode(cv.dc, MM_TEXT);
  SetWindowExtEx(cv.dc, 7, 7, nullptr);
  SIZE we;
  GetWindowExtEx(cv.dc, &we);
  EXPECT_EQ(we.cx, 1);
}

TEST(State, SaveAndRestoreDC) {
  Canvas cv(20, 20);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  int level = SaveDC(cv.dc);
  ASSERT_GT(level, 0);
  // The pen returned here is the one that was selected at the time of the save, so it is what the
  // restore must bring back.
  HGDIOBJ before = SelectObject(cv.dc, red);
  SetROP2(cv.dc, R2_XORPEN);
  SetMapMode(cv.dc, MM_ANISOTROPIC);
  IntersectClipRect(cv.dc, 0, 0, 2, 2);
  SaveDC(cv.dc);
  SetTextColor(cv.dc, RGB(1, 2, 3));
  // Restoring to the first level also drops the second save made above it, which is why the level
  // cannot be restored again.
  ASSERT_TRUE(RestoreDC(cv.dc, level));
  EXPECT_EQ(GetROP2(cv.dc), R2_COPYPEN);
  EXPECT_EQ(GetMapMode(cv.dc), MM_TEXT);
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), before);
  RECT box;
  EXPECT_EQ(GetClipBox(cv.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 20);
  EXPECT_FALSE(RestoreDC(cv.dc, level));  // already popped
  DeleteObject(red);
}

TEST(Palette, PaletteIndexColoursResolveThroughTheSelectedPalette) {
  Canvas cv(4, 4);
  // LOGPALETTE ends in an array of one entry; the two entries placed right behind it make room for
  // three, and e runs on into them.
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[2];
  } lp{};
  lp.head.palVersion = 0x300;
  lp.head.palNumEntries = 3;
  PALETTEENTRY* e = lp.head.palPalEntry;
  e[0] = {10, 20, 30, 0};
  e[1] = {200, 100, 50, 0};
  e[2] = {1, 2, 3, 0};
  HPALETTE pal = CreatePalette(&lp.head);
  ASSERT_NE(pal, nullptr);
  HPALETTE old = SelectPalette(cv.dc, pal, FALSE);
  RealizePalette(cv.dc);
  SetPixel(cv.dc, 1, 1, PALETTEINDEX(1));
  EXPECT_EQ(cv.At(1, 1), RGB(200, 100, 50));
  HBRUSH b = CreateSolidBrush(PALETTEINDEX(2));
  RECT r{2, 2, 4, 4};
  FillRect(cv.dc, &r, b);
  EXPECT_EQ(cv.At(3, 3), RGB(1, 2, 3));
  // Entry 1 differs by 10 in each channel, far less than the other two.
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(190, 110, 40)), 1u);
  SelectPalette(cv.dc, old, FALSE);
  DeleteObject(b);
  DeleteObject(pal);
  // The entries are still good, so the version alone causes the refusal.
  lp.head.palVersion = 0x200;
  EXPECT_EQ(CreatePalette(&lp.head), nullptr);
  HPALETTE half = CreateHalftonePalette(cv.dc);
  // With no buffer the call returns the number of entries in the palette.
  EXPECT_EQ(GetPaletteEntries(half, 0, 0, nullptr), 256u);
  DeleteObject(half);
}

TEST(Device, ScreenMetricsDriveDeviceCaps) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
  // The DC was made before this change, yet it must report the new values: the metrics are read at
  // the time of the query.
  W32SetScreenMetrics(800, 600, 8, 120);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 120);
  EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
  EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), 20);
  // Left at 800 x 600 and 8 bits, the metrics would carry over into later tests.
  W32SetScreenMetrics(1280, 1024, 32, 96);
  DeleteDC(screen);
}

TEST(Device, SurfaceDCDrawsAtItsOriginInsideItsClip) {
  W32Surface* s = W32CreateSurface(50, 40);
  // Running straight through the pixels relies on a new surface having a stride equal to its
  // width.
  for (int i = 0; i < 50 * 40; ++i) W32SurfacePixels(s)[i] = 0xFFFFFF;
  HRGN clip = CreateRectRgn(10, 10, 30, 25);
  HDC dc = W32CreateSurfaceDC(s, POINT{10, 10}, clip);
  DeleteObject(clip);  // the DC keeps its own copy
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, 100, 100);
  // The pointer and stride are fetched on each call, so this keeps working after W32ResizeSurface
  // has replaced the storage.
  auto px = [&](int x, int y) { return W32SurfacePixels(s)[y * W32SurfaceStride(s) + x]; };
  EXPECT_EQ(px(10, 10), 0u);
  EXPECT_EQ(px(29, 24), 0u);
  EXPECT_EQ(px(30, 24), 0xFFFFFFu);
  EXPECT_EQ(px(9, 10), 0xFFFFFFu);
  EXPECT_EQ(px(20, 25), 0xFFFFFFu);
  RECT box;
  // The box is relative to the DC's origin: 10 to 30 across becomes 0 to 20, and 10 to 25 down
  // becomes 0 to 15.
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 15);
  // Moving the origin keeps the application's drawing in device coordinates.
  W32SetSurfaceDCClip(dc, POINT{0, 0}, nullptr);
  SetPixel(dc, 45, 35, RGB(255, 0, 0));
  EXPECT_EQ(px(45, 35), 0xFF0000u);
  EXPECT_EQ(GetPixel(dc, 45, 35), RGB(255, 0, 0));
  // The pixel moves in memory from index 35 * 50 + 45 to 35 * 60 + 45 but must keep its place in
  // the picture. The drawing that follows lies outside the old size, so the DC has to notice the
  // new one.
  ASSERT_TRUE(W32ResizeSurface(s, 60, 50));
  EXPECT_EQ(px(45, 35), 0xFF0000u);
  SetPixel(dc, 55, 45, RGB(0, 255, 0));
  EXPECT_EQ(px(55, 45), 0x00FF00u);
  W32DeleteSurfaceDC(dc);
  W32DestroySurface(s);
}

TEST(Objects, DeletingSelectedObjectsAndStockObjects) {
  Canvas cv(4, 4);
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(cv.dc, b);
  EXPECT_TRUE(DeleteObject(b));  // released when the DC lets go of it
  RECT r{0, 0, 4, 4};
  EXPECT_TRUE(PaintRgn(cv.dc, nullptr) == FALSE);
  HRGN all = CreateRectRgnIndirect(&r);
  EXPECT_TRUE(PaintRgn(cv.dc, all));
  EXPECT_EQ(cv.At(0, 0), RGB(1, 2, 3));  // still usable while selected
  SelectObject(cv.dc, old);
  // Once deselected, the brush deleted earlier is really gone, and its handle has no type.
  EXPECT_EQ(GetObjectType(b), 0u);
  EXPECT_FALSE(DeleteObject(cv.bitmap));  // selected bitmaps cannot be deleted
  // Deleting a stock object reports success but leaves it usable.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  LOGPEN lp;
  HPEN pen = CreatePen(PS_DOT, 1, RGB(9, 8, 7));
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  DeleteObject(pen);
  DeleteObject(all);
}

}  // namespace
