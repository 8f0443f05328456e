// The progress bar: range, position, step, drawn as blocks or smooth.
#include "controls_internal.h"

#include <algorithm>

namespace w32c {
namespace {

struct ProgressData : WindowData {
  int low = 0, high = 100, pos = 0, step = 10;
  // CLR_DEFAULT is resolved while painting, so a bar without its own colours follows the system's.
  COLORREF bar = CLR_DEFAULT, back = CLR_DEFAULT;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// Holds the position inside the range and returns the one before. The ends are sorted first
// because std::clamp needs its lower bound below the upper, while a caller may set the range
// reversed.
int SetPos(HWND h, ProgressData *d, int pos) {
  int old = d->pos;
  d->pos = std::clamp(pos, std::min(d->low, d->high), std::max(d->low, d->high));
  if (d->pos != old) InvalidateRect(h, nullptr, FALSE);
  return old;
}

void PaintProgress(HWND h, ProgressData *d, HDC dc, const RECT &client) {
  FillSolid(dc, client, d->back == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : d->back);
  DrawEdge(dc, const_cast<RECT *>(&client), BDR_SUNKENOUTER, BF_RECT);
  RECT in = client;
  InflateRect(&in, -2, -2);
  int span = d->high - d->low;
  // A reversed or empty range shows the empty trough; it would also make the division below
  // meaningless or by zero.
  if (span <= 0 || in.right <= in.left || in.bottom <= in.top) return;
  bool vertical = (Style(h) & PBS_VERTICAL) != 0;
  int length = vertical ? in.bottom - in.top : in.right - in.left;
  // The product is taken in 64 bits so that wide ranges don't overflow. A 200-pixel bar at 30 of 0
  // to 100 fills 60 pixels.
  int filled = static_cast<int>(static_cast<long long>(length) * (d->pos - d->low) / span);
  COLORREF c = d->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : d->bar;
  if (Style(h) & PBS_SMOOTH) {
    RECT f = in;
    if (vertical) f.top = f.bottom - filled;
    else f.right = f.left + filled;
    FillSolid(dc, f, c);
    return;
  }
  // Blocks two thirds of the bar's thickness wide, two pixels apart.
  int thick = vertical ? in.right - in.left : in.bottom - in.top;
  int block = std::max(2, thick * 2 / 3);
  // A block is drawn whole as soon as the fill passes its start. With a thickness of 12, blocks
  // are 8 wide and start every 10: a fill of 60 shows six, and 61 shows a seventh from 60 to 68.
  for (int at = 0; at < filled; at += block + 2) {
    int end = std::min(at + block, length);
    RECT b = in;
    if (vertical) {
      // Vertical bars fill from the bottom up, so distances are taken off the lower edge.
      b.bottom = in.bottom - at;
      b.top = in.bottom - end;
    } else {
      b.left = in.left + at;
      b.right = in.left + end;
    }
    FillSolid(dc, b, c);
  }
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  ProgressData *d = EnsureData<ProgressData>(h);
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintProgress(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      LRESULT old = MAKELONG(static_cast<WORD>(d->low), static_cast<WORD>(d->high));
      // The older message packs both ends into lParam as unsigned 16-bit values; the 32-bit one
      // carries each in its own parameter and may be negative.
      if (msg == PBM_SETRANGE) {
        d->low = LOWORD(lParam);
        d->high = HIWORD(lParam);
      } else {
        d->low = static_cast<int>(wParam);
        d->high = static_cast<int>(lParam);
      }
      // Brings the position into the new range. The redraw is asked for separately, since an
      // unchanged position still fills a different share.
      SetPos(h, d, d->pos);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_GETRANGE: {
      if (lParam) *reinterpret_cast<PBRANGE *>(lParam) = PBRANGE{d->low, d->high};
      return wParam ? d->low : d->high;
    }
    case PBM_SETPOS: return SetPos(h, d, static_cast<int>(wParam));
    case PBM_GETPOS: return d->pos;
    // Stops at the ends of the range, where PBM_STEPIT wraps past the upper one.
    case PBM_DELTAPOS: return SetPos(h, d, d->pos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      int old = d->step;
      d->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // Past the end the position starts again from the beginning.
      int next = d->pos + d->step;
      // Carries the overshoot over: at 95 of 0 to 100, a step of 10 gives 105 and so 5. The clamp
      // below holds a step longer than the range, and stops a negative step at the lower end.
      if (next > std::max(d->low, d->high)) next = std::min(d->low, d->high) + (next - std::max(d->low, d->high));
      int old = d->pos;
      d->pos = std::clamp(next, std::min(d->low, d->high), std::max(d->low, d->high));
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = d->bar;
      d->bar = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(old);
    }
    case PBM_SETBKCOLOR: {
      COLORREF old = d->back;
      d->back = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(old);
    }
    case WM_NCDESTROY: {
      // The data goes last, after the default handling; d is dangling from then on.
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

void RegisterProgressClass() { RegisterClassOnce(PROGRESS_CLASS, ProgressProc, 0, nullptr, nullptr); }

}  // namespace w32c
