// The graphs of the running program's page as its window shows them.
#pragma once

#include <Graphs.h>
#include <KaView.h>
#include <tqchart.h>
#include <win32/gdi.h>
#include <win32/user.h>

#include <utility>
#include <vector>

namespace shown_graphs {

// The built graphs whose windows are shown, graph 1 first.
inline std::vector<Graphs*> Of(CKaView* view) {
  std::vector<Graphs*> graphs;
  for (Graphs* g : {view->GetGraph1(), view->GetGraph2()})
    if (g && g->IsBuilt() && ::IsWindowVisible(WGGetGraphWindow(g->Desc()))) graphs.push_back(g);
  return graphs;
}

// A logical rectangle of a graph in its window's client pixels, top left first.
inline RECT Device(Graphs* g, RECT r) {
  HDC measure = CreateCompatibleDC(nullptr);
  MapGraph(g->Desc(), measure);
  LPtoDP(measure, reinterpret_cast<POINT*>(&r), 2);
  DeleteDC(measure);
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The graph's window painted whole, as a paint message paints it.
inline void Paint(Graphs* g) {
  ::InvalidateRect(WGGetGraphWindow(g->Desc()), nullptr, TRUE);
  ::UpdateWindow(WGGetGraphWindow(g->Desc()));
}

}  // namespace shown_graphs
