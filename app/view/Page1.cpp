// The plot page object: its build, the pane layout and the display getters.
#include "Page1.h"
#include "PlotEdges.h"
#include "ViewState.h"

#include <tqlog.h>
#include <win32/user.h>

#include "Graphs.h"
#include "KaView.h"

#include <ColorScheme.h>
#include <KaAppServices.h>

namespace {

KaAppServices* App() { return KaApp(); }

// Scheme colour 8: the graph background outside the plot area.
constexpr int kGraphBackground = 8;

// Compares in float precision, so a difference that only shows in double does not count as a move.
bool SamePos(GrDesc* graph, double l, double t, double r, double b) {
  double pl, pt, pr, pb;
  WGGetPlotPos(graph, &pl, &pt, &pr, &pb);
  auto same = [](double a, double c) { return static_cast<float>(a) == static_cast<float>(c); };
  return same(pl, l) && same(pt, t) && same(pr, r) && same(pb, b);
}

}  // namespace

Page1::Page1(CColorScheme* s, const COLORREF* c) : scheme(s), colors(c) {
  // One table serves every Page1; the thunk it holds casts the page object back and calls
  // BuildPage on it.
  static const PageObjectOps ops = {&Page1::BuildThunk};
  this->ops = &ops;
}

Page1::~Page1() {
  delete graph1;
  delete graph2;
  graph1 = graph2 = nullptr;
  WGCleanup(1);
}

void Page1::BuildThunk(PageObject* self, PgDesc* page) { static_cast<Page1*>(self)->BuildPage(page); }

// Both Graphs get their scheme, page and pane before WGCreateGraph receives them as the objects
// behind the new graphs. Graph 2 starts hidden.
void Page1::BuildPage(PgDesc* page) {
  _log(128, "Page1::BuildPage: \n");
  graph1 = new Graphs();
  graph1->SetColorScheme(scheme);
  graph1->SetPage(this);
  graph1->SetPane(1);
  graph2 = new Graphs();
  graph2->SetColorScheme(scheme);
  graph2->SetPage(this);
  graph2->SetPane(2);
  const COLORREF bk = colors ? colors[kGraphBackground] : 0xC0C0C0;
  // Graph 2 is created first so that its window stays in front of graph 1's.
  graph2->SetDesc(WGCreateGraph(page, graph2, 0.0, 0.0, 1.0, 0.5, bk, 0xFFFFFFFF, 0));
  ::ShowWindow(WGGetGraphWindow(graph2->Desc()), SW_HIDE);
  graph1->SetDesc(WGCreateGraph(page, graph1, 0.0, 0.0, 1.0, 1.0, bk, 0xFFFFFFFF, 0));
  // The frame colours need the windows.
  graph1->SetColorScheme(scheme);
  graph2->SetColorScheme(scheme);
  _log(128, "Page1::BuildPage: leaving\n");
}

// Places the plots in fractions of the page, measured from the top. With two panes graph 2 is the
// upper one and graph 1 the lower. A pane count other than 1 or 2, or a graph without a
// descriptor, leaves everything as it was.
void Page1::Layout(int panes, int printing) {
  if (panes != 1 && panes != 2) return;
  if (!graph1 || !graph2 || !graph1->Desc() || !graph2->Desc()) return;
  KaAppServices* app = App();
  const bool impulse = app->m_bImpulse != 0;
  WGChangeGraphPos(graph2->Desc(), 0, 0, 1, impulse ? 0.2 : 0.5);
  const bool zoomed = app->m_bZoomed != 0;
  const bool compact = plot_edges::Compact(app->m_b800Wide);
  double left, right;
  bool hideCoherence = false;
  if (printing) {
    left = 0.17;
    right = 0.97;
  } else {
    left = plot_edges::Left(zoomed, compact);
    // The coherence axis needs room at the right, so the plot ends at 0.94 there. The axis is
    // switched off only in the last case, where the plot runs out to 0.99.
    if (!impulse && app->IsTransferMode() && app->m_bCohTrace) {
      right = 0.94;
    } else if (zoomed) {
      right = 0.97;
    } else {
      right = 0.99;
      hideCoherence = true;
    }
  }
  if (hideCoherence) {
    for (Graphs* g : {graph1, graph2}) {
      g->ShowCohAxis(0);
    }
  }
  const double bottom = plot_edges::Bottom(compact);
  const double bottom2 = plot_edges::UpperBottom(compact);
  // The read-outs keep to the plot area's top corners. A read-out whose line
  // would not lie inside the plot area (the lower pane has room for fewer
  // lines) is hidden: its blank, drawn on the plot's colour, would stand as a
  // block among the axis labels and titles.
  auto moveReadouts = [&](Graphs* g, double top, double bot) {
    GrDesc* desc = g->Desc();
    for (int i = 0; i < Graphs::kReadouts; ++i) {
      if (!g->Readout(i)) continue;
      // Read-outs are stacked 0.05 apart. With top at 0.52 the third one (i = 2) gets y = 0.625
      // and is shown only if the plot reaches down to 0.675.
      const double y = top + 0.005 + 0.05 * i;
      WGChangeString(desc, g->Readout(i), "", 0);
      WGChangeObjectCoordNorm(desc, g->Readout(i), right - 0.005, y, 0, 0, TRUE);
      WGShowObject(desc, g->Readout(i), y + 0.05 <= bot ? 1 : 0);
    }
    if (g->LeftReadout()) {
      WGChangeString(desc, g->LeftReadout(), "", 0);
      WGChangeObjectCoordNorm(desc, g->LeftReadout(), left + 0.005, top + 0.005, 0, 0, TRUE);
    }
  };
  auto place = [&](Graphs* g, double top, double bot) {
    // A plot already in place keeps its read-outs and their texts; moving it blanks them until
    // they are written again.
    if (SamePos(g->Desc(), left, top, right, bot)) return;
    if (panes == 2) moveReadouts(g, top, bot);
    WGChangePlotPos(g->Desc(), left, top, right, bot);
    if (panes == 1) moveReadouts(g, top, bot);
    if (CKaView* view = CKaView::GetView()) view->InvalidateExtent();
  };
  if (panes == 2) {
    // Graph 1's plot starts just below the pane given to graph 2 above: 0.22 under 0.2 in impulse
    // mode, otherwise 0.52 under 0.5.
    place(graph1, impulse ? 0.22 : 0.52, bottom);
    place(graph2, 0.05, impulse ? bottom : bottom2);
  } else {
    place(graph1, 0.05, bottom);
  }
}

// Bit 1 of the mask stands for graph 1 and bit 2 for graph 2; with both set (3) graph 1 wins. The
// display getters below pass their mode's mask, so they return null when that display is not shown
// and throughout impulse mode. Callers have to check.
Graphs* Page1::GetGraph(int mask) const {
  if (App()->m_bImpulse) return nullptr;
  if (mask & 1) return graph1;
  if (mask & 2) return graph2;
  return nullptr;
}

Graphs* Page1::GetRtaGraph() const { return GetGraph(App()->ShowsRta()); }
Graphs* Page1::GetSpectroGraph() const { return GetGraph(App()->ShowsSpectrograph()); }
Graphs* Page1::GetSplHistGraph() const { return GetGraph(App()->ShowsSplHistory()); }
Graphs* Page1::GetDeviceGraph() const { return GetGraph(App()->ShowsControl()); }
Graphs* Page1::GetMagnitudeGraph() const { return GetGraph(App()->ShowsMagnitude()); }
Graphs* Page1::GetPhaseGraph() const { return GetGraph(App()->ShowsPhase()); }

void Page1::TrackMouse(int force) {
  KaAppServices* app = App();
  if (app->m_pAutoDelayDlg || !graph1) return;
  struct Position {
    Graphs* graph;
    double x, y;
    bool inside;
  } at[2] = {{graph1, 0, 0, false}, {app->GetNumGraphs() >= 2 ? graph2 : nullptr, 0, 0, false}};
  // Both positions are read before any cursor is reset. If the mouse is in neither plot, the
  // cursors and texts stay as they are unless force is set; then they are cleared and nothing is
  // tracked.
  for (Position& p : at)
    if (p.graph && p.graph->Desc()) p.inside = p.graph->MouseInside(&p.x, &p.y);
  if (!at[0].inside && !at[1].inside && !force) return;
  ViewRunState& state = ViewState();
  state.freeText.clear();
  if (state.lockedShown) state.diffText.clear();
  app->m_bFreeCursor = 0;
  for (Graphs* g : {graph1, graph2})
    if (g) g->ResetCursor();
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  for (Position& p : at)
    if (p.inside) p.graph->TrackFreeCursor(force, p.x, p.y);
}

// Drops the locked cursors first, so a click outside the axes, or one with clear set, ends with
// none. Otherwise the click is passed on to lock anew.
void Page1::ControlClick(int clear) {
  KaAppServices* app = App();
  if (!graph1) return;
  for (Graphs* g : {graph1, graph2})
    if (g) {
      g->RemoveLockedCursor(0);
      g->ResetCursor();
    }
  const bool two = app->GetNumGraphs() >= 2 && graph2;
  const bool a = graph1->IsMouseOutsideAxes();
  // A second graph that is not shown counts as outside, so graph 1 alone decides.
  const bool b = !two || graph2->IsMouseOutsideAxes();
  if (clear || (a && b)) {
    _log(128, "Page1::ControlClick, clear\n");
    ViewState().lockedShown = 0;
    return;
  }
  auto noCursor = [](Graphs* g) {
    return g->IsSpectrograph() || g->IsSplHistory() || g->IsDeviceControl() || g->IsImpulseOverview();
  };
  // These displays take no locked cursor, yet a click on them has already removed the earlier
  // ones.
  if (!a && noCursor(graph1)) return;
  if (two && !b && noCursor(graph2)) return;
  // Both graphs get the click, whichever one the mouse is over; in impulse mode only graph 1 does.
  graph1->ControlClick();
  if (!app->m_bImpulse && two) graph2->ControlClick();
}
