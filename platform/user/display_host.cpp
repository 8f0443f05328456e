// The display in use: chosen at first need, told about top-level windows, polled for input.
// Also the unattended-run settings KA_QUIT_AFTER and KA_SNAPSHOT.
#include "internal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>
#include <vector>

#include "desktop_focus.h"
#include "display.h"
#include "icon_pixels.h"

#include <win32/kernel.h>
#include <win32/surface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace w32u;

namespace {

std::recursive_mutex &DisplayLock() {
  static std::recursive_mutex *m = new std::recursive_mutex;
  return *m;
}

w32d::Display *g_display = nullptr;

uintptr_t IdOf(Window *top) { return reinterpret_cast<uintptr_t>(top->handle); }

// A window no window manager may manage: a popup without caption or frame (a menu, a drop-down list, a
// tip) is shown where it is put, above everything. A popup with a caption or a frame (a dialog, a
// message box) is a window of the desktop like the others.
// The size of the icon a window shows the desktop (its task bar and window switcher scale it).
constexpr int kDesktopIconSize = 48;

bool IsUnmanagedPopup(DWORD style, DWORD exStyle) {
  return (style & WS_POPUP) && !(style & (WS_DLGFRAME | WS_THICKFRAME)) && !(exStyle & WS_EX_DLGMODALFRAME);
}

void WriteSnapshotIfAsked() {
  const char *path = std::getenv("KA_SNAPSHOT");
  if (path && *path) W32WriteScreenPng(path);
}

void CloseEveryTopLevelWindow() {
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    for (Window *t : Desktop()->children) tops.push_back(t->handle);
  }
  for (HWND t : tops) PostMessageA(t, WM_CLOSE, 0, 0);
}

// After the first round it goes on every second until the program ends: a
// window that comes up once the first was closed (a question asked before the
// main window, a window shown after it) is closed too.
void CALLBACK QuitAfterProc(HWND, UINT, UINT_PTR id, DWORD) {
  static bool first = true;
  KillTimer(nullptr, id);
  SetTimer(nullptr, 0, 1000, QuitAfterProc);
  if (first) WriteSnapshotIfAsked();
  first = false;
  CloseEveryTopLevelWindow();
}

// With its display gone the program is closed as the unattended run closes it, every second again;
// one that has not ended kLostDisplaySeconds later (a window that refuses, a thread that hangs) ends
// at once.
constexpr int kLostDisplaySeconds = 30;
bool g_displayLost = false;

void CALLBACK CloseAgainProc(HWND, UINT, UINT_PTR, DWORD) { CloseEveryTopLevelWindow(); }

void CloseForLostDisplay() {
  std::fprintf(stderr, "without its display the program closes its windows and ends\n");
  std::fflush(stderr);
  CloseEveryTopLevelWindow();
  SetTimer(nullptr, 0, 1000, CloseAgainProc);
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(kLostDisplaySeconds));
    std::fprintf(stderr, "the program did not close in %d seconds without its display; it ends now\n",
                 kLostDisplaySeconds);
    std::fflush(stderr);
    std::_Exit(1);
  }).detach();
}

void AtExit() {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  bool any = false;
  for (Window *t : Desktop()->children) any = any || IsShownOnScreen(t);
  if (any) WriteSnapshotIfAsked();
}

// KA_QUIT_AFTER=<seconds>: a timer of the first thread that shows a window closes every top-level window
// (and, from then on, every second, the ones that came up since).
void ArmQuitAfter() {
  static bool armed = false;
  if (armed) return;
  armed = true;
  if (std::getenv("KA_SNAPSHOT")) std::atexit(AtExit);
  const char *text = std::getenv("KA_QUIT_AFTER");
  if (!text || !*text) return;
  char *end = nullptr;
  double seconds = std::strtod(text, &end);
  if (end == text || *end || !(seconds >= 0) || seconds > 2e6) {
    std::fprintf(stderr, "KA_QUIT_AFTER=\"%s\" is not a number of seconds; ignored\n", text);
    return;
  }
  SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000.0 + 0.5), QuitAfterProc);
}

// An X server that is starting, or too busy to take a connection at once, refuses it for a moment: the
// display is asked for again for a few seconds before it counts as not there.
constexpr auto kOpenX11For = std::chrono::seconds(5);
constexpr auto kOpenX11Every = std::chrono::milliseconds(200);

std::unique_ptr<w32d::Display> OpenX11(const char *name, std::string *why) {
  const auto until = std::chrono::steady_clock::now() + kOpenX11For;
  for (;;) {
    std::unique_ptr<w32d::Display> d = w32d::CreateX11Display(name, why);
    if (d || !w32d::X11Built() || std::chrono::steady_clock::now() >= until) return d;
    std::this_thread::sleep_for(kOpenX11Every);
  }
}

w32d::Display *TheDisplay() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  if (g_display) return g_display;
  const char *choice = std::getenv("KA_DISPLAY");
  const char *xname = std::getenv("DISPLAY");
  bool wantX = choice ? std::strcmp(choice, "x11") == 0 : (xname && *xname && w32d::X11Built());
  if (choice && std::strcmp(choice, "x11") != 0 && std::strcmp(choice, "headless") != 0)
    std::fprintf(stderr, "KA_DISPLAY=\"%s\" is neither \"headless\" nor \"x11\"; running headless\n", choice);
  std::unique_ptr<w32d::Display> d;
  if (wantX) {
    std::string why;
    d = OpenX11(xname, &why);
    if (!d) {
      // The user asked for windows on that display (DISPLAY or KA_DISPLAY=x11) and would see none: the program
      // says so and ends before it does anything, rather than run on unseen.
      std::fprintf(stderr, "%s; the program ends (KA_DISPLAY=headless runs it without a display)\n", why.c_str());
      std::fflush(nullptr);
      std::_Exit(1);
    }
  }
  if (!d) d = w32d::CreateHeadlessDisplay();
  g_display = d.release();
  SIZE s = g_display->screenSize();
  W32SetScreenMetrics(s.cx, s.cy, g_display->bitsPerPixel(), 96);
  return g_display;
}

// The window its disabled owner waits for (a modal dialog, a message box): enabled, with an owner that is not.
bool WaitedForByOwner(Window *top) {
  if (!top->owner || (top->style & WS_DISABLED)) return false;
  Window *owner = GetWindowRecordLocked(top->owner);
  return owner && (owner->style & WS_DISABLED);
}

void Sync(Window *top, bool raise) {
  std::string title;
  RECT r;
  bool shown, modal;
  DWORD style;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    title = top->text;
    r = WindowRectOnScreen(top);
    shown = IsShownOnScreen(top);
    style = top->style;
    modal = WaitedForByOwner(top);
  }
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  TheDisplay()->windowState(IdOf(top), style, modal);
  TheDisplay()->updateWindow(IdOf(top), r, shown, title, raise);
}

// Every pass of a message loop asks for display events, and reading the connection costs a system
// call whether anything came or not. It is read at the first pass after a thread's wait (on the
// connection among others) ended with the connection readable, and, while threads keep busy, every
// few milliseconds since it was last read or last seen quiet at the end of a wait. The events the
// display took from the connection meanwhile (while waiting for the server) are handled at every pass.
std::atomic<bool> g_readNext{true};
int64_t g_lastQuietMs = 0;  // under the display lock
constexpr int64_t kReadEveryMs = 4;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool TimeToReadConnection() {
  const int64_t now = NowMs();
  if (!g_readNext.exchange(false) && now - g_lastQuietMs < kReadEveryMs) return false;
  g_lastQuietMs = now;
  return true;
}

// The window manager minimised, maximised or restored the window: the window system shows it so too.
void FollowShowState(HWND h, w32d::DisplayEvent::Kind kind) {
  const bool iconic = IsIconic(h), zoomed = IsZoomed(h);
  if (kind == w32d::DisplayEvent::Minimized && !iconic) ShowWindow(h, SW_SHOWMINNOACTIVE);
  if (kind == w32d::DisplayEvent::Maximized && (iconic || !zoomed)) ShowWindow(h, SW_SHOWMAXIMIZED);
  if (kind == w32d::DisplayEvent::Restored && (iconic || zoomed)) ShowWindow(h, SW_SHOWNOACTIVATE);
}

void Handle(const w32d::DisplayEvent &e) {
  if (HandleDesktopFocus(e)) return;
  if (e.kind == w32d::DisplayEvent::KeysHeld) {
    TakeKeysHeld(e.keysHeld, e.locks);
    return;
  }
  auto top = FindWindowRecord(reinterpret_cast<HWND>(e.window));
  if (!top || !IsTopLevel(top.get())) return;
  RECT r = WindowRectOnScreen(top.get());
  switch (e.kind) {
    case w32d::DisplayEvent::MouseMove: W32InjectMouseMove(r.left + e.x, r.top + e.y); break;
    case w32d::DisplayEvent::MouseButton: W32InjectMouseButton(e.button, e.down, r.left + e.x, r.top + e.y); break;
    case w32d::DisplayEvent::MouseWheel: W32InjectMouseWheel(e.wheel, r.left + e.x, r.top + e.y); break;
    case w32d::DisplayEvent::Key: InjectDisplayKey(e.vk, e.ch, e.down, e.locks); break;
    case w32d::DisplayEvent::Close:
      // A window held by a modal window does not close under it (the window manager's close button on
      // it): what it waits for comes forward instead, as at a click.
      if (top->style & WS_DISABLED) ClickOnDisabled(top.get());
      else PostMessageA(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case w32d::DisplayEvent::Exposed: {
      RECT part{e.x, e.y, e.x + e.width, e.y + e.height};
      PresentTopLevel(top.get(), &part);
      break;
    }
    case w32d::DisplayEvent::Placed:
      SetWindowPos(top->handle, nullptr, e.x, e.y, e.width, e.height, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case w32d::DisplayEvent::Minimized:
    case w32d::DisplayEvent::Maximized:
    case w32d::DisplayEvent::Restored: FollowShowState(top->handle, e.kind); break;
    case w32d::DisplayEvent::FocusChanged:
    case w32d::DisplayEvent::TakeFocus:
    case w32d::DisplayEvent::KeysHeld: break;  // taken above
  }
}

}  // namespace

namespace w32u {

SIZE ScreenSize() { return TheDisplay()->screenSize(); }

RECT DisplayWorkArea() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return TheDisplay()->workArea();
}

bool DisplayWindowManaged() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return TheDisplay()->windowManaged();
}

void DisplaySetClipboard(const std::string &utf8) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  TheDisplay()->setClipboardText(utf8);
}

bool DisplayClipboard(std::string *utf8) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return TheDisplay()->clipboardText(utf8);
}

bool DisplayBeginMoveSize(Window *top, POINT screen, int edge, bool keyboard) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return TheDisplay()->beginMoveSize(IdOf(top), screen.x, screen.y, edge, keyboard);
}
int ScreenBits() { return TheDisplay()->bitsPerPixel(); }

void DisplayWindowCreated(Window *top) {
  w32d::NativeWindow native;
  HICON icon = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    native.rect = WindowRectOnScreen(top);
    native.title = top->text;
    native.popup = IsUnmanagedPopup(top->style, top->exStyle);
    native.owner = reinterpret_cast<uintptr_t>(top->owner);
    native.style = top->style;
    native.exStyle = top->exStyle;
    if (!native.popup && top->cls) icon = top->cls->icon;
  }
  IconPixels(icon, kDesktopIconSize, &native.icon);
  {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock());
    TheDisplay()->createWindow(IdOf(top), native);
  }
  ArmQuitAfter();
}

void DisplayWindowClosing(Window *top) {
  {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock());
    TheDisplay()->windowClosing(IdOf(top));
  }
  if (std::getenv("KA_SNAPSHOT") && IsShownOnScreen(top)) {
    // The last visible window going away is the last moment the screen shows anything.
    bool others = false;
    {
      std::lock_guard<std::recursive_mutex> lock(TableLock());
      for (Window *t : Desktop()->children) others = others || (t != top && IsShownOnScreen(t));
    }
    if (!others) WriteSnapshotIfAsked();
  }
}

void DisplayWindowDestroyed(Window *top) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  TheDisplay()->destroyWindow(IdOf(top));
}

void DisplayWindowChanged(Window *top) {
  Sync(top, GetActiveWindow() == top->handle);
  // The display stacks the window and those above it as the window table
  // does, so that what the window owns stays in front of it there too.
  std::vector<Window *> above;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    if (!IsShownOnScreen(top)) return;
    auto &tops = Desktop()->children;
    auto at = std::find(tops.begin(), tops.end(), top);
    if (at == tops.end()) return;
    for (auto it = std::make_reverse_iterator(at); it != tops.rend(); ++it)
      if (IsShownOnScreen(*it)) above.push_back(*it);
  }
  if (above.empty()) return;
  Sync(top, true);
  for (Window *t : above) Sync(t, true);
}

void DisplayOwnerEnabledChanged(Window *owner) {
  struct State {
    uintptr_t id;
    DWORD style;
    bool modal;
  };
  std::vector<State> owned;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    for (Window *t : Desktop()->children)
      if (t->owner == owner->handle) owned.push_back(State{IdOf(t), t->style, WaitedForByOwner(t)});
  }
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  for (const State &s : owned) TheDisplay()->windowState(s.id, s.style, s.modal);
}

void DisplayWindowActivated(Window *top, bool byUser) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  TheDisplay()->windowActivated(IdOf(top), byUser);
}

void DisplayGiveFocus(Window *top, unsigned long time) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  TheDisplay()->giveFocus(IdOf(top), time);
}

void DisplayBringForward(Window *top) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  TheDisplay()->bringForward(IdOf(top));
}

std::vector<RECT> DisplayOthersMinimizedCaptions() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return TheDisplay()->othersMinimizedCaptions();
}

void DisplayPresent(Window *top, const RECT &surfaceRect) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  if (IsShownOnScreen(top)) TheDisplay()->present(IdOf(top), top->surface, surfaceRect);
}

void DisplayPumpEvents() {
  // Handling an event may show pixels, and waiting for the server to take them reads the events that
  // came meanwhile: those are handled too, before the thread can go to sleep on the connection.
  bool read = false;
  for (int round = 0; round < 8; ++round) {
    std::vector<w32d::DisplayEvent> events;
    bool lostNow = false;  // found by this poll or by any earlier call on the connection
    {
      std::lock_guard<std::recursive_mutex> lock(DisplayLock());
      if (!g_display) return;
      if (g_display->eventFd() >= 0) {
        if (round == 0) read = TimeToReadConnection();
        g_display->pollEvents(events, read);
      }
      lostNow = g_display->lost() && !g_displayLost;
      if (lostNow) g_displayLost = true;
      else if (events.empty()) return;
    }
    for (const auto &e : events) Handle(e);
    if (lostNow) CloseForLostDisplay();
    if (events.empty()) return;
  }
}

void DisplayWaited(bool readable) {
  if (readable) {
    g_readNext = true;
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  g_lastQuietMs = NowMs();
}

int DisplayWaitFd() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return g_display ? g_display->eventFd() : -1;
}

void DisplayWarpPointer(int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  TheDisplay()->warpPointer(x, y);
}

void DisplaySetCursor(unsigned standardId) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  if (g_display) g_display->setCursor(standardId);
}

bool DisplayBeep() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return TheDisplay()->beep();
}

}  // namespace w32u

const char *W32DisplayName() { return TheDisplay()->name(); }

BOOL W32DisplayLost() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return g_display && g_display->lost();
}

W32Surface *W32GetWindowSurface(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !IsTopLevel(w.get())) return nullptr;
  return w->surface;
}

BOOL W32WriteWindowPng(HWND hwnd, const char *path) {
  W32Surface *s = W32GetWindowSurface(hwnd);
  if (!s || !path) {
    SetError(s ? 87 : 1400);
    return FALSE;
  }
  return W32WriteSurfacePng(s, path, nullptr);
}

BOOL W32WriteScreenPng(const char *path) {
  if (!path) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SIZE size = ScreenSize();
  W32Surface *screen = W32CreateSurface(size.cx, size.cy);
  if (!screen) return FALSE;
  uint32_t *dst = W32SurfacePixels(screen);
  int dstStride = W32SurfaceStride(screen);
  COLORREF desk = GetSysColor(COLOR_DESKTOP);
  uint32_t deskPixel = (GetRValue(desk) << 16) | (GetGValue(desk) << 8) | GetBValue(desk);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) dst[y * dstStride + x] = deskPixel;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    auto &tops = Desktop()->children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      Window *t = *it;
      if (!IsShownOnScreen(t) || !t->surface) continue;
      RECT r = WindowRectOnScreen(t);
      W32Surface *s = t->surface;
      const uint32_t *src = W32SurfacePixels(s);
      int srcStride = W32SurfaceStride(s), sw = W32SurfaceWidth(s), sh = W32SurfaceHeight(s);
      for (int y = 0; y < sh; ++y) {
        int sy = r.top + y;
        if (sy < 0 || sy >= size.cy) continue;
        for (int x = 0; x < sw; ++x) {
          int sx = r.left + x;
          if (sx >= 0 && sx < size.cx) dst[sy * dstStride + sx] = src[y * srcStride + x];
        }
      }
    }
  }
  BOOL ok = W32WriteSurfacePng(screen, path, nullptr);
  W32DestroySurface(screen);
  return ok;
}
