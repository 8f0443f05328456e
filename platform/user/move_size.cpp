// The user moving a window by its caption or sizing it by an edge of its frame (SC_MOVE, SC_SIZE with
// the left button held). A window manager takes the drag over where it can; else the window follows
// the mouse here until the button is up, and Escape puts it back where it was.
#include "input_state.h"
#include "internal.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace w32u;

namespace {

// `start` with the edges a drag from `edge` (0 for a move) moves shifted by (dx, dy), the size kept
// within the window's tracking sizes.
RECT Dragged(const RECT &start, int edge, int dx, int dy, const MINMAXINFO &limits) {
  RECT r = start;
  if (edge == 0) {
    OffsetRect(&r, dx, dy);
    return r;
  }
  const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
  const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
  const auto fit = [](int size, LONG least, LONG most) { return std::max<int>(least, std::min<int>(most, size)); };
  const int width = fit(start.right - start.left + (right ? dx : left ? -dx : 0), limits.ptMinTrackSize.x,
                        limits.ptMaxTrackSize.x);
  const int height = fit(start.bottom - start.top + (bottom ? dy : top ? -dy : 0), limits.ptMinTrackSize.y,
                         limits.ptMaxTrackSize.y);
  if (left) r.left = r.right - width;
  else r.right = r.left + width;
  if (top) r.top = r.bottom - height;
  else r.bottom = r.top + height;
  return r;
}

// The window manager has the pointer now and the button's release goes to it: the button is up for
// the program from here on.
void ForgetLeftButton() {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  InputState &in = Input();
  in.keys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
  in.async[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
  in.cooked[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
}

}  // namespace

namespace w32u {

DragEnd TrackPointer(HWND h, const std::function<bool(POINT)> &moved, POINT *released) {
  SetCapture(h);
  for (;;) {
    if (GetCapture() != h || !IsWindow(h)) return DragEnd::Cancelled;
    MSG m;
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return DragEnd::Cancelled;
    }
    switch (m.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        if (!moved(m.pt)) return DragEnd::Stopped;
        break;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        if (released) *released = m.pt;
        return DragEnd::Released;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (m.wParam == VK_ESCAPE) return DragEnd::Cancelled;
        if (m.wParam == VK_RETURN) return DragEnd::Released;
        break;
      case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP:
      case WM_KEYUP: case WM_SYSKEYUP: case WM_CHAR: case WM_SYSCHAR:
        break;
      default: DispatchMessageA(&m);
    }
  }
}

}  // namespace w32u

namespace {

// Whether the pointer moves the drag distance away from `from` with the button held (`*at` is where it
// went): a press that ends where it began is a click (the first of a double click on the caption).
bool DragBegins(HWND h, POINT from, POINT *at) {
  return TrackPointer(h, [&](POINT p) {
           *at = p;
           return std::abs(p.x - from.x) < GetSystemMetrics(SM_CXDRAG) &&
                  std::abs(p.y - from.y) < GetSystemMetrics(SM_CYDRAG);
         }) == DragEnd::Stopped;
}

// Follows the mouse, from the point `at` it has reached, until the button is up (true) or Escape or a
// lost capture ends the drag (false).
bool FollowTheMouse(Window *w, int edge, POINT from, POINT at, const RECT &start) {
  HWND h = w->handle;
  const MINMAXINFO limits = AskMinMaxInfo(w);
  RECT shown = start;
  const auto follow = [&](POINT p) {
    RECT r = Dragged(start, edge, p.x - from.x, p.y - from.y, limits);
    SendTo(w, edge ? WM_SIZING : WM_MOVING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
    if (!IsWindow(h)) return false;
    if (!EqualRect(&r, &shown)) {
      shown = r;
      SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
  };
  return follow(at) && TrackPointer(h, follow) == DragEnd::Released;
}

}  // namespace

namespace w32u {

void MoveOrSizeByMouse(Window *w, WPARAM command, LPARAM screenPoint) {
  const bool size = (command & 0xFFF0) == SC_SIZE;
  const int low = static_cast<int>(command & 0x000F);
  // Only drags the mouse began: a move from the caption, a size from a frame edge (not from the keys).
  if (size ? (low < WMSZ_LEFT || low > WMSZ_BOTTOMRIGHT) : low != HTCAPTION) return;
  if (!IsTopLevel(w) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  const int edge = size ? low : 0;
  const POINT from{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  HWND h = w->handle;
  const RECT start = WindowRectOnScreen(w);
  POINT at = from;
  if (!DragBegins(h, from, &at)) {
    if (GetCapture() == h) ReleaseCapture();
    return;
  }
  if (DisplayBeginMoveSize(w, from, edge)) {
    if (GetCapture() == h) ReleaseCapture();
    ForgetLeftButton();
    return;
  }
  SendTo(w, WM_ENTERSIZEMOVE, 0, 0);
  const bool kept = FollowTheMouse(w, edge, from, at, start);
  if (!IsWindow(h)) return;
  if (!kept)
    SetWindowPos(h, nullptr, start.left, start.top, start.right - start.left, start.bottom - start.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == h) ReleaseCapture();
  SendTo(w, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace w32u
