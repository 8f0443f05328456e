// The display without a screen.
#include "display.h"

#include <cstdio>
#include <cstdlib>

namespace w32d {

// Supplies a display that shows nothing: its size and colour depth are read from KA_SCREEN once,
// when the object is made, and afterwards only reported back. Window, drawing and pointer calls do
// nothing, and polling adds no events. The parser writes its results only after every check has
// passed, so a refused text leaves the caller's values as they were.
bool ParseScreenSpec(const char *text, int *width, int *height, int *bits) {
  if (!text) return false;
  int w = 0, h = 0, b = 32;
  char extra = 0;
  // The trailing %c catches leftovers: 800x600x16 fills three fields, while 800x600x16y fills four
  // and is refused.
  int n = std::sscanf(text, "%dx%dx%d%c", &w, &h, &b, &extra);
  if (n == 2) b = 32;
  else if (n != 3) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  if (b != 8 && b != 15 && b != 16 && b != 24 && b != 32) return false;
  *width = w;
  *height = h;
  *bits = b;
  return true;
}

namespace {
class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay() {
    const char *spec = std::getenv("KA_SCREEN");
    // An unset variable keeps the members' defaults; a malformed one is reported and falls back to
    // the same values.
    if (spec && !ParseScreenSpec(spec, &width_, &height_, &bits_)) {
      std::fprintf(stderr, "KA_SCREEN=\"%s\" is not WIDTHxHEIGHT[xBITS]; using 1280x1024x32\n", spec);
      width_ = 1280;
      height_ = 1024;
      bits_ = 32;
    }
  }
  const char *name() const override { return "headless"; }
  SIZE screenSize() const override { return SIZE{width_, height_}; }
  int bitsPerPixel() const override { return bits_; }
  // Windows live in their surfaces; there is nothing else to create, move or show.
  void createWindow(uintptr_t, const NativeWindow &) override {}
  void destroyWindow(uintptr_t) override {}
  void updateWindow(uintptr_t, const RECT &, bool, const std::string &, bool) override {}
  void present(uintptr_t, W32Surface *, const RECT &) override {}
  int eventFd() const override { return -1; }
  void pollEvents(std::vector<DisplayEvent> &, bool) override {}
  void warpPointer(int, int) override {}
  bool beep() override { return false; }  // no loudspeaker
  void setCursor(unsigned) override {}     // no pointer to shape

 private:
  int width_ = 1280, height_ = 1024, bits_ = 32;
};
}  // namespace

std::unique_ptr<Display> CreateHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

}  // namespace w32d
