// A private Xvfb server for tests of the X11 display: started on a free display number, stopped with the object.
#pragma once

#include <win32/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;  // as the X library declares it

namespace katesting {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer &) = delete;
  XvfbServer &operator=(const XvfbServer &) = delete;
  // The server binary, or nullptr when Xvfb is not installed.
  static const char *Path();
  // Starts a server of the given screen size ("640x480x24") on the first free display number, or on
  // `display` (":72") when one is given; false when none could start.
  bool start(const std::string &screen = "640x480x24", const std::string &display = "");
  const std::string &name() const { return name_; }
  int pid() const { return pid_; }
  // Makes the running server the window system's display (DISPLAY, and
  // KA_DISPLAY=x11), before the first window is made.
  void useAsDisplay() const;

 private:
  int pid_ = -1;
  std::string name_;
};

// The colour (0xRRGGBB) of a pixel of the root window; 0xFFFFFFFF when it
// cannot be read.
unsigned long RootPixel(Display *display, int x, int y);

// The whole screen as it shows now: 0xRRGGBB pixels, rows top-down (a true-colour screen).
struct ScreenPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  // Written as a PNG file; false when it cannot be.
  bool save(const std::string &path) const;
  // How many pixels of the part (clipped to the screen) match.
  int count(const RECT &part, const std::function<bool(uint32_t)> &matches) const;
};
ScreenPicture TakeScreenPicture(Display *display);

// A top-level window of the server: its name (WM_NAME, else _NET_WM_NAME: a name in UTF-8), its place on the
// screen, whether it is mapped.
struct TopWindow {
  unsigned long id = 0;
  std::string name;
  RECT rect{};
  bool shown = false;
};
// Bottom to top, as they are stacked. Under a window manager, the windows in its frames (with their
// place on the screen), stacked as their frames are.
std::vector<TopWindow> TopWindows(Display *display);

// The X window whose WM_NAME (or _NET_WM_NAME, a name in UTF-8) is `name` at any depth below the root (a window manager puts the program's
// windows into frames of its own); 0 when there is none.
unsigned long WindowNamed(Display *display, const std::string &name);
// Where an X window is on the screen; empty when it is gone.
RECT ScreenRectOf(Display *display, unsigned long window);
// The close a window manager's close button asks of a client's window (WM_DELETE_WINDOW).
void AskToClose(Display *display, unsigned long window);
// A request about a window (the root for the desktop's own) to the window manager, as a task bar, a pager or
// xdotool sends it to the root: _NET_ACTIVE_WINDOW, WM_CHANGE_STATE, _NET_CURRENT_DESKTOP ... with its data (at most
// five numbers). Without a window manager the program takes those it answers itself.
void AskWindowManager(Display *display, unsigned long window, const char *what, const std::vector<long> &data);
// A property of 32-bit items (CARDINAL, ATOM, WINDOW ...) as numbers; empty when there is none.
std::vector<long> PropertyNumbers(Display *display, unsigned long window, const char *property);

// Input made through the XTest extension, as a user's mouse and keyboard make
// it; only where its library is installed (the tests that use it are built
// only then). A click at a point of the screen (X's button 1 left, 2 middle,
// 3 right) and a double click; a drag with the left button in steps; a key (an
// X keysym) pressed and released, with the Alt key, Shift or Ctrl held when
// asked; text typed key by key.
void XTestClick(Display *display, int x, int y, unsigned button = 1);
void XTestDoubleClick(Display *display, int x, int y);
void XTestDrag(Display *display, int fromX, int fromY, int toX, int toY, int steps = 8);
void XTestMove(Display *display, int x, int y);
void XTestKey(Display *display, unsigned long keysym, bool alt = false, bool shift = false, bool ctrl = false);
void XTestType(Display *display, const std::string &text);
// A click the program must take, made where its target is when it is made: `where` looks at the screen afresh
// and gives the point (none while the target is not there yet: not shown, not yet placed by the window manager,
// not painted); after the click `taken` is watched for some seconds, and when it does not hold the click is made
// again from a new look, as a person clicks again, until it holds or the wait's limit (katesting::WaitLimitMs) has
// passed. Whether it held.
bool XTestClickUntilTaken(Display *display, const std::function<std::optional<POINT>()> &where,
                          const std::function<bool()> &taken);

}  // namespace katesting
