// The SPL history: a scrolling bar chart of the sound level, one column per
// analysed block, newest at the right, coloured by zone against the two SPL
// alarm levels; it also keeps the lowest and highest reading.
#include <KaAppServices.h>
#include <afx/CCmdUI.h>
#include <spl_meter.h>
#include <tqlog.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>

#include "Graphs.h"
#include "HistoryDisplays.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewColors.h"

namespace {

KaAppServices* App() { return KaApp(); }

// A bar drawn as a line: 3 pixel rows under the level.
constexpr int kLineRows = 3;
constexpr int kWholeBar = -100000;
const char kNotCalibrated[] = "  WARNING:  Not Calibrated for SPL! ";

double FullScaleDb(const KaAppServices& app) { return app.m_maxAmplitude > 0 ? 20.0 * std::log10(app.m_maxAmplitude) : 0.0; }

}  // namespace

COLORREF SplZones::Background(int row) const {
  if (gridStep > 0 && row % gridStep == 0) return grid;
  if (row == lowRow) return lowAlarm;
  if (row == highRow) return highAlarm;
  return plot;
}

COLORREF SplZones::Bar(int row) const {
  if (row < lowRow) return channel;
  if (row < highRow) return lowAlarm;
  return highAlarm;
}

SplZones SplZonesOf(const KaAppServices& app, const COLORREF* colors, int rows) {
  SplZones z;
  z.rows = rows;
  z.gridStep = rows / 5;
  const int shortRow = SplRow(app.m_alarmShortLevel, app.m_splHistoryMinDb, app.m_splHistoryMaxDb, rows);
  const int longRow = SplRow(app.m_alarmLongLevel, app.m_splHistoryMinDb, app.m_splHistoryMaxDb, rows);
  const COLORREF shortColour = ColorOf(colors, kColorShortAlarm), longColour = ColorOf(colors, kColorLongAlarm);
  const bool shortIsLow = app.m_alarmShortLevel < app.m_alarmLongLevel;
  z.lowRow = shortIsLow ? shortRow : longRow;
  z.highRow = shortIsLow ? longRow : shortRow;
  z.lowAlarm = shortIsLow ? shortColour : longColour;
  z.highAlarm = shortIsLow ? longColour : shortColour;
  z.grid = ColorOf(colors, kColorGrid);
  z.plot = ColorOf(colors, kColorPlot);
  z.channel = ColorOf(colors, app.m_liveChannel ? kColorTrace1 : kColorTrace0);
  return z;
}

void DrawSplGrid(HDC dc, const RECT& plot, const SplZones& z) {
  const int width = plot.right - plot.left + 1;
  if (z.gridStep > 0)
    for (int i = 0; i <= 5; ++i) PaintRun(dc, plot.left, plot.bottom - i * z.gridStep, width, z.grid);
  // The higher alarm row last.
  for (int row : {z.lowRow, z.highRow})
    if (row >= 0 && row < z.rows) PaintRun(dc, plot.left, plot.bottom - row, width, row == z.lowRow ? z.lowAlarm : z.highAlarm);
}

void CKaView::allocSplHistory() {
  KaAppServices* app = App();
  Graphs* g = page1 ? page1->GetSplHistGraph() : nullptr;
  if (!g || !g->Desc()) return;
  SplHistoryImage& h = history.spl;
  prepareHistoryBitmap(g, h, 1);
  const int width = h.rect.right - h.rect.left;
  if (app->m_splHistoryFrames > width) app->m_splHistoryFrames = width;
  if (app->m_splHistoryFrames < 1) app->m_splHistoryFrames = 1;
  app->m_plotWidth = width;
  if (!h.ring.empty()) _log(128, "myfree: p=%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(h.ring.data())));
  h.ring.assign(static_cast<size_t>(app->m_splHistoryFrames), static_cast<short>(-FullScaleDb(*app)));
  _log(128, "myalloc: p=%x size=%lu\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(h.ring.data())),
       static_cast<unsigned long>(h.ring.size() * sizeof(double)));
  h.frames = app->m_splHistoryFrames;
  h.head = h.tail = h.pending = h.filled = 0;
}

void CKaView::addSplHistoryValue() {
  KaAppServices* app = App();
  SplHistoryImage& h = history.spl;
  if (h.ring.empty()) return;
  // Without a reading (no SPL calibration in force) the column stays at the floor the ring starts with.
  const CSplMeter* meter = app->SplMeter();
  const double reading = meter && meter->HasReading() ? meter->Spl() : -FullScaleDb(*app);
  const int frames = static_cast<int>(h.ring.size());
  h.ring[static_cast<size_t>(h.head)] = reading;
  h.head = (h.head + 1) % frames;
  h.pending = std::min(h.pending + 1, frames);
  h.filled = std::min(h.filled + 1, frames);
  if (h.minimum > reading) h.minimum = reading;
  if (h.maximum < reading) h.maximum = reading;
}

double CKaView::splHistoryValueAt(int x) {
  const SplHistoryImage& h = history.spl;
  const int column = h.ColumnAt(x);
  return column < 0 ? TQ_NO_DATA : h.ring[static_cast<size_t>(column)];
}

void CKaView::plotLiveSPLHist(int newData, bool held) {
  KaAppServices* app = App();
  _log(128, "CKaView::plotLiveSPLHist in\n");
  SplHistoryImage& h = history.spl;
  Graphs* g = page1 ? page1->GetSplHistGraph() : nullptr;
  if (!g || !g->Desc()) return;
  if (held && (newData || h.ring.empty() || !historyImageFits(g, h))) return;
  if (!h.bitmap || h.ring.empty()) {
    allocSplHistory();
    if (!newData || !h.bitmap) return;
  }
  if (newData) addSplHistoryValue();
  GrDesc* desc = g->Desc();
  HWND window = WGGetGraphWindow(desc);
  HDC windowDC = ::GetDC(window);
  HDC memDC = CreateCompatibleDC(windowDC);
  const RECT plot = DevicePlotRect(desc, memDC);
  if (!EqualRect(&plot, &h.rect)) allocSplHistory();
  ScopedSelect image(memDC, h.bitmap);
  const RECT& r = h.rect;
  const int rows = r.bottom - r.top + 1;
  if (newData && !h.ring.empty()) {
    const int frames = static_cast<int>(h.ring.size());
    const int n = h.pending;
    ScrollImage(memDC, r, n * ((r.right - r.left) / frames));
    paintSplColumns(memDC, r, SplZonesOf(*app, g->Colors(), rows), h.FirstPending(), n);
    h.tail = h.head;
    h.pending = 0;
  }
  markSplNotCalibrated(memDC, r);
  CopyImage(windowDC, memDC, r);
  image.Restore();
  DeleteDC(memDC);
  ::ReleaseDC(window, windowDC);
  _log(128, "CKaView::plotLiveSPLHist out\n");
}

// The readings from ring slot `first` on, `count` of them, as columns ending
// at the plot's right edge, each `step` pixels wide (on the screen the whole
// pixels the plot's width gives each of the ring's columns).
void CKaView::paintSplColumns(HDC dc, const RECT& r, const SplZones& zones, int first, int count, double step) {
  KaAppServices* app = App();
  const SplHistoryImage& h = history.spl;
  const int frames = static_cast<int>(h.ring.size());
  if (frames <= 0) return;
  if (step <= 0) step = (r.right - r.left) / frames;
  const int rows = r.bottom - r.top + 1;
  const auto edge = [&](int back) { return r.right - static_cast<int>(std::lround(back * step)); };
  for (int k = 0; k < count; ++k) {
    const double reading = h.ring[static_cast<size_t>((first + k) % frames)];
    const int level = SplRow(reading, app->m_splHistoryMinDb, app->m_splHistoryMaxDb, rows);
    const int start = app->m_bSolidSplHistory ? kWholeBar : level - kLineRows;
    const int x = edge(count - k);
    const int run = edge(count - k - 1) - x + 2;
    for (int row = 0; row < rows; ++row) {
      const bool bar = row >= start && row < level;
      PaintRun(dc, x, r.bottom - row, run, bar ? zones.Bar(row) : zones.Background(row));
    }
  }
}

void CKaView::markSplNotCalibrated(HDC dc, const RECT& r, const COLORREF* colors) {
  if (App()->IsEngCalibrated()) return;
  // The screen's warning stands white on black; a picture in a colour scheme
  // (a page, Print Window) writes it as its headlines, in the scheme's colours.
  SetTextColor(dc, colors ? ColorOf(colors, kColorCursor) : 0xFFFFFF);
  SetBkColor(dc, colors ? ColorOf(colors, kColorPlot) : 0x000000);
  SetBkMode(dc, OPAQUE);
  TextOut(dc, r.left, r.top + 2, kNotCalibrated, static_cast<int>(sizeof kNotCalibrated - 1));
}

// The whole ring drawn afresh in the given colours (the printing scheme's on a
// page), stretched onto a box of the DC as the screen's image would be.
void CKaView::drawSplHistoryInto(HDC dc, const RECT& box, const COLORREF* colors) {
  const SplHistoryImage& h = history.spl;
  if (!h.bitmap || h.ring.empty() || !dc) return;
  const RECT r = h.rect;
  const int width = r.right + 1, rows = r.bottom - r.top + 1;
  if (width <= 0 || rows <= 0) return;
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, r.bottom + 1);
  ::ReleaseDC(nullptr, screen);
  if (!bitmap) return;
  {
    MemoryDC image(dc, bitmap);
    const SplZones zones = SplZonesOf(*App(), colors, rows);
    for (int row = 0; row < rows; ++row) PaintRun(image, r.left, r.bottom - row, r.right - r.left + 1, zones.Background(row));
    // The readings the screen has drawn; the rest of its image is still empty.
    // The screen's whole-pixel columns leave a strip at the plot's left that
    // its scrolling fills with readings older than the ring; here the ring's
    // columns share the whole width, so that no part of the plot is left bare.
    const int frames = static_cast<int>(h.ring.size());
    const int count = std::clamp(h.filled, 0, frames);
    paintSplColumns(image, r, zones, (h.head - count + frames) % frames, count,
                    static_cast<double>(r.right - r.left) / frames);
    markSplNotCalibrated(image, r, colors);
  }
  HistoryImage fresh;
  fresh.bitmap = bitmap;  // deleted with it
  fresh.rect = r;
  StretchHistoryImage(dc, box, fresh);
}

void CKaView::showSplHistoryInGraphColors() {
  Graphs* g = page1 ? page1->GetSplHistGraph() : nullptr;
  if (!g || !historyImageFits(g, history.spl)) return;
  const HWND window = WGGetGraphWindow(g->Desc());
  HDC dc = ::GetDC(window);
  if (!dc) return;
  const RECT& r = history.spl.rect;
  drawSplHistoryInto(dc, RECT{r.left, r.top, r.right + 1, r.bottom + 1}, g->Colors());
  ::ReleaseDC(window, dc);
}

void CKaView::printLiveSPLHist(HDC printDC) {
  _log(128, "CKaView::printLiveSPLHist in\n");
  Graphs* g = page1 ? page1->GetSplHistGraph() : nullptr;
  if (GrDesc* desc = g ? g->Desc() : nullptr; desc && printDC) {
    MapGraph(desc, printDC);
    drawSplHistoryInto(printDC, desc->rcPlot, g->Colors());
  }
  _log(128, "CKaView::printLiveSPLHist out\n");
}

void CKaView::OnResetSplHistory() {
  history.spl.minimum = 1000.0;
  history.spl.maximum = -1000.0;
}
