// Simple settings of a graph: backgrounds, border, raised frame, selection,
// and the redraw requests.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

using namespace tqchart;

// Stores a graph's settings in its descriptor and, for changes that must show at once, invalidates
// the window or draws directly. The graph background and the raised style are stored without a
// redraw request, so a caller who wants them shown has to ask for one. The graph pointer must be
// valid.
void WGChangeGraphBackgnd(GrDesc* graph, COLORREF colour) { graph->rgbGraphBack = colour; }

COLORREF WGGetGraphBackgnd(GrDesc* graph) { return graph->rgbGraphBack; }

void WGChangePlotBackgnd(GrDesc* graph, COLORREF colour) {
  graph->rgbPlotBack = colour;
  InvalidateGraph(graph, TRUE);
}

COLORREF WGGetPlotBackgnd(GrDesc* graph) { return graph->rgbPlotBack; }

void WGSetGraphBorder(GrDesc* graph, BOOL on, COLORREF colour, int width) {
  // Just the on/off state is compared, so a new colour or width for a border already on has no
  // effect; switch it off first.
  if ((on != 0) == (graph->bBorder != 0)) return;
  graph->bBorder = on;
  if (!on) {
    InvalidateGraph(graph, TRUE);
    return;
  }
  HDC hdc = GetMappedDC(graph);
  SetLine(&graph->ldBorder, hdc, colour, PS_INSIDEFRAME, width);
  if (SelectPenIndirect(graph, hdc, &graph->ldBorder)) {
    // The hollow brush keeps the graph's content inside the border. Its scope ends before
    // CleanGDI, which then finds the DC's earlier brush.
    ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, 0, 0, graph->xEL, graph->yEL);
  }
  CleanGDI(hdc);
  ReleaseMappedDC(graph, hdc);
}

void WGRaiseGraph(GrDesc* graph, int style) { graph->cRaise = static_cast<int8_t>(style); }

void WGRedrawGraph(GrDesc* graph, BOOL recalc) {
  if (recalc && graph->hObjTable) {
    for (int i = 0; i < graph->nObjCap; ++i)
      if (PlotObj* plot = AsPlot(ObjectTable(graph)[i])) DropPlotPoints(plot);
  }
  InvalidateGraph(graph, TRUE);
}

void WGSelObject(GrDesc* graph, WORD id) { graph->nSelObj = id; }

// The selected object's id; for a selected plot, its data-set number.
WORD WGGetSelObject(GrDesc* graph, int* dataSet, int* other) {
  if (dataSet) {
    PlotObj* plot = AsPlot(GetObjDesc(graph, graph->nSelObj, nullptr));
    *dataSet = plot ? plot->nDataSet : 0;
  }
  if (other) *other = 0;
  return graph->nSelObj;
}

void InvalidatePlot(GrDesc* graph, HDC hdc) {
  RECT r = graph->rcPlot;
  // The RECT is converted as two points, top left and bottom right, since InvalidateRect expects
  // client pixels.
  LPtoDP(hdc, reinterpret_cast<POINT*>(&r), 2);
  if (graph->hWnd) InvalidateRect(graph->hWnd, &r, FALSE);
}
