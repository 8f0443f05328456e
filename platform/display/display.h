// What the window system needs from a display: a screen, one native window per top-level window
// showing that window's pixels, and input. The window system names each native window by an id.
#pragma once

#include <win32/types.h>

#include <memory>
#include <string>
#include <vector>

struct W32Surface;

namespace w32d {

struct DisplayEvent {
  // Placed: the window manager (or another client) put the window elsewhere or gave it another size;
  // Minimized, Maximized, Restored: it changed the window's state (Minimized also: without a window
  // manager, another client asked for the window iconified).
  enum Kind {
    MouseMove, MouseButton, MouseWheel, Key, Close, Exposed, Placed, Minimized, Maximized, Restored,
    FocusChanged,  // the keyboard focus came to `window`, or (0) went to another program
    TakeFocus,     // the window manager asks `window` to take the focus, at `time`
    KeysHeld,      // the keys held down as the keyboard came to one of our windows: `keysHeld`
  } kind = MouseMove;
  uintptr_t window = 0;
  int x = 0, y = 0;            // pointer position relative to the native window; Expose: the area's origin;
                               // Placed: the window's place on the screen
  int width = 0, height = 0;   // Expose and Placed
  int button = 0;              // 0 left, 1 right, 2 middle
  bool down = false;
  int wheel = 0;               // multiples of 120, positive away from the user
  unsigned vk = 0;             // virtual key
  char32_t ch = 0;             // Key pressed: the character it types with the modifiers held, by the server's
                               // keyboard map (0 for none)
  unsigned long time = 0;      // TakeFocus: the server time to set the focus at
  bool fallBack = false;       // TakeFocus: the window manager's own choice of where the focus goes, with no press
                               // or key since: the first offer after a window of ours that held the focus was
                               // hidden, or one to a window of ours it has just shown
  unsigned char keysHeld[32] = {};  // KeysHeld: a bit for each virtual key down, key `vk` in bit vk % 8 of byte vk / 8
  // Key and KeysHeld: the lock keys the desktop has on after it (kCapsLock, kNumLock); -1 when it does not say.
  static constexpr int kCapsLock = 1, kNumLock = 2;
  int locks = -1;
};

// A window's icon: 32-bit ARGB pixels, rows top-down.
struct WindowIcon {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

// What the display is told of a top-level window when it is made.
struct NativeWindow {
  RECT rect{};            // the window rectangle on the screen
  std::string title;      // the window's text
  bool popup = false;     // a menu, drop-down list or tip: shown where it is put, never managed by a window manager
  uintptr_t owner = 0;    // the id of the top-level window that owns it; 0 for none
  DWORD style = 0;        // the window's styles (WS_*) and extended styles (WS_EX_*) when it was made
  DWORD exStyle = 0;
  WindowIcon icon;        // the icon of its class; none for a popup
};

class Display {
 public:
  virtual ~Display() = default;
  virtual const char *name() const = 0;
  virtual SIZE screenSize() const = 0;
  virtual int bitsPerPixel() const = 0;
  virtual void createWindow(uintptr_t id, const NativeWindow &window) = 0;
  virtual void destroyWindow(uintptr_t id) = 0;
  virtual void updateWindow(uintptr_t id, const RECT &screenRect, bool shown, const std::string &title, bool raise) = 0;
  virtual void present(uintptr_t id, W32Surface *surface, const RECT &part) = 0;
  virtual int eventFd() const = 0;  // readable when events wait; -1 when the display has none
  // The events that wait; with `read` false only those the display has already taken from its
  // connection (no system call), else also what has come through it since.
  virtual void pollEvents(std::vector<DisplayEvent> &out, bool read) = 0;
  virtual void warpPointer(int x, int y) = 0;
  virtual bool beep() = 0;
  // The pointer shape over the display's windows: a standard cursor id (32512 arrow, 32513 I-beam ...).
  virtual void setCursor(unsigned standardId) = 0;
  // The connection to the display's server broke (the server was killed, the session ended): from then
  // on nothing reaches it, no event comes from it and eventFd() is -1.
  virtual bool lost() const { return false; }
  // Whether a window manager places the display's top-level windows (those not `popup`).
  virtual bool windowManaged() const { return false; }
  // The part of the screen a maximised window fills.
  virtual RECT workArea() const {
    SIZE s = screenSize();
    return RECT{0, 0, s.cx, s.cy};
  }
  // The window's state as the window system holds it now (WS_VISIBLE, WS_MINIMIZE, WS_MAXIMIZE of its
  // style; `modal`: the window its owner, disabled, waits for), told before every updateWindow; a window
  // manager is asked for it.
  virtual void windowState(uintptr_t id, DWORD style, bool modal) {
    (void)id;
    (void)style;
    (void)modal;
  }
  // Hands a move (`edge` 0) or a size from an edge (WMSZ_*) that the left button at the screen point
  // began to the window manager, or with `keyboard` a move or size (`edge` not 0) by the keys; false when
  // there is none to take it (the window system moves or sizes itself).
  virtual bool beginMoveSize(uintptr_t id, int x, int y, int edge, bool keyboard) {
    (void)id;
    (void)x;
    (void)y;
    (void)edge;
    (void)keyboard;
    return false;
  }
  // The window system made `id` its active window (`byUser`: for a click or key of the user's): the
  // keyboard focus goes to it when the program holds it already, or when the user asked.
  virtual void windowActivated(uintptr_t id, bool byUser) { (void)id, (void)byUser; }
  // Answers TakeFocus: the focus goes to `id` (the window asked, or the one it waits for) at `time`.
  virtual void giveFocus(uintptr_t id, unsigned long time) { (void)id, (void)time; }
  // The window is shown, raised and given the focus as when the user picks it on the desktop.
  virtual void bringForward(uintptr_t id) { (void)id; }
  // The top-level window is about to be hidden and destroyed (not only hidden).
  virtual void windowClosing(uintptr_t id) { (void)id; }
  // Without a window manager: where the small captions of other programs' minimised windows stand.
  virtual std::vector<RECT> othersMinimizedCaptions() { return {}; }
  // The desktop's clipboard, in UTF-8: the program's text offered to other programs, and the text it
  // holds now (false for none). A display without a desktop keeps it for the program alone.
  virtual void setClipboardText(const std::string &utf8) { clipboard_ = utf8, clipboardHeld_ = true; }
  virtual bool clipboardText(std::string *utf8) {
    if (clipboardHeld_) *utf8 = clipboard_;
    return clipboardHeld_;
  }

 private:
  std::string clipboard_;
  bool clipboardHeld_ = false;
};

// The display without a screen: windows live in their surfaces only. The screen size comes from
// KA_SCREEN ("1280x1024" or "1280x1024x32"), by default 1280x1024 with 32 bits per pixel.
std::unique_ptr<Display> CreateHeadlessDisplay();

// An X11 display; nullptr with a reason when it cannot be opened or X11 support is not built.
std::unique_ptr<Display> CreateX11Display(const char *displayName, std::string *error);
bool X11Built();

// Parses KA_SCREEN-style text; false when it is malformed.
bool ParseScreenSpec(const char *text, int *width, int *height, int *bits);

}  // namespace w32d
