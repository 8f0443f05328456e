/*
 * Takes a snapshot of the top-level windows, with the main window kept apart from the others, and
 * sends window requests to the X server. scene(), describe() and the getters answer from the last
 * read(), so call it first; onDesktop() asks the server directly. The main window's number
 * outlasts a read until the window is gone or forget() is called.
 */
#include "scene_reader.h"

#include <katesting/xvfb.h>

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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
    // The caption counts only until a window is chosen, so a later change of caption does not lose
    // it.
    if (!mainId_ && w.shown && w.name.rfind(kMainCaption, 0) == 0) mainId_ = w.id;
    if (w.id == mainId_) {
      mainSeen = true;
      mainShown_ = w.shown;
      mainRect_ = w.rect;
      continue;
    }
    if (w.shown && w.rect.right > w.rect.left && w.rect.bottom > w.rect.top) others_.push_back({w.id, w.name, w.rect});
  }
  // With its window gone, the number is dropped and a later window with the caption can take its
  // place.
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

// In the window manager protocol, 2 marks a request from a pager or task bar.
void SceneReader::activate(unsigned long window) { katesting::AskWindowManager(display_, window, "_NET_ACTIVE_WINDOW", {2}); }

void SceneReader::askToClose(unsigned long window) { katesting::AskToClose(display_, window); }

bool SceneReader::onDesktop(int x, int y) const {
  const ::Window root = DefaultRootWindow(display_);
  int atX = 0, atY = 0;
  ::Window child = 0;
  // Translating from root to root leaves the point alone; the call serves to name the child window
  // under it.
  return XTranslateCoordinates(display_, root, root, x, y, &atX, &atY, &child) && child == None;
}

bool SceneReader::keepOneDesktop() {
  const ::Window root = DefaultRootWindow(display_);
  katesting::AskWindowManager(display_, root, "_NET_NUMBER_OF_DESKTOPS", {1});
  // Polls for about 5 s, as the window manager answers in its own time.
  for (int i = 0; i < 50; ++i) {
    const std::vector<long> count = katesting::PropertyNumbers(display_, root, "_NET_NUMBER_OF_DESKTOPS");
    if (count.size() == 1 && count[0] == 1) return true;
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace uirandom
