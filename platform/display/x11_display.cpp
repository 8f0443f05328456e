// The display on an X11 server: each top-level window is an X window showing the window's surface.
#include "display.h"
#include "x11_clipboard.h"
#include "x11_errors.h"
#include "x11_focus.h"
#include "x11_images.h"
#include "x11_input_method.h"
#include "x11_keys.h"
#include "x11_small_captions.h"
#include "x11_window_hints.h"
#include "x11_window_manager.h"

#include <win32/surface.h>
#include <win32/user.h>
#include <win32/utf.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace w32d {

bool X11Built() { return true; }

namespace {

// The X library's default handler of a broken connection ends the program itself; this one only
// says so, and the library goes on to the connection's exit handler.
int SayConnectionBroken(::Display *dpy) {
  std::fprintf(stderr, "the connection to the X server \"%s\" is broken\n", DisplayString(dpy));
  return 0;
}

class X11Display : public Display {
 public:
  explicit X11Display(::Display *dpy) : dpy_(dpy), keys_(dpy) {
    // A broken connection ends the program by default from inside the X library, with exit() while
    // its threads still run. Here the display only takes note and no longer touches the connection;
    // the window system closes the program's windows from its message loop.
    XSetIOErrorHandler(SayConnectionBroken);
    InstallX11ErrorHandler();  // an error about another client's window never ends the program
    XSetIOErrorExitHandler(dpy_, &X11Display::ConnectionLost, this);
    screen_ = DefaultScreen(dpy_);
    root_ = RootWindow(dpy_, screen_);
    depth_ = DefaultDepth(dpy_, screen_);
    gc_ = DefaultGC(dpy_, screen_);
    images_ = std::make_unique<X11Images>(dpy_, screen_);
    deleteAtom_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    protocolsAtom_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    changeStateAtom_ = XInternAtom(dpy_, "WM_CHANGE_STATE", False);
    wm_ = std::make_unique<X11WindowManager>(dpy_, screen_);
    watchRoot();
    focus_ = std::make_unique<X11Focus>(
        dpy_, root_, [this](::Window w) { return idOf(w); },
        [this](::Window w) { return w != None && w == wm_->ownWindow(); });
    clipboard_ = std::make_unique<X11Clipboard>(
        dpy_, root_, [this](::Window w) { return idOf(w) != 0; }, [this] { return lost_; });
    im_ = std::make_unique<X11InputMethod>(dpy_);
  }
  ~X11Display() override {
    clipboard_.reset();
    if (lost_) {  // the connection's memory is let go with the process
      (void)im_.release();
      return;
    }
    im_.reset();
    for (auto &kv : windows_) XDestroyWindow(dpy_, kv.second.xid);
    for (auto &kv : cursors_) XFreeCursor(dpy_, kv.second);
    images_.reset();  // lets go of its segment while the connection is open
    XCloseDisplay(dpy_);
  }

  const char *name() const override { return "x11"; }
  SIZE screenSize() const override { return SIZE{DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)}; }
  int bitsPerPixel() const override { return depth_ >= 24 ? 32 : depth_; }

  void createWindow(uintptr_t id, const NativeWindow &window) override {
    if (lost_) return;
    const RECT &r = window.rect;
    const std::string &title = window.title;
    XSetWindowAttributes a{};
    a.override_redirect = window.popup ? True : False;
    a.background_pixmap = None;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                   KeyReleaseMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask | KeymapStateMask;
    int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
    ::Window xid = XCreateWindow(dpy_, root_, r.left, r.top, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixmap | CWEventMask, &a);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = r.left;
    hints.y = r.top;
    hints.width = w;
    hints.height = h;
    XSetWMNormalHints(dpy_, xid, &hints);
    auto owner = windows_.find(window.owner);
    SetWindowHints(dpy_, xid, window, owner != windows_.end() ? owner->second.xid : 0);
    if (!window.popup) wm_->describe(xid, window.style);
    focus_->started(xid, [this] { return lost_; });
    im_->windowMade(xid);
    windows_[id] = Native{xid, r, false, title};
    windows_[id].popup = window.popup;
    XFlush(dpy_);
  }

  void destroyWindow(uintptr_t id) override {
    if (lost_) return;
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    const ::Window xid = it->second.xid;
    if (it->second.mapped) focus_->hiding(xid);
    im_->windowGone(xid);
    XDestroyWindow(dpy_, xid);
    windows_.erase(it);
    if (active_ == id) active_ = 0;
    focus_->forget(id, xid);
    XFlush(dpy_);
  }

  void updateWindow(uintptr_t id, const RECT &r, bool shown, const std::string &title, bool raise) override {
    if (lost_) return;
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    Native &n = it->second;
    if (!EqualRect(&n.rect, &r)) {
      n.rect = r;
      n.configured = NextRequest(dpy_);
      XMoveResizeWindow(dpy_, n.xid, r.left, r.top, static_cast<unsigned>(std::max<int>(1, r.right - r.left)),
                        static_cast<unsigned>(std::max<int>(1, r.bottom - r.top)));
    }
    if (title != n.title) {
      n.title = title;
      SetWindowTitle(dpy_, n.xid, title);
    }
    // An iconic window stays mapped for the window manager, which keeps it as an icon.
    if (n.iconic && wm_->running()) shown = true;
    if (shown != n.mapped) {
      n.mapped = shown;
      if (shown) {
        if (!n.popup) focus_->showing(n.xid);
        XMapWindow(dpy_, n.xid);
        // Made the active window while it was hidden (a frame activated before it is first shown): the keyboard
        // goes to it now that it can take it.
        if (id == active_) focus_->activated(n.xid, false, wm_->running());
      } else {
        focus_->hiding(n.xid);
        XUnmapWindow(dpy_, n.xid);
      }
    }
    if (shown && raise) XRaiseWindow(dpy_, n.xid);
    XFlush(dpy_);
  }

  void windowState(uintptr_t id, DWORD style, bool modal) override {
    auto it = windows_.find(id);
    if (lost_ || it == windows_.end() || it->second.popup) return;
    Native &n = it->second;
    // Told as soon as its owner waits for it (before it is shown where the owner is disabled first), so that
    // the window manager keeps it above its owner and brings the owner forward with it.
    if (modal != n.modal) wm_->setModal(n.xid, n.mapped && (style & WS_VISIBLE), modal);
    n.modal = modal;
    const bool iconic = (style & WS_MINIMIZE) && (style & WS_VISIBLE);
    const bool smallCaption = iconic && !wm_->running();
    if (smallCaption != n.smallCaption) MarkSmallCaption(dpy_, n.xid, smallCaption);
    n.smallCaption = smallCaption;
    // A minimised window keeps the window manager's maximised state for when it is restored.
    const bool maximized = (style & WS_MINIMIZE) ? n.maximized : (style & WS_MAXIMIZE) != 0;
    if (maximized != n.maximized) wm_->setMaximized(n.xid, n.mapped, maximized);
    n.maximized = maximized;
    if (n.followPending) {
      // The window manager minimised or restored the window and the window system has not followed yet: a
      // state asked for meanwhile is the older one (a window restored with its owner, told of its owner
      // first) and does not undo the window manager's.
      if (iconic == n.iconic) n.followPending = false;
      return;
    }
    if (iconic != n.iconic && wm_->running()) {
      if (iconic) wm_->iconify(n.xid, n.mapped);
      else if (n.mapped && (style & WS_VISIBLE)) XMapWindow(dpy_, n.xid);  // back from the icon
    }
    n.iconic = iconic;
  }

  bool beginMoveSize(uintptr_t id, int x, int y, int edge, bool keyboard) override {
    auto it = windows_.find(id);
    return !lost_ && it != windows_.end() && !it->second.popup && wm_->moveResize(it->second.xid, x, y, edge, keyboard);
  }

  void present(uintptr_t id, W32Surface *s, const RECT &part) override {
    auto it = windows_.find(id);
    if (lost_ || it == windows_.end() || !s) return;
    images_->put(it->second.xid, gc_, s, part);
  }

  int eventFd() const override { return lost_ ? -1 : ConnectionNumber(dpy_); }
  bool lost() const override { return lost_; }
  bool windowManaged() const override { return wm_->running(); }
  RECT workArea() const override { return wm_->workArea(); }

  void pollEvents(std::vector<DisplayEvent> &out, bool read) override {
    while (!lost_ && (read ? XPending(dpy_) : XEventsQueued(dpy_, QueuedAlready))) {
      XEvent e;
      XNextEvent(dpy_, &e);
      // First, as a long text may go to a property of the root or of a window of ours.
      if (clipboard_->take(e)) continue;
      XEvent taken = e;  // as it came: the input method may change the event it takes (the X library's own does)
      if (im_->filter(e)) {  // a key of a sequence the input method composes
        if (taken.type == KeyPress && taken.xkey.keycode) composing(taken.xkey);
        continue;
      }
      if (e.type == PropertyNotify && e.xany.window == root_) {
        if (wm_->watchesRootProperty(e.xproperty.atom)) {
          wm_->refresh();
          watchRoot();
        }
        continue;
      }
      // The keyboard came to a window or left it (not for a grab, which moves no focus, nor for the pointer).
      if ((e.type == FocusIn || e.type == FocusOut) && e.xfocus.mode != NotifyGrab && e.xfocus.mode != NotifyUngrab &&
          e.xfocus.detail != NotifyPointer && e.xfocus.detail != NotifyPointerRoot && e.xfocus.detail != NotifyDetailNone)
        im_->focusChanged(e.xfocus.window, e.type == FocusIn);
      if (e.type == FocusIn && e.xany.window == root_) {
        focus_->rootFocusMoved(wm_->running());
        continue;
      }
      if (e.type == MappingNotify) {  // the keyboard map changed: keys are read by the new one from now on
        XRefreshKeyboardMapping(&e.xmapping);
        keys_.mapChanged();
        continue;
      }
      if (e.type == KeymapNotify) {  // names no window: it follows a FocusIn on one of ours at once
        keysHeld(e.xkeymap, out);
        continue;
      }
      // The clipboard is taken at the time of the user's last press.
      if (e.type == KeyPress) inputTime_ = e.xkey.time;
      if (e.type == ButtonPress) inputTime_ = e.xbutton.time;
      uintptr_t id = idOf(e.xany.window);
      if (!id) continue;
      DisplayEvent d;
      d.window = id;
      if (focus_->take(e, id, out, wm_->running())) continue;
      switch (e.type) {
        case MotionNotify:
          d.kind = DisplayEvent::MouseMove;
          d.x = e.xmotion.x_root - windows_[id].rect.left;  // where the window system has the window
          d.y = e.xmotion.y_root - windows_[id].rect.top;
          out.push_back(d);
          break;
        case ButtonPress:
        case ButtonRelease: {
          d.x = e.xbutton.x_root - windows_[id].rect.left;
          d.y = e.xbutton.y_root - windows_[id].rect.top;
          unsigned b = e.xbutton.button;
          if (b == Button4 || b == Button5) {
            if (e.type == ButtonRelease) break;
            d.kind = DisplayEvent::MouseWheel;
            d.wheel = b == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
          } else if (b >= Button1 && b <= Button3) {
            d.kind = DisplayEvent::MouseButton;
            d.button = b == Button1 ? 0 : b == Button3 ? 1 : 2;
            d.down = e.type == ButtonPress;
          } else {
            break;
          }
          out.push_back(d);
          break;
        }
        case KeyPress:
        case KeyRelease: {
          // A release followed at once by a press of the same key is auto-repeat: only the press counts.
          if (e.type == KeyRelease && XEventsQueued(dpy_, QueuedAfterReading)) {
            XEvent next;
            XPeekEvent(dpy_, &next);
            if (next.type == KeyPress && next.xkey.time == e.xkey.time && next.xkey.keycode == e.xkey.keycode) break;
          }
          d.kind = DisplayEvent::Key;
          d.down = e.type == KeyPress;
          if (d.down && !e.xkey.keycode) {  // what the input method composed, for the key that ended the sequence
            composed(e.xkey, d, out);
            break;
          }
          const KeySym typed = im_->lookup(e.xkey, nullptr);
          d.vk = keys_.vk(e.xkey, typed);
          if (d.down) d.ch = KeysymToChar(typed);
          // The keypad's decimal key types the point numbers are read with, whatever sign the layout gives it (a
          // comma on the German one).
          if (d.vk == VK_DECIMAL && d.ch) d.ch = '.';
          d.locks = keys_.locksAfter(e.xkey);
          if (d.vk || d.ch) out.push_back(d);
          break;
        }
        case Expose:
          d.kind = DisplayEvent::Exposed;
          d.x = e.xexpose.x;
          d.y = e.xexpose.y;
          d.width = e.xexpose.width;
          d.height = e.xexpose.height;
          out.push_back(d);
          break;
        case ConfigureNotify:
          // One older than the program's last move of the window tells a place it has left already.
          if (e.xconfigure.serial >= windows_[id].configured)
            placed(id, e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height,
                   e.xconfigure.send_event != False, out);
          break;
        case ReparentNotify: {
          // Back on the root (a window manager lets go of a hidden window): where the event puts it there. Into a
          // window manager's frame: the window stays where it was asked to be. The frame may not stand there yet
          // (a window manager makes it at the screen's corner and moves it there after the reparenting), so its
          // place read now may be the corner's; a window manager that puts the window elsewhere says so with a
          // ConfigureNotify.
          Native &n = windows_[id];
          n.reparented = e.xreparent.parent != root_;
          if (!n.reparented)
            placed(id, e.xreparent.x, e.xreparent.y, n.rect.right - n.rect.left, n.rect.bottom - n.rect.top, true, out);
          break;
        }
        case PropertyNotify:
          if (wm_->isStateProperty(e.xproperty.atom)) stateFromWindowManager(id, out);
          break;
        case ClientMessage:
          if (e.xclient.message_type == protocolsAtom_ && static_cast<Atom>(e.xclient.data.l[0]) == deleteAtom_) {
            d.kind = DisplayEvent::Close;
            out.push_back(d);
          }
          // Another client asks for the window iconified (ICCCM), and no window manager is there to do it:
          // the window system minimises it itself.
          if (e.xclient.message_type == changeStateAtom_ && e.xclient.data.l[0] == IconicState && !wm_->running()) {
            d.kind = DisplayEvent::Minimized;
            out.push_back(d);
          }
          break;
      }
    }
    if (!lost_) focus_->report(out);
  }

  void windowActivated(uintptr_t id, bool byUser) override {
    active_ = id;
    auto it = windows_.find(id);
    if (!lost_ && it != windows_.end() && it->second.mapped) focus_->activated(it->second.xid, byUser, wm_->running());
  }

  void giveFocus(uintptr_t id, unsigned long time) override {
    auto it = windows_.find(id);
    if (!lost_ && it != windows_.end() && it->second.mapped) focus_->give(it->second.xid, time, wm_->running());
  }

  void bringForward(uintptr_t id) override {
    auto it = windows_.find(id);
    if (!lost_ && it != windows_.end() && it->second.mapped) focus_->bringForward(it->second.xid, wm_->running());
  }

  void windowClosing(uintptr_t id) override {
    auto it = windows_.find(id);
    if (!lost_ && it != windows_.end() && it->second.mapped)
      focus_->closing(it->second.xid, !othersShown(id), wm_->running());
  }

  std::vector<RECT> othersMinimizedCaptions() override {
    if (lost_ || wm_->running()) return {};
    return OthersSmallCaptions(dpy_, root_, [this](::Window w) { return idOf(w) != 0; });
  }

  void setClipboardText(const std::string &utf8) override { clipboard_->set(utf8, inputTime_); }
  bool clipboardText(std::string *utf8) override { return clipboard_->get(utf8, inputTime_); }

  void warpPointer(int x, int y) override {
    if (lost_) return;
    XWarpPointer(dpy_, None, root_, 0, 0, 0, 0, x, y);
    XFlush(dpy_);
  }

  void setCursor(unsigned id) override {
    if (lost_) return;
    unsigned shape = XC_left_ptr;
    switch (id) {
      case 32513: shape = XC_xterm; break;
      case 32514: case 32650: shape = XC_watch; break;
      case 32515: shape = XC_crosshair; break;
      case 32516: shape = XC_sb_up_arrow; break;
      case 32642: case 32643: shape = XC_sizing; break;
      case 32644: shape = XC_sb_h_double_arrow; break;
      case 32645: shape = XC_sb_v_double_arrow; break;
      case 32646: shape = XC_fleur; break;
      case 32648: shape = XC_X_cursor; break;
      case 32649: shape = XC_hand2; break;
    }
    if (shape == currentShape_) return;
    currentShape_ = shape;
    auto it = cursors_.find(shape);
    Cursor c = it != cursors_.end() ? it->second : (cursors_[shape] = XCreateFontCursor(dpy_, shape));
    for (auto &kv : windows_) XDefineCursor(dpy_, kv.second.xid, c);
    XFlush(dpy_);
  }

  bool beep() override {
    if (lost_) return false;
    XBell(dpy_, 0);
    XFlush(dpy_);
    return true;
  }

 private:
  struct Native {
    ::Window xid = 0;
    RECT rect{};
    bool mapped = false;
    std::string title;
    bool popup = false;
    bool reparented = false;          // into a window manager's frame
    unsigned long configured = 0;     // the request that last moved or sized it
    bool iconic = false, maximized = false;  // as the window manager was asked or told us
    bool followPending = false;  // told us a new iconic state that the window system has yet to take
    bool modal = false;
    bool smallCaption = false;  // minimised, without a window manager: marked for the other programs
  };

  // The keys down on the server as the keyboard came to one of our windows (after a keyboard grab of the
  // window manager or another program, from another program, or from another of our windows): their
  // releases may have gone elsewhere.
  void keysHeld(const XKeymapEvent &k, std::vector<DisplayEvent> &out) {
    DisplayEvent d;
    d.kind = DisplayEvent::KeysHeld;
    keys_.held(k, d.keysHeld);
    d.locks = keys_.locksNow();  // the user may have turned a lock over in another program
    out.push_back(d);
  }

  // A key press the input method took: the last of a sequence it composed (it puts a press of its own with the
  // composed text in front of the queue) is that text's key, which goes down with it; any other types nothing
  // and its release is not told either.
  void composing(XKeyEvent &k) {
    inputTime_ = k.time;
    XEvent next{};
    if (XEventsQueued(dpy_, QueuedAlready)) XPeekEvent(dpy_, &next);
    const bool ends = next.type == KeyPress && !next.xkey.keycode && next.xkey.window == k.window;
    KeySym typed = NoSymbol;
    char ignored[8];
    XLookupString(&k, ignored, sizeof ignored, &typed, nullptr);
    const unsigned vk = keys_.vk(k, typed);
    if (ends) composedVk_ = vk;
    else keys_.typesNothing(k);
  }

  // The input method's press with the text it composed: the text's first letter with the key that ended the
  // sequence, any further ones as letters alone.
  void composed(XKeyEvent &k, DisplayEvent &d, std::vector<DisplayEvent> &out) {
    std::string text;
    im_->lookup(k, &text);
    d.vk = std::exchange(composedVk_, 0u);
    d.locks = keys_.locksAfter(k);
    for (size_t i = 0; i < text.size();) {
      d.ch = W32DecodeUtf8(text.data(), text.size(), &i);
      if (d.vk || d.ch) out.push_back(d);
      d.vk = 0;
    }
  }

  // The window is at (x, y) (root coordinates when `root`, else in its parent) with that size: the
  // window system hears of it when that is not where it has the window.
  void placed(uintptr_t id, int x, int y, int w, int h, bool root, std::vector<DisplayEvent> &out) {
    Native &n = windows_[id];
    if (!root && n.reparented) {
      ::Window child = 0;
      if (!XTranslateCoordinates(dpy_, n.xid, root_, 0, 0, &x, &y, &child)) return;
    }
    RECT r{x, y, x + w, y + h};
    if (EqualRect(&r, &n.rect)) return;
    n.rect = r;
    // Only the newest place counts. A window manager carries the program's moves out in its own time, so the
    // batch can tell a place the program asked for before its last move and then the last one: followed, the
    // earlier place would be asked for again (the window's place differs from it by then), and the window sent
    // back and forth between the two.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [id](const DisplayEvent &e) { return e.window == id && e.kind == DisplayEvent::Placed; }),
              out.end());
    DisplayEvent d;
    d.kind = DisplayEvent::Placed;
    d.window = id;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    out.push_back(d);
  }

  // The window manager changed the window's state: the window system hears of it when it is not the
  // state the window system asked for.
  void stateFromWindowManager(uintptr_t id, std::vector<DisplayEvent> &out) {
    Native &n = windows_[id];
    if (n.popup || !wm_->running()) return;
    X11WindowManager::State s = wm_->readState(n.xid);
    if (s.iconic == n.iconic && s.maximized == n.maximized) return;
    if (s.iconic != n.iconic) n.followPending = true;
    n.iconic = s.iconic;
    n.maximized = s.maximized;
    // Only the newest state counts: a change of this window still waiting in the batch may already be undone
    // (minimised and at once restored), and following it late would hand the window back to the window manager
    // in the state it has left.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [id](const DisplayEvent &e) {
                               return e.window == id && (e.kind == DisplayEvent::Minimized ||
                                                         e.kind == DisplayEvent::Maximized ||
                                                         e.kind == DisplayEvent::Restored);
                             }),
              out.end());
    DisplayEvent d;
    d.window = id;
    d.kind = s.iconic ? DisplayEvent::Minimized : s.maximized ? DisplayEvent::Maximized : DisplayEvent::Restored;
    out.push_back(d);
  }

  // A window manager coming, going, its work area; without one also the requests to iconify a window,
  // which other clients send to the root (with one, the window manager takes them and tells its state).
  void watchRoot() {
    XSelectInput(dpy_, root_, PropertyChangeMask | FocusChangeMask | (wm_->running() ? 0 : SubstructureNotifyMask));
  }

  static void ConnectionLost(::Display *, void *self) { static_cast<X11Display *>(self)->lost_ = true; }

  // A window of ours besides `id` is shown that can take the keyboard (not a popup).
  bool othersShown(uintptr_t id) const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [id](const auto &kv) { return kv.first != id && kv.second.mapped && !kv.second.popup; });
  }

  uintptr_t idOf(::Window xid) const {
    for (auto &kv : windows_)
      if (kv.second.xid == xid) return kv.first;
    return 0;
  }

  ::Display *dpy_;
  int screen_ = 0;
  ::Window root_ = 0;
  int depth_ = 24;
  GC gc_ = nullptr;
  Atom deleteAtom_ = 0, protocolsAtom_ = 0, changeStateAtom_ = 0;
  std::map<uintptr_t, Native> windows_;
  std::map<unsigned, Cursor> cursors_;
  unsigned currentShape_ = XC_left_ptr;
  std::unique_ptr<X11Images> images_;
  std::unique_ptr<X11Focus> focus_;
  uintptr_t active_ = 0;  // the window the window system activated last
  Time inputTime_ = CurrentTime;  // of the last key or button pressed in one of our windows
  std::unique_ptr<X11Clipboard> clipboard_;
  X11KeyReader keys_;
  std::unique_ptr<X11InputMethod> im_;
  unsigned composedVk_ = 0;  // the key that ended a sequence the input method composed, until its text comes
  bool lost_ = false;
  std::unique_ptr<X11WindowManager> wm_;
};

}  // namespace

std::unique_ptr<Display> CreateX11Display(const char *displayName, std::string *error) {
  ::Display *dpy = XOpenDisplay(displayName);
  if (!dpy) {
    if (error) *error = std::string("cannot open X display \"") + (displayName ? displayName : "") + "\"";
    return nullptr;
  }
  return std::make_unique<X11Display>(dpy);
}

}  // namespace w32d
