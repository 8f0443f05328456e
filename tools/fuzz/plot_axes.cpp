// The plot library's axes over any range and tick step: a graph with a linear
// or logarithmic axis of the given range, tick step, minor ticks, tick
// direction and tick family, labelled, drawn, then given a new range (as the
// view's zooms do) and drawn again. The input is text: up to eight numbers
//   from to step minor direction family newFrom newTo
// (anything strtod reads, "1e-309", "inf" and "nan" included; without the new
// range the axis is drawn twice over its first). Bit 0 of `family` makes the
// axis vertical, bit 10 logarithmic; the bits between are the tick families.
#include <chart_internal.h>
#include <chart_windows.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

int NoErrorBox(const char*, const char*, UINT) { return 1; }

// A small integer from a number of the input, whatever it is.
int Small(double v, int limit) { return std::isfinite(v) ? static_cast<int>(std::fmod(std::fabs(v), limit)) : 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KA_DISPLAY", "headless", 1);
  tqchart::SetErrorBoxHook(NoErrorBox);
  return charttest::InitChartWindows() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  double n[8] = {0, 100, 0, 1, 0, 0, 0, 0};
  const char* at = text.c_str();
  int count = 0;
  for (double& v : n) {
    char* end = nullptr;
    double read = std::strtod(at, &end);
    if (end == at) break;
    v = read;
    at = end;
    ++count;
  }
  if (count < 8) {  // no new range: the same again
    n[6] = n[0];
    n[7] = n[1];
  }
  const double from = n[0], to = n[1], step = n[2];
  const int minor = Small(n[3], 20), direction = Small(n[4], 5), family = Small(n[5], 2048);
  const bool vertical = family & 1, logScale = family & 1024;

  charttest::InitChartWindows();
  charttest::g_top.bAbort = 0;
  charttest::g_top.bErrMsgs = 1;
  PgDesc* page = InitPage("fuzz", nullptr, "axes", nullptr, RGB(255, 255, 255), 8, WS_POPUP, 2, 0, 0, 200, 150,
                          nullptr);
  if (!page) return 0;
  WORD axis = 0;
  charttest::TestGraph object;
  object.build = [&](GrDesc* g, HDC hdc) {
    WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, RGB(255, 255, 255), 0);
    if (vertical) WGScalePlotArea(g, 0, from, 1, to);
    else WGScalePlotArea(g, from, 0, to, 1);
    WORD x = WGDrawXAxis(g, hdc, vertical ? 0 : step, vertical ? 0 : minor, vertical ? 0 : direction);
    WORD y = WGDrawYAxis(g, hdc, vertical ? step : 0, vertical ? minor : 0, vertical ? direction : 0);
    axis = vertical ? y : x;
    WGChangeAxisTickType(g, axis, family & ~(1 | 1024));
    if (logScale) WGChangeAxisScale(g, axis, 1, FALSE);
    WGDrawGrid(g, axis, 2);
    WGLabelAxis(g, hdc, axis, 0, 0, 2, 0, nullptr);
  };
  GrDesc* graph = InitGraph(&charttest::g_top, page, 0, 0, 1, 1, RGB(200, 200, 200), 0xFFFFFFFF, 0, &object);
  if (graph && axis) {
    UpdateWindow(graph->hWnd);
    WGChangeAxisRange(graph, axis, n[6], n[7], TRUE);
    UpdateWindow(graph->hWnd);
  }
  WGClosePage(page);
  FreeAllDataSets(FALSE);
  return 0;
}
