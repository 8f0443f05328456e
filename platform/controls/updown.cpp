// The up-down control: position arithmetic over a range (either way round), buddy text, wrapping, keys.
#include "controls_internal.h"

#include <win32/kernel.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace w32c {
namespace {

// Buddies whose keys an up-down takes, and the up-down of each.
std::mutex g_buddyMutex;
// The map is created on the first call and never freed, so it stays valid even for windows torn
// down while static objects are being destroyed. Its users hold g_buddyMutex around each access.
std::map<HWND, HWND> &Buddies() {
  static auto *m = new std::map<HWND, HWND>;
  return *m;
}
void SetPropOf(HWND buddy, HWND updown) {
  std::lock_guard<std::mutex> lock(g_buddyMutex);
  Buddies()[buddy] = updown;
}
HWND PropOf(HWND buddy) {
  std::lock_guard<std::mutex> lock(g_buddyMutex);
  auto it = Buddies().find(buddy);
  return it == Buddies().end() ? nullptr : it->second;
}
void RemovePropOf(HWND buddy) {
  std::lock_guard<std::mutex> lock(g_buddyMutex);
  Buddies().erase(buddy);
}

// The range may run either way: min greater than max means that the up arrow lowers the position.
// Code that needs ordered bounds therefore takes std::min and std::max of the two, and Step
// compares them to find the direction.
struct UpDownData : WindowData {
  int min = 100, max = 0;  // the documented default range: up lowers the position
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  // The buddy's own procedure while BuddyProc stands in for it; null when the buddy's keys are not
  // taken, which tells Attach that there is nothing to put back.
  WNDPROC buddyProc = nullptr;
  std::vector<UDACCEL> accel{{0, 1}};
  int pressed = 0;  // +1 upper arrow, -1 lower arrow
  uint64_t pressStart = 0;
  UINT_PTR timer = 0;
};

const UINT_PTR kRepeatTimer = 0xFFF3;

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Horizontal(HWND h) { return (Style(h) & UDS_HORZ) != 0; }

// Base 16 prints the 32 bits unsigned, so -1 becomes 0xFFFFFFFF; base 10 puts the sign before the
// grouped digits.
std::string FormatPos(HWND h, UpDownData *d, int v) {
  if (d->base == 16) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
    return buf;
  }
  // The value is widened before it is negated, because the lowest int has no positive counterpart
  // in an int.
  std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
  // Commas go in from the right, so the places still to come do not shift: 1234567 becomes
  // 1234,567 at index 4, then 1,234,567 at index 1.
  if (!(Style(h) & UDS_NOTHOUSANDS))
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return (v < 0 ? "-" : "") + digits;
}

// Reads the buddy's text as the position; false when it is no number in range.
bool ReadBuddy(HWND h, UpDownData *d, int *out) {
  if (!d->buddy || !(Style(h) & UDS_SETBUDDYINT)) return false;
  std::string t = WindowText(d->buddy);
  std::string clean;
  for (char c : t)
    if (c != ',' && c != ' ') clean += c;
  if (clean.empty()) return false;
  char *end = nullptr;
  // The base is passed outright, so in base 10 a text of 010 reads as ten and not as octal; base
  // 16 also takes the 0x that FormatPos writes.
  long v = strtol(clean.c_str(), &end, d->base == 16 ? 16 : 10);
  if (*end) return false;
  int lo = std::min(d->min, d->max), hi = std::max(d->min, d->max);
  if (v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

void WriteBuddy(HWND h, UpDownData *d) {
  if (d->buddy && (Style(h) & UDS_SETBUDDYINT)) SetWindowTextA(d->buddy, FormatPos(h, d, d->pos).c_str());
}

// The last entry whose nSec has been reached wins, so the list has to be in ascending order of
// time. With {0,1}, {2,5}, {5,20} a press held for 3.4 seconds counts as 3 and steps by 5.
int Increment(UpDownData *d) {
  uint64_t held = (W32ClockMillis() - d->pressStart) / 1000;
  int inc = 1;
  for (const UDACCEL &a : d->accel)
    if (held >= a.nSec) inc = static_cast<int>(a.nInc);
  return inc;
}

// One step towards the upper end (up arrow) or the lower end.
void Step(HWND h, UpDownData *d, bool up, int increment) {
  int current;
  // A number the user typed into the buddy is where the step starts; text that cannot be used
  // leaves the stored position as the start.
  if (ReadBuddy(h, d, &current)) d->pos = current;
  bool rising = d->max >= d->min;
  // Over 0 to 100 the up arrow gives +increment; over 100 to 0 it gives -increment.
  int delta = (up == rising) ? increment : -increment;
  NMUPDOWN nm{};
  nm.iPos = d->pos;
  nm.iDelta = delta;
  if (NotifyParent(h, &nm.hdr, UDN_DELTAPOS)) return;  // the parent refused the change
  // The parent may have changed iDelta while it handled the notice, so the step is read back from
  // the structure.
  delta = nm.iDelta;
  int lo = std::min(d->min, d->max), hi = std::max(d->min, d->max);
  int next = d->pos + delta;
  if (next < lo || next > hi) {
    // Wrapping lands on the opposite end and drops the excess: over 0 to 10, position 9 with a
    // step of 3 goes to 0, not to 1.
    if (Style(h) & UDS_WRAP) next = next < lo ? hi : lo;
    else next = std::clamp(next, lo, hi);
  }
  if (next != d->pos) {
    d->pos = next;
    WriteBuddy(h, d);
  }
  // The parent hears of the step even when the position stayed at an end. The message carries only
  // the low 16 bits, so 70000 arrives as 4464; UDM_GETPOS32 gives the full value.
  HWND parent = GetParent(h);
  if (parent)
    SendMessageA(parent, Horizontal(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(d->pos)),
                 reinterpret_cast<LPARAM>(h));
}

void EndScroll(HWND h) {
  HWND parent = GetParent(h);
  if (parent)
    SendMessageA(parent, Horizontal(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                 reinterpret_cast<LPARAM>(h));
}

LRESULT CALLBACK BuddyProc(HWND b, UINT msg, WPARAM wParam, LPARAM lParam);

void Attach(HWND h, UpDownData *d, HWND buddy) {
  // The old buddy is released first. If the same window is attached again, the procedure saved
  // below is then its own and not BuddyProc, which would otherwise call itself without end.
  if (d->buddy && d->buddyProc) {
    SetWindowLongPtrA(d->buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d->buddyProc));
    RemovePropOf(d->buddy);
  }
  d->buddy = buddy;
  d->buddyProc = nullptr;
  if (!buddy) return;
  if (Style(h) & UDS_ARROWKEYS) {
    // The entry must exist before the procedure is swapped, since BuddyProc finds its up-down only
    // through it.
    SetPropOf(buddy, h);
    d->buddyProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc)));
  }
  if (Style(h) & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    // The up-down moves onto the buddy's edge, and the buddy gives up that width.
    RECT br;
    GetWindowRect(buddy, &br);
    HWND parent = GetParent(buddy);
    POINT tl{br.left, br.top};
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates.
    ScreenToClient(parent, &tl);
    RECT mine;
    GetWindowRect(h, &mine);
    int w = mine.right - mine.left, bh = br.bottom - br.top, bw = br.right - br.left;
    // A buddy 100 wide at x 10 with an up-down 16 wide shrinks to 84, and the up-down goes to x
    // 94. With both alignment styles set, the right edge wins.
    if (Style(h) & UDS_ALIGNRIGHT) {
      MoveWindow(buddy, tl.x, tl.y, bw - w, bh, TRUE);
      MoveWindow(h, tl.x + bw - w, tl.y, w, bh, TRUE);
    } else {
      MoveWindow(buddy, tl.x + w, tl.y, bw - w, bh, TRUE);
      MoveWindow(h, tl.x, tl.y, w, bh, TRUE);
    }
  }
  WriteBuddy(h, d);
}

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  UpDownData *d = EnsureData<UpDownData>(h);
  switch (msg) {
    case WM_CREATE:
      // The buddy is the window just before this one in the z-order, so it has to exist before the
      // up-down is created.
      if (Style(h) & UDS_AUTOBUDDY) Attach(h, d, GetWindow(h, GW_HWNDPREV));
      return 0;
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) {
        RECT a = r, b = r;
        bool enabled = IsWindowEnabled(h) != 0;
        if (Horizontal(h)) {
          a.right = b.left = (r.left + r.right) / 2;
          DrawRaisedBox(dc, a, d->pressed == -1);
          DrawArrow(dc, a, Arrow::Left, enabled);
          DrawRaisedBox(dc, b, d->pressed == 1);
          DrawArrow(dc, b, Arrow::Right, enabled);
        } else {
          a.bottom = b.top = (r.top + r.bottom) / 2;
          DrawRaisedBox(dc, a, d->pressed == 1);
          DrawArrow(dc, a, Arrow::Up, enabled);
          DrawRaisedBox(dc, b, d->pressed == -1);
          DrawArrow(dc, b, Arrow::Down, enabled);
        }
      });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: {
      RECT r;
      GetClientRect(h, &r);
      // The middle is computed as in WM_PAINT, so a click presses the arrow drawn under it. The
      // right or the upper half counts as up.
      bool up = Horizontal(h) ? GET_X_LPARAM(lParam) >= (r.left + r.right) / 2
                              : GET_Y_LPARAM(lParam) < (r.top + r.bottom) / 2;
      d->pressed = up ? 1 : -1;
      d->pressStart = W32ClockMillis();
      if (d->buddy) SetFocus(d->buddy);
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      Step(h, d, up, d->accel.empty() ? 1 : static_cast<int>(d->accel[0].nInc));
      // The first repeat waits half a second; WM_TIMER then sets the same timer again at 100 ms,
      // which replaces the longer interval.
      d->timer = SetTimer(h, kRepeatTimer, 500, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer && d->pressed) {
        SetTimer(h, kRepeatTimer, 100, nullptr);
        Step(h, d, d->pressed > 0, Increment(d));
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // ReleaseCapture below sends WM_CAPTURECHANGED back into this procedure. As pressed is
      // already 0 by then, the nested call ends here and the parent gets one SB_ENDSCROLL per
      // press.
      if (!d->pressed) return 0;
      if (msg == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) == h) return 0;
      d->pressed = 0;
      if (d->timer) KillTimer(h, kRepeatTimer);
      d->timer = 0;
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, FALSE);
      EndScroll(h);
      return 0;
    case UDM_SETRANGE:
      // The words are sign-extended through short, so 0xFFFF means -1.
      d->max = static_cast<short>(LOWORD(lParam));
      d->min = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(d->max), static_cast<WORD>(d->min));
    case UDM_SETRANGE32:
      d->min = static_cast<int>(wParam);
      d->max = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int *>(wParam) = d->min;
      if (lParam) *reinterpret_cast<int *>(lParam) = d->max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = d->pos;
      int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      // std::clamp needs its lower bound first, hence the ordering of a range that may be
      // reversed: over 100 to 0, a request for 150 gives 100.
      d->pos = std::clamp(v, std::min(d->min, d->max), std::max(d->min, d->max));
      WriteBuddy(h, d);
      return old;
    }
    case UDM_GETPOS: {
      int v;
      if (d->buddy && (Style(h) & UDS_SETBUDDYINT)) {
        if (!ReadBuddy(h, d, &v)) return MAKELONG(static_cast<WORD>(d->pos), 1);  // high word set: an error
        d->pos = v;
      }
      return MAKELONG(static_cast<WORD>(d->pos), 0);
    }
    case UDM_GETPOS32: {
      int v;
      BOOL *error = reinterpret_cast<BOOL *>(lParam);
      if (error) *error = FALSE;
      if (d->buddy && (Style(h) & UDS_SETBUDDYINT)) {
        if (ReadBuddy(h, d, &v)) d->pos = v;
        else if (error) *error = TRUE;
      }
      return d->pos;
    }
    case UDM_SETBUDDY: {
      HWND old = d->buddy;
      Attach(h, d, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(d->buddy);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      int old = d->base;
      d->base = static_cast<int>(wParam);
      // The buddy's text is rewritten at once, because ReadBuddy will from now on parse it in the
      // new base.
      WriteBuddy(h, d);
      return old;
    }
    case UDM_GETBASE: return d->base;
    case UDM_SETACCEL:
      if (!lParam || wParam == 0) return FALSE;
      d->accel.assign(reinterpret_cast<UDACCEL *>(lParam), reinterpret_cast<UDACCEL *>(lParam) + wParam);
      return TRUE;
    case UDM_GETACCEL: {
      // No more entries are copied than the caller has room for, but the full count is returned,
      // so a call with room for 0 tells how many there are.
      size_t n = std::min<size_t>(wParam, d->accel.size());
      if (lParam) std::copy_n(d->accel.begin(), n, reinterpret_cast<UDACCEL *>(lParam));
      return static_cast<LRESULT>(d->accel.size());
    }
    // The buddy may outlive the up-down, so it gets its own procedure back while the saved pointer
    // still exists.
    case WM_DESTROY: Attach(h, d, nullptr); break;
    case WM_NCDESTROY: {
      // Default handling runs before the data is dropped; d must not be used after DropData.
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

// The buddy of an up-down with UDS_ARROWKEYS: the up and down keys step the up-down.
LRESULT CALLBACK BuddyProc(HWND b, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = PropOf(b);
  UpDownData *d = h ? DataOf<UpDownData>(h) : nullptr;
  if (!d || !d->buddyProc) return DefWindowProcA(b, msg, wParam, lParam);
  if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    if (d->pressStart == 0 || !(lParam & (1 << 30))) d->pressStart = W32ClockMillis();
    // Keys step by 1 however long they are held; the acceleration list serves the mouse.
    Step(h, d, wParam == VK_UP, 1);
    return 0;
  }
  if (msg == WM_KEYUP && (wParam == VK_UP || wParam == VK_DOWN)) {
    EndScroll(h);
    return 0;
  }
  // The buddy's own answer is kept and the arrow keys are added, or a dialog would use them to
  // move the focus and they would not arrive here.
  if (msg == WM_GETDLGCODE) return CallWindowProcA(d->buddyProc, b, msg, wParam, lParam) | DLGC_WANTARROWS;
  return CallWindowProcA(d->buddyProc, b, msg, wParam, lParam);
}

}  // namespace

void RegisterUpDownClass() { RegisterClassOnce(UPDOWN_CLASS, UpDownProc, 0, nullptr, nullptr); }

}  // namespace w32c
