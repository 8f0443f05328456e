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

// The window stands at `expected` (relative to 100, 80), and the loop told its beginning, its steps
// (`trackMessage`, none when 0) and its end.
void ExpectPlacedAndTold(HWND h, const RECT &expected, UINT trackMessage) {
  RECT r;
  GetWindowRect(h, &r);
  OffsetRect(&r, -100, -80);
  EXPECT_EQ(r.left, expected.left);
  EXPECT_EQ(r.top, expected.top);
  EXPECT_EQ(r.right, expected.right);
  EXPECT_EQ(r.bottom, expected.bottom);
  const std::vector<UINT> heard = TheRecorder().messages(h);
  if (!trackMessage) {
    EXPECT_TRUE(heard.empty());
    return;
  }
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front(), static_cast<UINT>(WM_ENTERSIZEMOVE));
  EXPECT_EQ(heard[1], trackMessage);
  EXPECT_EQ(heard.back(), static_cast<UINT>(WM_EXITSIZEMOVE));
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
    ExpectPlacedAndTold(h, d.expected, d.trackMessage);
    for (const Received &m : TheRecorder().log)
      if (m.msg == d.trackMessage) {
        EXPECT_EQ(m.wParam, d.edge);
      }
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    TheRecorder().handlers.clear();
    TheRecorder().only.clear();
    DestroyWindow(h);
  }
}

}  // namespace

namespace {

struct KeyTrack {
  const char *what;
  WPARAM command;           // SC_MOVE or SC_SIZE, as the window menu sends them
  std::vector<UINT> keys;   // each pressed and let go
  RECT expected;            // relative to where the window was
  UINT trackMessage;        // WM_MOVING or WM_SIZING, 0 for none
  WPARAM lastEdge;          // of the last WM_SIZING
};

// Move and Size chosen from the window menu: the pointer goes to the caption's middle (a move) or to the
// side the first arrow picks (a size); each arrow moves by 8 pixels, Enter keeps the place, Escape puts
// the window back; the loop tells its beginning and end as the mouse's does.
TEST_F(MoveSize, TheKeysMoveAndSizeTheWindow) {
  const std::vector<KeyTrack> tracks = {
      {"move right and down", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {16, 8, 316, 208}, WM_MOVING, 0},
      {"move cancelled", SC_MOVE, {VK_LEFT, VK_UP, VK_ESCAPE}, {0, 0, 300, 200}, WM_MOVING, 0},
      {"size from the right, then the bottom right corner", SC_SIZE,
       {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, {0, 0, 316, 208}, WM_SIZING, WMSZ_BOTTOMRIGHT},
      {"size from the top left", SC_SIZE, {VK_UP, VK_LEFT, VK_UP, VK_LEFT, VK_RETURN}, {-8, -8, 300, 200}, WM_SIZING,
       WMSZ_TOPLEFT},
      {"size cancelled", SC_SIZE, {VK_LEFT, VK_LEFT, VK_LEFT, VK_ESCAPE}, {0, 0, 300, 200}, WM_SIZING, WMSZ_LEFT},
      {"size without a sizing frame", SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_RETURN}, {0, 0, 300, 200}, 0, 0},
  };
  for (const KeyTrack &t : tracks) {
    SCOPED_TRACE(t.what);
    const bool sizable = t.trackMessage != 0 || t.command == SC_MOVE;
    HWND h = MakeTop("keys", (sizable ? WS_OVERLAPPEDWINDOW : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU) | WS_VISIBLE,
                     100, 80, 300, 200);
    katesting::PumpPending();
    RECT caption{};
    ASSERT_TRUE(W32GetCaptionRect(h, &caption));
    TheRecorder().only = {WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_EXITSIZEMOVE};
    TheRecorder().clear();
    for (UINT k : t.keys) {
      W32InjectKey(k, TRUE);
      W32InjectKey(k, FALSE);
    }
    SendMessageA(h, WM_SYSCOMMAND, t.command, 0);
    katesting::PumpPending();
    ExpectPlacedAndTold(h, t.expected, t.trackMessage);
    WPARAM edge = 0;
    for (const Received &m : TheRecorder().log)
      if (m.msg == t.trackMessage) edge = m.wParam;
    EXPECT_EQ(edge, t.lastEdge);
    if (t.command == SC_MOVE && t.keys.back() == VK_RETURN) {
      // The pointer went with the caption's middle.
      POINT p;
      GetCursorPos(&p);
      EXPECT_EQ(p.x, (caption.left + caption.right) / 2 + t.expected.left);
      EXPECT_EQ(p.y, (caption.top + caption.bottom) / 2 + t.expected.top);
    }
    EXPECT_EQ(GetCapture(), nullptr);
    TheRecorder().only.clear();
    DestroyWindow(h);
  }
}

}  // namespace
