// ScopedSelect: the replaced object comes back at the end of the scope, also
// when guards nest, and the selected object can be deleted afterwards.
#include <gtest/gtest.h>
#include <win32/gdi_select.h>

#include <katesting/canvas.h>

namespace {

TEST(ScopedSelect, RestoresThePreviousObjectsInNestedScopes) {
  Canvas cv(8, 8);
  HGDIOBJ originalPen = GetCurrentObject(cv.dc, OBJ_PEN);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  {
    ScopedSelect outer(cv.dc, red);
    EXPECT_EQ(outer.Previous(), originalPen);
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), red);
    {
      ScopedSelect inner(cv.dc, blue);
      EXPECT_EQ(inner.Previous(), red);
      EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), blue);
    }
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), red);
  }
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), originalPen);
  // Neither pen is selected any more: both can go.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
}

TEST(ScopedSelect, NothingSelectedNothingRestored) {
  Canvas cv(8, 8);
  HGDIOBJ originalBrush = GetCurrentObject(cv.dc, OBJ_BRUSH);
  {
    ScopedSelect none(cv.dc, nullptr);
    EXPECT_EQ(none.Previous(), nullptr);
    ScopedSelect noDc(nullptr, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(noDc.Previous(), nullptr);
  }
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), originalBrush);
}

TEST(ScopedSelect, SwappedObjectsStillRestoreTheOriginal) {
  Canvas cv(8, 8);
  HGDIOBJ originalBrush = GetCurrentObject(cv.dc, OBJ_BRUSH);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  {
    ScopedSelect brush(cv.dc, red);
    brush.Select(blue);
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), blue);
    brush.Select(nullptr);  // ignored: blue stays
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), blue);
  }
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), originalBrush);
  {
    // A guard that started with nothing selects later and still restores.
    ScopedSelect late(cv.dc, nullptr);
    late.Select(red);
    EXPECT_EQ(late.Previous(), originalBrush);
  }
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), originalBrush);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
}

TEST(MemoryDC, LetsTheBitmapGoWithTheDC) {
  Canvas cv(8, 8);
  HBITMAP bits = CreateCompatibleBitmap(cv.dc, 4, 4);
  {
    MemoryDC memory(cv.dc, bits);
    ASSERT_NE(static_cast<HDC>(memory), nullptr);
    EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), bits);
    EXPECT_FALSE(DeleteObject(bits));  // still selected: GDI refuses
  }
  EXPECT_TRUE(DeleteObject(bits));
}

}  // namespace
