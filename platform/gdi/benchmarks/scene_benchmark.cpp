// A graph-like scene drawn into a memory DC: two 1920 x 540 plots with grids,
// 17 polylines of 1,000 points, 31 bars and 40 labels.
#include <benchmark/benchmark.h>
#include <win32/gdi.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Measures how long a full redraw of the scene takes. The constructor makes the bitmap, pens,
// brushes, font and trace points before the timed loop starts, so an iteration pays for drawing
// alone. Draw repaints the whole bitmap, so each iteration starts from the same background.
// Reading a pixel back gives the loop a result the compiler has to keep.
struct Scene {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ oldBitmap;
  HFONT font;
  std::vector<HPEN> tracePens;
  HPEN gridPen;
  HBRUSH background, barBrush;
  std::vector<std::vector<POINT>> traces;

  Scene() {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc = CreateCompatibleDC(screen);
    // Made from the screen DC: a fresh memory DC holds a monochrome bitmap and would give another.
    bitmap = CreateCompatibleBitmap(screen, 1920, 1080);
    DeleteDC(screen);
    oldBitmap = SelectObject(dc, bitmap);
    font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, FF_SWISS, "Arial");
    for (int t = 0; t < 17; ++t) tracePens.push_back(CreatePen(PS_SOLID, 1, RGB(40 + t * 12, 255 - t * 10, t * 15)));
    gridPen = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    background = CreateSolidBrush(RGB(0, 0, 40));
    barBrush = CreateSolidBrush(RGB(200, 160, 0));
    for (int t = 0; t < 17; ++t) {
      std::vector<POINT> pts(1000);
      // x runs from 40 (i = 0) to 1900 (i = 999), the width of the grid; y stays within 70 to 470.
      for (int i = 0; i < 1000; ++i)
        pts[static_cast<size_t>(i)] = {40 + i * 1860 / 999,
                                       static_cast<LONG>(270 + 200 * std::sin(i * 0.02 + t) * std::cos(i * 0.003 * t))};
      traces.push_back(std::move(pts));
    }
  }
  ~Scene() {
    // A bitmap must not be selected in a DC when it is deleted, so the old one goes back first.
    // The DC goes before the pens, brushes and font that may still be selected in it.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(font);
    for (HPEN p : tracePens) DeleteObject(p);
    DeleteObject(gridPen);
    DeleteObject(background);
    DeleteObject(barBrush);
  }

  void Grid(int top) {
    SelectObject(dc, gridPen);
    SetBkMode(dc, TRANSPARENT);
    // 20 steps of 93 end exactly on 1900.
    for (int x = 40; x <= 1900; x += 93) {
      MoveToEx(dc, x, top + 10, nullptr);
      LineTo(dc, x, top + 530);
    }
    for (int y = top + 10; y <= top + 530; y += 52) {
      MoveToEx(dc, 40, y, nullptr);
      LineTo(dc, 1900, y);
    }
  }

  void Draw() {
    RECT all{0, 0, 1920, 1080};
    FillRect(dc, &all, background);
    // Plot 1: the traces.
    Grid(0);
    for (int t = 0; t < 17; ++t) {
      SelectObject(dc, tracePens[static_cast<size_t>(t)]);
      Polyline(dc, traces[static_cast<size_t>(t)].data(), 1000);
    }
    // Plot 2: the bars.
    SetViewportOrgEx(dc, 0, 540, nullptr);
    Grid(0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, barBrush);
    for (int b = 0; b < 31; ++b) {
      // Heights stay within 40 to 489, so the bars fit the plot: b = 13 gives 40 + 481 % 450 = 71.
      int h = 40 + (b * 37) % 450;
      Rectangle(dc, 50 + b * 60, 530 - h, 50 + b * 60 + 50, 530);
    }
    // Labels use coordinates of the whole bitmap, as does the fill of the next Draw.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // Labels of both plots.
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    char text[32];
    for (int i = 0; i < 40; ++i) {
      int n = std::snprintf(text, sizeof text, "%d Hz", 20 * (i + 1));
      TextOut(dc, 40 + (i % 20) * 93, (i < 20 ? 525 : 1065), text, n);
    }
  }
};

void BM_GraphScene(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Draw();
    benchmark::DoNotOptimize(GetPixel(scene.dc, 100, 100));
  }
}
BENCHMARK(BM_GraphScene)->Unit(benchmark::kMillisecond);

}  // namespace
