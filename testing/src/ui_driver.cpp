#include <katesting/ui_driver.h>

#include <win32/kernel.h>
#include <win32/surface.h>

namespace katesting {

ManualClock::ManualClock(uint64_t startMs) {
  W32ClockUseManual(TRUE);
  W32ClockSetManual(startMs);
}

ManualClock::~ManualClock() { W32ClockUseManual(FALSE); }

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

bool DiscardQuit() {
  bool quit = false;
  while (PumpPending() < 0) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) break;
    quit = true;
  }
  return quit;
}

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

std::vector<COLORREF> WindowPixels(HWND hwnd, const RECT &area) {
  std::vector<COLORREF> colours;
  HWND top = GetAncestor(hwnd, GA_ROOT);
  W32Surface *s = W32GetWindowSurface(top);
  const POINT origin = ToScreen(hwnd, 0, 0);
  RECT r{};
  GetWindowRect(top, &r);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const int sx = origin.x + x - r.left, sy = origin.y + y - r.top;
      if (!s || sx < 0 || sy < 0 || sx >= W32SurfaceWidth(s) || sy >= W32SurfaceHeight(s)) {
        colours.push_back(CLR_INVALID);
        continue;
      }
      const uint32_t px = W32SurfacePixels(s)[sy * W32SurfaceStride(s) + sx];
      colours.push_back(RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF));
    }
  return colours;
}

COLORREF WindowPixel(HWND hwnd, int x, int y) { return WindowPixels(hwnd, RECT{x, y, x + 1, y + 1}).front(); }

}  // namespace katesting
