// Modal loops: what a modal window leaves unusable besides its owner.
#pragma once

#include <win32/user.h>

// A modal loop leaves nothing behind it usable: besides the owner it disables itself, it disables the window
// the user opened it from (`openedFrom`, the active window before the modal window was made) when that is
// another window, and the owners of both: W32DisableOpener once the owner is disabled. W32EnableOpener
// enables them again where the loop enables the owner (before the modal window is hidden); W32EndOpener,
// once the loop is over, does so if it was not done and gives the activation back to the window it was
// opened from when it went to the owner.
// Asked of each window that a frame's modal state is about to disable: a window that answers non-zero (a
// modal dialog whose loop is starting) stays enabled.
#define WM_DISABLEMODAL 0x036C

W32_API void W32DisableOpener(HWND modal, HWND owner, HWND openedFrom);
W32_API void W32EnableOpener(HWND modal);
W32_API void W32EndOpener(HWND modal);

// While a modal window is being made (its start may wait for a unit and serve messages meanwhile), the mouse
// and keyboard input of the windows its loop is to disable (the owner, the window it is opened from, the
// owners of both) is dropped as it will be once they are disabled: a second press of the button that opens
// it, come before its owner is disabled, acts on nothing. The holds nest; a release ends the latest.
W32_API void W32HoldOpenerInput(HWND owner, HWND openedFrom);
W32_API void W32ReleaseOpenerInput();

// The hold for the time of a modal window's making: released by Release() once the loop has disabled what
// it holds, or at the end of the scope.
class W32OpenerInputHold {
public:
  W32OpenerInputHold(HWND owner, HWND openedFrom) { W32HoldOpenerInput(owner, openedFrom); }
  ~W32OpenerInputHold() { Release(); }
  W32OpenerInputHold(const W32OpenerInputHold&) = delete;
  W32OpenerInputHold& operator=(const W32OpenerInputHold&) = delete;
  void Release() {
    if (m_held) W32ReleaseOpenerInput();
    m_held = false;
  }

private:
  bool m_held = true;
};
