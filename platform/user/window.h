// The records behind window classes and windows, and the table that names them.
#pragma once

#include <win32/user.h>

#include "rect_region.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct W32Surface;

namespace w32u {

class ThreadQueue;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menuName = nullptr;   // integer resource id, or points into menuNameText
  std::string menuNameText;
  std::vector<uint8_t> extra;
  int windowCount = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  std::shared_ptr<ThreadQueue> queue;  // the owning thread's queue
  DWORD threadId = 0;
  bool desktop = false;

  DWORD style = 0;
  DWORD exStyle = 0;
  Window *parent = nullptr;            // the desktop for top-level windows
  HWND owner = nullptr;
  std::vector<Window *> children;      // z order, topmost first
  size_t siblingHint = 0;              // where this window stood among its siblings when last looked up

  RECT rect{};                         // window rectangle in the parent's client coordinates
  RECT client{};                       // client rectangle, same coordinates
  RECT normalRect{};                   // restored rectangle while minimized or maximized
  bool restoreToMax = false;           // minimized from the maximized state
  bool minimizedCaption = false;       // minimized to its own small caption (no window manager keeps it)
  bool hiddenWithOwner = false;        // hidden while its owner is minimized, shown again with it

  std::string text;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;                     // control id of a child; menu handle of a top-level window
  LONG_PTR userData = 0;
  std::vector<uint8_t> extra;

  RectRegion update;                   // client coordinates
  bool erasePending = false;
  bool framePending = false;
  bool internalPaint = false;
  bool inPaint = false;
  bool frameActive = false;            // the last WM_NCACTIVATE it got: its caption is drawn active
  int pressedButton = 0;               // the caption button held down with the mouse (its hit code)

  W32Surface *surface = nullptr;       // top-level windows own their pixels
  HWND lastActivePopup = nullptr;
  bool created = false;                // WM_NCCREATE/WM_CREATE done
  bool destroying = false;
  DWORD trackFlags = 0;                // TrackMouseEvent requests
};

// Minimised to its own caption, where no window manager keeps minimised windows.
inline bool ShowsMinimizedCaption(const Window *w) { return (w->style & WS_MINIMIZE) && w->minimizedCaption; }

// One lock for every class and window record. It is never held while a window procedure runs.
std::recursive_mutex &TableLock();

// Handle table.
HWND AllocateHandle(const std::shared_ptr<Window> &w);
void ReleaseHandle(HWND h);
std::shared_ptr<Window> FindWindowRecord(HWND h);
// Whether a window (of any thread) holds the handle; sets no error.
bool WindowExists(HWND h);
// The record of a window of any thread, or nullptr; sets ERROR_INVALID_WINDOW_HANDLE when missing.
Window *GetWindowRecord(HWND h);
// The same for a caller that holds TableLock already.
Window *GetWindowRecordLocked(HWND h);
Window *Desktop();
std::vector<std::shared_ptr<Window>> AllWindows();

// Tree helpers (callers hold TableLock or own the windows).
bool IsTopLevel(const Window *w);       // parent is the desktop
Window *TopLevelOf(Window *w);
bool IsDescendant(const Window *ancestor, const Window *w);
bool IsShownOnScreen(const Window *w);  // visible up to the desktop and not minimized (but to its own caption)
POINT ClientOriginOnScreen(const Window *w);
POINT WindowOriginOnScreen(const Window *w);
RECT WindowRectOnScreen(const Window *w);
RECT ClientRectOnScreen(const Window *w);
void LinkChild(Window *parent, Window *child, bool atBottom);
void UnlinkChild(Window *child);
// The place of w in its parent's children, or kNoPlace when it has none (the caller holds TableLock).
// The place it held at the last call is tried first, so that a walk from sibling to sibling does not
// search the list at every step.
constexpr size_t kNoPlace = static_cast<size_t>(-1);
size_t SiblingIndex(Window *w);

// Error reporting shared with the rest of the platform.
void SetError(DWORD code);

DWORD CurrentThreadId();

}  // namespace w32u
