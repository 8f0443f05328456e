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
  h.head = h.tail = h.pending = 0;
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
  if (h.minimum > reading) h.minimum = reading;
  if (h.maximum < reading) h.maximum = reading;
}

double CKaView::splHistoryValueAt(int x) {
  const SplHistoryImage& h = history.spl;
  const int column = h.ColumnAt(x);
  return column < 0 ? TQ_NO_DATA : h.ring[static_cast<size_t>(column)];
}

void CKaView::plotLiveSPLHist(int newData) {
  KaAppServices* app = App();
  _log(128, "CKaView::plotLiveSPLHist in\n");
  SplHistoryImage& h = history.spl;
  Graphs* g = page1 ? page1->GetSplHistGraph() : nullptr;
  if (!g || !g->Desc()) return;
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
    const int w = (r.right - r.left) / frames;
    const int n = h.pending;
    ScrollImage(memDC, r, n * w);
    const SplZones zones = SplZonesOf(*app, g->Colors(), rows);
    for (int k = 0; k < n; ++k) {
      const double reading = h.ring[static_cast<size_t>(h.tail)];
      const int level = SplRow(reading, app->m_splHistoryMinDb, app->m_splHistoryMaxDb, rows);
      const int start = app->m_bSolidSplHistory ? kWholeBar : level - kLineRows;
      const int x = r.right - (n - k) * w;
      for (int row = 0; row < rows; ++row) {
        const bool bar = row >= start && row < level;
        PaintRun(memDC, x, r.bottom - row, w + 2, bar ? zones.Bar(row) : zones.Background(row));
      }
      h.tail = (h.tail + 1) % frames;
    }
    h.pending = 0;
  }
  if (!app->IsEngCalibrated()) {
    SetTextColor(memDC, 0xFFFFFF);
    SetBkColor(memDC, 0x000000);
    SetBkMode(memDC, OPAQUE);
    TextOut(memDC, r.left, r.top + 2, kNotCalibrated, static_cast<int>(sizeof kNotCalibrated - 1));
  }
  CopyImage(windowDC, memDC, r);
  image.Restore();
  DeleteDC(memDC);
  ::ReleaseDC(window, windowDC);
  _log(128, "CKaView::plotLiveSPLHist out\n");
}

void CKaView::printLiveSPLHist(HDC printDC) {
  _log(128, "CKaView::printLiveSPLHist in\n");
  Graphs* g = page1 ? page1->GetSplHistGraph() : nullptr;
  if (g && g->Desc() && history.spl.bitmap) PrintHistoryImage(g, history.spl, printDC);
  _log(128, "CKaView::printLiveSPLHist out\n");
}

void CKaView::OnResetSplHistory() {
  history.spl.minimum = 1000.0;
  history.spl.maximum = -1000.0;
}
