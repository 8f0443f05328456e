// The program's windows on the X server as the random driver sees them: its main window (known by its caption
// when it first shows, then by its window), the others it shows (dialogs, menus, tool windows), and the requests
// a desktop's task bar and window manager send for a window (bring it back, close it).
#pragma once

#include "input_choice.h"

#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace uirandom {

struct ShownWindow {
  unsigned long id = 0;
  std::string name;
  RECT rect{};
};

class SceneReader {
 public:
  explicit SceneReader(Display *display) : display_(display) {}
  // Reads the windows now. The main window is the one whose caption starts with `mainCaption` the first time it
  // shows; forget() starts over (a new program).
  void read();
  void forget() { mainId_ = 0; }
  unsigned long mainId() const { return mainId_; }
  bool mainShown() const { return mainShown_; }
  const RECT &mainRect() const { return mainRect_; }
  const std::vector<ShownWindow> &others() const { return others_; }  // bottom to top
  Scene scene() const;
  // Every top-level window as last read, one a line: its caption, whether shown, where.
  std::string describe() const;

  // Asks for the window to be brought back and made active, as a task bar does (_NET_ACTIVE_WINDOW).
  void activate(unsigned long window);
  // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void askToClose(unsigned long window);
  // Whether the point of the screen is on the bare desktop, no window over it (a right click there is the window
  // manager's menu, not the program's).
  bool onDesktop(int x, int y) const;
  // Asks the window manager for one desktop only, so that its keys for going to another desktop (among them the
  // program's Ctrl+Alt+arrows) leave the program's windows on the screen; false when it did not take it.
  bool keepOneDesktop();

 private:
  Display *display_;
  unsigned long mainId_ = 0;
  bool mainShown_ = false;
  RECT mainRect_{};
  std::vector<ShownWindow> others_;
  std::string all_;
};

}  // namespace uirandom
