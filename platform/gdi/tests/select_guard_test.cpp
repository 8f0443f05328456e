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

}  // namespace
