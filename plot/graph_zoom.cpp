// The rubber-band zoom of a graph: a dotted XOR rectangle follows the mouse
// from the press until the button is released.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <map>
#include <memory>

using namespace tqchart;

namespace {

// One zoom in progress. It owns the window's DC and the dotted pen, which
// stays selected (with a hollow brush) from the press to the release; the end
// of the zoom selects the DC's own objects back before both go.
struct ZoomState {
  ZoomState(HWND w, HDC dc, HPEN dotted)
      : window(w), hdc(dc), pen(dotted), penSelect(dc, dotted), brushSelect(dc, GetStockObject(NULL_BRUSH)) {}
  ~ZoomState() {
    penSelect.Restore();
    brushSelect.Restore();
    DeleteObject(pen);
    ReleaseDC(window, hdc);
  }
  ZoomState(const ZoomState&) = delete;
  ZoomState& operator=(const ZoomState&) = delete;

  HWND window;
  HDC hdc;
  HPEN pen;
  ScopedSelect penSelect, brushSelect;
  UINT button = 0;
  POINT anchor = {}, corner = {};  // client pixels
  double dataX = 0, dataY = 0;     // anchor in data units of the current axes
  WNDPROC previous = nullptr;
};

std::map<HWND, std::unique_ptr<ZoomState>> g_zooms;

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
  HDC hdc = GetDC(window);
  HPEN pen = CreatePen(PS_DOT, 1, colour);
  if (!hdc || !pen) {
    if (hdc) ReleaseDC(window, hdc);
    if (pen) DeleteObject(pen);
    ErrHdlr(TQERR_NO_PEN, 0, nullptr);
    return 0;
  }
  auto zoom = std::make_unique<ZoomState>(window, hdc, pen);
  ZoomState& z = *zoom;
  z.button = message;
  z.anchor = z.corner = {g_dev.xMouse, g_dev.yMouse};
  WGGetMousePos(graph, graph->nXAxis, graph->nYAxis, &z.dataX, &z.dataY);
  SetBkMode(z.hdc, TRANSPARENT);
  SetROP2(z.hdc, R2_XORPEN);
  SetCapture(window);
  z.previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
  g_zooms[window] = std::move(zoom);
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fnGraphTempProc));
  return 1;
}

// Follows the mouse while the band is drawn; the release of the button that
// started the zoom erases the band, restores the window procedure, frees the
// state and hands the release on to that procedure.
LRESULT fnGraphTempProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = g_zooms.find(window);
  if (it == g_zooms.end()) return DefWindowProc(window, message, wParam, lParam);
  ZoomState& z = *it->second;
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
    const WNDPROC previous = z.previous;
    g_zooms.erase(it);  // gives the DC its objects back, frees the pen and the DC
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    if (message != WM_CAPTURECHANGED && GetCapture() == window) ReleaseCapture();
    return CallWindowProc(previous, window, message, wParam, lParam);
  }
  return 0;
}
