// The mouse position in data and normalised coordinates, data points as
// device pixels, and the mouse coordinates shown in a caption.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/user.h>

#include <cstdio>
#include <string>

using namespace tqchart;

namespace {

bool LiveGraph(GrDesc* graph) {
  if (!WGIsGraphDescValid(graph)) {
    ErrHdlr(TQERR_NO_GRAPH, 0, nullptr);
    return false;
  }
  return true;
}

// One readout exists at a time for all windows: this flag and the saved caption are shared by
// every call of WGShowMouseCoord.
bool g_showing = false;
char g_savedCaption[81];

}  // namespace

// The stored mouse position is in device units, so it goes through the graph's mapped DC to
// logical units before LogToEng turns it into axis values.
int WGGetMousePos(GrDesc* graph, WORD xAxisId, WORD yAxisId, double* x, double* y) {
  if (!LiveGraph(graph)) return 0;
  if (xAxisId > graph->nObjCap) {
    ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    return 0;
  }
  POINT p = {g_dev.xMouse, g_dev.yMouse};
  HDC hdc = GetMappedDC(graph);
  DPtoLP(hdc, &p, 1);
  ReleaseMappedDC(graph, hdc);
  return LogToEng(graph, xAxisId, yAxisId, p.x, p.y, x, y);
}

void WGGetMousePosNorm(GrDesc* graph, double* x, double* y) {
  if (!LiveGraph(graph)) return;
  POINT p = {g_dev.xMouse, g_dev.yMouse};
  HDC hdc = GetMappedDC(graph);
  DPtoLP(hdc, &p, 1);
  ReleaseMappedDC(graph, hdc);
  *x = graph->xEL ? static_cast<double>(p.x) / graph->xEL : 0;
  *y = graph->yEL ? static_cast<double>(p.y) / graph->yEL : 0;
}

// An axis id of 0 leaves that half of *pixel untouched, so a caller using one axis must set the
// other coordinate beforehand. With both ids 0 nothing is converted and the result is 0.
int WGEngToPixel(GrDesc* graph, WORD xAxisId, double x, WORD yAxisId, double y, POINT* pixel) {
  if (!xAxisId && !yAxisId) return 0;
  int lx = 0, ly = 0;
  EngToLog(graph, xAxisId, yAxisId, x, y, &lx, &ly);
  POINT p = {lx, ly};
  HDC hdc = GetMappedDC(graph);
  LPtoDP(hdc, &p, 1);
  ReleaseMappedDC(graph, hdc);
  if (xAxisId) pixel->x = p.x;
  if (yAxisId) pixel->y = p.y;
  return 1;
}

// Moves *x by exactly one device pixel: value to logical, logical to device, one step, and the
// same way back. Stepping in device units keeps the move at one pixel whatever the mapping's
// scale.
int WGNextXPixel(GrDesc* graph, WORD xAxisId, BOOL left, double* x) {
  if (!xAxisId) return 0;
  int lx = 0;
  EngToLog(graph, xAxisId, 0, *x, 0, &lx, nullptr);
  // The top of the plot only supplies a y for the point conversions; the y value that comes back
  // is dropped.
  POINT p = {lx, graph->rcPlot.top};
  HDC hdc = GetMappedDC(graph);
  LPtoDP(hdc, &p, 1);
  p.x += left ? -1 : 1;
  DPtoLP(hdc, &p, 1);
  ReleaseMappedDC(graph, hdc);
  double y;
  LogToEng(graph, xAxisId, 0, p.x, p.y, x, &y);
  return 1;
}

int WGSetMousePos(GrDesc* graph, WORD xAxisId, WORD yAxisId, double x, double y) {
  if (!LiveGraph(graph)) return 0;
  if (xAxisId > graph->nObjCap) {
    ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    return 0;
  }
  // Preset because WGEngToPixel skips the coordinate of an axis id of 0, which then stays at the
  // client area's edge.
  POINT p = {0, 0};
  if (!WGEngToPixel(graph, xAxisId, x, yAxisId, y, &p)) return 0;
  ClientToScreen(graph->hWnd, &p);
  return SetCursorPos(p.x, p.y);
}

// With toggle set, the call starts the readout or ends it and restores the caption. Without it,
// the call only refreshes a readout that is already showing.
void WGShowMouseCoord(HWND window, int mode, BOOL toggle) {
  if (!toggle && !g_showing) return;
  auto* desc = reinterpret_cast<int16_t*>(GetWindowLongPtr(window, TQ_WL_DESC));
  if (!desc) return;
  // The leading 16-bit number tells the two descriptor kinds apart, so it is tested before the
  // cast to GrDesc. Below 60 there is no graph, and only device coordinates can be shown.
  bool pageWindow = *desc < 60;
  HWND target = window;
  GrDesc* graph = nullptr;
  if (pageWindow) {
    mode = 3;
  } else {
    graph = reinterpret_cast<GrDesc*>(desc);
    target = graph->lpPage ? graph->lpPage->hWnd : nullptr;
  }
  // A child window's text is not the visible title, so the parent's caption is used.
  if (target && (GetWindowLongPtr(target, GWL_STYLE) & WS_CHILD)) target = GetParent(target);
  if (!target) return;
  POINT device = {g_dev.xMouse, g_dev.yMouse}, logical = device;
  double x = 0, y = 0;
  if (mode == 0 && graph) {
    HDC hdc = GetMappedDC(graph);
    DPtoLP(hdc, &logical, 1);
    ReleaseMappedDC(graph, hdc);
  } else if (mode == 1) {
    if (!graph || !WGGetMousePos(graph, graph->nXAxis, graph->nYAxis, &x, &y)) return;
  } else if (mode == 2 && graph) {
    WGGetMousePosNorm(graph, &x, &y);
  }
  if (!g_showing) {
    if (!toggle) return;
    // The caption must be saved before the first SetWindowText below replaces it. The capture
    // keeps mouse messages coming to this window when the pointer leaves it.
    GetWindowText(target, g_savedCaption, sizeof g_savedCaption);
    SetCapture(window);
    g_showing = true;
  } else if (toggle) {
    ReleaseCapture();
    SetWindowText(target, g_savedCaption);
    g_showing = false;
    return;
  }
  char caption[128];
  if (mode == 0) {
    snprintf(caption, sizeof caption, "Device = (%d,%d), Logical = (%d,%d)", static_cast<int>(device.x),
             static_cast<int>(device.y), static_cast<int>(logical.x), static_cast<int>(logical.y));
  } else if (mode == 1 || mode == 2) {
    // ftoa returns a shared buffer, so the first text is copied before the second call overwrites
    // it.
    std::string first = ftoa(x, 4, 4);
    snprintf(caption, sizeof caption, "%s %s", first.c_str(), ftoa(y, 4, 4));
  } else {
    snprintf(caption, sizeof caption, "Device = (%d,%d)", static_cast<int>(device.x), static_cast<int>(device.y));
  }
  SetWindowText(target, caption);
}
