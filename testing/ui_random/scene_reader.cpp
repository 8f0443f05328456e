#include "scene_reader.h"

#include <katesting/xvfb.h>

#include <X11/Xlib.h>

#include <string>

namespace uirandom {

namespace {
const char *const kMainCaption = "VEL Quentro";
}

void SceneReader::read() {
  others_.clear();
  all_.clear();
  mainShown_ = false;
  bool mainSeen = false;
  for (const katesting::TopWindow &w : katesting::TopWindows(display_)) {
    all_ += "  \"" + w.name + "\" " + (w.shown ? "shown" : "not shown") + " at " + std::to_string(w.rect.left) + "," +
            std::to_string(w.rect.top) + " - " + std::to_string(w.rect.right) + "," + std::to_string(w.rect.bottom) +
            (w.id == mainId_ ? " (the main window)" : "") + "\n";
    if (!mainId_ && w.shown && w.name.rfind(kMainCaption, 0) == 0) mainId_ = w.id;
    if (w.id == mainId_) {
      mainSeen = true;
      mainShown_ = w.shown;
      mainRect_ = w.rect;
      continue;
    }
    if (w.shown && w.rect.right > w.rect.left && w.rect.bottom > w.rect.top) others_.push_back({w.id, w.name, w.rect});
  }
  if (!mainSeen) mainId_ = 0;
}

std::string SceneReader::describe() const { return all_; }

Scene SceneReader::scene() const {
  Scene s;
  const int screen = DefaultScreen(display_);
  s.screen = RECT{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  if (mainShown_) s.main = mainRect_;
  for (const ShownWindow &w : others_) s.others.push_back(w.rect);
  return s;
}

namespace {
void SendToRoot(Display *display, unsigned long window, const char *what, long first) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, what, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = first;
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(display);
}
}  // namespace

void SceneReader::activate(unsigned long window) { SendToRoot(display_, window, "_NET_ACTIVE_WINDOW", 2); }

void SceneReader::askToClose(unsigned long window) { katesting::AskToClose(display_, window); }

}  // namespace uirandom
