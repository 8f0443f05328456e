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

bool HasWmState(Display *display, ::Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  const bool has = XGetWindowProperty(display, w, XInternAtom(display, "WM_STATE", False), 0, 0, False,
                                      AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                   type != None;
  if (data) XFree(data);
  return has;
}

// The client window in a window manager's frame `top` (the first window below it with WM_STATE), or
// `top` itself when none is there (no window manager runs, or the window is its own).
::Window ClientIn(Display *display, ::Window top) {
  if (HasWmState(display, top)) return top;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, top, &root, &parent, &children, &count)) return top;
  ::Window client = 0;
  for (unsigned i = 0; i < count && !client; ++i) {
    const ::Window inner = ClientIn(display, children[i]);
    if (inner != children[i] || HasWmState(display, inner)) client = inner;
  }
  if (children) XFree(children);
  return client ? client : top;
}

// A property of 8-bit items (a text) as it is stored; empty when there is none.
std::string PropertyText(Display *display, ::Window w, const char *property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, w, XInternAtom(display, property, False), 0, 1 << 16, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 8)
    text.assign(reinterpret_cast<const char *>(data), count);
  if (data) XFree(data);
  return text;
}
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
  // Under a window manager a program's window is inside the manager's frame: the window that carries
  // WM_STATE. The manager's own windows carry none and are no program's (popups bypass the manager); nor
  // is the window by which it announces itself.
  const std::vector<long> managerChecks =
      PropertyNumbers(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
  std::vector<::Window> clients;
  bool managed = false;
  for (unsigned i = 0; i < count; ++i) {
    clients.push_back(ClientIn(display, children[i]));
    managed = managed || HasWmState(display, clients.back());
  }
  for (unsigned i = 0; i < count; ++i) {  // bottom to top
    const ::Window client = clients[i];
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, client, &a)) continue;
    if (managed && !a.override_redirect && !HasWmState(display, client)) continue;
    if (std::find(managerChecks.begin(), managerChecks.end(), static_cast<long>(client)) != managerChecks.end()) continue;
    char *name = nullptr;
    TopWindow w;
    w.id = client;
    if (XFetchName(display, client, &name) && name) {
      w.name = name;
      XFree(name);
    }
    if (w.name.empty()) w.name = PropertyText(display, client, "_NET_WM_NAME");  // a name beyond Latin-1
    // Where it stands on the screen now: a window manager may have taken a window of the root into a frame since
    // the tree was read, and the place the attributes tell is then the one in the frame.
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, client, DefaultRootWindow(display), 0, 0, &x, &y, &child)) continue;
    w.rect = RECT{x - a.border_width, y - a.border_width, x - a.border_width + a.width, y - a.border_width + a.height};
    w.shown = a.map_state == IsViewable;
    found.push_back(w);
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

namespace {

unsigned long WindowNamedBelow(Display *display, ::Window under, const std::string &name) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char *text = nullptr;
    if (XFetchName(display, children[i], &text) && text) {
      if (name == text) found = children[i];
      XFree(text);
    }
    if (!found && PropertyText(display, children[i], "_NET_WM_NAME") == name) found = children[i];
    if (!found) found = WindowNamedBelow(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

unsigned long WindowNamed(Display *display, const std::string &name) {
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  unsigned long found = WindowNamedBelow(display, DefaultRootWindow(display), name);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

RECT ScreenRectOf(Display *display, unsigned long window) {
  XWindowAttributes a{};
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XGetWindowAttributes(display, window, &a) ||
      !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return RECT{};
  return RECT{x, y, x + a.width, y + a.height};
}

std::vector<long> PropertyNumbers(Display *display, unsigned long window, const char *property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1 << 16, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const long *v = reinterpret_cast<const long *>(data);
    values.assign(v, v + count);
  }
  if (data) XFree(data);
  return values;
}

void AskToClose(Display *display, unsigned long window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
}

void AskWindowManager(Display *display, unsigned long window, const char *what, const std::vector<long> &data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, what, False);
  e.xclient.format = 32;
  for (size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(display, False);
}

}  // namespace katesting
