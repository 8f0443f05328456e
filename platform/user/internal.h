// Functions the parts of the window system call on each other.
#pragma once

#include <win32/user.h>

#include "thread_queue.h"
#include "window.h"

#include <functional>
#include <vector>

namespace w32u {

// messages.cpp
LRESULT SendTo(Window *w, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs `call` on the thread that owns `w` (now, when that is the calling thread) and returns its result.
LRESULT RunOnOwner(Window *w, std::function<LRESULT()> call);
void ProcessIncomingSent(ThreadQueue &q);
bool MatchesFilter(HWND filter, HWND hwnd);
DWORD MessageTime();

// timers.cpp
bool TakeTimerMessage(ThreadQueue &q, HWND filter, bool remove, MSG *out);
void KillTimersOf(HWND hwnd);
int MillisToNextTimer(ThreadQueue &q, HWND filter = nullptr);  // -1: none
void EnsureClockListener();

// painting.cpp
bool FindPaintMessage(ThreadQueue &q, HWND filter, bool remove, MSG *out);
void InvalidateWindow(Window *w, const RECT *clientRect, UINT flags);
void InvalidateAfterMove(Window *w, const RECT &oldScreen);
void ForgetPaintState(Window *w);
void PresentTopLevel(Window *top, const RECT *surfaceRect);
RectRegion VisibleRegion(Window *w, bool wholeWindow, bool clipChildren, bool clipSiblings);  // surface coordinates
bool UsesParentDc(const Window *w);  // CS_PARENTDC in force for this window
void ResizeSurface(Window *top);

// input.cpp
// Routes the oldest raw input to its window (false: none waits). Input is routed when it is taken, one at
// a time, so that where it goes follows what the input before it did: a window that input disabled (a modal
// dialog it opened), the capture or the focus it moved.
bool CookNextRawInput(ThreadQueue &q);
void InjectRaw(RawInput in);         // from the display or a test; stamps the time, routes to a queue
void InputForgetWindow(Window *w);     // focus, capture, activation leave a dying window
void ActivateOnShow(Window *w);
void ActivateAnother(Window *w);    // the active window `w` goes away: the next one that can be activated
void FocusLeavesHidden(Window *w);  // the child `w` was hidden: a focus on it or inside it goes to its parent
void ActivateByClick(HWND hwnd);     // WM_ACTIVATE says WA_CLICKACTIVE
// The window that takes the activation when the top-level window `top` is given the focus or clicked:
// itself, or while a modal window disabled it, the enabled window that one waits for: the last active popup
// of `top` or of the window that owns them all (a window disabled beside the dialog's own owner). A
// disabled window is never activated: nullptr when no enabled window waits.
std::shared_ptr<Window> WaitedFor(const std::shared_ptr<Window> &top);
// A click on the disabled top-level window `top` activates what it waits for and raises it above the
// windows around, as the system brings it up; the disabled window keeps its place (minimised to its own
// caption, it is restored first).
void ClickOnDisabled(Window *top);
// The key state as the message `m`, just retrieved, leaves it; `locks`: the lock keys the desktop has on after
// it (w32d::DisplayEvent's kCapsLock, kNumLock), -1 when no desktop said.
void TranslateKeyState(const MSG &m, int locks);
// keyboard.cpp: the keys held down are let go (their releases go to another program).
void ReleaseHeldKeys();
// The keys down as the display says they are held as the keyboard came back (`held`: a bit per virtual
// key): in order with the input before it, a key it has up is up, a modifier it has down is down.
void TakeKeysHeld(const unsigned char held[32], int locks);
// A key of the display typed `ch` with the modifiers held: goes in as the key `vk`, whose character
// (TranslateMessage) is `ch`, the desktop's (a letter in the case Caps Lock gives it, the layout's sign on a
// digit key), but under Ctrl or Alt, which make it a command; with no virtual key (0) it goes in as the
// character typed as such. `locks` as for TranslateKeyState.
void InjectDisplayKey(UINT vk, char32_t ch, bool down, int locks);
void MatchKeysHeld(BYTE *keys, const unsigned char held[32]);
// The toggles of Caps Lock and Num Lock in `keys` as the desktop has them (`locks` as for TranslateKeyState;
// -1 leaves them).
void SetLocks(BYTE *keys, int locks);

// cursor.cpp: the module (none for one of the system's icons) and resource name of an icon; false for a
// cursor or a handle that is no icon
bool IconResourceOf(HICON icon, HINSTANCE *instance, LPCSTR *name);

// minimized.cpp: where a window minimised to its own caption stands (the first free place of the row)
RECT MinimizedSlot(const Window *w);
// The top-level window `w`, restored from its minimised state, takes the keyboard again while it is active
// (asked to be, `activate`); when a modal window holds it, the window it waits for is activated instead.
void TakeKeyboardAfterRestore(Window *w, bool activate);

// geometry.cpp
void ComputeClientRect(Window *w);     // WM_NCCALCSIZE
void NonClientMetrics(DWORD style, DWORD exStyle, bool menu, RECT *frame);  // frame widths
int FrameWidth(DWORD style, DWORD exStyle);  // the border of each side, without client edges
int CaptionHeight(DWORD exStyle);            // the caption bar with the line under it; small on tool windows
// The window that gets mouse input at a screen point, passing over the windows of `passed`.
Window *HitTestScreen(POINT point, const std::vector<Window *> &passed = {});

// display_host.cpp
void DisplayWindowCreated(Window *top);
void DisplayWindowClosing(Window *top);    // about to be hidden and destroyed
void DisplayWindowDestroyed(Window *top);
void DisplayWindowChanged(Window *top);
// `owner` was enabled or disabled: the windows it owns are told whether it waits for them now (modal).
void DisplayOwnerEnabledChanged(Window *owner);
void DisplayWindowActivated(Window *top, bool byUser);  // the keyboard focus may follow
void DisplayGiveFocus(Window *top, unsigned long time);
void DisplayBringForward(Window *top);                   // shown, raised and focused as the user picks it
std::vector<RECT> DisplayOthersMinimizedCaptions();    // other programs' small captions on the screen
void DisplayPresent(Window *top, const RECT &surfaceRect);
void DisplayPumpEvents();
int DisplayWaitFd();
// A thread has waited on DisplayWaitFd, and the connection was readable at the end or not: the next
// pump reads it, or counts the wait's end as a read that found nothing.
void DisplayWaited(bool readable);
void DisplayWarpPointer(int x, int y);
bool DisplayBeep();
void DisplaySetCursor(unsigned standardId);  // 0: an application's own cursor, shown as the arrow
SIZE ScreenSize();
RECT DisplayWorkArea();
// The sizes the window allows (WM_GETMINMAXINFO over the defaults).
MINMAXINFO AskMinMaxInfo(Window *w);
// SC_MOVE and SC_SIZE of the default window procedure: a drag the mouse began on the caption or an edge,
// else (chosen from the window menu) the move or size by the keyboard.
void MoveOrSize(Window *w, WPARAM command, LPARAM screenPoint);
// How a loop that holds the mouse ended: the button let go (or Return), Escape or a lost capture, or the
// tracker stopped it.
enum class DragEnd { Released, Cancelled, Stopped };
// Holds the mouse and the keyboard for `h` (a drag, a caption button held): runs its own message loop,
// gives `moved` every position of the pointer (screen) until that returns false, tells where the button
// was let go, and dispatches the rest.
DragEnd TrackPointer(HWND h, const std::function<bool(POINT)> &moved, POINT *released = nullptr);
// The desktop's clipboard text (UTF-8).
void DisplaySetClipboard(const std::string &utf8);
bool DisplayClipboard(std::string *utf8);
bool DisplayWindowManaged();  // a window manager places the top-level windows
// A caption or edge drag the window manager takes over (`keyboard`: a move or, `edge` not 0, a size by the
// keys); false when the window system drags itself.
bool DisplayBeginMoveSize(Window *top, POINT screen, int edge, bool keyboard = false);

// defwindowproc.cpp: the answer of the menu piece's hook; true without one.
bool SysCommandEnabled(HWND hwnd, UINT command);
int ScreenBits();

// modal_opener.cpp: the window a running modal loop's window was opened from; nullptr when none other.
HWND OpenedFromOf(HWND modal);
// Whether the input of this top-level window is held back while a modal window is being made over it.
bool OpenerInputHeld(HWND top);

// modal_close.cpp: a modal loop of the calling thread starts or has ended (W32NotifyModalLoop).
void TrackModalLoop(HWND modal, bool entering);
// A WM_CLOSE for `target` is about to reach it: true when a running modal loop of the thread depends on the
// window; the close then waits (W32ModalLoopsEnding) and comes again, posted, once the loops have ended.
bool PostponeCloseUnderModalLoops(HWND target);

// remote_windows.cpp
void RemoteChannelStart();
bool IsRemoteHandle(HWND h);
HWND RemoteFindWindow(const char *className, const char *windowName);
BOOL RemotePostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL RemoteShowWindow(HWND h, int command);
BOOL RemoteSetForeground(HWND h);
BOOL RemoteQueryStyle(HWND h, DWORD *style);
HWND RemoteLastActivePopup(HWND h);

}  // namespace w32u
