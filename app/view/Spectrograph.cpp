// The spectrograph: the live spectrum of the selected input as a scrolling
// time-frequency image, one column per new spectrum (newest at the right),
// frequency upwards, level as colour from the spectrograph's colour table.
#include <CBarColorScale.h>
#include <ColorBoxSelection.h>
#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <FrameBarIds.h>
#include <band_table.h>
#include <ka_trace.h>
#include <kainput.h>
#include <safe_log.h>
#include <tqlog.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Graphs.h"
#include "ViewColors.h"
#include "HistoryDisplays.h"
#include "KaView.h"
#include "Page1.h"

namespace {

// Turns the live trace into columns of levels in a ring buffer and paints them into a bitmap that
// scrolls. plotLiveSpec drives it: allocSpectrograph sizes ring and bitmap together,
// captureSpectroColumn writes one column at head, then the pending columns are painted from tail
// on and the bitmap goes to the window. The cursor readout takes its levels from the ring,
// printing takes the bitmap. Reallocating empties the ring, so it happens only when something is
// missing or the plot has changed size.
KaAppServices* App() { return KaApp(); }

// The level of a row no bin reaches (below every colour).
constexpr int kNoLevel = -30000;
constexpr int kFirstDisplayTrace = 0;

// Fits the %x of the log lines; where pointers are wider than unsigned the upper bits are dropped,
// so the value serves for the log only.
unsigned Address(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

// The selected channel's live trace.
CKaTrace* LiveTrace(KaAppServices* app) { return app->m_pTraces[kFirstDisplayTrace + (app->m_liveChannel ? 1 : 0)]; }

// The clamp keeps the cast inside the range of short and lets kNoLevel through unchanged. The
// fraction is cut off: -42.7 is stored as -42.
short ToLevel(double v) { return static_cast<short>(std::clamp(v, -32000.0, 32000.0)); }

// The right bar's colour scale reads the spectrograph's colour table.
class SpectrographScale : public ColorScaleSource {
public:
  ColorBox* SpectrographColors() override {
    CKaView* view = CKaView::GetView();
    return view ? &view->history.colorBox : nullptr;
  }
  // The count of the settings: the scale has its strips before the first spectrograph.
  int SpectrographColorCount() override { return App()->m_numColors; }
  bool ShowsSpectrograph() override { return App()->ShowsSpectrograph() != 0; }
  COLORREF DisabledTextColor() override {
    CKaView* view = CKaView::GetView();
    Graphs* g = view ? view->GetGraph1() : nullptr;
    return ColorOf(g ? g->Colors() : nullptr, kColorButtonDisabledText);
  }
};

}  // namespace

void CKaView::connectColorScale() {
  // Static because the scales are given its address and go on after this call has returned.
  static SpectrographScale source;
  auto* frame = App()->MainFrame();
  if (!frame) return;
  for (int bar = 0; bar < kBarCount; ++bar)
    if (auto* scale = dynamic_cast<CBarColorScale*>(frame->Control(bar, bar_id::kColorLegend))) {
      scale->SetSource(&source);
      scale->Invalidate(FALSE);
    }
}

int CKaView::allocSpectrograph() {
  KaAppServices* app = App();
  Graphs* g = page1 ? page1->GetSpectroGraph() : nullptr;
  if (!g || !g->Desc()) return 0;
  SpectrographImage& s = history.spectro;
  const RampColors ramp{static_cast<COLORREF>(app->m_minColor), static_cast<COLORREF>(app->m_maxColor)};
  // The colour table is rebuilt only when the count, the grey option or an end colour differs from
  // what it was last built with; history.ramp keeps the end colours for that comparison.
  if (history.colorBox.GetNumColors() != app->m_numColors || history.colorBox.GetGrey() != app->m_bGrayScale ||
      ramp.minColor != history.ramp.minColor || ramp.maxColor != history.ramp.maxColor) {
    history.ramp = ramp;
    history.colorBox.SetRampColors(ramp);
    HWND window = WGGetGraphWindow(g->Desc());
    HDC dc = ::GetDC(window);
    history.colorBox.SetNumColors(app->m_numColors, app->m_bGrayScale, dc);
    ::ReleaseDC(window, dc);
    // After the table is filled, so that the scales repaint with the new colours.
    connectColorScale();
  }
  prepareHistoryBitmap(g, s, 0);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  const int width = s.rect.right - s.rect.left;
  // Changes the setting itself. At most one column per pixel keeps the column width in
  // plotLiveSpec at 1 or more (600 pixels and 1000 frames give 600 frames); the lower limit comes
  // second because a width of 0 would leave 0 frames, by which the code later divides.
  if (app->m_spectroFrames > width) app->m_spectroFrames = width;
  if (app->m_spectroFrames < 1) app->m_spectroFrames = 1;
  app->m_plotWidth = width;
  // Both edges count: top 10 and bottom 209 give 200 rows.
  s.rows = s.rect.bottom - s.rect.top + 1;
  if (!s.ring.empty()) _log(128, "myfree: p=%x\n", Address(s.ring.data()));
  // Column c occupies the elements from c * rows on, lowest frequency first. The fill is the
  // bottom of the displayed range.
  s.ring.assign(static_cast<size_t>(s.rows) * static_cast<size_t>(app->m_spectroFrames),
                ToLevel(app->m_engDB + app->m_dynamicMin));
  _log(128, "myalloc: p=%x size=%lu\n", Address(s.ring.data()), static_cast<unsigned long>(s.ring.size() * sizeof(short)));
  s.frames = app->m_spectroFrames;
  // head is the next slot to write, tail the next to paint, pending the number of columns captured
  // but not yet painted.
  s.head = s.tail = s.pending = 0;
  return 1;
}

void CKaView::captureSpectroColumn() {
  KaAppServices* app = App();
  SpectrographImage& s = history.spectro;
  CKaTrace* t = LiveTrace(app);
  if (s.ring.empty() || s.rows <= 0 || !t || !t->input || !t->x) return;
  const double* level = nullptr;
  // The level pointer is fetched after the NewData calls, so it cannot point into storage they
  // have replaced.
  if (app->m_bInstantaneousSpectrograph) {
    t->NewData(1);
    if (app->m_bPowerComparatorMode) t->NewData(0);
    level = t->y2.empty() ? nullptr : t->y2.data();
  } else {
    t->NewData(0);
    level = t->y.empty() ? nullptr : t->y.data();
  }
  const int n = t->numPoints;
  if (!level || n <= 0) return;
  const double* x = t->x;
  const bool linear = app->m_xScale == 1;
  const double low = linear ? app->m_spectroMinY : safeLog10(app->m_spectroMinY);
  const double high = linear ? app->m_spectroMaxY : safeLog10(app->m_spectroMaxY);
  const int rows = s.rows;
  // The height of a row, in decades unless the axis is linear: 20 to 20000 over 300 rows gives
  // 0.01, a factor of about 1.023 per row.
  const double m = (high - low) / rows;
  // Half the bin spacing: at a sample rate of 48000 with 2048 points the bins lie 11.72 apart and
  // reach 5.86 to either side.
  const double halfBin = (t->input->GetSampleRate() * 0.5 / n) * 0.5;
  const BandTable* bands = t->band;
  const bool power = app->m_bPowerAverage || bands;
  short* column = &s.ring[static_cast<size_t>(s.head) * static_cast<size_t>(rows)];
  // Bins must ascend in frequency. One that ends below this row also ends below all later rows, so
  // the next search starts behind it; a bin wider than a row stays and counts in each row it
  // touches.
  int first = 0;
  for (int j = 0; j < rows; ++j) {
    double u = low + j * m, v = low + (j + 1) * m;
    if (!linear) u = std::pow(10.0, u), v = std::pow(10.0, v);
    double sum = 0, peak = kNoLevel, lowest = 0, highest = 0;
    bool any = false;
    for (int i = first; i < n; ++i) {
      const double lo = bands && i < bands->count ? bands->low[i] : x[i] - halfBin;
      const double hi = bands && i < bands->count ? bands->high[i] : x[i] + halfBin;
      if (hi < u) {
        first = i + 1;
        continue;
      }
      if (lo > v) break;
      if (level[i] == TQ_NO_DATA) continue;
      if (power) {
        sum += std::pow(10.0, 0.1 * level[i]);
        lowest = any ? std::min(lowest, lo) : lo;
        highest = any ? std::max(highest, hi) : hi;
      } else {
        peak = std::max(peak, level[i]);
      }
      any = true;
    }
    double value = peak;
    if (power) {
      // The summed power is shared out by logarithmic width. One bin of 80 dB spanning 0.1 decade
      // gives a row of 0.01 decade a tenth of its power, 70 dB.
      const double width = safeLog10(highest) - safeLog10(lowest);
      value = any && sum > 0 && width > 0 ? 10.0 * std::log10((safeLog10(v) - safeLog10(u)) / width * sum) : kNoLevel;
    }
    column[j] = ToLevel(value);
  }
  s.head = (s.head + 1) % s.frames;
  // Capped at the ring's size: beyond that, new columns overwrite the oldest unpainted ones.
  s.pending = std::min(s.pending + 1, s.frames);
}

void CKaView::plotLiveSpec(int newData, bool held) {
  KaAppServices* app = App();
  _log(128, "CKaView::plotLiveSpec in\n");
  SpectrographImage& s = history.spectro;
  Graphs* g = page1 ? page1->GetSpectroGraph() : nullptr;
  if (!g || !g->Desc()) return;
  // While held, the existing picture may only be shown again; returning here keeps
  // allocSpectrograph from wiping a ring that no longer fits the plot.
  if (held && (newData || s.ring.empty() || !historyImageFits(g, s))) return;
  if (!s.bitmap || s.ring.empty()) {
    allocSpectrograph();
    if (!newData || !s.bitmap) return;
  }
  if (newData) captureSpectroColumn();
  GrDesc* desc = g->Desc();
  HWND window = WGGetGraphWindow(desc);
  HDC windowDC = ::GetDC(window);
  HDC memDC = CreateCompatibleDC(windowDC);
  {
    // The enclosing braces end these selections, and that of the bitmap, before the DCs are given
    // up.
    ColorBoxSelection windowPalette(&history.colorBox, windowDC, 0);
    ColorBoxSelection memPalette(&history.colorBox, memDC, 0);
    const RECT plot = DevicePlotRect(desc, memDC);
    // Comes before the bitmap is selected, as it may be replaced. It also zeroes pending, so the
    // loop below then has nothing to paint.
    if (!EqualRect(&plot, &s.rect)) allocSpectrograph();
    ScopedSelect image(memDC, s.bitmap);
    const RECT& r = s.rect;
    const int rows = s.rows;
    const int frames = s.frames;
    if (newData && frames > 0 && !s.ring.empty()) {
      // Whole pixels only: 605 pixels for 200 frames give 3 per column.
      const int w = (r.right - r.left) / frames;
      const int n = s.pending;
      s.tail = s.FirstPending();
      ScrollImage(memDC, r, n * w);
      const double top = app->m_engDB + app->m_dynamicMax, bottom = app->m_engDB + app->m_dynamicMin;
      const int colours = history.colorBox.GetNumColors();
      for (int k = 0; k < n; ++k) {
        const short* column = &s.ring[static_cast<size_t>(s.tail) * static_cast<size_t>(rows)];
        // With right edge 700, w = 3 and two pending columns they start at 694 and 697. Each run
        // is w + 2 long; the overlap is covered by the column painted next.
        const int x = r.right - (n - k) * w;
        for (int row = 0; row < rows; ++row)
          PaintRun(memDC, x, r.bottom - row, w + 2,
                   history.colorBox.GetColor(SpectroColorIndex(column[row], top, bottom, colours)));
        s.tail = (s.tail + 1) % frames;
      }
      s.pending = 0;
    }
    // A true result means the note code has already copied the image to the window together with
    // its box.
    if (!drawSpectroNote(windowDC, memDC, g)) CopyImage(windowDC, memDC, r);
  }
  DeleteDC(memDC);
  ::ReleaseDC(window, windowDC);
  _log(128, "CKaView::plotLiveSpec out\n");
}

void CKaView::printLiveSpec(HDC printDC) {
  _log(128, "CKaView::printLiveSpec in\n");
  Graphs* g = page1 ? page1->GetSpectroGraph() : nullptr;
  if (g && g->Desc() && history.spectro.bitmap) PrintHistoryImage(g, history.spectro, printDC);
  _log(128, "CKaView::printLiveSpec out\n");
}

// Null and 0 rows mean no column at x. The pointer leads into the ring and is void after the next
// allocation.
void CKaView::spectroColumnAt(int x, short** column, int* rows) {
  const SpectrographImage& s = history.spectro;
  *column = nullptr;
  *rows = 0;
  const int c = s.ColumnAt(x);
  if (c < 0 || s.ring.empty() || static_cast<size_t>(c + 1) * static_cast<size_t>(s.rows) > s.ring.size()) return;
  *column = const_cast<short*>(&s.ring[static_cast<size_t>(c) * static_cast<size_t>(s.rows)]);
  *rows = s.rows;
}

// frequency is read and written: it is snapped to a bin of the trace, independently of whether a
// level is found at x and y.
int CKaView::spectroLevelAt(int x, int y, double* frequency) {
  KaAppServices* app = App();
  const CKaTrace* t = LiveTrace(app);
  if (frequency && t && t->x && t->numPoints > 0) {
    const double* f = t->x;
    const int n = t->numPoints;
    double& v = *frequency;
    if (v <= f[0]) {
      v = f[0];
    } else if (v >= f[n - 1]) {
      v = f[n - 1];
    } else {
      // v lies strictly between the end bins here, so the search stops with f[i - 1] below v and
      // f[i] at or above it. Between 100 and 200, 141 goes to 100 and 142 to 200.
      int i = 1;
      while (i < n - 1 && f[i] < v) ++i;
      // The nearer neighbour on a logarithmic scale, the upper on a tie.
      const double below = safeLog10(v) - safeLog10(f[i - 1]), above = safeLog10(f[i]) - safeLog10(v);
      v = above <= below ? f[i] : f[i - 1];
    }
  }
  short* column = nullptr;
  int rows = 0;
  spectroColumnAt(x, &column, &rows);
  // Rows count upwards from the bottom edge, as they are painted.
  const int row = history.spectro.rect.bottom - y;
  if (!column || row < 0 || row >= rows) return kNoLevel;
  return column[row];
}
