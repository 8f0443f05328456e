// Rectangle, point and size arithmetic.
#include <afx/CRect.h>

#include <gtest/gtest.h>

// Checks rectangle, point and size arithmetic against worked values. The table's rows go through
// intersection, union and subtraction, while the edge test changes one rectangle in steps, so its
// later expectations depend on the earlier ones.
TEST(Rect, IntersectUnionAndSubtract) {
  struct Case {
    CRect a, b;
    CRect intersection;
    BOOL overlaps;
    CRect unionRect;
    CRect difference;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}, {0, 0, 10, 10}},  // touching
      {{0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}, {0, 0, 10, 10}},      // empty one
      {{0, 0, 10, 10}, {-1, 6, 11, 20}, {0, 6, 10, 10}, TRUE, {-1, 0, 11, 20}, {0, 0, 10, 6}},  // cuts the bottom
      {{0, 0, 10, 10}, {-5, -5, 20, 20}, {0, 0, 10, 10}, TRUE, {-5, -5, 20, 20}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CRect r;
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.overlaps);
    EXPECT_EQ(r, c.intersection);
    EXPECT_EQ(c.a & c.b, c.intersection);
    EXPECT_EQ(c.a | c.b, c.unionRect);
    // Subtraction trims a only where b spans its full width or height. The row cutting the bottom
    // leaves {0, 0, 10, 6}; the first row's corner overlap leaves a whole.
    r.SubtractRect(&c.a, &c.b);
    EXPECT_EQ(r, c.difference);
  }
  CRect none;
  // Zero width and inverted edges both count as empty, so nothing is left to unite.
  EXPECT_FALSE(none.UnionRect(CRect(3, 3, 3, 9), CRect(1, 1, 0, 0)));
  EXPECT_TRUE(none.IsRectNull());
}

TEST(Rect, EdgesSizesAndOffsets) {
  CRect r(10, 20, 30, 60);
  // Left and top edges are inside, right and bottom edges outside.
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(10, 60)));
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Size(), CSize(20, 40));
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  r.BottomRight() = CPoint(50, 50);
  EXPECT_EQ(r, CRect(10, 20, 50, 50));
  // The offset gives (11, 22, 51, 52) before inflation moves each edge out by one.
  r += CPoint(1, 2);
  r.InflateRect(1, 1);
  EXPECT_EQ(r, CRect(10, 21, 52, 53));
  r.DeflateRect(2, 3, 4, 5);
  EXPECT_EQ(r, CRect(12, 24, 48, 48));
  CRect flipped(30, 40, 10, 20);
  EXPECT_TRUE(flipped.IsRectEmpty());
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(10, 20, 30, 40));
}

TEST(Rect, PointsAndSizesFromPackedWordsAreSigned) {
  // Each 16-bit half must be sign-extended, or -3 would read as 65533.
  CPoint p(static_cast<DWORD>(MAKELONG(-3, 20)));
  EXPECT_EQ(p, CPoint(-3, 20));
  EXPECT_EQ(CPoint(5, 5) - CPoint(2, 7), CSize(3, -2));
  EXPECT_EQ(CPoint(5, 5) + CSize(1, 1), CPoint(6, 6));
  EXPECT_EQ(-CSize(2, -4), CSize(-2, 4));
}
