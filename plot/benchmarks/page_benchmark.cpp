// One full page as the analyzer's display draws it every frame: a 1920x1080
// page with two graphs, each painted (backgrounds, axes, full grids), and 17
// line plots of 1,000 points converted again and drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "chart_internal.h"
#include "chart_windows.h"

namespace {

// Times full repaints of two graphs whose windows and data are made once. MakeScene fills the
// sample data and stores build callbacks: the page's creates both graphs, and each graph's sets up
// axes, grids and plots and collects the plot ids. The timed loop paints through each graph's
// window DC and finds the plots by those ids, so the callbacks must have run before it starts.
constexpr int kPlots = 17, kPoints = 1000;

struct Scene {
  charttest::TestPage page;
  charttest::TestGraph graphs[2];
  std::vector<double> x, y[kPlots];
  std::vector<WORD> plotIds[2];
  PgDesc* desc = nullptr;
  GrDesc* graph[2] = {};
};

// Returns null when the windows or the page cannot be made. The callbacks keep the raw pointer s,
// so the scene must stay at its address as long as they can be called.
Scene* MakeScene() {
  if (!charttest::InitChartWindows()) return nullptr;
  auto* s = new Scene;
  s->x.resize(kPoints);
  // Steps evenly in the logarithm: i = 0 gives 20 and i = 999 gives 20 * 1000 = 20000, the two
  // ends of the x scale set below.
  for (int i = 0; i < kPoints; ++i) s->x[i] = 20.0 * std::pow(1000.0, i / (kPoints - 1.0));
  for (int p = 0; p < kPlots; ++p) {
    s->y[p].resize(kPoints);
    // Curve p swings 10 around -60 + 3p: from -70 to -50 for p = 0 and from -22 to -2 for p = 16,
    // so all stay inside the -100 to 0 scale.
    for (int i = 0; i < kPoints; ++i) s->y[p][i] = -60 + 3 * p + 10 * std::sin(i * 0.05 + p);
  }
  for (int gi = 0; gi < 2; ++gi) {
    // gi is captured by value because the callback outlives the loop variable.
    s->graphs[gi].build = [s, gi](GrDesc* g, HDC hdc) {
      WGSetPlotArea(g, hdc, 0.06, 0.05, 0.97, 0.92, RGB(0, 0, 0), 0);
      WGScalePlotArea(g, 20, -100, 20000, 0);
      WGSetAxesScale(g, 1, 0);
      WGSetLineStyle(g, hdc, 0, 1, RGB(255, 255, 255));
      WORD xa = WGDrawXAxis(g, hdc, 0, 0, 0);
      WORD ya = WGDrawYAxis(g, hdc, 10, 1, 1);
      WGSetLineStyle(g, hdc, 2, 1, RGB(0, 128, 0));
      WGDrawGrid(g, xa, 2);
      WGDrawGrid(g, ya, 2);
      // Plots 0..8 on the first graph, 9..16 on the second.
      for (int p = gi ? 9 : 0; p < (gi ? kPlots : 9); ++p) {
        WGSetLineStyle(g, hdc, 0, 1, RGB(255, 40 * (p % 6), 255 - 15 * p));
        int set = WGDefineDataSetPtr(nullptr, s->x.data(), s->y[p].data(), kPoints);
        s->plotIds[gi].push_back(WGLinePlot(g, hdc, set, 0, 0));
      }
    };
  }
  s->page.build = [s](PgDesc* page) {
    s->graph[0] = InitGraph(&charttest::g_top, page, 0, 0, 1, 0.5, RGB(64, 64, 64), 0xFFFFFFFF, 0, &s->graphs[0]);
    s->graph[1] = InitGraph(&charttest::g_top, page, 0, 0.5, 1, 1, RGB(64, 64, 64), 0xFFFFFFFF, 0, &s->graphs[1]);
  };
  s->desc = InitPage("benchmark", nullptr, "benchmark", nullptr, RGB(64, 64, 64), 8, WS_POPUP, 2, 0, 0, 1920, 1080,
                     &s->page);
  return s->desc ? s : nullptr;
}

void BM_DrawPage(benchmark::State& state) {
  // The benchmark library may call this function several times; the static keeps one scene for all
  // calls, and a failed attempt is not repeated either.
  static Scene* scene = MakeScene();
  if (!scene) {
    state.SkipWithError("the page could not be made");
    return;
  }
  for (auto _ : state) {
    for (int gi = 0; gi < 2; ++gi) {
      GrDesc* g = scene->graph[gi];
      HDC hdc = GetDC(g->hWnd);
      ObjectInterpreter(g, hdc);
      MapGraph(g, hdc);
      for (WORD id : scene->plotIds[gi]) {
        auto* plot = reinterpret_cast<PlotObj*>(GetObjDesc(g, id, nullptr));
        DropPlotPoints(plot);  // live traces are converted again every frame
        // Plot takes no plot argument, so the one to draw is set as the graph's current object
        // first.
        g->lpCurObj = &plot->h;
        tqchart::Plot(g, hdc);
      }
      // Must come before the release, while the pens and brushes selected into the DC can still be
      // deleted.
      CleanGDI(hdc);
      ReleaseDC(g->hWnd, hdc);
    }
  }
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

}  // namespace
