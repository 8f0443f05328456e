// A private Xvfb server for tests of the X11 display: started on a free display number, stopped with the object.
#pragma once

#include <string>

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
  // Starts a server of the given screen size ("640x480x24"); false when none could start.
  bool start(const std::string &screen = "640x480x24");
  const std::string &name() const { return name_; }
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

// A left click at a point of the screen made through the XTest extension;
// only where its library is installed (the tests that click are built only
// then).
void XTestClick(Display *display, int x, int y);

}  // namespace katesting
