// The history images shared by the spectrograph and the SPL history: the
// image of a graph window with its plot area, the column under a pixel and
// the colour and row rules.
#include "HistoryDisplays.h"

#include <tqchart.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>

#include <KaAppServices.h>

#include "Graphs.h"
#include "KaView.h"

namespace {
KaAppServices* App() { return KaApp(); }
}  // namespace

// The corners are converted while the graph's own mapping is set, and only then is the DC put back
// to MM_TEXT with zero origins. Callers can therefore draw with the returned rectangle directly.
RECT DevicePlotRect(GrDesc* desc, HDC dc) {
  RECT plot = desc->rcPlot;
  MapGraph(desc, dc);
  LPtoDP(dc, reinterpret_cast<POINT*>(&plot), 2);
  // A mapping whose y axis runs upwards yields top below bottom, so the corners are put in order
  // for the width and height sums of the callers.
  if (plot.top > plot.bottom) std::swap(plot.top, plot.bottom);
  if (plot.left > plot.right) std::swap(plot.left, plot.right);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  return plot;
}

void SetHistoryTimeAxis(Graphs* g, int frames) {
  if (!g || !g->Desc()) return;
  g->SetXAxisEx(0, frames + 1, static_cast<int>((frames + 1) * 0.1), 0, 0);
  WGChangeAxisTickType(g->Desc(), g->XAxis(), 96);
}

// The rightmost `shift` columns keep their old pixels, and the caller has to paint them. With a
// width of 500 and a shift of 3, 497 columns move.
void ScrollImage(HDC dc, const RECT& r, int shift) {
  if (shift > 0)
    BitBlt(dc, r.left, r.top, (r.right - r.left) - shift, r.bottom - r.top + 1, dc, r.left + shift, r.top, SRCCOPY);
}

void CopyImage(HDC windowDC, HDC imageDC, const RECT& r) {
  // The plot's right and bottom pixels belong to the image, hence the + 1.
  BitBlt(windowDC, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, imageDC, r.left, r.top, SRCCOPY);
}

void PaintRun(HDC dc, int x, int y, int length, COLORREF colour) {
  for (int i = 0; i < length; ++i) SetPixel(dc, x + i, y, colour);
}

HistoryImage::~HistoryImage() {
  if (bitmap) DeleteObject(bitmap);
}

int HistoryImage::ColumnAt(int x) const {
  if (frames <= 0) return -1;
  const int width = rect.right - rect.left;
  // Pixels per column, rounded up: a width of 500 with 200 frames gives 3.
  const int e = std::max(1, (width + frames - 1) / frames);
  // Counts columns back from the right edge, where the newest lies. The clamp makes pixels beyond
  // either end read the newest or the oldest column.
  const int back = std::clamp((rect.right - x) / e, 0, frames - 1);
  // The head is the next column to write, so the newest is head - 1. With head 5, 200 frames and
  // back 2 this is 202 % 200 = 2; adding `frames` keeps the sum from going negative.
  return (head + frames - back - 1) % frames;
}

int SpectroColorIndex(double level, double top, double bottom, int numColors) {
  if (numColors <= 0 || top <= bottom) return 0;
  // With top 100, bottom 0 and 50 colours a step is 2 dB, so level 90 lies 5 steps down and gets
  // colour 44. Levels above the top get 49.
  const double k = (top - level) / ((top - bottom) / numColors);
  // Far below the range the step count saturates rather than overflowing.
  const int steps = k < 0 ? 0 : k >= numColors ? numColors : static_cast<int>(k);
  return std::max(0, numColors - 1 - steps);
}

int SplRow(double level, double minDb, double maxDb, int rows) {
  const double span = maxDb - minDb;
  if (span == 0) return 0;
  const double row = (level - minDb) / span * rows;
  // Levels outside the range give rows below 0 or above `rows`, which callers must expect: from 30
  // to 130 dB on 200 rows, 80 gives 100 and 20 gives -20. The clamp comes before the cast because
  // converting a double too large for int is undefined.
  return static_cast<int>(std::clamp(row, -1.0e6, 1.0e6));
}

void CKaView::reallocHistoryBuffers() {
  KaAppServices* app = App();
  if (app->ShowsSpectrograph()) allocSpectrograph();
  if (app->ShowsSplHistory()) allocSplHistory();
}

void CKaView::showHeldHistoryImages() {
  plotLiveSpec(0, true);
  plotLiveSPLHist(0, true);
}

bool CKaView::historyImageFits(Graphs* g, const HistoryImage& image) {
  GrDesc* desc = g ? g->Desc() : nullptr;
  if (!desc || !image.bitmap) return false;
  const HWND window = WGGetGraphWindow(desc);
  HDC dc = ::GetDC(window);
  if (!dc) return false;
  const RECT plot = DevicePlotRect(desc, dc);
  ::ReleaseDC(window, dc);
  // Any move or resize of the plot area makes the stored image unfit, as its pixels are placed by
  // the old rectangle.
  return EqualRect(&plot, &image.rect) != 0;
}

void CKaView::prepareHistoryBitmap(Graphs* g, HistoryImage& image, int withGrid) {
  GrDesc* desc = g ? g->Desc() : nullptr;
  if (!desc) return;
  HWND window = WGGetGraphWindow(desc);
  HDC windowDC = ::GetDC(window);
  RECT client{};
  ::GetClientRect(window, &client);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDC, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
  {
    // The inner block ends the memory DC's life before the bitmap is handed to the image.
    MemoryDC memDC(windowDC, bitmap);
    const RECT plot = DevicePlotRect(desc, memDC);
    // Kept with the bitmap: historyImageFits compares it later and ColumnAt measures from it.
    image.rect = plot;
    // FillRect leaves out the right and bottom edges, so both are moved out by one.
    RECT fill{plot.left, plot.top, plot.right + 1, plot.bottom + 1};
    FillRect(memDC, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (withGrid) DrawSplGrid(memDC, plot, SplZonesOf(*App(), g->Colors(), plot.bottom - plot.top + 1));
    CopyImage(windowDC, memDC, plot);
  }
  // The image owns its bitmap, so the old one is deleted before the handle is overwritten.
  if (image.bitmap) DeleteObject(image.bitmap);
  image.bitmap = bitmap;
  ::ReleaseDC(window, windowDC);
}

void StretchHistoryImage(HDC dc, const RECT& box, const HistoryImage& image) {
  if (!image.bitmap || !dc) return;
  MemoryDC source(dc, image.bitmap);
  const RECT& r = image.rect;
  StretchBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source, r.left, r.top,
             r.right - r.left + 1, r.bottom - r.top + 1, SRCCOPY);
}

void PrintHistoryImage(Graphs* g, const HistoryImage& image, HDC printDC) {
  GrDesc* desc = g ? g->Desc() : nullptr;
  if (!desc || !printDC) return;
  // The mapping stays set here, because rcPlot is in the graph's logical units.
  MapGraph(desc, printDC);
  StretchHistoryImage(printDC, desc->rcPlot, image);
}

const HistoryImage* CKaView::historyImageOf(const Graphs* g) const {
  if (!g) return nullptr;
  if (g->IsSpectrograph()) return &history.spectro;
  if (g->IsSplHistory()) return &history.spl;
  return nullptr;
}
