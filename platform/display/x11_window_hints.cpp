// The properties by which a window manager, a task bar and the window switcher know our windows.
#include "x11_window_hints.h"

#include <win32/user.h>
#include <win32/window_text.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace w32d {

namespace {

Atom Intern(::Display *dpy, const char *name) { return XInternAtom(dpy, name, False); }

void SetUtf8(::Display *dpy, ::Window xid, const char *property, const std::string &text) {
  XChangeProperty(dpy, xid, Intern(dpy, property), Intern(dpy, "UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
}

void SetAtoms(::Display *dpy, ::Window xid, const char *property, const std::vector<Atom> &atoms) {
  XChangeProperty(dpy, xid, Intern(dpy, property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(atoms.data()), static_cast<int>(atoms.size()));
}

// A window with an owner is a dialog of it; a tool window (a palette, a floating panel) a utility window.
const char *WindowType(const NativeWindow &window) {
  if (window.exStyle & WS_EX_TOOLWINDOW) return "_NET_WM_WINDOW_TYPE_UTILITY";
  if (window.owner) return "_NET_WM_WINDOW_TYPE_DIALOG";
  return "_NET_WM_WINDOW_TYPE_NORMAL";
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

}  // namespace

std::string ProgramResourceName() {
  const char *name = std::getenv("RESOURCE_NAME");
  if (!name || !*name) name = program_invocation_short_name;
  return name && *name ? name : "ka";
}

void SetWindowTitle(::Display *dpy, ::Window xid, const std::string &title) {
  const std::string utf8 = W32Utf8FromText(title.data(), title.size());
  for (const char *property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) SetUtf8(dpy, xid, property, utf8);
  // The names of the older convention are Latin-1 text (STRING), which every reader of them reads;
  // a name beyond it goes in UTF-8 there too.
  std::string latin1;
  bool fits = true;
  for (size_t i = 0; fits && i < utf8.size();) {
    char32_t c = W32DecodeUtf8(utf8.data(), utf8.size(), &i);
    fits = c < 0x100;
    latin1 += static_cast<char>(c);
  }
  for (const char *property : {"WM_NAME", "WM_ICON_NAME"}) {
    if (!fits) {
      SetUtf8(dpy, xid, property, utf8);
      continue;
    }
    XChangeProperty(dpy, xid, Intern(dpy, property), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(latin1.data()), static_cast<int>(latin1.size()));
  }
}

void SetWindowIcon(::Display *dpy, ::Window xid, const WindowIcon &icon) {
  const Atom property = Intern(dpy, "_NET_WM_ICON");
  const size_t count = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
  if (icon.width <= 0 || icon.height <= 0 || icon.argb.size() != count) {
    XDeleteProperty(dpy, xid, property);
    return;
  }
  // Format 32 travels as longs in the library, whatever their width.
  std::vector<unsigned long> data;
  data.reserve(count + 2);
  data.push_back(static_cast<unsigned long>(icon.width));
  data.push_back(static_cast<unsigned long>(icon.height));
  for (uint32_t p : icon.argb) data.push_back(p);
  XChangeProperty(dpy, xid, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(data.data()), static_cast<int>(data.size()));
}

void SetWindowHints(::Display *dpy, ::Window xid, const NativeWindow &window, ::Window ownerXid) {
  SetWindowTitle(dpy, xid, window.title);
  if (window.popup) return;

  std::string name = ProgramResourceName();
  std::string cls = name;
  cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
  XClassHint classHint{name.data(), cls.data()};
  XSetClassHint(dpy, xid, &classHint);

  const std::string host = HostName();
  if (!host.empty()) {
    XTextProperty machine{};
    machine.value = reinterpret_cast<unsigned char *>(const_cast<char *>(host.c_str()));
    machine.encoding = XA_STRING;
    machine.format = 8;
    machine.nitems = host.size();
    XSetWMClientMachine(dpy, xid, &machine);
    // The process id names a process of that machine only.
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(dpy, xid, Intern(dpy, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
  }

  // The window takes the keyboard when the window manager gives it, and is asked where within the
  // program the focus should go (the dialog a disabled window waits for).
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(dpy, xid, &hints);
  Atom protocols[] = {Intern(dpy, "WM_DELETE_WINDOW"), Intern(dpy, "WM_TAKE_FOCUS")};
  XSetWMProtocols(dpy, xid, protocols, 2);

  if (ownerXid) XSetTransientForHint(dpy, xid, ownerXid);
  SetAtoms(dpy, xid, "_NET_WM_WINDOW_TYPE", {Intern(dpy, WindowType(window))});
  SetWindowIcon(dpy, xid, window.icon);
}

}  // namespace w32d
