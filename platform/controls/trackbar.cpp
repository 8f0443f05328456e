// The trackbar (slider): range, position, line and page steps, tick marks, mouse and keyboard.
#include "controls_internal.h"

#include <algorithm>
#include <vector>

namespace w32c {
namespace {

// Maps a position between min and max to a pixel along the channel and back, and moves the thumb
// by dragging, by paging towards a click and by keys. PixelOf and PosOf do the mapping that
// painting and the mouse code build on. User moves go through SetPos, which clamps and redraws,
// and Notify, which tells the parent by WM_HSCROLL or WM_VSCROLL. The TBM messages work on the
// same TrackbarData without notifying the parent.
struct TrackbarData : WindowData {
  int min = 0, max = 100, pos = 0;
  int line = 1, page = 20;
  bool pageSet = false;
  int ticFreq = 1;
  std::vector<int> tics;
  bool focused = false;
  bool dragging = false;
  int grab = 0;
  UINT_PTR timer = 0;
  int pageDirection = 0;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Vertical(HWND h) { return (Style(h) & TBS_VERT) != 0; }
const int kThumbLength = 11;  // along the channel
const UINT_PTR kPageTimer = 0xFFF2;

// The margin, 11 / 2 + 2 = 7, keeps the thumb inside the window at both ends. A horizontal client
// area 200 wide and 30 high without TBS_TOP has its channel from 7 to 193 across and 11 to 15
// down.
RECT Channel(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  int margin = kThumbLength / 2 + 2;
  if (Vertical(h)) {
    int x = (c.right - c.left) / 2;
    return RECT{x - 2, c.top + margin, x + 2, c.bottom - margin};
  }
  int y = (c.bottom - c.top) / 2 - 2;
  if (Style(h) & TBS_TOP) y += 4;
  return RECT{c.left + margin, y - 2, c.right - margin, y + 2};
}

int Travel(HWND h) {
  RECT ch = Channel(h);
  return Vertical(h) ? ch.bottom - ch.top : ch.right - ch.left;
}

// The product is taken in 64 bits against overflow, and the span is at least 1 so that an empty
// range does not divide by zero. In a channel from 7 to 193, position 50 of 0 to 100 gives 7 + 186
// * 50 / 100 = 100.
int PixelOf(HWND h, TrackbarData *d, int pos) {
  RECT ch = Channel(h);
  int span = std::max(1, d->max - d->min);
  int along = static_cast<int>(static_cast<long long>(Travel(h)) * (pos - d->min) / span);
  return (Vertical(h) ? ch.top : ch.left) + along;
}

// Inverse of PixelOf, rounded to the nearest position by adding half the travel. In a channel from
// 7 to 193 with a range of 0 to 100, pixel 101 gives (94 * 100 + 93) / 186 = 51. Pixels beyond the
// ends count as the ends.
int PosOf(HWND h, TrackbarData *d, int pixel) {
  RECT ch = Channel(h);
  int travel = std::max(1, Travel(h));
  int along = std::clamp(pixel - (Vertical(h) ? ch.top : ch.left), 0, travel);
  return d->min + static_cast<int>((static_cast<long long>(along) * (d->max - d->min) + travel / 2) / travel);
}

RECT Thumb(HWND h, TrackbarData *d) {
  RECT c;
  GetClientRect(h, &c);
  int at = PixelOf(h, d, d->pos);
  RECT ch = Channel(h);
  if (Vertical(h)) return RECT{ch.left - 8, at - kThumbLength / 2, ch.right + 8, at + kThumbLength / 2 + 1};
  return RECT{at - kThumbLength / 2, ch.top - 8, at + kThumbLength / 2 + 1, ch.bottom + 8};
}

// Only the two thumb codes carry the position, cut to 16 bits; otherwise the parent can ask for it
// with TBM_GETPOS.
void Notify(HWND h, WORD code, int pos) {
  HWND parent = GetParent(h);
  if (!parent) return;
  UINT msg = Vertical(h) ? WM_VSCROLL : WM_HSCROLL;
  WORD hi = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(pos) : 0;
  SendMessageA(parent, msg, MAKEWPARAM(code, hi), reinterpret_cast<LPARAM>(h));
}

bool SetPos(HWND h, TrackbarData *d, int pos) {
  pos = std::clamp(pos, d->min, d->max);
  if (pos == d->pos) return false;
  d->pos = pos;
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

void PaintTrackbar(HWND h, TrackbarData *d, HDC dc, const RECT &client) {
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &client, bg);
  RECT ch = Channel(h);
  InflateRect(&ch, Vertical(h) ? 0 : 1, Vertical(h) ? 1 : 0);
  DrawSunkenBox(dc, ch);
  if ((Style(h) & TBS_AUTOTICKS) && !(Style(h) & TBS_NOTICKS)) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ op = SelectObject(dc, pen);
    std::vector<int> at = {d->min, d->max};
    // A frequency of zero would never reach max. Both ends are already in the list, so 0 to 100 by
    // 30 adds 30, 60 and 90.
    if (d->ticFreq > 0)
      for (int v = d->min + d->ticFreq; v < d->max; v += d->ticFreq) at.push_back(v);
    for (int v : d->tics) at.push_back(v);
    for (int v : at) {
      int p = PixelOf(h, d, v);
      if (Vertical(h)) {
        MoveToEx(dc, ch.right + 10, p, nullptr);
        LineTo(dc, ch.right + 14, p);
      } else {
        MoveToEx(dc, p, ch.bottom + 10, nullptr);
        LineTo(dc, p, ch.bottom + 14);
      }
    }
    SelectObject(dc, op);
    DeleteObject(pen);
  }
  if (!(Style(h) & TBS_NOTHUMB)) {
    RECT t = Thumb(h, d);
    DrawRaisedBox(dc, t, false);
    if (!IsWindowEnabled(h)) {
      // A disabled thumb's face is checkered with the highlight colour.
      COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
      for (int y = t.top + 2; y < t.bottom - 2; ++y)
        for (int x = t.left + 2 + (y + t.left) % 2; x < t.right - 2; x += 2) SetPixel(dc, x, y, light);
    }
  }
  // DrawFocusRect inverts pixels, so it is drawn once, over the freshly painted background.
  if (d->focused) {
    RECT f = client;
    DrawFocusRect(dc, &f);
  }
}

// A pointer within 5 pixels of the thumb's centre moves nothing, which ends the repeated steps
// there. The parent is notified even when the thumb is already at its limit.
void PageTowards(HWND h, TrackbarData *d, int pixel) {
  int thumbAt = PixelOf(h, d, d->pos);
  if (std::abs(pixel - thumbAt) <= kThumbLength / 2) return;
  bool up = pixel < thumbAt;
  if (SetPos(h, d, d->pos + (up ? -d->page : d->page))) {}
  Notify(h, up ? TB_PAGEUP : TB_PAGEDOWN, 0);
}

LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  TrackbarData *d = EnsureData<TrackbarData>(h);
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintTrackbar(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    // Without this a dialog would take the arrow keys to move the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS: d->focused = true; InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_KILLFOCUS: d->focused = false; InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT t = Thumb(h, d);
      SetCapture(h);
      if (PtInRect(&t, p)) {
        d->dragging = true;
        // Keeps the thumb from jumping to the pointer: grabbed at 103 with its centre at 100, it
        // stays 3 pixels behind during the drag.
        d->grab = (Vertical(h) ? p.y : p.x) - PixelOf(h, d, d->pos);
      } else {
        int pixel = Vertical(h) ? p.y : p.x;
        d->pageDirection = pixel < PixelOf(h, d, d->pos) ? -1 : 1;
        PageTowards(h, d, pixel);
        d->timer = SetTimer(h, kPageTimer, 400, nullptr);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->dragging) {
        int pixel = (Vertical(h) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam)) - d->grab;
        if (SetPos(h, d, PosOf(h, d, pixel))) Notify(h, TB_THUMBTRACK, d->pos);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kPageTimer && GetCapture() == h && !d->dragging) {
        SetTimer(h, kPageTimer, 100, nullptr);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(h, &p);
        int pixel = Vertical(h) ? p.y : p.x;
        int thumbAt = PixelOf(h, d, d->pos);
        // The direction was fixed at the press, so the thumb does not swing back when a page step
        // carries it past the pointer: from 50 towards 60 with pages of 20, it stops at 70.
        if ((pixel < thumbAt ? -1 : 1) == d->pageDirection) PageTowards(h, d, pixel);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (msg == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) == h) return 0;
      if (d->timer) {
        KillTimer(h, kPageTimer);
        d->timer = 0;
      }
      // The dragging flag is cleared before the notifications and before ReleaseCapture, which
      // sends WM_CAPTURECHANGED back to this case. That nested call finds no drag to end, so the
      // closing messages go out once.
      if (d->dragging) {
        d->dragging = false;
        Notify(h, TB_THUMBPOSITION, d->pos);
        Notify(h, TB_ENDTRACK, 0);
      } else if (msg == WM_LBUTTONUP && GetCapture() == h) {
        Notify(h, TB_ENDTRACK, 0);
      }
      if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_KEYDOWN: {
      WORD code;
      int target;
      switch (wParam) {
        case VK_LEFT: case VK_UP: code = TB_LINEUP; target = d->pos - d->line; break;
        case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; target = d->pos + d->line; break;
        case VK_PRIOR: code = TB_PAGEUP; target = d->pos - d->page; break;
        case VK_NEXT: code = TB_PAGEDOWN; target = d->pos + d->page; break;
        case VK_HOME: code = TB_TOP; target = d->min; break;
        case VK_END: code = TB_BOTTOM; target = d->max; break;
        default: return 0;
      }
      // SetPos clamps the target, so a step past an end stops there. The parent gets the code even
      // when the position stays the same.
      SetPos(h, d, target);
      Notify(h, code, 0);
      Notify(h, TB_ENDTRACK, 0);
      return 0;
    }
    case TBM_GETPOS: return d->pos;
    case TBM_GETRANGEMIN: return d->min;
    case TBM_GETRANGEMAX: return d->max;
    case TBM_SETPOS:
      d->pos = std::clamp(static_cast<int>(lParam), d->min, d->max);
      if (wParam) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (msg == TBM_SETRANGE) {
        // Each word is read as signed, so 0xFFF6 means -10 and a range may start below zero.
        d->min = static_cast<short>(LOWORD(lParam));
        d->max = static_cast<short>(HIWORD(lParam));
      } else if (msg == TBM_SETRANGEMIN) {
        d->min = static_cast<int>(lParam);
      } else {
        d->max = static_cast<int>(lParam);
      }
      // std::clamp needs min not above max, so crossed bounds are swapped before pos is fitted to
      // them.
      if (d->max < d->min) std::swap(d->min, d->max);
      // Until TBM_SETPAGESIZE is used, a page follows the range as a fifth of it, at least 1: 20
      // for 0 to 100, 1 for 0 to 3.
      if (!d->pageSet) d->page = std::max(1, (d->max - d->min) / 5);
      d->pos = std::clamp(d->pos, d->min, d->max);
      if (wParam) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case TBM_SETTICFREQ: d->ticFreq = static_cast<int>(wParam); InvalidateRect(h, nullptr, TRUE); return 0;
    case TBM_SETTIC:
      if (static_cast<int>(lParam) < d->min || static_cast<int>(lParam) > d->max) return FALSE;
      d->tics.push_back(static_cast<int>(lParam));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TBM_CLEARTICS: d->tics.clear(); if (wParam) InvalidateRect(h, nullptr, TRUE); return 0;
    // wParam counts in ascending order through the marks added by TBM_SETTIC, without the
    // automatic ones. An index past the last gives -1.
    case TBM_GETTIC: {
      std::vector<int> sorted = d->tics;
      std::sort(sorted.begin(), sorted.end());
      return wParam < sorted.size() ? sorted[wParam] : -1;
    }
    case TBM_SETPAGESIZE: {
      int old = d->page;
      d->page = static_cast<int>(lParam);
      d->pageSet = true;
      return old;
    }
    case TBM_GETPAGESIZE: return d->page;
    case TBM_SETLINESIZE: {
      int old = d->line;
      d->line = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE: return d->line;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT *>(lParam) = Thumb(h, d);
      return 0;
    case TBM_GETCHANNELRECT:
      if (lParam) *reinterpret_cast<RECT *>(lParam) = Channel(h);
      return 0;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

void RegisterTrackbarClass() { RegisterClassOnce(TRACKBAR_CLASS, TrackbarProc, 0, nullptr, nullptr); }

}  // namespace w32c
