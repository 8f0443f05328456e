// Process-wide input state: focus, activation, capture, the pointer and the keyboard.
#pragma once

#include <win32/user.h>

#include <mutex>

namespace w32u {

struct InputState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  POINT cursor{0, 0};
  HCURSOR cursorShape = nullptr;
  int cursorShown = 0;
  bool clipped = false;
  RECT clip{};
  BYTE keys[256] = {};         // as messages are retrieved (GetKeyState)
  BYTE async[256] = {};        // as input arrives (GetAsyncKeyState)
  BYTE cooked[256] = {};       // as input is turned into messages (previous-state bit of key messages)
  UINT doubleClickTime = 500;
  // The last click, for double-click detection.
  HWND lastClickWindow = nullptr;
  int lastClickButton = -1;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{0, 0};
  bool lastClickClient = true;
  // TrackMouseEvent
  HWND tracked = nullptr;
  bool trackedClient = true;
};

InputState &Input();
std::recursive_mutex &InputLock();

}  // namespace w32u
