// The impulse envelopes: any number of impulse samples reduced to a minimum
// and a maximum per pixel column of the graph, so that drawing cost follows
// the window width. Graph 1 shows the display values, graph 2 (the overview)
// the raw impulse in per cent of full scale.
#include <tqchart.h>
#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphs.h"
#include "KaView.h"
#include "ViewState.h"

#include <KaAppServices.h>
#include <KaDoc.h>
#include <ka_trace.h>

namespace {
KaAppServices* App() { return KaApp(); }

// Pairs (time of min, min), (time of max, max) per pixel column that the
// samples of [xmin, xmax] fall in (column(t) gives the column of time t); the
// last column's pair is not counted. At most capacity values are written.
// Returns the points.
template <typename ColumnOf>
int BuildEnvelope(const double* time, const double* values, long count, double xmin, double xmax, ColumnOf column,
                  int capacity, double* outX, double* outY) {
  if (capacity <= 0 || xmax <= xmin) return 0;
  int points = 0;
  bool open = false;
  int current = 0;
  double lo = 1e6, hi = -1e6, loX = 0, hiX = 0;
  for (long i = 0; i < count; ++i) {
    const double t = time[i];
    if (t < xmin) continue;
    if (t > xmax) break;
    const int c = column(t);
    if (!open || c != current) {
      if (open && points + 2 <= capacity) {
        outX[points] = loX, outY[points] = lo;
        outX[points + 1] = hiX, outY[points + 1] = hi;
        points += 2;
      }
      open = true;
      current = c;
      lo = 1e6, hi = -1e6;
    }
    if (values[i] < lo) lo = values[i], loX = t;
    if (values[i] > hi) hi = values[i], hiX = t;
  }
  return points;
}
}  // namespace

void CKaView::buildImpulseEnvelope(int n) {
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  Graphs* g = n == 1 ? GetGraph1() : GetGraph2();
  if (!doc || !g || !g->Desc() || !doc->getImpulseTime()) return;
  std::vector<double> percent;
  const double* values = doc->getImpulseDisplay();
  if (n == 2) {
    percent = doc->getImpulsePercent();
    values = percent.empty() ? nullptr : percent.data();
  }
  if (!values) return;
  double xmin = 0, xmax = 0;
  g->GetXRange(&xmin, &xmax);
  HWND window = WGGetGraphWindow(g->Desc());
  RECT client{};
  ::GetClientRect(window, &client);
  const int width = std::max(1, static_cast<int>(client.right - client.left));
  double*& x = n == 1 ? envelope1X : envelope2X;
  double*& y = n == 1 ? envelope1Y : envelope2Y;
  g->ClearTrace(0);
  delete[] x;
  delete[] y;
  x = new double[static_cast<size_t>(2 * width)]();
  y = new double[static_cast<size_t>(2 * width)]();
  const long count = std::min<long>(doc->getImpulseSize(), app->GetLocateFFT());
  // The pixel column of a time: where the graph's x axis puts it, in device units.
  HDC dc = ::GetDC(window);
  MapGraph(g->Desc(), dc);
  auto column = [&](double t) {
    int lx = 0, ly = 0;
    EngToLog(g->Desc(), g->XAxis(), 0, t, 0, &lx, &ly);
    POINT p{lx, 0};
    LPtoDP(dc, &p, 1);
    return static_cast<int>(p.x);
  };
  envelopePoints = BuildEnvelope(doc->getImpulseTime(), values, count, xmin, xmax, column, 2 * width, x, y);
  CleanGDI(dc);
  ::ReleaseDC(window, dc);
  const CKaTrace* live = app->m_pTraces[0];
  g->SetTrace(0, 3, 0, x, y, envelopePoints, static_cast<COLORREF>(live ? live->colour : 0), 1, 0);
  if (n == 2) {
    double largest = 0;
    for (long i = 0; i < count; ++i) largest = std::max(largest, std::fabs(values[i]));
    ViewState().overviewHalfRange = largest < 90.0 ? 1.1 * largest : 100.0;
    g->SetYAxis();
  }
}

void CKaView::rebuildImpulseEnvelopes() {
  if (!App()->m_bImpulse) return;
  buildImpulseEnvelope(1);
  buildImpulseEnvelope(2);
}
