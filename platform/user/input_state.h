// Process-wide input state: focus, activation, capture, the pointer and the keyboard.
#pragma once

#include <win32/user.h>

#include <memory>
#include <mutex>

namespace w32u {

struct InputState {
  HWND foreground = nullptr;    // the active window of the thread the user works with
  bool background = false;      // the desktop gave the keyboard to another program
  POINT cursor{0, 0};
  HCURSOR cursorShape = nullptr;
  int cursorShown = 0;
  bool clipped = false;
  RECT clip{};
  BYTE keys[256] = {};         // as messages are retrieved (GetKeyState)
  BYTE async[256] = {};        // as input arrives (GetAsyncKeyState)
  BYTE cooked[256] = {};       // as input is turned into messages (previous-state bit of key messages)
  // Counts the key messages and button presses retrieved (and keys let go elsewhere): an Alt released with
  // the count one above its press was pressed and released alone.
  unsigned keySerial = 0;
  unsigned altPressSerial = 0;  // the count at the Alt press DefWindowProc saw; 0: none
  unsigned f10PressSerial = 0;  // the same for F10 (one that no accelerator took)
  UINT doubleClickTime = 500;
  // The last click, for double-click detection.
  HWND lastClickWindow = nullptr;
  int lastClickButton = -1;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{0, 0};
  bool lastClickClient = true;
  // A button pressed while a window held the mouse: the press was that window's, and so is its release, also
  // when the window let go of the mouse in between (a click that ended a menu or a dropped list).
  bool pressHeld[3] = {};
  // TrackMouseEvent
  HWND tracked = nullptr;
  bool trackedClient = true;
};

InputState &Input();
// The queue whose windows get keyboard input and whose capture holds the mouse: the foreground thread's.
std::shared_ptr<class ThreadQueue> ForegroundQueue();
std::recursive_mutex &InputLock();

}  // namespace w32u
