// Scroll-bar values, geometry, drawing, the SCROLLBAR class and the window scroll bars.
#include "scroll_bars.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace w32c {
namespace {

// A local static is built at its first use, so a call during the start-up of other static objects
// still finds it ready.
std::mutex &StatesMutex() {
  static std::mutex m;
  return m;
}
// Values for each pair of window and bar, so a window's two bars keep separate entries. The map is
// never deleted, which leaves it usable while other static objects are being destroyed at exit.
std::map<std::pair<HWND, int>, ScrollState> &States() {
  static auto *s = new std::map<std::pair<HWND, int>, ScrollState>;
  return *s;
}

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// How far the position can move above the minimum, leaving the last page in view: 0 to 100 with a
// page of 10 gives 100 - 9 = 91. A page of 0 counts like a page of 1 and gives 100.
int Range(const ScrollState &s) { return std::max(0, s.max - s.min - std::max(0, static_cast<int>(s.page) - 1)); }

// Restores the rules the rest relies on: max not below min, page not above the number of units,
// position within reach. The order matters, as each step uses the one before. A page cut here
// stays cut when the range later grows.
void Clamp(ScrollState &s) {
  if (s.max < s.min) s.max = s.min;
  if (s.page > static_cast<UINT>(s.max - s.min + 1)) s.page = static_cast<UINT>(s.max - s.min + 1);
  int top = s.min + Range(s);
  s.pos = std::clamp(s.pos, s.min, top);
}

// Who hears WM_HSCROLL/WM_VSCROLL: the parent for a control (lParam the control), the window itself for its bars.
void SendScroll(HWND hwnd, int bar, WORD code, int pos) {
  bool vertical = bar == SB_VERT || (bar == SB_CTL && (Style(hwnd) & SBS_VERT));
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  // The message has room for only 16 bits of the position; a handler with a larger range asks
  // GetScrollInfo for nTrackPos while the thumb is dragged.
  WPARAM w = MAKEWPARAM(code, static_cast<WORD>(pos));
  if (bar == SB_CTL) SendMessageA(GetParent(hwnd), msg, w, reinterpret_cast<LPARAM>(hwnd));
  else SendMessageA(hwnd, msg, w, 0);
}

// A window's own bars lie in its frame, which InvalidateRect doesn't reach, so the frame itself
// has to be redrawn.
void Redraw(HWND hwnd, int bar) {
  if (bar == SB_CTL) InvalidateRect(hwnd, nullptr, FALSE);
  else RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

// One tracking at a time: the mouse has one button held.
struct Tracking {
  // Null when nothing is tracked; the checks for an active tracking compare this handle.
  HWND hwnd = nullptr;
  int bar = 0;
  ScrollPart part = ScrollPart::None;
  int grab = 0;  // thumb: offset of the mouse inside the thumb
  UINT_PTR timer = 0;
} g_track;

// For a window's own bars the timer is set on that window, so the window must not use this id for
// a timer of its own.
const UINT_PTR kRepeatTimer = 0xFFF1;

// Measured afresh on each call, so it follows a resize or a new range in the middle of a drag. The
// coordinates are client ones for a control and window ones for a window's bars.
ScrollGeometry GeometryFor(HWND hwnd, int bar) {
  RECT r;
  bool vertical;
  if (bar == SB_CTL) {
    GetClientRect(hwnd, &r);
    vertical = (Style(hwnd) & SBS_VERT) != 0;
  } else {
    r = WindowBarRect(hwnd, bar);
    vertical = bar == SB_VERT;
  }
  return ScrollGeometryOf(r, vertical, ScrollStateOf(hwnd, bar));
}

// Takes only the two arrows and the two page areas; any other part would be sent as a page down.
// Begin and Repeat sort out the rest beforehand.
void Step(HWND hwnd, int bar, ScrollPart part) {
  WORD code = part == ScrollPart::LineUp     ? SB_LINEUP
              : part == ScrollPart::LineDown ? SB_LINEDOWN
              : part == ScrollPart::PageUp   ? SB_PAGEUP
                                             : SB_PAGEDOWN;
  SendScroll(hwnd, bar, code, 0);
}

// Starts tracking at a point in the bar's coordinates (client for a control, window for window bars).
void Begin(HWND hwnd, int bar, POINT p) {
  ScrollGeometry g = GeometryFor(hwnd, bar);
  ScrollPart part = ScrollHit(g, p);
  ScrollState &s = ScrollStateOf(hwnd, bar);
  if (part == ScrollPart::None || s.disabled) return;
  // Set before the first message goes out, so that a handler which repaints the bar already sees
  // the pressed part.
  g_track = Tracking{hwnd, bar, part, 0, 0};
  SetCapture(hwnd);
  if (part == ScrollPart::Thumb) {
    // Keeps the distance from the thumb's leading edge to the mouse, so the thumb doesn't jump to
    // the pointer when it is grabbed off its edge.
    g_track.grab = g.vertical ? p.y - g.thumb.top : p.x - g.thumb.left;
    // Starting from the current position means a press without movement sends no SB_THUMBTRACK.
    s.trackPos = s.pos;
  } else {
    Step(hwnd, bar, part);
    // The first repeat waits 400 ms, so a plain click makes a single step; Repeat then shortens
    // the interval.
    g_track.timer = SetTimer(hwnd, kRepeatTimer, 400, nullptr);
  }
  Redraw(hwnd, bar);
}

void Move(POINT p) {
  if (g_track.part != ScrollPart::Thumb) return;
  ScrollGeometry g = GeometryFor(g_track.hwnd, g_track.bar);
  ScrollState &s = ScrollStateOf(g_track.hwnd, g_track.bar);
  int offset = (g.vertical ? p.y : p.x) - g_track.grab;
  int pos = ScrollPosFromThumb(g, s, offset);
  // Many mouse moves map to the same position, and only a change is reported. The thumb is drawn
  // from pos, not trackPos, so it follows the mouse only if the handler sets the new position.
  if (pos != s.trackPos) {
    s.trackPos = pos;
    SendScroll(g_track.hwnd, g_track.bar, SB_THUMBTRACK, pos);
  }
}

void End() {
  // Copied out because the tracking is cleared before the messages are sent: a handler that starts
  // something new, or a change of capture, then meets no tracking half ended.
  HWND hwnd = g_track.hwnd;
  int bar = g_track.bar;
  ScrollPart part = g_track.part;
  if (g_track.timer) KillTimer(hwnd, kRepeatTimer);
  g_track = Tracking{};
  if (GetCapture() == hwnd) ReleaseCapture();
  if (part == ScrollPart::Thumb) SendScroll(hwnd, bar, SB_THUMBPOSITION, ScrollStateOf(hwnd, bar).trackPos);
  // Follows the final position for a drag, and stands alone after arrows and pages, as the sign
  // that the action is over.
  SendScroll(hwnd, bar, SB_ENDSCROLL, 0);
  Redraw(hwnd, bar);
}

void Repeat(HWND hwnd) {
  if (g_track.hwnd != hwnd || g_track.part == ScrollPart::Thumb) return;
  // Setting a timer with the same id replaces it, which turns the first 400 ms delay into a steady
  // 50 ms.
  SetTimer(hwnd, kRepeatTimer, 50, nullptr);
  POINT p;
  GetCursorPos(&p);
  if (g_track.bar == SB_CTL) {
    ScreenToClient(hwnd, &p);
  } else {
    RECT w;
    GetWindowRect(hwnd, &w);
    p.x -= w.left;
    p.y -= w.top;
  }
  // The pointer must still be over the part that was pressed. This halts the repeat while the
  // mouse is elsewhere, and ends paging once the thumb has come under the pointer.
  if (ScrollHit(GeometryFor(hwnd, g_track.bar), p) == g_track.part) Step(hwnd, g_track.bar, g_track.part);
}

struct ScrollBarData : WindowData {};

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      ScrollState &s = ScrollStateOf(h, SB_CTL);
      // Starts from fresh values even if an entry for this handle is already in the map.
      s = ScrollState{};
      s.max = 100;
      return 0;
    }
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &) {
        ControlColour(h, dc, WM_CTLCOLORSCROLLBAR);
        ScrollPart pressed = g_track.hwnd == h ? g_track.part : ScrollPart::None;
        DrawScrollBar(dc, GeometryFor(h, SB_CTL), ScrollStateOf(h, SB_CTL), pressed, IsWindowEnabled(h) != 0);
      });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second press of a quick pair arrives under this
    // name; without it every other fast click on an arrow would be lost.
    case WM_LBUTTONDBLCLK:
      Begin(h, SB_CTL, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      if (g_track.hwnd == h) Move(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (g_track.hwnd == h) End();
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) Repeat(h);
      return 0;
    case WM_KEYDOWN: {
      // Stands for a key that doesn't scroll. Zero can't serve, as it is SB_LINEUP.
      WORD code = 0xFFFF;
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
      }
      if (code != 0xFFFF) {
        // Like the mouse, a key only tells the parent; the position changes when the parent sets
        // it.
        SendScroll(h, SB_CTL, code, 0);
        SendScroll(h, SB_CTL, SB_ENDSCROLL, 0);
      }
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case SBM_SETPOS: {
      ScrollState &s = ScrollStateOf(h, SB_CTL);
      int old = s.pos;
      s.pos = static_cast<int>(wParam);
      Clamp(s);
      if (lParam) InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case SBM_GETPOS: return ScrollStateOf(h, SB_CTL).pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      ScrollState &s = ScrollStateOf(h, SB_CTL);
      // Both ends are stored before clamping, so a new minimum above the old maximum doesn't
      // disturb the result.
      s.min = static_cast<int>(wParam);
      s.max = static_cast<int>(lParam);
      Clamp(s);
      if (msg == SBM_SETRANGEREDRAW) InvalidateRect(h, nullptr, FALSE);
      return s.pos;
    }
    case SBM_GETRANGE: {
      ScrollState &s = ScrollStateOf(h, SB_CTL);
      if (wParam) *reinterpret_cast<int *>(wParam) = s.min;
      if (lParam) *reinterpret_cast<int *>(lParam) = s.max;
      return 0;
    }
    case SBM_SETSCROLLINFO: return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    case SBM_ENABLE_ARROWS:
      // A single flag covers the whole bar, and it is set only when both arrows are disabled.
      ScrollStateOf(h, SB_CTL).disabled = wParam == ESB_DISABLE_BOTH;
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    // Drops the stored values so that a later window given the same handle doesn't inherit them.
    case WM_NCDESTROY: ForgetScrollStates(h); break;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

// Creates a default entry at the first request. The lock covers the lookup and not the fields of
// the result. Entries of a std::map stay in place while others come and go, so the reference holds
// until ForgetScrollStates erases this one.
ScrollState &ScrollStateOf(HWND hwnd, int bar) {
  std::lock_guard<std::mutex> lock(StatesMutex());
  return States()[{hwnd, bar}];
}

void ForgetScrollStates(HWND hwnd) {
  std::lock_guard<std::mutex> lock(StatesMutex());
  // Runs over SB_HORZ, SB_VERT and SB_CTL, which are 0, 1 and 2; erasing an entry that isn't there
  // does nothing.
  for (int bar = 0; bar < 3; ++bar) States().erase({hwnd, bar});
}

ScrollGeometry ScrollGeometryOf(const RECT &bar, bool vertical, const ScrollState &s) {
  // Each part starts as the whole bar, so its edges across the bar are already right and only
  // those along it are moved below.
  ScrollGeometry g{bar, bar, bar, bar, vertical};
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  // On a bar too short for two square arrows they share its length: 20 long and 16 thick gives two
  // of 10 and no shaft.
  int arrow = std::min(thick, length / 2);
  if (vertical) {
    g.up.bottom = bar.top + arrow;
    g.down.top = bar.bottom - arrow;
  } else {
    g.up.right = bar.left + arrow;
    g.down.left = bar.right - arrow;
  }
  int shaft = length - 2 * arrow;
  int span = s.max - s.min + 1;
  // The thumb takes the page's share of the shaft, at least 8 pixels. A bar 200 long and 16 thick
  // has a shaft of 168, so a page of 25 in 0 to 99 gives 168 * 25 / 100 = 42. Without a page the
  // thumb is square.
  int thumb = s.page > 0 && span > 0 ? std::max(8, static_cast<int>(static_cast<long long>(shaft) * s.page / span))
                                     : std::min(thick, shaft);
  if (thumb > shaft || Range(s) == 0) thumb = 0;  // no room or nothing to scroll: no thumb
  // Spreads the reachable positions over the room the thumb leaves. In that example position 30 of
  // 75 gives 126 * 30 / 75 = 50, so the thumb starts 16 + 50 = 66 pixels along.
  int offset = Range(s) > 0 ? static_cast<int>(static_cast<long long>(shaft - thumb) * (s.pos - s.min) / Range(s)) : 0;
  if (vertical) {
    g.thumb.top = bar.top + arrow + offset;
    g.thumb.bottom = g.thumb.top + thumb;
  } else {
    g.thumb.left = bar.left + arrow + offset;
    g.thumb.right = g.thumb.left + thumb;
  }
  return g;
}

// Arrows are tested before the thumb, and what is left of the bar is shaft, split into page up and
// page down at the thumb's start. An empty thumb can't be hit, but its place still divides the
// shaft.
ScrollPart ScrollHit(const ScrollGeometry &g, POINT p) {
  if (!PtInRect(&g.bar, p)) return ScrollPart::None;
  if (PtInRect(&g.up, p)) return ScrollPart::LineUp;
  if (PtInRect(&g.down, p)) return ScrollPart::LineDown;
  if (!IsRectEmpty(&g.thumb) && PtInRect(&g.thumb, p)) return ScrollPart::Thumb;
  int at = g.vertical ? p.y : p.x;
  int thumbStart = g.vertical ? g.thumb.top : g.thumb.left;
  return at < thumbStart ? ScrollPart::PageUp : ScrollPart::PageDown;
}

// The inverse of the thumb placement in ScrollGeometryOf; offset is where the thumb's leading edge
// would stand, in the bar's own coordinates.
int ScrollPosFromThumb(const ScrollGeometry &g, const ScrollState &s, int offset) {
  int start = g.vertical ? g.up.bottom : g.up.right;
  int shaft = (g.vertical ? g.down.top : g.down.left) - start;
  int thumb = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
  int travel = shaft - thumb;
  // The thumb fills the shaft, so there is nowhere to drag it and nothing to divide by.
  if (travel <= 0) return s.min;
  int along = std::clamp(offset - start, 0, travel);
  // Half the travel is added to round to the nearest position. An edge at 66 in a travel of 126
  // gives (50 * 75 + 63) / 126 = 30; cut off instead, it would give 29, and a thumb grabbed at
  // rest would slip back by one.
  return s.min + static_cast<int>((static_cast<long long>(along) * Range(s) + travel / 2) / travel);
}

void DrawScrollBar(HDC dc, const ScrollGeometry &g, const ScrollState &s, ScrollPart pressed, bool enabled) {
  // The shaft is a light checker in the classic look; a plain light grey here.
  FillSolid(dc, g.bar, GetSysColor(COLOR_SCROLLBAR));
  // A bar with nothing to scroll looks disabled, with grey arrows and no thumb, though its state
  // isn't marked so.
  bool active = enabled && !s.disabled && Range(s) > 0;
  DrawRaisedBox(dc, g.up, pressed == ScrollPart::LineUp);
  DrawArrow(dc, g.up, g.vertical ? Arrow::Up : Arrow::Left, active);
  DrawRaisedBox(dc, g.down, pressed == ScrollPart::LineDown);
  DrawArrow(dc, g.down, g.vertical ? Arrow::Down : Arrow::Right, active);
  if (active && !IsRectEmpty(&g.thumb)) DrawRaisedBox(dc, g.thumb, false);
}

// Works out where a bar lies just outside the client area, in coordinates from the window's upper
// left corner. A bar missing from the style gives an empty rectangle, which callers can test and
// which no point can hit.
RECT WindowBarRect(HWND hwnd, int bar) {
  RECT empty{0, 0, 0, 0};
  DWORD style = Style(hwnd);
  if (bar == SB_VERT && !(style & WS_VSCROLL)) return empty;
  if (bar == SB_HORZ && !(style & WS_HSCROLL)) return empty;
  RECT w, c;
  GetWindowRect(hwnd, &w);
  GetClientRect(hwnd, &c);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  // The thickness of the border and caption, taken from where the client origin falls on the
  // screen.
  int left = o.x - w.left, top = o.y - w.top;
  if (bar == SB_VERT) return RECT{left + c.right, top, left + c.right + GetSystemMetrics(SM_CXVSCROLL), top + c.bottom};
  return RECT{left, top + c.bottom, left + c.right, top + c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void PaintWindowBars(HWND hwnd) {
  DWORD style = Style(hwnd);
  if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
  // This context has its origin at the window's corner, the same as WindowBarRect, so the
  // rectangles need no shifting.
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT r = WindowBarRect(hwnd, bar);
    if (IsRectEmpty(&r)) continue;
    ScrollPart pressed = g_track.hwnd == hwnd && g_track.bar == bar ? g_track.part : ScrollPart::None;
    DrawScrollBar(dc, ScrollGeometryOf(r, bar == SB_VERT, ScrollStateOf(hwnd, bar)), ScrollStateOf(hwnd, bar),
                  pressed, IsWindowEnabled(hwnd) != 0);
  }
  // With both bars present, neither covers the square where they would meet, so it is filled here.
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
    RECT v = WindowBarRect(hwnd, SB_VERT), hz = WindowBarRect(hwnd, SB_HORZ);
    FillSolid(dc, RECT{v.left, hz.top, v.right, hz.bottom}, GetSysColor(COLOR_BTNFACE));
  }
  ReleaseDC(hwnd, dc);
}

bool StartWindowBarTracking(HWND hwnd, int hit, LPARAM screenPoint) {
  // Takes any hit other than HTVSCROLL for the horizontal bar, so the caller must pass only hits
  // on a scroll bar.
  int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  RECT w;
  GetWindowRect(hwnd, &w);
  Begin(hwnd, bar, POINT{GET_X_LPARAM(screenPoint) - w.left, GET_Y_LPARAM(screenPoint) - w.top});
  return true;
}

// Returns true when the message belonged to the tracking and is used up, false when the window
// should handle it as usual. A ScrollBar control runs its own tracking and is turned away first.
bool ContinueWindowBarTracking(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_track.hwnd != hwnd || g_track.bar == SB_CTL) return false;
  if (msg == WM_TIMER && wParam == kRepeatTimer) {
    Repeat(hwnd);
    return true;
  }
  bool nonClient = msg == WM_NCMOUSEMOVE || msg == WM_NCLBUTTONUP;
  if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP && !nonClient) return false;
  // Client (or, for the non-client messages, screen) coordinates to window coordinates.
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // Captured mouse messages come in client coordinates and the non-client ones already in screen
  // coordinates; both are brought to the screen before the window's corner is taken off.
  if (!nonClient) ClientToScreen(hwnd, &p);
  RECT w;
  GetWindowRect(hwnd, &w);
  p.x -= w.left;
  p.y -= w.top;
  if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) Move(p);
  else End();
  return true;
}

void RegisterScrollBarClass() { RegisterClassOnce("ScrollBar", ScrollBarProc, CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c

using namespace w32c;

namespace {
// Guards the calls below, since looking up a state would add an entry for whatever handle and bar
// it was given. SB_BOTH is refused, and SB_CTL is accepted only for a window of the ScrollBar
// class.
bool ValidBar(HWND hwnd, int bar) {
  if (!IsWindow(hwnd) || bar < SB_HORZ || bar > SB_CTL) return false;
  if (bar == SB_CTL) {
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    return EqualNoCase(cls, "ScrollBar");
  }
  return true;
}
void RedrawBar(HWND hwnd, int bar) {
  if (bar == SB_CTL) InvalidateRect(hwnd, nullptr, FALSE);
  else RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}
}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!ValidBar(hwnd, bar) || !info) return 0;
  ScrollState &s = ScrollStateOf(hwnd, bar);
  if (info->fMask & SIF_RANGE) {
    s.min = info->nMin;
    s.max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) s.page = info->nPage;
  if (info->fMask & SIF_POS) s.pos = info->nPos;
  // Clamped once, after all the members are in, so a position sent together with a larger range
  // isn't cut to the old one. The value returned can therefore differ from the one asked for.
  Clamp(s);
  if (redraw) RedrawBar(hwnd, bar);
  return s.pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!ValidBar(hwnd, bar) || !info) return FALSE;
  ScrollState &s = ScrollStateOf(hwnd, bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  // Gives the full position of the thumb under the mouse during tracking of this bar, and the
  // settled position at other times.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = g_track.hwnd == hwnd && g_track.bar == bar ? s.trackPos : s.pos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!ValidBar(hwnd, bar)) return 0;
  ScrollState &s = ScrollStateOf(hwnd, bar);
  int old = s.pos;
  s.pos = pos;
  Clamp(s);
  if (redraw) RedrawBar(hwnd, bar);
  // Returns the position before the call, unlike SetScrollInfo, which returns the one now in
  // force.
  return old;
}

int GetScrollPos(HWND hwnd, int bar) { return ValidBar(hwnd, bar) ? ScrollStateOf(hwnd, bar).pos : 0; }

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!ValidBar(hwnd, bar)) return FALSE;
  ScrollState &s = ScrollStateOf(hwnd, bar);
  s.min = minPos;
  s.max = maxPos;
  // The page size is kept from before, but a shorter range can cut both it and the position.
  Clamp(s);
  if (redraw) RedrawBar(hwnd, bar);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  if (!ValidBar(hwnd, bar)) return FALSE;
  ScrollState &s = ScrollStateOf(hwnd, bar);
  if (minPos) *minPos = s.min;
  if (maxPos) *maxPos = s.max;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) return FALSE;
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  // Any bar code other than the two single ones counts as both.
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL | WS_HSCROLL;
  DWORD updated = show ? style | bits : style & ~bits;
  if (updated != style) {
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(updated));
    // A style change alone leaves the frame as it was; SWP_FRAMECHANGED has the client area worked
    // out again, so room for the bar appears or goes.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (!IsWindow(hwnd)) return FALSE;
  for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
    // SB_BOTH stands for the window's two bars and leaves out the control, which has to be named
    // by SB_CTL.
    bool match = static_cast<UINT>(b) == bar || (bar == SB_BOTH && b != SB_CTL);
    if (!match) continue;
    ScrollStateOf(hwnd, b).disabled = arrows == ESB_DISABLE_BOTH;
    RedrawBar(hwnd, b);
  }
  return TRUE;
}
