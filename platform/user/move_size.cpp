// The user moving a window by its caption or sizing it by an edge of its frame (SC_MOVE, SC_SIZE with
// the left button held), or by the keys after choosing Move or Size from the window menu. A window manager
// takes either over where it can; else the window follows the mouse here until the button is up, or the
// arrow keys until Enter, and Escape puts it back where it was.
#include "input_state.h"
#include "internal.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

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

// One step of a move or size: the window asked (WM_MOVING, WM_SIZING) and shown at the rectangle it
// leaves, when that differs from `*shown`. False when the window went.
bool ShowStep(Window *w, int edge, RECT r, RECT *shown) {
  HWND h = w->handle;
  SendTo(w, edge ? WM_SIZING : WM_MOVING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
  if (!IsWindow(h)) return false;
  if (!EqualRect(&r, shown)) {
    *shown = r;
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

// Follows the mouse, from the point `at` it has reached, until the button is up (true) or Escape or a
// lost capture ends the drag (false).
bool FollowTheMouse(Window *w, int edge, POINT from, POINT at, const RECT &start) {
  const MINMAXINFO limits = AskMinMaxInfo(w);
  RECT shown = start;
  const auto follow = [&](POINT p) { return ShowStep(w, edge, Dragged(start, edge, p.x - from.x, p.y - from.y, limits), &shown); };
  return follow(at) && TrackPointer(w->handle, follow) == DragEnd::Released;
}

// The pixels an arrow key moves a window or its edge, as the system's keyboard move and size do.
const int kKeyStep = 8;

// The sizing edge (WMSZ_*) of a side picked on each axis: `horizontal` -1 left, 1 right, 0 none; `vertical`
// -1 top, 1 bottom, 0 none.
int EdgeOf(int horizontal, int vertical) {
  static const int kEdges[3][3] = {{WMSZ_TOPLEFT, WMSZ_LEFT, WMSZ_BOTTOMLEFT},
                                   {WMSZ_TOP, 0, WMSZ_BOTTOM},
                                   {WMSZ_TOPRIGHT, WMSZ_RIGHT, WMSZ_BOTTOMRIGHT}};
  return kEdges[horizontal + 1][vertical + 1];
}

// Where the pointer stands for a move: the caption's middle (the window's top middle without one).
POINT MoveAnchor(HWND h, const RECT &r) {
  RECT caption;
  if (W32GetCaptionRect(h, &caption)) return POINT{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
  return POINT{(r.left + r.right) / 2, r.top};
}

// Where the pointer stands for a size from the sides picked: the middle of the side, the corner, or the
// window's middle until one is picked.
POINT SizeAnchor(const RECT &r, int horizontal, int vertical) {
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (horizontal) p.x = horizontal < 0 ? r.left : r.right - 1;
  if (vertical) p.y = vertical < 0 ? r.top : r.bottom - 1;
  return p;
}

// The keyboard move (`size` false) or size: the pointer goes to the caption's middle, or for a size to the
// side the first arrow key picks (a second arrow across picks the corner); each arrow moves the window or
// that side by kKeyStep pixels, the mouse moves it too; Enter or a click keeps it there, Escape or a lost
// capture puts it back. True when it was kept.
bool FollowTheKeys(Window *w, bool size, const RECT &start) {
  HWND h = w->handle;
  const MINMAXINFO limits = AskMinMaxInfo(w);
  RECT from = start, shown = start;
  int horizontal = 0, vertical = 0;  // the sides a size has picked
  POINT anchor = size ? SizeAnchor(start, 0, 0) : MoveAnchor(h, start), offset{0, 0};
  std::vector<POINT> warped;  // where the pointer was put: the moves these bring back are no user's
  const auto putPointer = [&](POINT p) {
    warped.push_back(p);
    SetCursorPos(p.x, p.y);
  };
  const auto edge = [&] { return size ? EdgeOf(horizontal, vertical) : 0; };
  const auto follow = [&] { return ShowStep(w, edge(), Dragged(from, edge(), offset.x, offset.y, limits), &shown); };
  putPointer(anchor);
  SetCapture(h);
  for (;;) {
    if (GetCapture() != h || !IsWindow(h)) return false;
    MSG m;
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    switch (m.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        if (m.wParam == VK_ESCAPE) return false;
        if (m.wParam == VK_RETURN) return true;
        const int dx = m.wParam == VK_LEFT ? -1 : m.wParam == VK_RIGHT ? 1 : 0;
        const int dy = m.wParam == VK_UP ? -1 : m.wParam == VK_DOWN ? 1 : 0;
        if (!dx && !dy) break;
        if (size && ((dx && !horizontal) || (dy && !vertical))) {
          // The side the key points to is picked: the size goes on from there.
          if (dx) horizontal = dx;
          if (dy) vertical = dy;
          from = shown;
          anchor = SizeAnchor(shown, horizontal, vertical);
          offset = POINT{0, 0};
          putPointer(anchor);
          break;
        }
        offset.x += dx * kKeyStep;
        offset.y += dy * kKeyStep;
        if (!follow()) return false;
        putPointer(POINT{anchor.x + offset.x, anchor.y + offset.y});
        break;
      }
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE: {
        const bool ours = std::any_of(warped.begin(), warped.end(), [&](POINT p) { return p.x == m.pt.x && p.y == m.pt.y; });
        if (ours || (size && !horizontal && !vertical)) break;
        offset = POINT{m.pt.x - anchor.x, m.pt.y - anchor.y};
        if (!follow()) return false;
        break;
      }
      case WM_LBUTTONDOWN: case WM_NCLBUTTONDOWN: return true;
      case WM_LBUTTONUP: case WM_NCLBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
      case WM_MBUTTONUP: case WM_KEYUP: case WM_SYSKEYUP: case WM_CHAR: case WM_SYSCHAR:
        break;
      default: DispatchMessageA(&m);
    }
  }
}

// The window system's own move or size loop between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE: `track` runs it
// and tells whether the new place is kept; else the window goes back to `start`.
void RunMoveSizeLoop(Window *w, const RECT &start, const std::function<bool()> &track) {
  HWND h = w->handle;
  SendTo(w, WM_ENTERSIZEMOVE, 0, 0);
  const bool kept = track();
  if (!IsWindow(h)) return;
  if (!kept)
    SetWindowPos(h, nullptr, start.left, start.top, start.right - start.left, start.bottom - start.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == h) ReleaseCapture();
  SendTo(w, WM_EXITSIZEMOVE, 0, 0);
}

// The keyboard move or size, handed to the window manager where one takes it.
void MoveOrSizeByKeyboard(Window *w, bool size) {
  if (size && !(w->style & WS_THICKFRAME)) return;
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  if (DisplayBeginMoveSize(w, pointer, size ? WMSZ_BOTTOMRIGHT : 0, true)) return;
  const RECT start = WindowRectOnScreen(w);
  RunMoveSizeLoop(w, start, [&] { return FollowTheKeys(w, size, start); });
}

}  // namespace

namespace w32u {

void MoveOrSize(Window *w, WPARAM command, LPARAM screenPoint) {
  const bool size = (command & 0xFFF0) == SC_SIZE;
  const int low = static_cast<int>(command & 0x000F);
  if (!IsTopLevel(w) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  if (low == 0) {
    MoveOrSizeByKeyboard(w, size);
    return;
  }
  // A drag the mouse began: a move from the caption, a size from a frame edge.
  if (size ? (low < WMSZ_LEFT || low > WMSZ_BOTTOMRIGHT) : low != HTCAPTION) return;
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
  RunMoveSizeLoop(w, start, [&] { return FollowTheMouse(w, edge, from, at, start); });
}

}  // namespace w32u
