/*
 * Checks which picture the bitmap control loads and how it paints it, by reading single pixels of
 * a rendered canvas. Each canvas starts in kScreen, so finding that colour afterwards means the
 * control left the pixel alone. The second test swaps the splash library for a fake that counts
 * loads and frees.
 */
#include <gtest/gtest.h>

#include "CBarBitmap.h"
#include "bar_host.h"

namespace {
constexpr COLORREF kScreen = 0x405060, kRed = 0x0000FF, kMagenta = 0xFF00FF, kGreen = 0x00FF00;

struct FakeSplash : SplashResources {
  int loads = 0, frees = 0;
  bool available = true;
  bool LoadSplashDll() override { return ++loads, available; }
  void FreeSplashDll() override { ++frees; }
};
}  // namespace

TEST(BarBitmap, OpaqueAndTransparentFaces) {
  BarHost host;
  CBarBitmap bitmap;
  host.Add(bitmap, "", 12, 6);
  bitmap.m_background = kMagenta;  // the transparent colour
  ASSERT_EQ(bitmap.LoadBitmaps("FACE", "SKIN"), 1);
  EXPECT_EQ(bitmap.m_width, 8);
  EXPECT_EQ(bitmap.m_height, 4);
  Canvas c(12, 6, kScreen);
  Render(bitmap, c);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(6, 1), kMagenta);
  // The control is 12 by 6 but the picture only 8 by 4, so this point lies outside it.
  EXPECT_EQ(c.At(10, 5), kScreen);  // never stretched

  bitmap.m_transparent = 1;
  Canvas t(12, 6, kScreen);
  Render(bitmap, t);
  EXPECT_EQ(t.At(1, 1), kRed);
  EXPECT_EQ(t.At(6, 1), kScreen);  // the transparent colour keeps the bar
  EXPECT_EQ(t.At(10, 5), kScreen);
}

TEST(BarBitmap, SkinFirstThenProgramResources) {
  BarHost host;
  CBarBitmap bitmap;
  host.Add(bitmap, "", 8, 4);
  FakeSplash splash;
  bitmap.SetSplashResources(&splash);
  bitmap.m_skin = 1;
  ASSERT_EQ(bitmap.LoadBitmaps("FACE", "SKIN"), 1);
  EXPECT_EQ(splash.loads, 1);
  // One free for the one load: the library is not kept after the bitmap is taken from it.
  EXPECT_EQ(splash.frees, 1);
  Canvas c(8, 4, kScreen);
  Render(bitmap, c);
  EXPECT_EQ(c.At(1, 1), kGreen);

  ASSERT_EQ(bitmap.LoadBitmaps("FACE", "NO_SUCH_SKIN"), 1);  // falls back and drops the skin flag
  EXPECT_EQ(bitmap.m_skin, 0);
  Render(bitmap, c);
  EXPECT_EQ(c.At(1, 1), kRed);

  // The fallback above left m_skin at 0, so a valid skin name does not make up for the missing
  // face. The failed load must also drop the earlier picture, hence the untouched canvas below.
  EXPECT_EQ(bitmap.LoadBitmaps("NO_SUCH_FACE", "SKIN"), 0);
  Canvas empty(8, 4, kScreen);
  Render(bitmap, empty);
  EXPECT_EQ(empty.At(1, 1), kScreen);
}
