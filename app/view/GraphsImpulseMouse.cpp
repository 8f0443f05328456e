// The mouse on the impulse graphs: a drag on the overview zooms the impulse
// to the dragged range, a drag of the time-window marker sets the time
// window, a drag over the logarithmic impulse measures a decay; a click
// outside the axes shows the whole impulse again; a Shift+click sets the
// delay from the impulse.
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <KaDoc.h>
#include <tqlog.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// The shortest range an overview drag zooms to (ms).
constexpr double kShortestZoom = 1.0;
// How near (normalised x) the mouse must be to take the time-window marker.
constexpr double kMarkerReach = 0.05;
// The time window stays at least this long (ms).
constexpr double kShortestWindow = 0.1;

}  // namespace

bool Graphs::ImpulseMouseBlocked() const {
  KaAppServices* app = App();
  return (app->m_pDoc && app->m_pDoc->m_bCapturing) || app->m_pPeers->IsDelayFinderRunning();
}

void Graphs::OnImpulseButtonDown(bool shift) {
  KaAppServices* app = App();
  double x = 0, y = 0;
  if (!graph || !WGGetMousePos(graph, xAxis, yAxis, &x, &y)) return;
  const bool inside = !IsMouseOutsideAxes();
  if (IsImpulseOverview()) {
    if (!inside) return;
    dragFlags[kOverviewDragFlag] = 1;
    overviewDrag[0] = overviewDrag[1] = x;
    MarkerRecord& range = markers[kOverviewRange];
    range.x[0] = range.x[1] = x;
    InvalidateViewExtent();
    return;
  }
  if (shift) {
    // The delay from the impulse: at the locked cursor, else at the impulse point nearest the click.
    if (!IsImpulseMain() || !inside) return;
    double t = x;
    if (ViewState().lockedShown) {
      t = LockedX();
    } else if (const WORD plot = SnapPlot(false)) {
      double px = 0, py = 0;
      int set = 0, index = -1;
      if (WGGetNearestPoint(graph, plot, x, y, 0, &px, &py, &set, &index) && px != TQ_NO_DATA && py != TQ_NO_DATA)
        t = px;
    }
    if (CKaView* view = CKaView::GetView()) view->setPeakDelay(t);
    return;
  }
  // Near the time-window marker (in shares of the graph's width): drag it.
  const MarkerRecord& marker = markers[kTimeWindowMarker];
  DevDesc* dev = GetDevDesc();
  POINT at{};
  RECT client{};
  ::GetClientRect(WGGetGraphWindow(graph), &client);
  if (dev && marker.x[0] != TQ_NO_DATA && client.right > 0 && WGEngToPixel(graph, xAxis, marker.x[0], yAxis, 0, &at) &&
      std::fabs(double(at.x - dev->xMouse) / client.right) <= kMarkerReach) {
    dragFlags[kTimeWindowDragFlag] = 1;
    return;
  }
  if (!inside) {
    // The whole impulse again.
    if (page && page->graph2) page->graph2->dragFlags[kZoomedFlag] = 0;
    SetImpulseXAxis();
    ViewRunState& state = ViewState();
    if (app->m_yStyle == 1 || app->m_yStyle == 2) state.impulseYMin = -100, state.impulseYMax = 100;
    else state.impulseYMin = -90, state.impulseYMax = 0;
    SetYAxis();
    RedrawAxisLabels(1, 1);
    if (CKaView* view = CKaView::GetView()) view->Update(1);
    return;
  }
  if (app->m_yStyle == 3 || app->m_yStyle == 4) {
    dragFlags[kLevelDragFlag] = 1;
    MarkerRecord& line = markers[kDecayLine];
    line.x[0] = line.x[1] = x;
    line.y[0] = line.y[1] = y;
    dragFlags[kDecayFlag0] = dragFlags[kDecayFlag1] = 0;
    InvalidateViewExtent();
  }
}

bool Graphs::OnImpulseButtonUp() {
  KaAppServices* app = App();
  CKaView* view = CKaView::GetView();
  if (IsImpulseOverview() && dragFlags[kOverviewDragFlag]) {
    dragFlags[kOverviewDragFlag] = 0;
    const double lo = std::min(overviewDrag[0], overviewDrag[1]), hi = std::max(overviewDrag[0], overviewDrag[1]);
    if (hi - lo >= kShortestZoom && page && page->graph1 && page->graph2) {
      Graphs* overview = page->graph2;
      overview->markers[kImpulseZoom0].x[0] = lo;
      overview->markers[kImpulseZoom0 + 1].x[0] = hi;
      overview->dragFlags[kZoomedFlag] = 1;
      page->graph1->SetXAxisEx(lo, hi, (hi - lo) * 0.1, 0, 0);
      page->graph1->RedrawAxisLabels(1, 0);
      if (view) view->Update(1);
    }
  } else if (IsImpulseMain() && dragFlags[kTimeWindowDragFlag]) {
    dragFlags[kTimeWindowDragFlag] = 0;
    app->m_timeWindow = markers[kTimeWindowMarker].x[0] - LockedX();
  } else if (IsImpulseMain() && dragFlags[kLevelDragFlag]) {
    dragFlags[kLevelDragFlag] = 0;
    const MarkerRecord& line = markers[kDecayLine];
    dragFlags[kDecayFlag0] = dragFlags[kDecayFlag1] = (line.x[0] != line.x[1] || line.y[0] != line.y[1]) ? 1 : 0;
  } else {
    return false;
  }
  InvalidateViewExtent();
  if (view) view->cursorChanged(0, 0, 0, 1);
  return true;
}

void Graphs::PlaceTimeWindowMarker() {
  if (dragFlags[kTimeWindowDragFlag]) return;
  const double locked = LockedX();
  markers[kTimeWindowMarker].x[0] = locked == TQ_NO_DATA ? TQ_NO_DATA : locked + App()->m_timeWindow;
}

// A drag whose button is no longer down ends.
void Graphs::EndReleasedDrags() {
  dragFlags[kOverviewDragFlag] = 0;
  dragFlags[kLevelDragFlag] = 0;
  if (dragFlags[kTimeWindowDragFlag]) {
    dragFlags[kTimeWindowDragFlag] = 0;
    markers[kTimeWindowMarker].x[0] = LockedX() + App()->m_timeWindow;
  }
}

// The drags follow the free cursor.
double Graphs::FollowDrags(double x, double y) {
  KaAppServices* app = App();
  if (IsImpulseMain() && dragFlags[kTimeWindowDragFlag]) {
    double longest = 999.9;
    if (app->m_srTransfer > 0)
      longest = std::min(longest, static_cast<double>(app->m_fftTransfer) / app->m_srTransfer * 1000.0 * 0.5);
    x = std::clamp(x, LockedX() + kShortestWindow, std::max(LockedX() + kShortestWindow, LockedX() + longest));
    markers[kTimeWindowMarker].x[0] = x;
  }
  if (IsImpulseMain() && dragFlags[kLevelDragFlag]) {
    markers[kDecayLine].x[1] = x;
    markers[kDecayLine].y[1] = y;
  }
  if (IsImpulseOverview() && dragFlags[kOverviewDragFlag]) {
    overviewDrag[1] = x;
    markers[kOverviewRange].x[1] = x;
  }
  return x;
}

namespace {

constexpr UINT_PTR kLeaveTimer = 2;
constexpr UINT kLeaveInterval = 250;

// The mouse left the window (or another window lies over it): the window
// hears of it once.
void CALLBACK LeaveTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  POINT mouse{};
  ::GetCursorPos(&mouse);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  ::ClientToScreen(hwnd, &corners[0]);
  ::ClientToScreen(hwnd, &corners[1]);
  const RECT screen{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  if (::PtInRect(&screen, mouse) && ::WindowFromPoint(mouse) == hwnd) return;
  ::KillTimer(hwnd, id);
  ::PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

void Graphs::StartLeaveWatch(HWND window) {
  if (window && ::IsWindow(window)) ::SetTimer(window, kLeaveTimer, kLeaveInterval, LeaveTimerProc);
}

void Graphs::WatchMouseLeave() {
  if (!graph) return;
  StartLeaveWatch(WGGetGraphWindow(graph));
  leaveTracking = 1;
}
