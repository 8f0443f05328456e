// Mouse and keyboard input through the XTest extension, as a user makes it.
#include <katesting/wait.h>
#include <katesting/xvfb.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <chrono>
#include <thread>

namespace katesting {

namespace {

// A moment between the events of one gesture, so that the program sees them as a person's.
void Breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// A keysym that the server's keyboard map lacks has keycode 0 and is passed over silently.
void Hold(Display *display, KeySym keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  if (code) XTestFakeKeyEvent(display, code, down ? True : False, 0);
}

}  // namespace

// The pointer moves first because a button event carries no position of its own; -1 means the
// screen the pointer is on. The flush sends what Xlib may still hold in its buffer.
void XTestClick(Display *display, int x, int y, unsigned button) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  XTestFakeButtonEvent(display, button, True, 0);
  XTestFakeButtonEvent(display, button, False, 0);
  XFlush(display);
}

// The place is asked for again before each click, as the target may appear late or move. A click
// not taken within kTakeMs is repeated, so the target may get more than one. The deadline is
// checked only between rounds, so the last wait can run past it.
bool XTestClickUntilTaken(Display *display, const std::function<std::optional<POINT>()> &where,
                          const std::function<bool()> &taken) {
  // Long enough for a busy program to take a click it has been given; short beside the whole wait.
  constexpr int kTakeMs = 10000;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitLimitMs());
  while (std::chrono::steady_clock::now() < end) {
    const std::optional<POINT> at = where();
    if (!at) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    XTestClick(display, at->x, at->y);
    if (WaitUntil(taken, {}, kTakeMs, 50)) return true;
  }
  return taken();
}

void XTestDoubleClick(Display *display, int x, int y) {
  XTestClick(display, x, y);
  Breathe();
  XTestClick(display, x, y);
  Breathe();
}

void XTestMove(Display *display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  XFlush(display);
  Breathe();
}

void XTestDrag(Display *display, int fromX, int fromY, int toX, int toY, int steps) {
  XTestMove(display, fromX, fromY);
  XTestFakeButtonEvent(display, 1, True, 0);
  XFlush(display);
  Breathe();
  // Multiplying before dividing makes the last step land exactly on the target: 0 to 10 in 4 steps
  // gives 2, 5, 7, 10.
  for (int i = 1; i <= steps; ++i)
    XTestMove(display, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
  XTestFakeButtonEvent(display, 1, False, 0);
  XFlush(display);
  Breathe();
}

void XTestKey(Display *display, unsigned long keysym, bool alt, bool shift, bool ctrl) {
  if (ctrl) Hold(display, XK_Control_L, true);
  if (alt) Hold(display, XK_Alt_L, true);
  if (shift) Hold(display, XK_Shift_L, true);
  Hold(display, keysym, true);
  Hold(display, keysym, false);
  // Modifiers come up after the key, in reverse order; one left down would stay held on the server
  // and change later input.
  if (shift) Hold(display, XK_Shift_L, false);
  if (alt) Hold(display, XK_Alt_L, false);
  if (ctrl) Hold(display, XK_Control_L, false);
  XFlush(display);
  Breathe();
}

void XTestType(Display *display, const std::string &text) {
  for (char c : text) {
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    const KeySym keysym = c == ' ' ? XK_space : static_cast<KeySym>(std::tolower(static_cast<unsigned char>(c)));
    // A capital is sent as its small letter with shift held, so 'A' becomes shift and keysym 0x61.
    XTestKey(display, keysym, false, upper);
  }
}

}  // namespace katesting
