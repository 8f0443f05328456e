/*
 * Exercises the table that holds a graph's axes and plots, from the handing out of ids to copying
 * and deletion. The fixture builds one graph with two axes and a line plot, and the tests then
 * reach these objects through the ids saved during the build. Changing an axis or a data set has
 * effects elsewhere: plots take over their axis range, and each data set counts its users. Refused
 * calls are checked by return value and usually by the last error too.
 */
#include "chart_fixture.h"

namespace charttest {
namespace {

class ObjectTableTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    page_ = MakePage("objects", 400, 300, 8);
    ASSERT_NE(page_, nullptr);
    // The data set refers to x_ and y_ themselves, which is why they are members that outlive the
    // setup.
    set_ = WGDefineDataSetPtr(nullptr, x_, y_, 3);
    // The build callback has run by the time MakeGraph returns, so the ids it stores are ready for
    // the tests.
    graph_ = MakeGraph(page_, 0, 0, 1, 1, [this](GrDesc* g, HDC hdc) {
      WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, RGB(255, 255, 255), 0);
      WGScalePlotArea(g, 0, 0, 10, 10);
      xAxis_ = WGDrawXAxis(g, hdc, 2, 1, 0);
      yAxis_ = WGDrawYAxis(g, hdc, 2, 1, 0);
      plot_ = WGLinePlot(g, hdc, set_, 0, 0);
    });
    ASSERT_NE(graph_, nullptr);
  }
  PgDesc* page_ = nullptr;
  GrDesc* graph_ = nullptr;
  // The middle y, 100000.0, marks a point without data, so index 1 must be passed over by
  // searches.
  double x_[3] = {1, 5, 9}, y_[3] = {2, 100000.0, 8};
  int set_ = 0;
  WORD xAxis_ = 0, yAxis_ = 0, plot_ = 0;
};

TEST_F(ObjectTableTest, BuildHandsOutIdsInOrder) {
  EXPECT_EQ(xAxis_, 1);
  EXPECT_EQ(yAxis_, 2);
  EXPECT_EQ(plot_, 3);
  EXPECT_EQ(WGGetObjectType(graph_, plot_), TQOBJ_PLOT);
  // An id that was not handed out has type 0, so 0 can't be a real object type.
  EXPECT_EQ(WGGetObjectType(graph_, 4), 0);
  EXPECT_EQ(WGGetDataSet(graph_, plot_), set_);
  EXPECT_EQ(g_top.xyDesc[set_].bUse, 1);
  // The build bound the plot to both axes and the axes to each other.
  ObjDesc* plot = GetObjDesc(graph_, plot_, nullptr);
  EXPECT_EQ(plot->wXAxis, xAxis_);
  EXPECT_EQ(plot->wYAxis, yAxis_);
  EXPECT_EQ(GetObjDesc(graph_, xAxis_, nullptr)->wYAxis, yAxis_);
}

TEST_F(ObjectTableTest, TableGrowsAndDeletedIdsAreNotReused) {
  // A new id is the count plus one. Setting the count to 3 makes the added plots follow the built
  // objects instead of starting again at 1.
  graph_->nObjects = 3;
  for (int i = 0; i < 18; ++i) WGLinePlot(graph_, nullptr, set_, 0, 0);
  EXPECT_EQ(graph_->nObjCap, 40);
  EXPECT_EQ(graph_->nObjects, 21);
  // The first axis must still be found under its id after the table has grown.
  EXPECT_EQ(WGGetObjectType(graph_, 1), TQOBJ_AXIS);
  WGDeleteObject(graph_, 5);
  EXPECT_EQ(WGGetObjectType(graph_, 5), 0);
  // Deleting 5 leaves a hole: the next id comes from the count, 21 + 1 = 22.
  EXPECT_EQ(WGLinePlot(graph_, nullptr, set_, 0, 0), 22);
  graph_->nObjects = 0;
}

TEST_F(ObjectTableTest, AttributeOperationsCheckIdsAndTypes) {
  EXPECT_EQ(WGChangeObjFill(graph_, 9, TRUE), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_OBJECT);
  EXPECT_EQ(WGChangeObjFill(graph_, xAxis_, TRUE), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_ILLEGAL_FUNCTION);
  EXPECT_NE(boxes_.back().text.find("axis"), std::string::npos);
  // The box count is saved because an unknown plot type is refused without a box, unlike the wrong
  // object type above.
  size_t shown = boxes_.size();
  EXPECT_EQ(WGChangePlotType(graph_, plot_, 12), 0);
  EXPECT_EQ(boxes_.size(), shown);
  EXPECT_EQ(WGChangePlotType(graph_, plot_, 4), 1);
  EXPECT_EQ(WGGetPlotType(graph_, plot_), 4);

  EXPECT_EQ(WGChangeLineWidth(graph_, plot_, 3, 0), 1);
  EXPECT_EQ(WGGetLineWidth(graph_, plot_, 0), 3);
  LineDesc* line = GetLineDesc(graph_, plot_, 0);
  // The width is given and read back as 3 but kept in logical units, and a change of style must
  // not convert or reset it.
  int logical = line->ptWidth.x;
  EXPECT_GT(logical, 0);
  EXPECT_EQ(WGChangeLineStyle(graph_, plot_, PS_DASH, 0), 1);
  EXPECT_EQ(line->ptWidth.x, logical);
  EXPECT_EQ(WGChangeLineColor(graph_, plot_, RGB(1, 2, 3), 0), 1);
  EXPECT_EQ(WGGetLineColor(graph_, plot_, 0), RGB(1, 2, 3));
  EXPECT_EQ(WGGetLineStyle(nullptr, plot_, 0), -1);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_GRAPH);

  // The setter takes the size before the style, whereas the getter returns the style before the
  // size, so 9 is the size and 2 the style.
  EXPECT_EQ(WGChangeMarkerType(graph_, plot_, 7, 9, 2), 1);
  int type, style, size;
  EXPECT_EQ(WGGetMarkerType(graph_, plot_, &type, &style, &size), 1);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(size, 9);
}

TEST_F(ObjectTableTest, BarWidthIsAFractionOfTheSpan) {
  graph_->nObjects = 3;
  WORD bars = WGBargraph(graph_, nullptr, set_, 2.0, 0, 6, RGB(0, 0, 255), 9, 0xFFFFFFFF);
  graph_->nObjects = 0;
  ASSERT_NE(bars, 0);
  auto* plot = reinterpret_cast<PlotObj*>(GetObjDesc(graph_, bars, nullptr));
  // The stored width is relative to the axis: 2.0 over a span of 10 gives 0.2. After the range
  // grows to 20 the same fraction reads as 0.2 * 20 = 4.
  EXPECT_DOUBLE_EQ(plot->dBarWidth, 0.2);
  EXPECT_EQ(plot->cHatch, -1);
  WGChangeAxisRange(graph_, xAxis_, 0, 20, FALSE);  // the plot follows its axis
  double width = 0;
  EXPECT_EQ(WGGetBarWidth(graph_, bars, &width), 1);
  EXPECT_DOUBLE_EQ(width, 4.0);
}

TEST_F(ObjectTableTest, DuplicatedAxisUpdatesItsDependants) {
  // The copy lives under the scratch id, where it can be edited without touching the axis.
  // WGObjUpdate writes it back and removes it, so a second update finds no object.
  EXPECT_EQ(WGDuplicateObject(graph_, xAxis_), TQ_SCRATCH_ID);
  auto* copy = reinterpret_cast<AxisObj*>(GetObjDesc(graph_, TQ_SCRATCH_ID, nullptr));
  copy->ax.xMin = 2;
  copy->ax.xMax = 4;
  auto* plot = reinterpret_cast<PlotObj*>(GetObjDesc(graph_, plot_, nullptr));
  // Computed points must exist beforehand, or the null check after the update would prove nothing.
  ASSERT_NE(plot->hCalc, nullptr);
  EXPECT_EQ(WGObjUpdate(graph_, TQ_SCRATCH_ID, xAxis_), 1);
  EXPECT_EQ(GetObjDesc(graph_, TQ_SCRATCH_ID, nullptr), nullptr);
  EXPECT_EQ(plot->dXMin, 2);
  EXPECT_EQ(plot->dXMax, 4);
  EXPECT_EQ(plot->hCalc, nullptr);  // recomputed at the next drawing
  EXPECT_EQ(WGObjUpdate(graph_, TQ_SCRATCH_ID, xAxis_), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_OBJECT);
}

// A copy of one kind of object never lands on another kind: the plot's record
// stays a plot.
TEST_F(ObjectTableTest, ObjectCopyRefusesAnotherType) {
  const int plotType = WGGetObjectType(graph_, plot_);
  ASSERT_NE(plotType, WGGetObjectType(graph_, xAxis_));
  EXPECT_EQ(WGDuplicateObject(graph_, xAxis_), TQ_SCRATCH_ID);
  // A refused update must leave the scratch copy in place, as the last call of this test still
  // uses it.
  EXPECT_EQ(WGObjUpdate(graph_, TQ_SCRATCH_ID, plot_), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_ILLEGAL_FUNCTION);
  EXPECT_EQ(WGGetObjectType(graph_, plot_), plotType);
  EXPECT_EQ(WGObjUpdate(graph_, TQ_SCRATCH_ID, xAxis_), 1);  // the right kind still goes
}

TEST_F(ObjectTableTest, NearestPointSkipsNoDataAndFarPoints) {
  double px = 0, py = 0;
  int set = 0, index = -1;
  // The search starts exactly on the point without data, so a plain distance test would return
  // index 1.
  EXPECT_EQ(WGGetNearestPoint(graph_, 0, 5, 100000.0, 0, &px, &py, &set, &index), 1);
  EXPECT_NE(index, 1);  // the no-data point is never found
  EXPECT_EQ(WGGetNearestPoint(graph_, plot_, 8.5, 8, 2, &px, &py, &set, &index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(set, set_);
  // The x distance is 1009 - 9 = 1000, which is 1e6 when squared and already too far.
  EXPECT_EQ(WGGetNearestPoint(graph_, plot_, 1009, 8, 2, &px, &py, nullptr, nullptr), 0);  // squared 1e6
  // Mode 3 is refused even though the position matches the first point exactly.
  EXPECT_EQ(WGGetNearestPoint(graph_, plot_, 1, 2, 3, &px, &py, nullptr, nullptr), 0);
}

TEST_F(ObjectTableTest, ReconnectAndDeleteKeepUseCounts) {
  double x[2] = {0, 1}, y[2] = {0, 1};
  int other = WGDefineDataSetPtr(nullptr, x, y, 2);
  WGReconnectDataSet(graph_, plot_, other);
  EXPECT_EQ(g_top.xyDesc[set_].bUse, 0);
  EXPECT_EQ(g_top.xyDesc[other].bUse, 1);
  // The refused call must not count as a use; otherwise deleting the plot would leave the count at
  // 1 instead of 0.
  WGReconnectDataSet(graph_, xAxis_, other);
  EXPECT_EQ(WGGetLastError(), TQERR_ILLEGAL_FUNCTION);
  WGDeleteObject(graph_, plot_);
  EXPECT_EQ(g_top.xyDesc[other].bUse, 0);
}

}  // namespace
}  // namespace charttest
