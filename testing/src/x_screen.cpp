// Reading the screen of an X server: pixels, pictures and the top-level windows.
#include <katesting/xvfb.h>

#include <win32/surface.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace katesting {

unsigned long RootPixel(Display *display, int x, int y) {
  XImage *img = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xFFFFFFFF;
  unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

ScreenPicture TakeScreenPicture(Display *display) {
  ScreenPicture picture;
  const int screen = DefaultScreen(display);
  const int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
  XImage *img = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!img) return picture;
  picture.width = w;
  picture.height = h;
  picture.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF);
  XDestroyImage(img);
  return picture;
}

bool ScreenPicture::save(const std::string &path) const {
  if (width <= 0 || height <= 0) return false;
  W32Surface *surface = W32CreateSurface(width, height);
  if (!surface) return false;
  uint32_t *to = W32SurfacePixels(surface);
  const int stride = W32SurfaceStride(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) to[y * stride + x] = at(x, y);
  const bool written = W32WriteSurfacePng(surface, path.c_str(), nullptr);
  W32DestroySurface(surface);
  return written;
}

int ScreenPicture::count(const RECT &part, const std::function<bool(uint32_t)> &matches) const {
  int n = 0;
  for (int y = std::max<int>(0, part.top); y < std::min<int>(height, part.bottom); ++y)
    for (int x = std::max<int>(0, part.left); x < std::min<int>(width, part.right); ++x) n += matches(at(x, y));
  return n;
}

namespace {
// A window of another process may go between the query and the look at it: that error is no fault.
int IgnoreError(Display *, XErrorEvent *) { return 0; }
}  // namespace

std::vector<TopWindow> TopWindows(Display *display) {
  std::vector<TopWindow> found;
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    XSetErrorHandler(previous);
    return found;
  }
  for (unsigned i = 0; i < count; ++i) {  // bottom to top
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, children[i], &a)) continue;
    char *name = nullptr;
    TopWindow w;
    w.id = children[i];
    if (XFetchName(display, children[i], &name) && name) {
      w.name = name;
      XFree(name);
    }
    w.rect = RECT{a.x, a.y, a.x + a.width, a.y + a.height};
    w.shown = a.map_state == IsViewable;
    found.push_back(w);
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

}  // namespace katesting
