// Drives windows from a test: lets time pass on the manual clock while pumping messages, injects mouse
// and keyboard input as the display would, and reads a window's pixels.
#pragma once

#include <katesting/wait.h>
#include <win32/user.h>

#include <functional>
#include <string>
#include <vector>

namespace katesting {

// Switches the one clock to manual time (starting at `startMs`) for the life of the object.
class ManualClock {
 public:
  explicit ManualClock(uint64_t startMs = 1000);
  ~ManualClock();
  ManualClock(const ManualClock &) = delete;
  ManualClock &operator=(const ManualClock &) = delete;
};

// Retrieves and dispatches every message that is waiting now, without moving the clock.
// Returns the number dispatched; stops early (returning -1) when WM_QUIT comes.
int PumpPending();

// Dispatches what is waiting and drops a quit request that destroying a main window left behind, so
// that the next test's pump runs. Returns TRUE when a quit request was dropped.
bool DiscardQuit();

// Lets `ms` of manual time pass: the clock moves from timer to timer, and after each step every waiting
// message is dispatched. Returns FALSE when WM_QUIT came. Needs the manual clock.
bool PumpFor(uint64_t ms);

// Dispatches the messages as they come on the real clock (windows on a display, other programs) until
// `done` holds or `limitMs` pass (by default a limit a loaded machine does not reach); whether it held.
bool PumpUntil(const std::function<bool()> &done, int limitMs = WaitLimitMs());

// Lets manual time pass in steps of `stepMs` (as PumpFor) until `done` holds or `limitMs` of manual time
// have passed; whether it held. Needs the manual clock.
bool PumpForUntil(const std::function<bool()> &done, int limitMs = 20000, int stepMs = 50);

// Mouse input at a point of a window's client area (client coordinates); button 0 left, 1 right, 2 middle.
// Each call injects the input and pumps what is pending.
void MoveMouse(HWND hwnd, int x, int y);
void Click(HWND hwnd, int x, int y, int button = 0);
void DoubleClick(HWND hwnd, int x, int y, int button = 0);
void ButtonDown(HWND hwnd, int x, int y, int button = 0);
void ButtonUp(HWND hwnd, int x, int y, int button = 0);

// Keyboard input to the focus window: one key pressed and released, or text typed key by key (with Shift
// where the character needs it).
void PressKey(UINT virtualKey);
void TypeText(const std::string &text);

// The colour at a client point of a window, as drawn in its top-level window's pixels; CLR_INVALID
// (0xFFFFFFFF) outside the window.
COLORREF WindowPixel(HWND hwnd, int x, int y);
// The colours of a rectangle of a window's client area the same way, row by row.
std::vector<COLORREF> WindowPixels(HWND hwnd, const RECT &area);
// The same at a point of a top-level window in window coordinates (its frame and caption too).
COLORREF FramePixel(HWND top, int x, int y);

// Where a top-level window answers WM_NCHITTEST with `hit` (a part of its caption: HTCLOSE ...) among its
// top 32 rows: the box around those points, in window coordinates; empty when none does.
RECT NonClientPart(HWND top, int hit);

}  // namespace katesting
