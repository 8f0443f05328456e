// Test support: a fixture with pages and graphs on the headless display,
// scripted answers to the error box and pixel access.
#pragma once

#include <gtest/gtest.h>
#include <tqchart.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include "chart_internal.h"
#include "chart_windows.h"

namespace charttest {

// One error box as the library showed it.
struct ShownBox {
  std::string caption, text;
  UINT style;
};

class ChartTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // A popup page of the given client size at (0, 0).
  PgDesc* MakePage(const char* name, int width, int height, int mappingStyle, PageObject* object = nullptr);
  // A graph over part of a page whose build step runs `build` (kept by the fixture).
  GrDesc* MakeGraph(PgDesc* page, double left, double top, double right, double bottom,
                    std::function<void(GrDesc*, HDC)> build);
  // A page of 400 x 300 with one graph over it: a white plot area over 0..100
  // both ways and two axes in black (ids in *xAxis, *yAxis); `more` runs in
  // the build step after them.
  GrDesc* MakeAxesGraph(const char* name, PgDesc** page, WORD* xAxis, WORD* yAxis,
                        std::function<void(GrDesc*, HDC)> more);
  // Colour of a client pixel of a window, as 0x00BBGGRR.
  COLORREF Pixel(HWND window, int x, int y);
  // Colour (0x00BBGGRR) of a page client pixel, read from the page's surface.
  COLORREF PagePixel(PgDesc* page, int x, int y);
  // Page client pixel of a data point through a graph's axes.
  POINT DataPixel(GrDesc* graph, WORD xAxis, WORD yAxis, double x, double y);
  // Client pixel of a logical point of a graph.
  POINT ToPixel(GrDesc* graph, int lx, int ly);
  // Draws one plot object of a graph on its window, as the owner's redraw does.
  void DrawPlot(GrDesc* graph, WORD id);

  std::vector<ShownBox> boxes_;
  int answer_ = 6;  // Yes
  std::vector<PgDesc*> pages_;
  std::vector<std::unique_ptr<TestGraph>> graphs_;
};

}  // namespace charttest
