// A window moved by its caption and sized by its frame with the mouse, on a display without a window
// manager: the window system's own move and size loop.
#include "test_windows.h"

#include <katesting/ui_driver.h>

#include <gtest/gtest.h>

#include <vector>

using namespace usertest;

namespace {

class MoveSize : public WindowTest<30000> {};

struct Drag {
  const char *what;
  POINT from;                // relative to the window's top-left corner
  std::vector<POINT> steps;  // pointer offsets from `from`, the button held
  UINT endKey;               // 0: the button is let go; else this key ends the drag
  RECT expected;             // relative to where the window was
  UINT trackMessage;         // WM_MOVING or WM_SIZING, 0 for none
  WPARAM edge;
};

// Injected as a user's hand makes it: press, moves, then the key or the release. Injected at once, the
// input is turned into messages before the drag holds the mouse: the moves stay over the window.
void Perform(HWND h, const Drag &d) {
  RECT w;
  GetWindowRect(h, &w);
  const POINT at{w.left + d.from.x, w.top + d.from.y};
  W32InjectMouseMove(at.x, at.y);
  W32InjectMouseButton(0, TRUE, at.x, at.y);
  POINT last = at;
  for (const POINT &s : d.steps) {
    last = POINT{at.x + s.x, at.y + s.y};
    W32InjectMouseMove(last.x, last.y);
  }
  if (d.endKey) {
    W32InjectKey(d.endKey, TRUE);
    W32InjectKey(d.endKey, FALSE);
  }
  W32InjectMouseButton(0, FALSE, last.x, last.y);
  katesting::PumpPending();
}

// A caption drag follows the pointer, Escape puts the window back, a press without a move is a click, a
// corner drag sizes from that corner within what WM_SIZING leaves, and the loop tells its beginning and
// end.
TEST_F(MoveSize, TheMouseMovesAndSizesTheWindow) {
  const std::vector<Drag> drags = {
      {"caption drag", {60, 10}, {{3, 1}, {40, 25}, {90, 30}}, 0, {90, 30, 390, 230}, WM_MOVING, 0},
      {"caption drag cancelled", {60, 10}, {{40, 25}, {90, 30}}, VK_ESCAPE, {0, 0, 300, 200}, WM_MOVING, 0},
      {"click on the caption", {60, 10}, {{1, 1}}, 0, {0, 0, 300, 200}, 0, 0},
      {"bottom-right corner", {298, 198}, {{-20, -10}, {-100, -50}}, 0, {0, 0, 250, 150}, WM_SIZING, WMSZ_BOTTOMRIGHT},
      {"left edge", {1, 100}, {{10, 0}, {30, 40}}, 0, {30, 0, 300, 200}, WM_SIZING, WMSZ_LEFT},
  };
  for (const Drag &d : drags) {
    SCOPED_TRACE(d.what);
    HWND h = MakeTop("drag", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200);
    katesting::PumpPending();
    // The window keeps a width of 250 at the least.
    TheRecorder().handlers[WM_SIZING] = [](HWND, WPARAM, LPARAM l, bool *) {
      RECT *r = reinterpret_cast<RECT *>(l);
      if (r->right - r->left < 250) r->right = r->left + 250;
      return TRUE;
    };
    TheRecorder().only = {WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_EXITSIZEMOVE};
    TheRecorder().clear();
    Perform(h, d);
    RECT r;
    GetWindowRect(h, &r);
    OffsetRect(&r, -100, -80);
    EXPECT_EQ(r.left, d.expected.left);
    EXPECT_EQ(r.top, d.expected.top);
    EXPECT_EQ(r.right, d.expected.right);
    EXPECT_EQ(r.bottom, d.expected.bottom);
    const std::vector<UINT> heard = TheRecorder().messages(h);
    if (d.trackMessage) {
      ASSERT_GE(heard.size(), 3u);
      EXPECT_EQ(heard.front(), static_cast<UINT>(WM_ENTERSIZEMOVE));
      EXPECT_EQ(heard[1], d.trackMessage);
      EXPECT_EQ(heard.back(), static_cast<UINT>(WM_EXITSIZEMOVE));
      for (const Received &m : TheRecorder().log)
        if (m.msg == d.trackMessage) {
          EXPECT_EQ(m.wParam, d.edge);
        }
    } else {
      EXPECT_TRUE(heard.empty());
    }
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    TheRecorder().handlers.clear();
    TheRecorder().only.clear();
    DestroyWindow(h);
  }
}

}  // namespace
