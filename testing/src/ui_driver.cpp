/*
 * Injects input into the win32 layer and pumps the message queue straight afterwards, so the
 * handlers it sets off run before the call returns. PumpFor does not wait for time to pass: it
 * sets the manual clock forward itself, which is meant to happen while a ManualClock lives. The
 * pixel readers look at the surface of the top-level window, so client coordinates go through the
 * screen to get there.
 */
#include <katesting/ui_driver.h>

#include <katesting/run_until.h>

#include <win32/kernel.h>
#include <win32/surface.h>

#include <algorithm>

namespace katesting {

// The destructor turns manual time off without restoring an earlier state, so of two nested
// objects the inner one ends it for both.
ManualClock::ManualClock(uint64_t startMs) {
  W32ClockUseManual(TRUE);
  W32ClockSetManual(startMs);
}

ManualClock::~ManualClock() { W32ClockUseManual(FALSE); }

// Returns how many messages were dispatched, or -1 as soon as a quit turns up; what lies behind
// the quit stays queued.
int PumpPending() {
  MSG m;
  int count = 0;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // leave it for the caller's own loop
      return -1;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
    ++count;
  }
  return count;
}

// PumpPending posts the quit again before it returns -1, so it is taken out here by its own
// filter, or the loop would keep meeting it. The next round dispatches what was queued behind it.
bool DiscardQuit() {
  bool quit = false;
  while (PumpPending() < 0) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) break;
    quit = true;
  }
  return quit;
}

// Jumps from one due timer to the next, so each fires at its own time. From 1000 with ms = 100 and
// a 30 ms timer, the clock stands at 1030, 1060 and 1090, then at 1100.
bool PumpFor(uint64_t ms) {
  uint64_t end = W32ClockMillis() + ms;
  for (;;) {
    if (PumpPending() < 0) return false;
    uint64_t due = 0;
    uint64_t now = W32ClockMillis();
    if (W32NextTimerDue(&due) && due <= end && due > now) {
      W32ClockSetManual(due);
      continue;
    }
    if (W32NextTimerDue(&due) && due <= now) continue;  // due now: the pump above takes it
    break;
  }
  if (W32ClockMillis() < end) W32ClockSetManual(end);
  return PumpPending() >= 0;
}

// The limit is real time, and a quit does not end the wait, since the pump's result is dropped.
bool PumpUntil(const std::function<bool()> &done, int limitMs) {
  return WaitUntil(done, [] { PumpPending(); }, limitMs);
}

bool PumpForUntil(const std::function<bool()> &done, int limitMs, int stepMs) {
  return RunUntil([](int ms) { PumpFor(static_cast<uint64_t>(ms)); }, done, limitMs, stepMs);
}

static POINT ToScreen(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

void MoveMouse(HWND hwnd, int x, int y) {
  POINT p = ToScreen(hwnd, x, y);
  W32InjectMouseMove(p.x, p.y);
  PumpPending();
}

void ButtonDown(HWND hwnd, int x, int y, int button) {
  POINT p = ToScreen(hwnd, x, y);
  W32InjectMouseButton(button, TRUE, p.x, p.y);
  PumpPending();
}

void ButtonUp(HWND hwnd, int x, int y, int button) {
  POINT p = ToScreen(hwnd, x, y);
  W32InjectMouseButton(button, FALSE, p.x, p.y);
  PumpPending();
}

void Click(HWND hwnd, int x, int y, int button) {
  ButtonDown(hwnd, x, y, button);
  ButtonUp(hwnd, x, y, button);
}

void DoubleClick(HWND hwnd, int x, int y, int button) {
  Click(hwnd, x, y, button);
  Click(hwnd, x, y, button);
}

void PressKey(UINT vk) {
  W32InjectKey(vk, TRUE);
  W32InjectKey(vk, FALSE);
  PumpPending();
}

// The low byte of the scan is the virtual key, the high byte its modifiers: on a US layout 'A'
// gives 0x141, so shift is held around key 0x41. Characters without a key are skipped.
void TypeText(const std::string &text) {
  for (char c : text) {
    SHORT scan = VkKeyScanA(c);
    if (scan == -1) continue;
    bool shift = (scan & 0x100) != 0, ctrl = (scan & 0x200) != 0;
    if (shift) W32InjectKey(VK_SHIFT, TRUE);
    if (ctrl) W32InjectKey(VK_CONTROL, TRUE);
    W32InjectKey(scan & 0xFF, TRUE);
    W32InjectKey(scan & 0xFF, FALSE);
    if (ctrl) W32InjectKey(VK_CONTROL, FALSE);
    if (shift) W32InjectKey(VK_SHIFT, FALSE);
    PumpPending();
  }
}

namespace {

// The colour at a point (window coordinates) of a top-level window's pixels; CLR_INVALID outside them.
COLORREF SurfacePixel(W32Surface *s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= W32SurfaceWidth(s) || y >= W32SurfaceHeight(s)) return CLR_INVALID;
  // The stride counts pixels, not bytes. Red sits in bits 16 to 23 here but lowest in a COLORREF,
  // so 0xFF8000 becomes 0x0080FF.
  const uint32_t px = W32SurfacePixels(s)[y * W32SurfaceStride(s) + x];
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

}  // namespace

std::vector<COLORREF> WindowPixels(HWND hwnd, const RECT &area) {
  std::vector<COLORREF> colours;
  if (area.right > area.left && area.bottom > area.top)
    colours.reserve(size_t(area.right - area.left) * size_t(area.bottom - area.top));
  HWND top = GetAncestor(hwnd, GA_ROOT);
  W32Surface *s = W32GetWindowSurface(top);
  const POINT origin = ToScreen(hwnd, 0, 0);
  RECT r{};
  GetWindowRect(top, &r);
  // With the client origin at screen (108, 130) and the window at (100, 100), client (0, 0) reads
  // surface (8, 30).
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) colours.push_back(SurfacePixel(s, origin.x + x - r.left, origin.y + y - r.top));
  return colours;
}

COLORREF WindowPixel(HWND hwnd, int x, int y) { return WindowPixels(hwnd, RECT{x, y, x + 1, y + 1}).front(); }

COLORREF FramePixel(HWND top, int x, int y) { return SurfacePixel(W32GetWindowSurface(top), x, y); }

// The box is relative to the window's corner, as FramePixel takes it, with right and bottom
// exclusive. It stays empty if no point in the scanned rows answers with the hit code.
RECT NonClientPart(HWND top, int hit) {
  constexpr int kCaptionRows = 32;
  RECT w;
  GetWindowRect(top, &w);
  RECT box{0, 0, 0, 0};
  bool any = false;
  for (int y = 0; y < std::min<int>(w.bottom - w.top, kCaptionRows); ++y)
    for (int x = 0; x < w.right - w.left; ++x) {
      if (SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(w.left + x, w.top + y)) != hit) continue;
      // The first hit seeds the box; growing the zero box instead would always pull in the corner
      // (0, 0).
      if (!any) box = RECT{x, y, x + 1, y + 1};
      box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                 std::max<LONG>(box.bottom, y + 1)};
      any = true;
    }
  return box;
}

}  // namespace katesting
