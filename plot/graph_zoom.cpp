// The rubber-band zoom of a graph: a dotted XOR rectangle follows the mouse
// from the press until the button is released.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/user.h>

#include <map>

using namespace tqchart;

namespace {

struct ZoomState {
  UINT button;
  HPEN pen;
  HDC hdc;
  POINT anchor, corner;   // client pixels
  double dataX, dataY;    // anchor in data units of the current axes
  WNDPROC previous;
};

std::map<HWND, ZoomState> g_zooms;

UINT ReleaseOf(UINT press) {
  return press == WM_LBUTTONDOWN ? WM_LBUTTONUP : press == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_MBUTTONUP;
}

void DrawBand(const ZoomState& z) {
  Rectangle(z.hdc, z.anchor.x, z.anchor.y, z.corner.x, z.corner.y);
}

}  // namespace

int WGStartZoom(HWND window, UINT message, COLORREF colour) {
  GrDesc* graph = WGGetGraphDesc(window);
  if (!graph || (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN && message != WM_MBUTTONDOWN) ||
      g_zooms.count(window)) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGStartZoom");
    return 0;
  }
  ZoomState z = {};
  z.button = message;
  z.hdc = GetDC(window);
  z.pen = CreatePen(PS_DOT, 1, colour);
  if (!z.hdc || !z.pen) {
    if (z.hdc) ReleaseDC(window, z.hdc);
    if (z.pen) DeleteObject(z.pen);
    ErrHdlr(TQERR_NO_PEN, 0, nullptr);
    return 0;
  }
  z.anchor = z.corner = {g_dev.xMouse, g_dev.yMouse};
  WGGetMousePos(graph, graph->nXAxis, graph->nYAxis, &z.dataX, &z.dataY);
  SelectObject(z.hdc, z.pen);
  SelectObject(z.hdc, GetStockObject(NULL_BRUSH));
  SetBkMode(z.hdc, TRANSPARENT);
  SetROP2(z.hdc, R2_XORPEN);
  SetCapture(window);
  z.previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
  g_zooms[window] = z;
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fnGraphTempProc));
  return 1;
}

// Follows the mouse while the band is drawn; the release of the button that
// started the zoom erases the band, restores the window procedure, frees the
// state and hands the release on to that procedure.
LRESULT fnGraphTempProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = g_zooms.find(window);
  if (it == g_zooms.end()) return DefWindowProc(window, message, wParam, lParam);
  ZoomState& z = it->second;
  if (message == WM_MOUSEMOVE) {
    DrawBand(z);
    z.corner = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    g_dev.xMouse = z.corner.x;
    g_dev.yMouse = z.corner.y;
    DrawBand(z);
    return 0;
  }
  if (message == ReleaseOf(z.button) || message == WM_CAPTURECHANGED || message == WM_DESTROY) {
    DrawBand(z);
    ZoomState done = z;
    g_zooms.erase(it);
    SelectObject(done.hdc, GetStockObject(BLACK_PEN));
    DeleteObject(done.pen);
    ReleaseDC(window, done.hdc);
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(done.previous));
    if (message != WM_CAPTURECHANGED && GetCapture() == window) ReleaseCapture();
    return CallWindowProc(done.previous, window, message, wParam, lParam);
  }
  return 0;
}
