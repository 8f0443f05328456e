// The axis labels of the view's graphs: created in the build step, where they
// stand, the thousands suffix of the frequency labels and the coherence labels.
#include "view_fixture.h"

#include <katesting/ui_driver.h>

#include "ViewColors.h"

namespace {

LabelObj* Labels(Graphs* g, WORD id) { return reinterpret_cast<LabelObj*>(GetObjDesc(g->Desc(), id, nullptr)); }

void Repaint(Graphs* g) {
  HWND window = WGGetGraphWindow(g->Desc());
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// Whether a pixel of the colour lies in a logical rectangle of the graph.
bool AnyPixel(Graphs* g, RECT area, COLORREF colour) {
  HWND window = WGGetGraphWindow(g->Desc());
  HDC dc = GetDC(window);
  MapGraph(g->Desc(), dc);
  LPtoDP(dc, reinterpret_cast<POINT*>(&area), 2);
  ReleaseDC(window, dc);
  for (int y = std::min(area.top, area.bottom); y <= std::max(area.top, area.bottom); ++y)
    for (int x = std::min(area.left, area.right); x <= std::max(area.left, area.right); ++x)
      if (katesting::WindowPixel(window, x, y) == colour) return true;
  return false;
}

}  // namespace

TEST_F(ViewFixture, AxisLabelsOfEveryGraph) {
  for (Graphs* g : {G1(), G2()}) {
    ASSERT_TRUE(g->IsBuilt());
    GrDesc* d = g->Desc();
    for (WORD id : {g->XLabels(), g->YLabels(), g->CohLabels()}) EXPECT_EQ(WGGetObjectType(d, id), TQOBJ_LABELS);
    EXPECT_EQ(WGGetLabelsPos(d, g->XLabels()), 0);  // under the frequency axis
    EXPECT_EQ(WGGetLabelsPos(d, g->YLabels()), 1);  // left of the level axis
    EXPECT_EQ(WGGetLabelsPos(d, g->CohLabels()), 2);
    // Levels without decimals; frequencies with up to two, chosen per label.
    EXPECT_EQ(Labels(g, g->YLabels())->l.fixedPrecision, 1);
    EXPECT_EQ(WGGetLabelsPrec(d, g->YLabels()), 0);
    EXPECT_EQ(Labels(g, g->XLabels())->l.fixedPrecision, 0);
    EXPECT_EQ(Labels(g, g->XLabels())->l.maxPrecision, 2);
    EXPECT_EQ(Labels(g, g->CohLabels())->h.bVisible, 0);
  }
  view->newRunMode();
  Graphs* g = G1();
  ASSERT_TRUE(g->IsRta());
  EXPECT_EQ(g->Desc()->bUseK, 1);
  Repaint(g);
  const COLORREF axis = ColorOf(app.m_pCurrentScheme->m_colors, kColorAxis);
  const RECT plot = g->Desc()->rcPlot;
  // Label text in the axis colour under the frequency axis and left of the
  // level axis, outside the plot.
  LabelObj* x = Labels(g, g->XLabels());
  LabelObj* y = Labels(g, g->YLabels());
  ASSERT_GT(x->l.maxWidth, 0);
  ASSERT_GT(y->l.maxWidth, 0);
  EXPECT_GE(x->h.rcObj.top, plot.bottom);
  EXPECT_LE(y->h.rcObj.right, plot.left);
  EXPECT_TRUE(AnyPixel(g, {plot.left, x->h.rcObj.top, plot.right, x->h.rcObj.bottom}, axis));
  EXPECT_TRUE(AnyPixel(g, {y->h.rcObj.left, plot.top, y->h.rcObj.right, plot.bottom}, axis));
  // Over 20 Hz .. 20 kHz the thousands suffix keeps the frequency labels
  // narrow ("16K", "20K", not "16000", "20000").
  g->SetXAxis(20, 20000, 0);
  Repaint(g);
  const int narrow = x->l.maxWidth;
  WGSetUseK(g->Desc(), 0);
  Repaint(g);
  EXPECT_GT(x->l.maxWidth, narrow);
  WGSetUseK(g->Desc(), 1);
  Repaint(g);
  EXPECT_EQ(x->l.maxWidth, narrow);
  // A label redraw asks for the x labels' area only, then for the y labels too.
  HWND window = WGGetGraphWindow(g->Desc());
  ValidateRect(window, nullptr);
  g->RedrawAxisLabels(1, 0);
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(window, &dirty, FALSE));
  RECT xArea = x->h.rcObj, yArea = y->h.rcObj;
  HDC dc = GetDC(window);
  MapGraph(g->Desc(), dc);
  LPtoDP(dc, reinterpret_cast<POINT*>(&xArea), 2);
  LPtoDP(dc, reinterpret_cast<POINT*>(&yArea), 2);
  ReleaseDC(window, dc);
  EXPECT_GE(dirty.top, std::min(xArea.top, xArea.bottom) - 10);
  g->RedrawAxisLabels(0, 1);
  ASSERT_TRUE(GetUpdateRect(window, &dirty, FALSE));
  EXPECT_LE(dirty.top, std::max(yArea.top, yArea.bottom));
  UpdateWindow(window);
  // Wider x labels with the locator's precision, back with two decimals.
  g->SetXLabelPrecision(4);
  EXPECT_EQ(x->l.maxPrecision, 4);
  g->SetXLabelPrecision(2);
}

TEST_F(ViewFixture, CoherenceLabelsShownWithTheCoherenceAxis) {
  app.m_programMode = 2;
  app.m_xferPane[0] = 5;
  app.m_xferPane[1] = 0;
  app.m_bCohTrace = 1;
  app.m_bZoomed = 0;
  view->newRunMode();
  Graphs* g = G1();
  ASSERT_TRUE(g->IsMagnitude());
  EXPECT_EQ(Labels(g, g->CohLabels())->h.bVisible, 1);
  Repaint(g);
  LabelObj* coh = Labels(g, g->CohLabels());
  EXPECT_GT(coh->l.maxWidth, 0);
  EXPECT_GE(coh->h.rcObj.left, g->Desc()->rcPlot.right);  // right of the plot
  app.m_bCohTrace = 0;
  view->newRunMode();
  EXPECT_EQ(Labels(g, g->CohLabels())->h.bVisible, 0);
}

// A mode switch repaints the level labels for the new range: the whole label
// area is due for painting, and once painted the widest label of the transfer
// range (-18 .. 18) is narrower than that of the spectrum (-100 .. 0).
TEST_F(ViewFixture, ModeSwitchRepaintsTheLevelLabels) {
  app.m_programMode = 1;
  view->newRunMode();
  Graphs* g = G1();
  ASSERT_TRUE(g->IsRta());
  Repaint(g);
  const int spectrum = Labels(g, g->YLabels())->l.maxWidth;
  ASSERT_GT(spectrum, 0);
  HWND window = WGGetGraphWindow(g->Desc());
  ValidateRect(window, nullptr);
  app.m_programMode = 2;
  app.m_xferPane[0] = 5;
  app.m_xferPane[1] = 0;
  view->newRunMode();
  ASSERT_TRUE(G1()->IsMagnitude());
  RECT labels = Labels(g, g->YLabels())->h.rcObj;
  HDC dc = GetDC(window);
  MapGraph(g->Desc(), dc);
  LPtoDP(dc, reinterpret_cast<POINT*>(&labels), 2);
  ReleaseDC(window, dc);
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(window, &dirty, FALSE));
  EXPECT_LE(dirty.top, std::min(labels.top, labels.bottom));
  EXPECT_GE(dirty.bottom, std::max(labels.top, labels.bottom));
  katesting::PumpPending();
  const int transfer = Labels(g, g->YLabels())->l.maxWidth;
  EXPECT_LT(transfer, spectrum);
  EXPECT_GT(transfer, 0);
}

// With two panes the upper graph keeps what it painted (its labels and
// title) when the lower graph, whose window lies under it, paints afterwards.
TEST_F(ViewFixture, TheUpperPaneKeepsItsLabels) {
  app.m_programMode = 2;
  app.m_xferPane[0] = 5;
  app.m_xferPane[1] = 6;
  view->newRunMode();
  Graphs* upper = G2();
  ASSERT_TRUE(upper->IsBuilt());
  ASSERT_TRUE(IsWindowVisible(WGGetGraphWindow(upper->Desc())));
  Repaint(upper);
  Repaint(G1());
  LabelObj* y = Labels(upper, upper->YLabels());
  const COLORREF axis = ColorOf(app.m_pCurrentScheme->m_colors, kColorAxis);
  const RECT plot = upper->Desc()->rcPlot;
  EXPECT_TRUE(AnyPixel(upper, {y->h.rcObj.left, plot.top, y->h.rcObj.right, plot.bottom}, axis));
}
