// Our windows on an X desktop: what they tell the window manager about themselves, owned windows kept
// above their owner, the program's activation following the keyboard focus between programs, and a
// window brought forward for another process. On a private Xvfb server with openbox, and with
// KA_TEST_WINDOW_MANAGER=none on the bare server, where the same must hold as far as it applies.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include "peer_process.h"

#include <katesting/ui_driver.h>
#include <katesting/wait.h>
#include <katesting/window_manager.h>
#include <katesting/x_placed.h>
#include <katesting/xvfb.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

// The one server of the run (the window system keeps the display it opened first), with openbox on it
// unless KA_TEST_WINDOW_MANAGER=none, and the test's own connection to it: another program on the same
// desktop.
Display *OtherConnection() {
  static Display *x = katesting::SharedDesktop("800x600x24").empty()
                          ? nullptr
                          : XOpenDisplay(katesting::SharedDesktop().c_str());
  return x;
}

// The processes of the user find each other's windows in one folder. A second start of this run, and the
// peers it talks to, use a folder of the run's own: the same tests run beside it on another desktop (with
// or without a window manager) have windows of the same classes, which it must not bring forward.
char g_channel[] = "/tmp/ka-desktop-test-XXXXXX";
std::string OwnWindowChannel() {
  static const bool made = [] {
    if (!mkdtemp(g_channel)) return false;
    setenv("KA_RUNTIME_DIR", g_channel, 1);
    // At exit (after our own socket is gone: registered later) the folder goes with what the peers left, whose
    // processes were stopped before their own clean-up.
    std::atexit([] {
      if (DIR *d = opendir(g_channel)) {
        while (dirent *e = readdir(d))
          if (e->d_name[0] != '.') unlink((std::string(g_channel) + "/" + e->d_name).c_str());
        closedir(d);
      }
      rmdir(g_channel);
    });
    return true;
  }();
  return made ? g_channel : "";
}

#define NEED_DESKTOP()                                                                \
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox is missing"; \
  ASSERT_FALSE(OwnWindowChannel().empty()) << "no folder of the run's own";         \
  Display *x = OtherConnection();                                                   \
  ASSERT_NE(x, nullptr) << "the desktop did not start";                             \
  [[maybe_unused]] const bool managed = katesting::WindowManagerWanted()

using katesting::PumpUntil;
// Messages between the program's windows pass for a fixed time: to show that something does NOT happen, or
// to keep clicks further apart than a double click.
void PumpFor(int ms) { PumpUntil([] { return false; }, ms); }

// What a window was told.
std::map<HWND, std::vector<MSG>> g_told;
LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ACTIVATEAPP || m == WM_NCACTIVATE || m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_CANCELMODE ||
      m == WM_LBUTTONDOWN)
    g_told[h].push_back(MSG{h, m, w, l, 0, {}});
  return DefWindowProcA(h, m, w, l);
}
// The last time `h` was told `message`; 0 message when never.
MSG LastTold(HWND h, UINT message) {
  for (auto it = g_told[h].rbegin(); it != g_told[h].rend(); ++it)
    if (it->message == message) return *it;
  return MSG{};
}

HWND MakeWindow(const char *title, DWORD style, DWORD exStyle, HWND owner, int x, int y, int w, int h) {
  static bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "DesktopTestWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(exStyle, "DesktopTestWindow", title, style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

// A property of the test's connection as it is stored, with its type.
std::string Text(Display *x, ::Window w, const char *name, Atom *type = nullptr) {
  Atom t = None;
  int f = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::string out;
  if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1 << 16, False, AnyPropertyType, &t, &f, &count,
                         &after, &data) == Success && data && f == 8)
    out.assign(reinterpret_cast<const char *>(data), count);
  if (data) XFree(data);
  if (type) *type = t;
  return out;
}
std::vector<unsigned long> Numbers(Display *x, ::Window w, const char *name) {
  std::vector<unsigned long> out;
  for (long v : katesting::PropertyNumbers(x, w, name)) out.push_back(static_cast<unsigned long>(v));
  return out;
}
std::string AtomName(Display *x, unsigned long atom) {
  char *n = atom ? XGetAtomName(x, atom) : nullptr;
  std::string s = n ? n : "";
  if (n) XFree(n);
  return s;
}

::Window XWindowOf(Display *x, const std::string &title) {
  ::Window w = 0;
  PumpUntil([&] { return (w = katesting::WindowNamed(x, title)) != 0; });
  return w;
}

// The root's child that holds `w` (its frame under a window manager, else itself), and where it stands in
// the stacking order, bottom 0.
int StackingPlace(Display *x, ::Window w) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  for (;;) {
    if (!XQueryTree(x, w, &root, &parent, &children, &count)) return -1;
    if (children) XFree(children);
    if (parent == root) break;
    w = parent;
  }
  XQueryTree(x, root, &root, &parent, &children, &count);
  int place = -1;
  for (unsigned i = 0; i < count; ++i)
    if (children[i] == w) place = static_cast<int>(i);
  if (children) XFree(children);
  return place;
}

bool Viewable(Display *x, ::Window w) {
  XWindowAttributes a{};
  return XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable;
}

::Window FocusNow(Display *x) {
  ::Window w = 0;
  int revert = 0;
  XGetInputFocus(x, &w, &revert);
  return w;
}

// The X window is still one of the root's (gone once its program destroyed it, without a window manager).
bool OnTheDesktop(Display *x, ::Window w) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return false;
  const bool there = std::find(children, children + count, w) != children + count;
  if (children) XFree(children);
  return there;
}

// A main window of ours shown, its X window, and the keyboard on it; false when it does not come to that.
// The server's focus can be there before the program has read the events that tell it so (a focus that
// left with the last test's windows): it counts once the program has the window active too.
bool ShowFocusedMain(Display *x, const char *title, HWND *main, ::Window *xmain) {
  *main = MakeWindow(title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, 40, 40, 400, 300);
  *xmain = *main ? XWindowOf(x, title) : 0;
  return *xmain && PumpUntil([&] {
    return Viewable(x, *xmain) && FocusNow(x) == *xmain && GetActiveWindow() == *main;
  });
}

// A dialog of `owner` shown, and its X window; false when it does not come on the screen.
bool ShowDialog(Display *x, const char *title, HWND owner, RECT r, HWND *dialog, ::Window *xdialog) {
  *dialog = MakeWindow(title, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_DLGMODALFRAME, owner, r.left, r.top,
                       r.right - r.left, r.bottom - r.top);
  *xdialog = *dialog ? XWindowOf(x, title) : 0;
  return *xdialog && PumpUntil([&] { return Viewable(x, *xdialog); });
}

// Another program's window on the desktop, shown and (when `focus`) given the keyboard.
struct OtherProgram {
  Display *x;
  ::Window w;
  OtherProgram(Display *display, int left, int top, int width, int height) : x(display) {
    XSetWindowAttributes a{};
    a.background_pixel = 0x00A000;
    a.event_mask = KeyPressMask | FocusChangeMask;
    w = XCreateWindow(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
    XStoreName(x, w, "other program");
    XSizeHints place{};  // where it is put, also under a window manager
    place.flags = USPosition | USSize;
    place.x = left;
    place.y = top;
    place.width = width;
    place.height = height;
    XSetWMNormalHints(x, w, &place);
    XMapRaised(x, w);
    XSync(x, False);
    PumpUntil([&] { return Viewable(x, w); });
  }
  void takeFocus() {
    XRaiseWindow(x, w);
    XSetInputFocus(x, w, RevertToParent, CurrentTime);
    XSync(x, False);
  }
  ~OtherProgram() {
    XDestroyWindow(x, w);
    XSync(x, False);
  }
};

// Where the window manager put it, for a click: the middle of the X window on the screen.
POINT CentreOnScreen(Display *x, ::Window w) {
  const RECT r = katesting::ScreenRectOf(x, w);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Key(Display *x, KeySym sym, bool down) {
  XTestFakeKeyEvent(x, XKeysymToKeycode(x, sym), down ? True : False, CurrentTime);
  XSync(x, False);
}

// The middle of a part of a window's frame (a caption button, the caption) on the screen.
POINT PartMiddle(HWND h, int hit) {
  const RECT part = katesting::NonClientPart(h, hit);
  RECT r{};
  GetWindowRect(h, &r);
  return POINT{r.left + (part.left + part.right) / 2, r.top + (part.top + part.bottom) / 2};
}

// Another process brings the program's window of that class forward as a second start does (the peer's exit
// code, -1 when it did not end).
int SecondStart(const char *windowClass) {
  std::string peer = std::string(TEST_BINARY_DIR) + "/user_test_peer";
  std::vector<std::string> args{peer, "forward", windowClass};
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, peer.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = -1;
  // The peer's requests are answered by this thread's message loop.
  PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---------------------------------------------------------------------------------------------------------

// A main window, a dialog it owns, a tool window it owns and a menu-like popup: names in UTF-8 (window
// texts may hold bytes of the Western code page), the program's class, process and machine, the focus
// protocols, the owner and the kind of window; only the popup is kept from the window manager.
TEST(X11Desktop, WindowsTellTheDesktopWhatTheyAre) {
  NEED_DESKTOP();
  const std::string title = "Quentro \xE6\xB5\x8B\xE8\xAF\x95 \xB1" "1 dB";  // two Chinese characters, then a Western byte
  const std::string titleUtf8 = "Quentro \xE6\xB5\x8B\xE8\xAF\x95 \xC2\xB1" "1 dB";
  HWND main = MakeWindow(title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, 20, 20, 300, 200);
  HWND dialog = MakeWindow("props dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_DLGMODALFRAME,
                           main, 60, 60, 200, 120);
  HWND tool = MakeWindow("props tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_TOOLWINDOW, main, 80, 80, 150, 100);
  HWND menu = MakeWindow("props menu", WS_POPUP | WS_BORDER | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, main,
                         100, 100, 80, 60);
  ASSERT_TRUE(main && dialog && tool && menu);
  const ::Window xmain = XWindowOf(x, titleUtf8), xdialog = XWindowOf(x, "props dialog"),
                 xtool = XWindowOf(x, "props tool"), xmenu = XWindowOf(x, "props menu");
  ASSERT_TRUE(xmain && xdialog && xtool && xmenu);

  Atom type = None;
  EXPECT_EQ(Text(x, xmain, "WM_NAME", &type), titleUtf8);
  EXPECT_EQ(AtomName(x, type), "UTF8_STRING");
  EXPECT_EQ(Text(x, xdialog, "WM_NAME", &type), "props dialog");
  EXPECT_EQ(type, XA_STRING);

  char host[256] = {};
  gethostname(host, sizeof host - 1);
  for (::Window w : {xmain, xdialog, xtool}) {
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(x, w, &hint));
    EXPECT_STREQ(hint.res_name, program_invocation_short_name);
    EXPECT_EQ(hint.res_class[0], std::toupper(static_cast<unsigned char>(program_invocation_short_name[0])));
    EXPECT_STREQ(hint.res_class + 1, program_invocation_short_name + 1);
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_EQ(Numbers(x, w, "_NET_WM_PID"), std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
    EXPECT_EQ(Text(x, w, "WM_CLIENT_MACHINE"), host);
    Atom *protocols = nullptr;
    int count = 0;
    std::vector<std::string> names;
    if (XGetWMProtocols(x, w, &protocols, &count)) {
      for (int i = 0; i < count; ++i) names.push_back(AtomName(x, protocols[i]));
      XFree(protocols);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "WM_DELETE_WINDOW"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "WM_TAKE_FOCUS"), names.end());
    XWMHints *hints = XGetWMHints(x, w);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE((hints->flags & InputHint) && hints->input);
    XFree(hints);
  }

  const struct {
    ::Window w;
    const char *type;
    ::Window owner;
  } kinds[] = {{xmain, "_NET_WM_WINDOW_TYPE_NORMAL", 0},
               {xdialog, "_NET_WM_WINDOW_TYPE_DIALOG", xmain},
               {xtool, "_NET_WM_WINDOW_TYPE_UTILITY", xmain}};
  for (const auto &k : kinds) {
    auto types = Numbers(x, k.w, "_NET_WM_WINDOW_TYPE");
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(AtomName(x, types[0]), k.type);
    ::Window owner = 0;
    EXPECT_EQ(XGetTransientForHint(x, k.w, &owner) ? owner : 0, k.owner) << k.type;
  }

  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(x, xmenu, &a));
  EXPECT_TRUE(a.override_redirect);
  ASSERT_TRUE(XGetWindowAttributes(x, xdialog, &a));
  EXPECT_FALSE(a.override_redirect);

  // A new text is the new name.
  SetWindowTextA(main, "Quentro \xE4\xB8\xAD");
  XSync(x, False);
  EXPECT_TRUE(PumpUntil([&] { return Text(x, xmain, "_NET_WM_NAME") == "Quentro \xE4\xB8\xAD"; }));
  for (HWND h : {menu, tool, dialog, main}) DestroyWindow(h);
}

// A window shows the desktop its class's icon, of the size nearest 48 pixels among the icon's images, with
// its transparent corners; a window whose class has none shows none of ours.
TEST(X11Desktop, AWindowShowsTheIconOfItsClass) {
  NEED_DESKTOP();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DesktopIconWindow";
  wc.hIcon = LoadIconA(GetModuleHandle(nullptr), MAKEINTRESOURCE(128));
  ASSERT_NE(wc.hIcon, nullptr);
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND main = CreateWindowExA(0, "DesktopIconWindow", "icon main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150,
                              nullptr, nullptr, nullptr, nullptr);
  HWND plain = MakeWindow("icon plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, main, 60, 60, 120, 80);
  const ::Window xmain = XWindowOf(x, "icon main"), xplain = XWindowOf(x, "icon plain");
  ASSERT_TRUE(xmain && xplain);
  const std::vector<unsigned long> icon = Numbers(x, xmain, "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 48 * 48);
  EXPECT_EQ(icon[0], 48u);
  EXPECT_EQ(icon[1], 48u);
  auto pixel = [&](int px, int py) { return static_cast<uint32_t>(icon[2 + static_cast<size_t>(py) * 48 + px]); };
  EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "a rounded corner shows through";
  EXPECT_EQ(pixel(6, 6), 0xFF000042u) << "the icon's dark blue plate (a window manager's own icon is another)";
  // (A window manager may show its own icon for it.)
  if (!managed) {
    EXPECT_TRUE(Numbers(x, xplain, "_NET_WM_ICON").empty());
  }
  DestroyWindow(plain);
  DestroyWindow(main);
}

// A click on the owner leaves what it owns above it, on the bare server as under the window manager;
// the window manager minimises what a window owns with it.
TEST(X11Desktop, OwnedWindowsStayWithTheirOwner) {
  NEED_DESKTOP();
  HWND main = MakeWindow("stack main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, 40, 40, 500, 400);
  HWND tool = MakeWindow("stack tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_TOOLWINDOW, main, 300, 80, 200, 150);
  ASSERT_TRUE(main && tool);
  const ::Window xmain = XWindowOf(x, "stack main"), xtool = XWindowOf(x, "stack tool");
  ASSERT_TRUE(xmain && xtool);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xmain) && Viewable(x, xtool); }));
  ASSERT_TRUE(PumpUntil([&] { return katesting::PlacedAsShown(x, main, xmain); })) << "placed";
  const POINT inMain = CentreOnScreen(x, xmain);
  katesting::XTestClick(x, inMain.x - 150, inMain.y + 100);  // on the main window, clear of the tool window
  ASSERT_TRUE(PumpUntil([&] { return LastTold(main, WM_LBUTTONDOWN).message == WM_LBUTTONDOWN; })) << "the click came";
  PumpFor(500);  // the click does NOT bring the main window above its tool window meanwhile
  EXPECT_GT(StackingPlace(x, xtool), StackingPlace(x, xmain));

  if (managed) {
    XIconifyWindow(x, xmain, DefaultScreen(x));
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(x, xmain) && !Viewable(x, xtool); }));
    XMapWindow(x, xmain);  // restored as a task bar restores it
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return Viewable(x, xmain) && Viewable(x, xtool); }));
  }
  DestroyWindow(tool);
  DestroyWindow(main);
}

// Focus going to another program deactivates ours (its caption is drawn inactive, WM_ACTIVATEAPP says so)
// and ends a mode that holds the mouse; a click brings it back with the keys as they are held now: Alt let go in the
// other program does not stay held here.
TEST(X11Desktop, ActivationFollowsTheFocusBetweenPrograms) {
  NEED_DESKTOP();
  g_told.clear();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "focus main", &main, &xmain)) << "the program's active window has the keyboard";
  ASSERT_EQ(GetActiveWindow(), main);

  Key(x, XK_Alt_L, true);  // the Alt of an Alt+Tab, still in our window
  ASSERT_TRUE(PumpUntil([] { return GetKeyState(VK_MENU) < 0; })) << "Alt held in our window";
  OtherProgram other(x, 500, 300, 200, 150);
  other.takeFocus();
  Key(x, XK_Alt_L, false);  // let go in the other program
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
  EXPECT_EQ(LastTold(main, WM_ACTIVATEAPP).message, static_cast<UINT>(WM_ACTIVATEAPP));
  EXPECT_EQ(LastTold(main, WM_ACTIVATEAPP).wParam, FALSE);
  EXPECT_EQ(LastTold(main, WM_NCACTIVATE).wParam, FALSE);
  EXPECT_EQ(GetForegroundWindow(), nullptr);

  const POINT at = CentreOnScreen(x, xmain);
  katesting::XTestClick(x, at.x, at.y);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main && FocusNow(x) == xmain; }));
  EXPECT_EQ(LastTold(main, WM_ACTIVATEAPP).wParam, TRUE);
  EXPECT_EQ(LastTold(main, WM_NCACTIVATE).wParam, TRUE);
  g_told[main].clear();
  katesting::XTestKey(x, XK_t);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(main, WM_KEYDOWN).wParam == 'T'; }));
  EXPECT_EQ(LastTold(main, WM_SYSKEYDOWN).message, 0u) << "Alt is not held";

  // A mode that holds the mouse (an open menu, a scroll bar being dragged) ends when another program takes
  // the focus.
  SetCapture(main);
  other.takeFocus();
  EXPECT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
  EXPECT_EQ(LastTold(main, WM_CANCELMODE).message, static_cast<UINT>(WM_CANCELMODE));
  DestroyWindow(main);
}

// A dialog that opened while another program had the focus takes the keyboard when the user comes back
// to the program, here by a click on the window it disabled.
TEST(X11Desktop, ADialogOpenedMeanwhileTakesTheKeyboardOnReturn) {
  NEED_DESKTOP();
  g_told.clear();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "modal main", &main, &xmain));
  OtherProgram other(x, 500, 300, 200, 150);
  other.takeFocus();
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }))
      << "the keyboard is with X window " << FocusNow(x) << " (the other program's " << other.w << ", ours " << xmain
      << ")";

  EnableWindow(main, FALSE);
  HWND dialog = MakeWindow("modal dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_DLGMODALFRAME, main, 300, 250,
                           200, 120);
  const ::Window xdialog = XWindowOf(x, "modal dialog");
  ASSERT_TRUE(xdialog);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xdialog); }));
  PumpFor(300);  // the dialog does NOT take the focus meanwhile (without a window manager)
  // Without a window manager nobody gives it the focus (with one, the window manager decides); while the
  // other program has it, the dialog is drawn inactive.
  if (!managed) {
    ASSERT_EQ(FocusNow(x), other.w) << "the dialog took no focus from the other program";
  }
  if (FocusNow(x) == other.w) {
    EXPECT_EQ(LastTold(dialog, WM_NCACTIVATE).message, static_cast<UINT>(WM_NCACTIVATE));
    EXPECT_EQ(LastTold(dialog, WM_NCACTIVATE).wParam, FALSE);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
  }

  const POINT inMain = CentreOnScreen(x, xmain);
  katesting::XTestClick(x, inMain.x - 120, inMain.y - 60);  // on the disabled main window, clear of the dialog
  // The server's focus can come before the program has read of it (a window manager gives it): both.
  EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xdialog && GetForegroundWindow() == dialog; }));
  EXPECT_EQ(LastTold(dialog, WM_NCACTIVATE).wParam, TRUE);
  EXPECT_EQ(LastTold(dialog, WM_ACTIVATEAPP).wParam, TRUE);
  EXPECT_EQ(GetForegroundWindow(), dialog);
  katesting::XTestKey(x, XK_Escape);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(dialog, WM_KEYDOWN).wParam == VK_ESCAPE; }));
  EnableWindow(main, TRUE);
  DestroyWindow(dialog);
  DestroyWindow(main);
}

// The program shows and activates a window, which takes the keyboard from nobody, and another program takes
// it before the program has read that it came: both come in one read, and the program goes behind.
TEST(X11Desktop, AFocusTakenBeforeTheProgramReadItCameStillDeactivatesTheProgram) {
  NEED_DESKTOP();
  if (managed) GTEST_SKIP() << "the window manager gives the focus to a new window";
  g_told.clear();
  {
    // Left behind by another program that then closes: the keyboard is nobody's.
    HWND before = nullptr;
    ::Window xbefore = 0;
    ASSERT_TRUE(ShowFocusedMain(x, "raced before", &before, &xbefore));
    OtherProgram gone(x, 500, 300, 200, 150);
    gone.takeFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
    DestroyWindow(before);
  }
  ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == PointerRoot || FocusNow(x) == DefaultRootWindow(x); }));
  OtherProgram other(x, 500, 300, 200, 150);

  HWND main = MakeWindow("raced main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, 40, 40, 400, 300);
  ASSERT_EQ(GetActiveWindow(), main);
  // From here until the other program has the keyboard the program reads nothing.
  ::Window xmain = 0;
  ASSERT_TRUE(katesting::WaitUntil([&] {
    xmain = katesting::WindowNamed(x, "raced main");
    return xmain && FocusNow(x) == xmain;
  }));
  other.takeFocus();
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }))
      << "the keyboard is with X window " << FocusNow(x) << " (the other program's " << other.w << ")";
  EXPECT_EQ(LastTold(main, WM_ACTIVATEAPP).wParam, FALSE);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  DestroyWindow(main);
}

// While a modal dialog holds the program, a click on another window it disabled (a window the main window
// owns, as a device's EQ window beside its configuration dialog) activates nothing: the dialog stays active
// with the keyboard, also when the window manager offers the clicked window the focus, and above the window
// clicked, also when the window manager raised that one. When the dialog
// closes, the window it was opened from is active, not the window the window manager passes the focus to.
TEST(X11Desktop, AClickOrCloseOnADisabledOwnedWindowLeavesTheModalDialogActiveAndItsOpenerAfter) {
  NEED_DESKTOP();
  g_told.clear();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "held main", &main, &xmain));
  HWND tool = MakeWindow("held tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, main, 480, 60, 200, 150);
  HWND control = MakeWindow("held control", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, main, 480, 260, 200, 150);
  const ::Window xtool = XWindowOf(x, "held tool");
  ASSERT_TRUE(xtool);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xtool); }));
  SetActiveWindow(control);
  EnableWindow(main, FALSE);
  EnableWindow(tool, FALSE);
  EnableWindow(control, FALSE);
  HWND dialog = MakeWindow("held dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_DLGMODALFRAME, control, 100, 120,
                           200, 120);
  const ::Window xdialog = XWindowOf(x, "held dialog");
  ASSERT_TRUE(xdialog);
  SetActiveWindow(dialog);
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog && FocusNow(x) == xdialog; }));

  g_told[tool].clear();
  const POINT inTool = CentreOnScreen(x, xtool);
  katesting::XTestClick(x, inTool.x, inTool.y);
  PumpFor(500);  // the click does NOT activate the disabled window meanwhile, nor leave it above the dialog
  EXPECT_TRUE(PumpUntil([&] { return StackingPlace(x, xdialog) > StackingPlace(x, xtool); }))
      << "the dialog is brought up above the window clicked";
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xdialog; })) << "the keyboard stays with the dialog";
  EXPECT_NE(LastTold(tool, WM_NCACTIVATE).wParam, static_cast<WPARAM>(TRUE)) << "the disabled window is not drawn active";
  katesting::XTestKey(x, XK_Escape);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(dialog, WM_KEYDOWN).wParam == VK_ESCAPE; }));
  // The window manager's close button on the disabled main window closes nothing: the dialog stays in front.
  katesting::AskToClose(x, xmain);
  PumpFor(500);  // the request does NOT close the window meanwhile
  EXPECT_TRUE(IsWindow(main)) << "closed under its modal dialog";
  EXPECT_EQ(GetActiveWindow(), dialog);

  // The dialog closes as a modal loop ends it: the windows enabled, then the dialog gone. The window it was
  // opened from is active with the keyboard, whatever window the window manager falls back to.
  for (HWND w : {control, tool, main}) EnableWindow(w, TRUE);
  DestroyWindow(dialog);
  const ::Window xcontrol = XWindowOf(x, "held control");
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == control && FocusNow(x) == xcontrol; }));
  PumpFor(500);  // the window manager does NOT pass the keyboard on meanwhile
  EXPECT_EQ(GetActiveWindow(), control) << "the window the dialog was opened from";
  EXPECT_EQ(FocusNow(x), xcontrol);
  // A click on another of its windows still activates that one at once: the keys after it go there.
  katesting::XTestClick(x, inTool.x, inTool.y);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == tool && FocusNow(x) == xtool; }));
  DestroyWindow(control);
  DestroyWindow(tool);
  DestroyWindow(main);
}

// A window activated before it is first shown (a frame made active while it is built, its start-up box shown
// and gone meanwhile) takes the keyboard once it is on the screen.
TEST(X11Desktop, AWindowActivatedWhileHiddenTakesTheKeyboardWhenShown) {
  NEED_DESKTOP();
  HWND main = MakeWindow("hidden main", WS_OVERLAPPEDWINDOW, 0, nullptr, 40, 40, 400, 300);
  ASSERT_TRUE(main);
  SetActiveWindow(main);
  ShowWindow(main, SW_SHOWNORMAL);
  const ::Window xmain = XWindowOf(x, "hidden main");
  ASSERT_TRUE(xmain);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(x, xmain) && FocusNow(x) == xmain; }));
  EXPECT_EQ(GetActiveWindow(), main);
  DestroyWindow(main);
}

// Keys let go while another client had the keyboard (a window manager's menu or window switcher holds it
// with a grab; Alt and Ctrl of Alt+Space or Alt+Tab released there) are up when the keyboard comes back to
// one of our windows, the same one or another; a modifier pressed meanwhile and still held is down.
TEST(X11Desktop, KeysLetGoElsewhereAreUpWhenTheKeyboardComesBack) {
  NEED_DESKTOP();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "keys main", &main, &xmain));
  HWND dialog = nullptr;
  ::Window xdialog = 0;
  ASSERT_TRUE(ShowDialog(x, "keys dialog", main, RECT{300, 250, 500, 370}, &dialog, &xdialog));
  const struct {
    const char *how;
    HWND to;
    ::Window xto;
  } cases[] = {{"back to the same window", main, xmain}, {"moved to another of ours meanwhile", dialog, xdialog}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.how);
    SetActiveWindow(main);
    ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xmain && GetActiveWindow() == main; }));
    g_told.clear();
    Key(x, XK_Control_L, true);
    Key(x, XK_Alt_L, true);
    ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) < 0; }));

    ASSERT_EQ(XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    Key(x, XK_Alt_L, false);
    Key(x, XK_Control_L, false);
    Key(x, XK_Shift_L, true);
    if (c.xto != xmain) XSetInputFocus(x, c.xto, RevertToPointerRoot, CurrentTime);
    XUngrabKeyboard(x, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == c.xto; }));

    katesting::XTestKey(x, XK_t);
    ASSERT_TRUE(PumpUntil([&] {
      for (HWND h : {main, dialog})
        if (LastTold(h, WM_KEYDOWN).wParam == 'T' || LastTold(h, WM_SYSKEYDOWN).wParam == 'T') return true;
      return false;
    }));
    for (HWND h : {main, dialog}) EXPECT_NE(LastTold(h, WM_SYSKEYDOWN).wParam, static_cast<WPARAM>('T')) << "Alt is up";
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "Shift, pressed while away, is held";
    Key(x, XK_Shift_L, false);
    PumpUntil([] { return GetKeyState(VK_SHIFT) >= 0; });
  }
  DestroyWindow(dialog);
  DestroyWindow(main);
}

// A modal dialog that closes, with another program's window stacked over the program meanwhile, leaves the
// keyboard with the window it was opened from, never with the other program, whatever window the window
// manager would pick when the dialog goes. Tried a number of times: it was a race.
TEST(X11Desktop, TheOpenerHasTheKeyboardAfterADialogClosesOverAnotherProgram) {
  NEED_DESKTOP();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "opener main", &main, &xmain));
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EnableWindow(main, FALSE);
    HWND dialog = nullptr;
    ::Window xdialog = 0;
    ASSERT_TRUE(ShowDialog(x, "opener dialog", main, RECT{100, 120, 340, 260}, &dialog, &xdialog));
    ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xdialog; }));
    const RECT d = katesting::ScreenRectOf(x, xdialog);
    {
      OtherProgram other(x, d.left + 120, d.top - 30, 300, 250);  // over the dialog's right part and the main window
      other.takeFocus();
      ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr && FocusNow(x) == other.w; }));
      katesting::XTestClick(x, d.left + 40, (d.top + d.bottom) / 2);  // on the dialog's part left in sight
      ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog && FocusNow(x) == xdialog; }));

      // Closed as a modal loop ends: the owner enabled, the dialog hidden, then destroyed.
      EnableWindow(main, TRUE);
      ShowWindow(dialog, SW_HIDE);
      DestroyWindow(dialog);
      EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main && FocusNow(x) == xmain; }));
      PumpFor(300);  // the keyboard does NOT go to the other program meanwhile
      EXPECT_EQ(FocusNow(x), xmain) << "the keyboard is not with the other program";
      EXPECT_EQ(GetActiveWindow(), main);
      EXPECT_GT(StackingPlace(x, xmain), StackingPlace(x, other.w));
    }
    ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xmain && GetActiveWindow() == main; }))
        << "the keyboard back for the next round";
  }
  DestroyWindow(main);
}

// A dialog its disabled owner waits for tells the desktop it is modal (the window manager keeps it above the
// owner and brings the owner forward with it: back from another program through the dialog, the owner is not
// left behind that program's windows); the windows it disabled are not modal.
TEST(X11Desktop, AModalDialogIsMarkedModalAndBringsItsOwnerForward) {
  NEED_DESKTOP();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "marked main", &main, &xmain));
  EnableWindow(main, FALSE);
  HWND dialog = nullptr;
  ::Window xdialog = 0;
  ASSERT_TRUE(ShowDialog(x, "marked dialog", main, RECT{150, 120, 350, 240}, &dialog, &xdialog));
  const auto modal = [&](::Window w) {
    const unsigned long atom = XInternAtom(x, "_NET_WM_STATE_MODAL", False);
    const auto states = Numbers(x, w, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), atom) != states.end();
  };
  EXPECT_TRUE(PumpUntil([&] { return modal(xdialog); }));
  EXPECT_FALSE(modal(xmain));

  if (managed) {
    OtherProgram other(x, 20, 20, 500, 400);  // over the main window and the dialog
    other.takeFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
    // Picked in the window manager's switcher.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xdialog;
    e.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // by a pager
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xdialog; }));
    EXPECT_TRUE(PumpUntil([&] { return StackingPlace(x, xmain) > StackingPlace(x, other.w); }))
        << "the owner came forward with its dialog";
    EXPECT_GT(StackingPlace(x, xdialog), StackingPlace(x, xmain));
  }
  EnableWindow(main, TRUE);
  DestroyWindow(dialog);
  DestroyWindow(main);
}

// Programs side by side (processes of ours beside the test's own): the one the user starts comes up in front
// with the keyboard, and a click gives the keyboard to the program clicked, graph or caption, and brings its
// window above the other's; the program left shows its caption inactive and gets no keys. The same with a
// third program. Without a window manager each program gives the focus itself.
TEST(X11Desktop, TheProgramStartedOrClickedHasTheKeyboard) {
  NEED_DESKTOP();
  g_told.clear();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "first program", &main, &xmain));  // 40,40 400x300
  PeerProcess second({"keys", "second program", "300", "200", "300", "200"}, {});
  ASSERT_GT(second.pid, 0);
  const ::Window xsecond = XWindowOf(x, "second program");
  ASSERT_TRUE(xsecond);
  EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xsecond; })) << "the program started has the keyboard";
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
  EXPECT_EQ(LastTold(main, WM_NCACTIVATE).wParam, FALSE);
  katesting::XTestKey(x, XK_s);
  EXPECT_TRUE(PumpUntil([&] { return second.said("key 83"); }));
  EXPECT_EQ(LastTold(main, WM_KEYDOWN).message, 0u);

  katesting::XTestClick(x, 100, 100);  // on the first program's client area, clear of the second
  EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xmain && GetActiveWindow() == main; }));
  EXPECT_GT(StackingPlace(x, xmain), StackingPlace(x, xsecond));
  EXPECT_EQ(LastTold(main, WM_NCACTIVATE).wParam, TRUE);
  EXPECT_TRUE(PumpUntil([&] { return second.said("active 0"); }));
  katesting::XTestKey(x, XK_t);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(main, WM_KEYDOWN).wParam == 'T'; }));
  EXPECT_FALSE(second.said("key 84"));

  katesting::XTestClick(x, 470, 210);  // on the second's caption, where the first leaves it in sight
  EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xsecond && GetActiveWindow() == nullptr; }));
  EXPECT_GT(StackingPlace(x, xsecond), StackingPlace(x, xmain));
  EXPECT_TRUE(PumpUntil([&] { return second.said("active 1"); }));
  g_told[main].clear();
  katesting::XTestKey(x, XK_Escape);
  EXPECT_TRUE(PumpUntil([&] { return second.said("key 27"); }));
  EXPECT_EQ(LastTold(main, WM_KEYDOWN).message, 0u);

  PeerProcess third({"keys", "third program", "200", "100", "300", "200"}, {});
  const ::Window xthird = XWindowOf(x, "third program");
  ASSERT_TRUE(xthird);
  EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xthird; }));
  EXPECT_TRUE(PumpUntil([&] { return second.said("active 0"); }));
  katesting::XTestKey(x, XK_s);
  EXPECT_TRUE(PumpUntil([&] { return third.said("key 83"); }));
  EXPECT_FALSE(second.said("key 83"));
  EXPECT_EQ(LastTold(main, WM_KEYDOWN).message, 0u);
  DestroyWindow(main);
}

// Without a window manager the minimised windows of several programs stand side by side at the bottom left,
// each small caption in a place of its own, whichever program minimised first.
TEST(X11Desktop, MinimisedWindowsOfTwoProgramsTakePlacesOfTheirOwn) {
  NEED_DESKTOP();
  if (managed) GTEST_SKIP() << "the window manager keeps minimised windows";
  auto minimised = [&](const char *title) {
    HWND h = MakeWindow(title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, 40, 40, 300, 200);
    const ::Window xw = h ? XWindowOf(x, title) : 0;
    if (xw) ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return xw && katesting::ScreenRectOf(x, xw).top > 500; })) << title;
    return h;
  };
  HWND first = minimised("first minimised");
  PeerProcess other({"find", "UserTestMinimizedPeer"}, {});
  ASSERT_EQ(other.line(), "ready");
  const ::Window xother = XWindowOf(x, "peer");
  ASSERT_TRUE(xother);
  HWND second = minimised("second minimised");

  const RECT a = katesting::ScreenRectOf(x, katesting::WindowNamed(x, "first minimised"));
  const RECT b = katesting::ScreenRectOf(x, xother);
  const RECT c = katesting::ScreenRectOf(x, katesting::WindowNamed(x, "second minimised"));
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(b.left, a.right) << "the other program's beside the first";
  EXPECT_EQ(c.left, b.right) << "and the second beside it";
  for (const RECT &r : {a, b, c}) {
    EXPECT_EQ(r.bottom, 600);
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINIMIZED));
  }
  DestroyWindow(second);
  DestroyWindow(first);
}

// Asked to the front from another thread (as another process's request is answered) while another program
// holds the keyboard, the program answers as it ends up: in front. Without a window manager the server first
// refuses the activation the program asks for on its own (the other program took the keyboard after the
// program started), and that refusal, read while the window is brought forward, holds it behind for a moment.
TEST(X11Desktop, AskedToTheFrontFromAnotherThreadItAnswersAsItEndsUp) {
  NEED_DESKTOP();
  if (managed) GTEST_SKIP() << "the window manager gives the keyboard between programs; the server refuses nothing";
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "asked main", &main, &xmain));
  OtherProgram other(x, 60, 60, 300, 200);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    other.takeFocus();
    ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == other.w && GetActiveWindow() == nullptr; }));
    std::atomic<int> answer{-1};
    std::thread asker([&] { answer = SetForegroundWindow(main); });
    // Pumped without a pause, as a message loop woken by each event reads the desktop's news.
    EXPECT_TRUE(katesting::WaitUntil([&] { return answer.load() >= 0; }, [] { katesting::PumpPending(); },
                                     katesting::WaitLimitMs(), 0));
    asker.join();
    EXPECT_EQ(answer.load(), TRUE);
    EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xmain && GetActiveWindow() == main; }));
  }
  DestroyWindow(main);
}

// Another process brings our window forward as a second start does: covered by another program's
// window, it comes above it with the keyboard; minimised by the window manager, it comes back.
TEST(X11Desktop, AnotherProcessBringsTheWindowForward) {
  NEED_DESKTOP();
  // A class of its own: the other process looks for the window by its class.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DesktopForwardWindow";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND main = CreateWindowExA(0, wc.lpszClassName, "forward main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(main);
  const ::Window xmain = XWindowOf(x, "forward main");
  ASSERT_TRUE(xmain);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xmain); }));
  OtherProgram other(x, 60, 60, 300, 200);
  other.takeFocus();
  ASSERT_TRUE(PumpUntil([&] { return StackingPlace(x, other.w) > StackingPlace(x, xmain); }));

  auto secondStart = [] { return SecondStart("DesktopForwardWindow"); };
  EXPECT_EQ(secondStart(), 0);
  EXPECT_TRUE(PumpUntil([&] { return StackingPlace(x, xmain) > StackingPlace(x, other.w) && FocusNow(x) == xmain; }));
  EXPECT_EQ(GetActiveWindow(), main);

  {
    // With a dialog open the dialog comes to the front with the keyboard, and the window it belongs to with it.
    EnableWindow(main, FALSE);
    HWND dialog = nullptr;
    ::Window xdialog = 0;
    ASSERT_TRUE(ShowDialog(x, "forward dialog", main, RECT{150, 120, 350, 240}, &dialog, &xdialog));
    other.takeFocus();
    ASSERT_TRUE(PumpUntil([&] { return StackingPlace(x, other.w) > StackingPlace(x, xdialog) && GetActiveWindow() == nullptr; }));
    EXPECT_EQ(secondStart(), 0);
    EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xdialog && GetActiveWindow() == dialog; }));
    EXPECT_TRUE(PumpUntil([&] { return StackingPlace(x, xmain) > StackingPlace(x, other.w); }))
        << "the window the dialog belongs to came forward with it";
    EXPECT_GT(StackingPlace(x, xdialog), StackingPlace(x, xmain));
    EnableWindow(main, TRUE);
    DestroyWindow(dialog);
  }

  if (managed) {
    XIconifyWindow(x, xmain, DefaultScreen(x));
    XSync(x, False);
    ASSERT_TRUE(PumpUntil([&] { return !Viewable(x, xmain); }));
    EXPECT_EQ(secondStart(), 0);
    EXPECT_TRUE(PumpUntil([&] { return Viewable(x, xmain) && FocusNow(x) == xmain; }));
  }
  DestroyWindow(main);
}

// Minimised by its caption's button and restored, a window has what it owns above it again, also after a click
// on it: restored by a double click on its small caption and by its restore button without a window manager,
// as a task bar restores it under one.
TEST(X11Desktop, OwnedWindowsComeBackAboveTheirOwnerAfterARestore) {
  NEED_DESKTOP();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "restored main", &main, &xmain));
  HWND tool = MakeWindow("restored tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_TOOLWINDOW, main, 300, 80, 200, 150);
  const ::Window xtool = tool ? XWindowOf(x, "restored tool") : 0;
  ASSERT_TRUE(xtool);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xtool); }));
  const struct {
    const char *how;
    bool byRestoreButton;
  } cases[] = {{"a double click on its small caption", false}, {"its restore button", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.how);
    PumpFor(static_cast<int>(GetDoubleClickTime()) + 100);  // the clicks before are no double click with the next
    const POINT minimise = PartMiddle(main, HTMINBUTTON);
    katesting::XTestClick(x, minimise.x, minimise.y);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(main) && !Viewable(x, xtool); })) << "minimised with what it owns";
    PumpFor(static_cast<int>(GetDoubleClickTime()) + 100);  // nor that click with the next
    if (managed) {
      katesting::AskWindowManager(x, xmain, "_NET_ACTIVE_WINDOW", {2});
    } else {
      const POINT at = PartMiddle(main, c.byRestoreButton ? HTMINBUTTON : HTCAPTION);
      katesting::XTestClick(x, at.x, at.y);
      if (!c.byRestoreButton) katesting::XTestClick(x, at.x, at.y);
    }
    ASSERT_TRUE(PumpUntil([&] { return !IsIconic(main) && Viewable(x, xmain) && Viewable(x, xtool); })) << "restored";
    EXPECT_TRUE(PumpUntil([&] { return StackingPlace(x, xtool) > StackingPlace(x, xmain); }))
        << "the owned window came back under its owner";
    const POINT inMain = CentreOnScreen(x, xmain);
    g_told[main].clear();
    katesting::XTestClick(x, inMain.x - 150, inMain.y + 100);  // clear of the tool window
    ASSERT_TRUE(PumpUntil([&] { return LastTold(main, WM_LBUTTONDOWN).message == WM_LBUTTONDOWN; }))
        << "the click came";
    PumpFor(500);  // the click does NOT bring the owner above what it owns meanwhile
    EXPECT_GT(StackingPlace(x, xtool), StackingPlace(x, xmain)) << "after a click on the owner";
    if (managed) break;  // the window manager's restore is one
  }
  DestroyWindow(tool);
  DestroyWindow(main);
}

// A modal dialog hidden with its owner, minimised by another client (as xdotool windowminimize asks), comes
// back above it with the keyboard whatever restores the owner: a click on the owner's small caption (where no
// window manager keeps it), a second start of the program, a task bar's activation (where one does); so do both
// when the user went to the desktop beside (the window manager tells them iconic there) and a task bar brings
// the owner back; both stay back; the keys then go to the dialog, and a click on the disabled owner leaves it
// there.
TEST(X11Desktop, AModalDialogComesBackWithTheKeyboardWhenItsOwnerIsRestored) {
  NEED_DESKTOP();
  g_told.clear();
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "DesktopHeldWindow";  // the second start looks for the window by its class
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    return RegisterClassA(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND main = CreateWindowExA(0, "DesktopHeldWindow", "held-down main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500,
                              400, nullptr, nullptr, nullptr, nullptr);
  const ::Window xmain = main ? XWindowOf(x, "held-down main") : 0;
  ASSERT_TRUE(xmain);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xmain) && FocusNow(x) == xmain && GetActiveWindow() == main; }));
  EnableWindow(main, FALSE);
  HWND dialog = nullptr;
  ::Window xdialog = 0;
  ASSERT_TRUE(ShowDialog(x, "held-down dialog", main, RECT{150, 120, 350, 240}, &dialog, &xdialog));
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog && FocusNow(x) == xdialog; }));

  enum How { kSmallCaption, kSecondStart, kActivation, kOtherDesktop };
  const struct {
    const char *how;
    How way;
  } cases[] = {{"a click on its small caption", kSmallCaption},
               {"a second start", kSecondStart},
               {"a task bar's activation", kActivation},
               {"a task bar's activation from the desktop beside", kOtherDesktop}};
  for (const auto &c : cases) {
    if (managed && c.way == kSmallCaption) continue;  // the window manager keeps the minimised window
    if (!managed && c.way >= kActivation) continue;   // a task bar asks the window manager
    SCOPED_TRACE(c.how);
    if (c.way == kOtherDesktop)
      katesting::AskWindowManager(x, DefaultRootWindow(x), "_NET_CURRENT_DESKTOP", {1});  // as a pager or the window manager's key
    else
      XIconifyWindow(x, xmain, DefaultScreen(x));  // WM_CHANGE_STATE to the root
    XSync(x, False);
    ASSERT_TRUE(PumpUntil([&] {
      return (c.way == kOtherDesktop ? !Viewable(x, xmain) : IsIconic(main)) && !Viewable(x, xdialog);
    })) << "gone with its dialog";
    PumpFor(300);  // the minimise's own later news does NOT bring them back
    if (c.way == kSecondStart) {
      EXPECT_EQ(SecondStart("DesktopHeldWindow"), 0);
    } else if (c.way >= kActivation) {
      // The window manager restores the owner and its dialog before the program hears of either; a task bar
      // goes to the owner's desktop first.
      if (c.way == kOtherDesktop) katesting::AskWindowManager(x, DefaultRootWindow(x), "_NET_CURRENT_DESKTOP", {0});
      katesting::AskWindowManager(x, xmain, "_NET_ACTIVE_WINDOW", {2});  // from a pager or task bar
      // Both restored on the server while the program's messages wait.
      katesting::WaitUntil([&] { return Viewable(x, xmain) && Viewable(x, xdialog); });
    } else {
      const POINT restore = PartMiddle(main, HTMINBUTTON);
      katesting::XTestClick(x, restore.x, restore.y);
    }
    ASSERT_TRUE(PumpUntil([&] { return !IsIconic(main) && Viewable(x, xmain) && Viewable(x, xdialog); }))
        << "restored with its dialog: minimised " << IsIconic(main) << ", shown " << Viewable(x, xmain) << ", its dialog "
        << Viewable(x, xdialog);
    PumpFor(500);  // they are NOT minimised again meanwhile
    ASSERT_TRUE(!IsIconic(main) && Viewable(x, xmain) && Viewable(x, xdialog)) << "minimised again";
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog && FocusNow(x) == xdialog; }))
        << "the dialog has the keyboard";
    EXPECT_TRUE(PumpUntil([&] { return StackingPlace(x, xdialog) > StackingPlace(x, xmain); })) << "above its owner";
    g_told[dialog].clear();
    katesting::XTestKey(x, XK_Escape);
    EXPECT_TRUE(PumpUntil([&] { return LastTold(dialog, WM_KEYDOWN).wParam == VK_ESCAPE; })) << "Escape reaches it";

    const POINT inMain = CentreOnScreen(x, xmain);
    katesting::XTestClick(x, inMain.x - 200, inMain.y + 120);  // on the disabled owner, clear of the dialog
    PumpFor(500);  // the click does NOT activate the disabled owner meanwhile
    EXPECT_EQ(GetActiveWindow(), dialog) << "after a click on the disabled owner";
    EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xdialog && StackingPlace(x, xdialog) > StackingPlace(x, xmain); }));
    PumpFor(static_cast<int>(GetDoubleClickTime()) + 100);  // that click is no double click with the next
  }
  EnableWindow(main, TRUE);
  DestroyWindow(dialog);
  DestroyWindow(main);
}

// A window the program shows beside its active window and then gives the keyboard back from (a device's
// panel beside the main window) leaves the keyboard with that window, also where the window manager focuses
// the windows it maps.
TEST(X11Desktop, AWindowShownBesideTheActiveOneLeavesItTheKeyboard) {
  NEED_DESKTOP();
  g_told.clear();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "panel owner", &main, &xmain));
  HWND panel = MakeWindow("panel beside", WS_POPUP | WS_CAPTION, 0, main, 460, 60, 200, 150);
  ASSERT_NE(panel, nullptr);
  ShowWindow(panel, SW_SHOW);
  SetFocus(main);
  const ::Window xpanel = XWindowOf(x, "panel beside");
  ASSERT_TRUE(xpanel);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(x, xpanel); }));
  PumpFor(1000);  // what the window manager does with the window it mapped (a fixed wait: the keyboard stays)
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(FocusNow(x), xmain);
  g_told[main].clear();
  katesting::XTestKey(x, XK_t);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(main, WM_KEYDOWN).wParam == 'T'; }));
  DestroyWindow(panel);
  DestroyWindow(main);
}

// The program the user was in before another one took the keyboard has it again when that other closes its
// window (here by Alt+F4): the keys typed at once after it closed, also the first, reach it, with a window
// manager and without one, where nobody else gives the keyboard on.
TEST(X11Desktop, TheProgramLeftOnTheScreenHasTheKeyboardWhenTheOtherCloses) {
  NEED_DESKTOP();
  g_told.clear();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "program left", &main, &xmain));
  PeerProcess second({"keys", "program closing", "300", "200", "300", "200"}, {});
  ASSERT_GT(second.pid, 0);
  const ::Window xsecond = XWindowOf(x, "program closing");
  ASSERT_TRUE(xsecond);
  ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xsecond && GetActiveWindow() == nullptr; }));
  katesting::XTestKey(x, XK_F4, true);
  EXPECT_TRUE(PumpUntil([&] { return second.said("closed"); })) << "Alt+F4 closed the other program";
  g_told[main].clear();
  katesting::XTestKey(x, XK_s);
  katesting::XTestKey(x, XK_t);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(main, WM_KEYDOWN).wParam == 'T'; }));
  std::vector<WPARAM> keys;
  for (const MSG &m : g_told[main])
    if (m.message == WM_KEYDOWN) keys.push_back(m.wParam);
  EXPECT_EQ(keys, (std::vector<WPARAM>{'S', 'T'}));
  EXPECT_EQ(GetActiveWindow(), main);
  DestroyWindow(main);
}

// The desktop's Caps Lock and Num Lock turned on or off from another program, as a keyboard's lock keys
// turn them.
void LockKeys(Display *x, bool caps, bool num) {
  const unsigned numLock = XkbKeysymToModifiers(x, XK_Num_Lock);
  XkbLockModifiers(x, XkbUseCoreKbd, LockMask | numLock, (caps ? LockMask : 0) | (num ? numLock : 0));
  XSync(x, False);
}

// The peer says the lines, in this order (among others).
void ExpectSaid(PeerProcess &peer, const std::vector<std::string> &lines) {
  for (const std::string &l : lines)
    if (!PumpUntil([&] { return peer.said(l); })) {
      ADD_FAILURE() << "the program did not say \"" << l << "\" (in its place)";
      return;
    }
}

// Caps Lock and Num Lock on in the desktop before the program starts: letters come in capitals and the keypad
// types its digits and point; a press of Caps Lock in the program turns it off, one made while another program
// had the keyboard is the program's too when the keyboard comes back; GetKeyState says the same.
TEST(X11Desktop, CapsLockAndNumLockAreTheDesktops) {
  NEED_DESKTOP();
  LockKeys(x, true, true);
  struct Unlock {
    Display *x;
    ~Unlock() { LockKeys(x, false, false); }
  } unlock{x};
  PeerProcess peer({"keys", "locked program", "300", "200", "300", "200"}, {});
  ASSERT_GT(peer.pid, 0);
  const ::Window xpeer = XWindowOf(x, "locked program");
  ASSERT_TRUE(xpeer);
  ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xpeer; }));
  for (KeySym k : {XK_a, XK_b, XK_KP_1, XK_KP_2, XK_KP_Decimal, XK_KP_5}) katesting::XTestKey(x, k);
  ExpectSaid(peer, {"key 65", "locks 1 1", "char 65", "char 66", "key 97", "char 49", "char 50", "key 110", "char 46",
                    "char 53"});

  katesting::XTestKey(x, XK_Caps_Lock);
  katesting::XTestKey(x, XK_d);
  ExpectSaid(peer, {"key 20", "locks 0 1", "key 68", "locks 0 1", "char 100"});

  {
    OtherProgram other(x, 20, 20, 200, 150);
    other.takeFocus();
    ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == other.w && peer.said("active 0"); }));
    katesting::XTestKey(x, XK_Caps_Lock);
    katesting::XTestKey(x, XK_Num_Lock);
    katesting::XTestClick(x, 450, 320);  // on the program's window, clear of the other
    ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xpeer; }));
  }
  katesting::XTestKey(x, XK_e);
  katesting::XTestKey(x, XK_KP_4);  // Num Lock off: the key moves left
  ExpectSaid(peer, {"key 69", "locks 1 0", "char 69", "key 37", "locks 1 0"});
  EXPECT_FALSE(peer.said("char 52")) << "the keypad typed with Num Lock off";
}

// Without a window manager: two copies of the program, one used before (a peer) and one in use (this one),
// and another program's window that takes the keyboard and closes, round after round. Only the copy in use
// takes the keyboard back, whichever copy reads the news first, and it keeps it: keys typed go to it.
TEST(X11Desktop, TheKeyboardGoesBackToTheCopyInUse) {
  NEED_DESKTOP();
  if (managed) GTEST_SKIP() << "the window manager gives the keyboard back";
  g_told.clear();
  PeerProcess before({"keys", "copy used before", "300", "200", "300", "200"}, {});
  ASSERT_GT(before.pid, 0);
  const ::Window xbefore = XWindowOf(x, "copy used before");
  ASSERT_TRUE(xbefore);
  ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xbefore && before.said("active 1"); }));
  HWND main = MakeWindow("copy in use", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, 40, 40, 240, 150);
  const ::Window xmain = XWindowOf(x, "copy in use");
  ASSERT_TRUE(xmain);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xmain); }));
  katesting::XTestClick(x, 150, 120);  // the user goes to it
  ASSERT_TRUE(PumpUntil([&] {
    return FocusNow(x) == xmain && GetActiveWindow() == main && LastTold(main, WM_LBUTTONDOWN).message &&
           before.said("active 0");
  }));
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      OtherProgram other(x, 100, 400, 200, 150);
      other.takeFocus();
      ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == other.w && GetActiveWindow() == nullptr; }));
    }
    // The copy used before reads the news at once; this one only once it pumps again.
    EXPECT_TRUE(PumpUntil([&] { return FocusNow(x) == xmain && GetActiveWindow() == main; }));
    PumpFor(200);  // the copy used before does NOT take it meanwhile
    EXPECT_EQ(FocusNow(x), xmain);
  }
  EXPECT_FALSE(before.said("active 1")) << "the copy used before was active again";
  g_told[main].clear();
  katesting::XTestKey(x, XK_s);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(main, WM_KEYDOWN).wParam == 'S'; }));
  EXPECT_FALSE(before.said("key 83"));
  DestroyWindow(main);
}

// Without a window manager: the later of two copies (a peer), in use, closed with Alt+F4, and a key typed as
// soon as its window is gone, before the copy left (this one) has read a thing: the key reaches the copy left.
TEST(X11Desktop, AKeyTypedAsTheLaterCopyClosesReachesTheCopyLeft) {
  NEED_DESKTOP();
  if (managed) GTEST_SKIP() << "the window manager gives the keyboard back";
  g_told.clear();
  HWND main = nullptr;
  ::Window xmain = 0;
  ASSERT_TRUE(ShowFocusedMain(x, "copy left", &main, &xmain));
  PeerProcess later({"keys", "later copy", "460", "100", "300", "200"}, {});
  ASSERT_GT(later.pid, 0);
  const ::Window xlater = XWindowOf(x, "later copy");
  ASSERT_TRUE(xlater);
  ASSERT_TRUE(PumpUntil([&] { return FocusNow(x) == xlater && GetActiveWindow() == nullptr && later.said("active 1"); }));
  katesting::XTestMove(x, 600, 500);  // over neither window
  katesting::XTestKey(x, XK_F4, true);
  ASSERT_TRUE(katesting::WaitUntil([&] { return !OnTheDesktop(x, xlater); }, {}, katesting::WaitLimitMs(), 1));
  katesting::XTestKey(x, XK_s);
  EXPECT_TRUE(PumpUntil([&] { return LastTold(main, WM_KEYDOWN).wParam == 'S'; }));
  EXPECT_EQ(later.wait(), 0);
  DestroyWindow(main);
}

}  // namespace

namespace {

// A display number no server uses now (neither its socket nor its lock is there), away from the numbers the
// tests' servers take for themselves.
std::string UnusedDisplay() {
  for (int n = 600 + getpid() % 300;; ++n) {
    const std::string number = std::to_string(n);
    if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0 && access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0)
      return ":" + number;
  }
}

}  // namespace

// An X server that refuses the program's first tries (it is starting, or too busy) is asked again, and the
// program shows its windows there rather than run headless.
TEST(X11Display, AServerThatAnswersAMomentLateIsUsed) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb missing";
  const std::string display = UnusedDisplay();
  PeerProcess peer({"display"}, {"KA_DISPLAY", "DISPLAY=" + display});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // its first tries find no server
  katesting::XvfbServer late;
  ASSERT_TRUE(late.start("640x480x24", display));
  EXPECT_EQ(peer.line(60000), "x11 640");
  EXPECT_EQ(peer.wait(60000), 0);
}
