/*
 * Checks how the library numbers, names, sorts and frees data sets. A set's number indexes
 * g_top.xyDesc, which some tests read directly. Sets defined through pointers work on the caller's
 * arrays in place, so a sort shows in the local arrays.
 */
#include <cstdlib>
#include <cstring>

#include "chart_fixture.h"

namespace charttest {
namespace {

using DataSetTest = ChartTest;

// The two array addresses identify a set: defining them again with 2 points gives back number a
// and leaves the count at 3. Names keep 20 characters, so the 25 letters a to y end at t.
TEST_F(DataSetTest, SameArraysGiveTheSameNumberAndNamesAreCut) {
  double x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  int a = WGDefineDataSetPtr(nullptr, x, y, 3);
  ASSERT_GT(a, 0);
  EXPECT_EQ(WGDefineDataSetPtr(nullptr, x, y, 2), a);
  int points = 0, format = 0;
  WGGetDataSetArraysPtr(a, nullptr, nullptr, &points, &format);
  EXPECT_EQ(points, 3);
  EXPECT_EQ(format, 1);
  EXPECT_STREQ(g_top.xyDesc[a].szName, ("Data Set # " + std::to_string(a)).c_str());
  double x2[1] = {0}, y2[1] = {0};
  int b = WGDefineDataSetPtr("abcdefghijklmnopqrstuvwxy", x2, y2, 1);
  EXPECT_STREQ(g_top.xyDesc[b].szName, "abcdefghijklmnopqrst");
}

TEST_F(DataSetTest, AllSlotsInUseRaise59) {
  static double x[200], y[200];
  int last = 0;
  // Every set needs its own addresses, as known ones would only return the existing number.
  // Reaching 199 also relies on no set being in use when the test starts.
  for (int i = 0; i < 199; ++i) last = WGDefineDataSetPtr(nullptr, &x[i], &y[i], 1);
  EXPECT_EQ(last, 199);
  EXPECT_EQ(WGDefineDataSetPtr(nullptr, &x[199], &y[199], 1), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_DATASET_SLOT);
  EXPECT_EQ(WGGetDataSetArraysPtr(200, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_BAD_DATASET);
}

TEST_F(DataSetTest, FreeingKeepsArraysAnotherSetUses) {
  auto* x = static_cast<double*>(malloc(2 * sizeof(double)));
  auto* y1 = static_cast<double*>(malloc(2 * sizeof(double)));
  auto* y2 = static_cast<double*>(malloc(2 * sizeof(double)));
  int a = WGDefineDataSetPtr("a", x, y1, 2);
  int b = WGDefineDataSetPtr("b", x, y2, 2);
  WGFreeDataSet(a, TRUE);  // frees y1 only; x stays for b (the sanitizer sees any wrong free)
  EXPECT_EQ(g_top.xyDesc[a].nPoints, 0);
  // Touches x after set a is gone, which would be a use after free had the first call released it.
  x[1] = 7;
  WGFreeDataSet(b, TRUE);
}

TEST_F(DataSetTest, HandleSetShorterThanItsPointsIsCut) {
  HGLOBAL hx = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 * sizeof(double));
  HGLOBAL hy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 * sizeof(double));
  // The blocks hold 32 bytes, room for 4 doubles where 10 are announced; the answer Yes accepts
  // the cut to 4.
  int set = WGDefineDataSet("short", hx, hy, 10);
  ASSERT_GT(set, 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find("short"), std::string::npos);
  EXPECT_EQ(g_top.xyDesc[set].nPoints, 4);
  answer_ = 7;  // No: the definition is dropped
  HGLOBAL hx2 = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
  EXPECT_EQ(WGDefineDataSet("short2", hx2, hy, 10), 0);
  WGFreeDataSet(set, TRUE);
  GlobalFree(hx2);
}

TEST_F(DataSetTest, SortMovesTheOtherColumnAlong) {
  double x[3] = {3, 1, 2}, y[3] = {30, 10, 20};
  int set = WGDefineDataSetPtr(nullptr, x, y, 3);
  EXPECT_EQ(WGSortDataX(set, TRUE), 1);
  EXPECT_EQ(x[0], 1);
  EXPECT_EQ(x[2], 3);
  EXPECT_EQ(y[0], 10);
  EXPECT_EQ(y[2], 30);
  EXPECT_EQ(WGSortDataY(set, FALSE), 1);
  EXPECT_EQ(y[0], 30);
  EXPECT_EQ(x[0], 3);
  double px[2] = {1, 2}, py[4] = {4, 3, 2, 1};
  // Two x values go with four y values here. Sorting by y is refused and moves nothing, yet the
  // range covers all four.
  int two = DefineAnyDataSet(nullptr, nullptr, nullptr, 2, 2, px, py);
  EXPECT_EQ(WGSortDataY(two, TRUE), 0);
  EXPECT_EQ(py[0], 4);
  double lo, hi;
  WGGetMinMaxY(two, &lo, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 4);
}

TEST_F(DataSetTest, LargeSortIsOrdered) {
  std::vector<double> x(1000), y(1000);
  for (int i = 0; i < 1000; ++i) {
    // 7919 and 1000 share no factor, so x takes each value from 0 to 999 once: i = 1 gives 919, i
    // = 2 gives 838. Sorted, x[i] must equal i.
    x[i] = (i * 7919) % 1000;
    y[i] = x[i] * 2;
  }
  int set = WGDefineDataSetPtr(nullptr, x.data(), y.data(), 1000);
  WGSortDataX(set, TRUE);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(x[i], i);
    ASSERT_EQ(y[i], 2 * i);
  }
}

}  // namespace
}  // namespace charttest
