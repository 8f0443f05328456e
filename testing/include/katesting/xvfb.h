// A private Xvfb server for tests of the X11 display: started on a free display number, stopped with the object.
#pragma once

#include <string>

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

 private:
  int pid_ = -1;
  std::string name_;
};

}  // namespace katesting
