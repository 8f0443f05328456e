/*
 * Tests how pages and their graph windows are numbered, placed, resized, painted and closed, using
 * real windows. A page sets the logical size, and its graphs are placed as fractions of it, from
 * which pixel positions follow. The map mode decides what a resize does to them. Checks read
 * descriptor fields, window rectangles or pixels, so sizes are chosen to give round numbers.
 */
#include <string>

#include "chart_fixture.h"

namespace charttest {
namespace {

using PageTest = ChartTest;

RECT WindowIn(HWND child, HWND parent) {
  // A null source window means screen coordinates, and the rectangle is mapped as its two corner
  // points.
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(PageTest, LogicalExtentAndGraphPlacement) {
  PgDesc* wide = MakePage("wide", 1000, 500, 8);
  ASSERT_NE(wide, nullptr);
  // The longer side gets 13000 logical units and the other follows in proportion: 1000 by 500 has
  // 13 units per pixel, and 600 by 800 has 16.25, giving 600 * 16.25 = 9750.
  EXPECT_EQ(wide->cxLogical, 13000);
  EXPECT_EQ(wide->cyLogical, 6500);
  PgDesc* tall = MakePage("tall", 600, 800, 8);
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->cxLogical, 9750);
  EXPECT_EQ(tall->cyLogical, 13000);

  // The fractions are two corners, not an origin and a size. On 1000 by 500 pixels they give an
  // origin of 100, 100 and an extent of 800 by 300, or 800 * 13 = 10400 logical units across.
  GrDesc* g = MakeGraph(wide, 0.1, 0.2, 0.9, 0.8, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->cxO, 100);
  EXPECT_EQ(g->cyO, 100);
  EXPECT_EQ(g->cxE, 800);
  EXPECT_EQ(g->cyE, 300);
  EXPECT_EQ(g->xEL, 10400);
  EXPECT_EQ(g->xPix, 13);
  // Each page owns a block of 16 graph numbers, so a graph's number also tells its page.
  EXPECT_EQ(g->nGraph, 60 + 16 * wide->nPage);
  EXPECT_EQ(GetGrDescPtr(g->nGraph), g);
  RECT r = WindowIn(g->hWnd, wide->hWnd);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 400);
  EXPECT_EQ(WGGetGraphDesc(g->hWnd), g);
  EXPECT_EQ(WGGetPageDesc(wide->hWnd), wide);
  EXPECT_TRUE(WGIsGraphDescValid(g));
}

TEST_F(PageTest, NamedMenuAndItsCheckMarks) {
  PgDesc* page = InitPage("menu", nullptr, "menu page", "PAGEMENU", RGB(255, 255, 255), 8, WS_POPUP, 2, 0, 0, 400,
                          300, nullptr);
  ASSERT_NE(page, nullptr);
  pages_.push_back(page);
  ASSERT_NE(GetMenu(page->hWnd), nullptr);
  // Mode 0 toggles the mark and returns the new state, so an item that starts out checked returns
  // 0 at once. An unknown item, an unknown mode or a page without a menu returns -1.
  EXPECT_EQ(WGMenuCheck(page, 501, 0), 1);
  EXPECT_EQ(WGMenuCheck(page, 501, 0), 0);
  EXPECT_EQ(WGMenuCheck(page, 502, 0), 0);  // checked in the template
  EXPECT_EQ(WGMenuCheck(page, 999, 0), -1);
  EXPECT_EQ(WGMenuCheck(page, 501, 3), -1);

  PgDesc* plain = MakePage("plain", 400, 300, 8);  // no menu name, no menu
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(GetMenu(plain->hWnd), nullptr);
  EXPECT_EQ(WGMenuCheck(plain, 501, 0), -1);
}

TEST_F(PageTest, SlotsNamesAndNumbers) {
  PgDesc* first = MakePage("same", 100, 100, 8);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MakePage("same", 100, 100, 8), nullptr);
  EXPECT_EQ(GetPgDescPtr(first->nPage), first);
  // Sixteen graphs fill the page's block of numbers, so one more has no slot.
  for (int i = 0; i < 16; ++i) ASSERT_NE(MakeGraph(first, 0, 0, 0.5, 0.5, nullptr), nullptr) << i;
  EXPECT_EQ(MakeGraph(first, 0, 0, 0.5, 0.5, nullptr), nullptr);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_GRAPH_SLOT);
  // Page 1 starts at 60 + 16 = 76, so 75 belongs to no graph.
  EXPECT_EQ(GetGrDescPtr(75), nullptr);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_GRAPH);
  g_top.bAbort = 0;
  int made = g_top.nPages;
  // The names must differ, because a second page of the same name is refused.
  for (int i = made; i < TQ_MAX_PAGES; ++i) ASSERT_NE(MakePage(("p" + std::to_string(i)).c_str(), 20, 20, 8), nullptr);
  EXPECT_EQ(MakePage("one too many", 20, 20, 8), nullptr);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_PAGE_SLOT);
}

TEST_F(PageTest, ClosingAPageFreesItsGraphs) {
  PgDesc* page = MakePage("closing", 200, 100, 8);
  GrDesc* g = MakeGraph(page, 0, 0, 1, 1, nullptr);
  // The number is read before closing; afterwards page and g are passed just to the validity
  // checks and not read through.
  int number = page->nPage, pages = g_top.nPages;
  EXPECT_TRUE(WGClosePage(page));
  EXPECT_EQ(GetPgDescPtr(number), nullptr);
  EXPECT_EQ(g_top.nPages, pages - 1);
  EXPECT_FALSE(WGIsGraphDescValid(g));
  EXPECT_FALSE(WGIsPageDescValid(page));
}

TEST_F(PageTest, ResizingIsotropicAndAnisotropicPages) {
  // Mode 7 is isotropic. Widening alone leaves the graph at its old pixels, so its width fraction
  // halves, from 0.5 to about 0.25.
  PgDesc* iso = MakePage("iso", 400, 300, 7);
  GrDesc* gi = MakeGraph(iso, 0.25, 0.25, 0.75, 0.75, nullptr);
  RECT before = WindowIn(gi->hWnd, iso->hWnd);
  float fxE = gi->fxE;
  MoveWindow(iso->hWnd, 0, 0, 800, 300, TRUE);
  RECT after = WindowIn(gi->hWnd, iso->hWnd);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
  EXPECT_NEAR(gi->fxE, fxE / 2, 0.002);
  EXPECT_EQ(iso->cxClient, 800);

  // Mode 8 is anisotropic and stretches the graph with the page: a left edge of 0.25 * 800 = 200
  // and a width of 0.5 * 800 = 400.
  PgDesc* aniso = MakePage("aniso", 400, 300, 8);
  GrDesc* ga = MakeGraph(aniso, 0.25, 0.25, 0.75, 0.75, nullptr);
  MoveWindow(aniso->hWnd, 0, 0, 800, 600, TRUE);
  RECT moved = WindowIn(ga->hWnd, aniso->hWnd);
  EXPECT_EQ(moved.left, 200);
  EXPECT_EQ(moved.top, 150);
  EXPECT_EQ(moved.right - moved.left, 400);
  EXPECT_FLOAT_EQ(aniso->fxScale, 2.0f);
}

TEST_F(PageTest, AspectLockSetsTheMatchingHeight) {
  PgDesc* page = MakePage("aspect", 400, 200, 9);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cAspect, 1);
  // A height of 200 is asked for, but the page keeps its 2:1 shape and corrects it to 600 / 2 =
  // 300.
  MoveWindow(page->hWnd, 0, 0, 600, 200, TRUE);
  RECT client;
  GetClientRect(page->hWnd, &client);
  EXPECT_EQ(client.right, 600);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_EQ(page->cAspect, 1);
}

TEST_F(PageTest, BlowUpAndRestoreKeepFractions) {
  PgDesc* page = MakePage("blowup", 400, 300, 7);
  GrDesc* a = MakeGraph(page, 0, 0, 0.5, 1, nullptr);
  GrDesc* b = MakeGraph(page, 0.5, 0.25, 1, 0.75, nullptr);
  // The fractions are compared exactly after the restore, so they have to be put back rather than
  // recomputed from rounded pixels.
  float saved[4] = {b->fxO, b->fyO, b->fxE, b->fyE};
  WGBlowupGraph(b, TRUE);
  EXPECT_EQ(page->nCurGraph, b->nGraph);
  EXPECT_EQ(b->cxE, 400);
  EXPECT_EQ(b->cyE, 300);
  // The page is anisotropic just while a graph is blown up; restoring the graph must bring back
  // the page's own mode.
  EXPECT_EQ(page->nMapMode, MM_ANISOTROPIC);
  WGBlowupGraph(b, FALSE);
  EXPECT_EQ(b->fxO, saved[0]);
  EXPECT_EQ(b->fyO, saved[1]);
  EXPECT_EQ(b->fxE, saved[2]);
  EXPECT_EQ(b->fyE, saved[3]);
  EXPECT_EQ(page->nMapMode, MM_ISOTROPIC);
  EXPECT_EQ(page->nPrevGraph, b->nGraph);
  // The highlight frame is drawn by inverting, so a second drawing removes it.
  RECT r = WindowIn(a->hWnd, page->hWnd);
  // This spot is 2 pixels right of the first graph and above the second, which begins at y = 75,
  // so it shows the frame on the page itself.
  COLORREF plain = PagePixel(page, r.right + 2, r.top + 10);
  HighlightGraph(page, a->nGraph);
  EXPECT_NE(PagePixel(page, r.right + 2, r.top + 10), plain);
  HighlightGraph(page, a->nGraph);
  EXPECT_EQ(PagePixel(page, r.right + 2, r.top + 10), plain);
  WGDeleteGraph(a);
  EXPECT_EQ(page->nGraphs, 1);
}

TEST_F(PageTest, TwoGraphsRenderTheirBackgroundsAndBorders) {
  TestPage builder;
  GrDesc* graphs[2] = {};
  // The graphs are made from inside the page's own build, so builder and graphs must be alive
  // while MakePage runs.
  builder.build = [&](PgDesc* page) {
    for (int i = 0; i < 2; ++i)
      graphs[i] = MakeGraph(page, 0, 0.5 * i, 1, 0.5 * (i + 1), [i](GrDesc* g, HDC hdc) {
        WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, i ? RGB(0, 0, 128) : RGB(255, 255, 255), 0);
        WGScalePlotArea(g, 0, 0, 1, 1);
        WGDrawXAxis(g, hdc, 0.5, 0, 0);
        WGDrawYAxis(g, hdc, 0.5, 0, 0);
      });
  };
  PgDesc* page = MakePage("two graphs", 400, 400, 8, &builder);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(graphs[1], nullptr);
  EXPECT_EQ(page->nGraphs, 2);
  // The page was filled after its build made the graphs; show everything again.
  RedrawWindow(page->hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Each graph is 400 by 200, and its plot area spans x 40..360 and, within the graph, y 20..180.
  // The points at 5 therefore lie in the margin.
  EXPECT_EQ(PagePixel(page, 5, 5), RGB(200, 200, 200));        // first graph's background
  EXPECT_EQ(PagePixel(page, 200, 100), RGB(255, 255, 255));    // its plot area
  EXPECT_EQ(PagePixel(page, 5, 205), RGB(200, 200, 200));      // second graph's background
  EXPECT_EQ(PagePixel(page, 200, 300), RGB(0, 0, 128));        // its plot area
  EXPECT_EQ(PagePixel(page, 40, 180), RGB(0, 0, 0));           // the x axis at the plot's bottom
  WGSetGraphBorder(graphs[0], TRUE, RGB(0, 255, 0), 2);
  // A border of width 2 covers columns 0 and 1, and column 2 shows the background again.
  EXPECT_EQ(PagePixel(page, 0, 100), RGB(0, 255, 0));
  EXPECT_EQ(PagePixel(page, 1, 100), RGB(0, 255, 0));
  EXPECT_EQ(PagePixel(page, 2, 100), RGB(200, 200, 200));
}

}  // namespace
}  // namespace charttest
