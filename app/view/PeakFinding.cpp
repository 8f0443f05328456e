// Peak and low finding: the locked cursor goes to the highest or lowest point
// of the active trace, or to the next point in the order of values (peaks
// downwards, lows upwards) in either direction. In impulse mode the search
// runs over the impulse itself.
#include <KaAppServices.h>
#include <KaDoc.h>
#include <afx/CCmdUI.h>
#include <tqlog.h>

#include <cmath>
#include <cstdio>

#include "Graphs.h"
#include "KaView.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// The best starts beyond any level a trace holds.
constexpr double kNoMaximum = -40000.0;
constexpr double kNoMinimum = 40000.0;
// Outside impulse mode points at or below this frequency are never found.
constexpr double kLowestFrequency = 5.0;

// Which points may replace the best: all of them, or those after the current
// locked cursor in the order of values.
enum class Candidates {
  All,
  BelowOrEqualRight,  // next lower point
  BelowOrEqualLeft,   // previous low
  AboveOrEqualLeft,   // next higher point
  AboveOrEqualRight,  // next lowest point
};

struct Search {
  const char* name;  // the handler's name for the log
  bool maximum;
  Candidates rule;
};

bool IsCandidate(Candidates rule, double v, double x, double currentY, double currentX) {
  switch (rule) {
    case Candidates::All: return true;
    case Candidates::BelowOrEqualRight: return v < currentY || (v == currentY && x > currentX);
    case Candidates::BelowOrEqualLeft: return v < currentY || (v == currentY && x < currentX);
    case Candidates::AboveOrEqualLeft: return v > currentY || (v == currentY && x < currentX);
    case Candidates::AboveOrEqualRight: return v > currentY || (v == currentY && x > currentX);
  }
  return false;
}

// The index of the best point (-1 none); `usable` decides which points are searched.
template <typename Usable>
int BestIndex(const Search& s, const double* xs, const double* ys, int count, bool absolute, double currentX,
              double currentY, Usable usable, double* bestValue) {
  double best = s.maximum ? kNoMaximum : kNoMinimum;
  int index = -1;
  if (absolute) currentY = std::fabs(currentY);
  for (int i = 0; i < count; ++i) {
    if (ys[i] == TQ_NO_DATA || !usable(xs[i])) continue;
    const double v = absolute ? std::fabs(ys[i]) : ys[i];
    if (!IsCandidate(s.rule, v, xs[i], currentY, currentX)) continue;
    if (s.maximum ? v > best : v < best) {
      best = v;
      index = i;
    }
  }
  *bestValue = best;
  return index;
}

void LogResult(const Search& s, bool impulse, int index, double value) {
  char line[128];
  std::snprintf(line, sizeof line, s.maximum ? "View::%s%s, maxi=%%d max=%%f\n" : "View::%s%s, mini=%%d min=%%f\n",
                s.name, impulse ? " (Impulse)" : "");
  _log(128, line, index, value);
}

void FindExtreme(CKaView& view, const Search& s) {
  KaAppServices* app = App();
  Graphs* upper = view.GetGraph1();
  if (app->m_bImpulse) {
    _log(128, "View::%s (Impulse)\n", s.name);
    const double* time = app->m_pDoc ? app->m_pDoc->getImpulseTime() : nullptr;
    const double* display = app->m_pDoc ? app->m_pDoc->getImpulseDisplay() : nullptr;
    if (!upper || !time || !display) return;
    const int count = static_cast<int>(app->GetLocateFFT());
    const bool absolute = app->m_yStyle == 1;
    double value = 0;
    const int n = BestIndex(s, time, display, count, absolute, upper->LockedX(), upper->LockedY(),
                            [](double) { return true; }, &value);
    LogResult(s, true, n < 0 ? count : n, value);
    if (n >= 0) upper->SetLockedCursor(time[n], display[n]);
    return;
  }
  struct Arrays {
    Graphs* g = nullptr;
    double* x = nullptr;
    double* y = nullptr;
    int count = 0;
  };
  Arrays with[2], without[2];
  int nWith = 0, nWithout = 0;
  for (int k = 1; k <= 2; ++k) {
    Arrays a;
    a.g = k == 1 ? view.GetGraph1() : view.GetGraph2();
    if (!a.g) continue;
    if (view.getActiveArrays(k, &a.x, &a.y, &a.count)) with[nWith++] = a;
    else without[nWithout++] = a;
  }
  if (nWith == 0) {
    _log(128, "CKaView::%s:  Failed to get data array.\n", s.name);
    return;
  }
  _log(128, "View::%s\n", s.name);
  const Arrays& first = with[0];
  double xmin = 0, xmax = 0;
  first.g->GetXRange(&xmin, &xmax);
  double value = 0;
  const int n = BestIndex(s, first.x, first.y, first.count, false, first.g->LockedX(), first.g->LockedY(),
                          [&](double x) { return x > kLowestFrequency && x >= xmin && x <= xmax; }, &value);
  LogResult(s, false, n < 0 ? first.count : n, value);
  if (n < 0) return;
  for (int i = 0; i < nWith; ++i)
    with[i].g->SetLockedCursor(first.x[n], n < with[i].count ? with[i].y[n] : TQ_NO_DATA);
  for (int i = 0; i < nWithout; ++i) without[i].g->SetLockedCursor(first.x[n], first.y[n]);
  if (app->m_bHarmonicsShown)
    for (Graphs* g : {view.GetGraph1(), view.GetGraph2()})
      if (g) g->SetHarmonicCursor(app->m_harmonicType);
}

}  // namespace

void CKaView::OnLockedFindpeak() { FindExtreme(*this, {"OnLockedFindpeak", true, Candidates::All}); }
void CKaView::OnLockedFindlow() { FindExtreme(*this, {"OnLockedFindlow", false, Candidates::All}); }
void CKaView::OnLockedFindnextpeak() { FindExtreme(*this, {"OnLockedFindnextpeak", true, Candidates::BelowOrEqualRight}); }
void CKaView::OnLockedFindprevlow() { FindExtreme(*this, {"OnLockedFindprevlow", true, Candidates::BelowOrEqualLeft}); }
void CKaView::OnLockedFindprevpeak() { FindExtreme(*this, {"OnLockedFindprevpeak", false, Candidates::AboveOrEqualLeft}); }
void CKaView::OnLockedFindnextlow() { FindExtreme(*this, {"OnLockedFindnextlow", false, Candidates::AboveOrEqualRight}); }

// Peak and low need a graph that is not a history display.
void CKaView::OnUpdateFindExtreme(CCmdUI* ui) { ui->Enable(!App()->ShowsOnlyHistory()); }

void CKaView::OnUpdateFindNext(CCmdUI* ui) { ui->Enable(ViewState().lockedShown && !App()->ShowsOnlyHistory()); }

// Peak tracking of the refresh: the locked cursor follows the highest peak
// while tracking is possible; when it stops being possible the cursor goes.
void CKaView::trackPeak(int newData) {
  KaAppServices* app = App();
  if (app->IsTrackingPeak()) {
    if (!newData) return;
    OnLockedFindpeak();
    peakTracking = 1;
    return;
  }
  if (!peakTracking) return;
  peakTracking = 0;
  ViewRunState& state = ViewState();
  state.lockedShown = 0;
  state.lockedText.clear();
  state.diffText.clear();
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->HideLockedCursor();
  updateReadout();
}
