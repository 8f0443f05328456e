// Input from the display or a test, turned into mouse and keyboard messages.
#include "input_state.h"
#include "internal.h"

#include <win32/char_input.h>
#include <win32/kernel.h>

#include <cstdlib>
#include <vector>

using namespace w32u;

namespace {

// The queue that receives an input event: the thread of the window it is meant for.
std::shared_ptr<ThreadQueue> RouteQueue(const RawInput &in) {
  auto fg = ForegroundQueue();
  if (in.kind == RawInput::Key || in.kind == RawInput::KeysHeld || in.kind == RawInput::MouseWheel ||
      (fg && fg->capture.load())) {
    if (fg) return fg;
  } else if (Window *w = HitTestScreen(POINT{in.x, in.y})) {
    if (auto rec = FindWindowRecord(w->handle))
      if (rec->queue && rec->queue->alive()) return rec->queue;
  }
  return CurrentQueue();
}

void Deliver(const RawInput &in) { RouteQueue(in)->pushRaw(in); }

WPARAM MouseKeys() {
  const BYTE *k = Input().cooked;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

const UINT kButtonMessages[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
const int kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// The window's top-level window is disabled (a modal window's owner, or a window it holds).
bool InDisabledTopLevel(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && (TopLevelOf(w.get())->style & WS_DISABLED);
}

void Emit(ThreadQueue &q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const RawInput &in) {
  InputMessage m{MSG{hwnd, msg, wParam, lParam, in.time, POINT{in.x, in.y}}};
  if (in.kind == RawInput::Key) {
    if (in.vk != VK_PACKET) m.typed = in.ch;
    m.locks = in.locks;
  }
  q.input.push_back(m);
}

// WM_MOUSELEAVE for a window that asked for it when the pointer has left it.
void CheckLeave(ThreadQueue &q, HWND now, bool client, const RawInput &in) {
  InputState &st = Input();
  if (!st.tracked) return;
  if (st.tracked == now && st.trackedClient == client) return;
  HWND left = st.tracked;
  st.tracked = nullptr;
  if (auto w = FindWindowRecord(left)) {
    w->trackFlags &= ~TME_LEAVE;
    Emit(q, left, WM_MOUSELEAVE, 0, 0, in);
  }
}

void CookMouse(ThreadQueue &q, const RawInput &in) {
  InputState &st = Input();
  POINT pt{in.x, in.y};
  if (in.kind == RawInput::MouseWheel) {
    // The wheel scrolls the window under the pointer when that is an enabled window of this thread; otherwise
    // (over another program, or while a window holds the mouse) the window with the keyboard.
    HWND target = nullptr;
    if (!q.capture) {
      Window *under = HitTestScreen(pt);
      if (under && under->threadId == q.threadId() && !InDisabledTopLevel(under->handle)) target = under->handle;
    }
    if (!target) target = q.focus ? q.focus.load() : q.active.load();
    if (!target || InDisabledTopLevel(target)) return;
    Emit(q, target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), static_cast<WORD>(static_cast<SHORT>(in.wheel))),
         MAKELPARAM(in.x, in.y), in);
    return;
  }
  if (in.kind == RawInput::MouseButton) {
    BYTE &k = st.cooked[kButtonKeys[in.button]];
    k = in.down ? static_cast<BYTE>(k | 0x80) : static_cast<BYTE>(k & ~0x80);
  }
  std::shared_ptr<Window> w;
  LRESULT hit = HTCLIENT;
  HWND capture = q.capture;
  if (in.kind == RawInput::MouseButton) {
    bool &held = st.pressHeld[in.button];
    const bool taken = !in.down && held && !capture;  // the release of a click a mode took and ended
    held = in.down && capture;
    if (taken) return;
  }
  if (capture) {
    w = FindWindowRecord(capture);
  } else {
    // A window that answers HTTRANSPARENT lets the point through to the windows beneath it of its thread.
    std::vector<Window *> passed;
    Window *raw = HitTestScreen(pt);
    while (raw) {
      hit = SendTo(raw, WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y));
      if (hit != HTTRANSPARENT) break;
      passed.push_back(raw);
      Window *under = HitTestScreen(pt, passed);
      if (!under || under->threadId != raw->threadId) break;
      raw = under;
    }
    if (raw) w = FindWindowRecord(raw->handle);
  }
  UINT msgBase = in.kind == RawInput::MouseMove ? WM_MOUSEMOVE : kButtonMessages[in.button][in.down ? 0 : 1];
  if (!w || hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT) {
    CheckLeave(q, nullptr, true, in);
    return;
  }
  HWND h = w->handle;
  bool client = capture || hit == HTCLIENT;
  Window *top = TopLevelOf(w.get());
  if (!capture && (top->style & WS_DISABLED)) {
    // A disabled window (the owner of a modal window and what it holds) takes no mouse input of any
    // button: a press brings the window it waits for forward; moves and releases go nowhere, so no
    // release opens a context menu behind the modal window.
    if (in.kind == RawInput::MouseButton && in.down) ClickOnDisabled(top);
    CheckLeave(q, nullptr, true, in);
    return;
  }
  if (!capture && OpenerInputHeld(top->handle)) {  // a modal window is being made over it
    CheckLeave(q, nullptr, true, in);
    return;
  }
  if (in.kind == RawInput::MouseButton && in.down && !capture) {
    // A click activates the window also when it stayed its thread's active window while a window of another
    // thread was in front.
    if (q.active != top->handle || GetForegroundWindow() != top->handle || st.background) {
      LRESULT ma = SendTo(w.get(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle), MAKELPARAM(hit, msgBase));
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) ActivateByClick(top->handle);
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
      if (!IsWindow(h)) return;
    }
  }
  if (!capture) SendTo(w.get(), WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, msgBase));
  if (!IsWindow(h)) return;

  if (in.kind == RawInput::MouseMove) CheckLeave(q, h, client, in);

  UINT msg = msgBase;
  if (in.kind == RawInput::MouseButton && in.down) {
    bool near = std::abs(in.x - st.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                std::abs(in.y - st.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    bool again = st.lastClickWindow == h && st.lastClickButton == in.button && st.lastClickClient == client && near &&
                 in.time - st.lastClickTime <= st.doubleClickTime;
    bool classAllows = !client || (w->cls && (w->cls->style & CS_DBLCLKS));
    if (again && classAllows) {
      msg = kButtonMessages[in.button][2];
      st.lastClickWindow = nullptr;
    } else {
      st.lastClickWindow = h;
      st.lastClickButton = in.button;
      st.lastClickTime = in.time;
      st.lastClickPoint = pt;
      st.lastClickClient = client;
    }
  }
  if (client) {
    POINT c = pt;
    ScreenToClient(h, &c);
    Emit(q, h, msg, MouseKeys(), MAKELPARAM(c.x, c.y), in);
  } else {
    Emit(q, h, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(in.x, in.y), in);
  }
}

bool IsExtendedKey(UINT vk) {
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_RCONTROL: case VK_RMENU:
      return true;
  }
  return false;
}

void CookKey(ThreadQueue &q, const RawInput &in) {
  InputState &st = Input();
  bool wasDown = (st.cooked[in.vk & 0xFF] & 0x80) != 0;
  st.cooked[in.vk & 0xFF] = in.down ? 0x80 : 0;
  bool alt = (st.cooked[VK_MENU] & 0x80) != 0;
  HWND focus = q.focus;
  bool sys = alt || in.vk == VK_MENU || in.vk == VK_F10 || !focus;
  HWND target = focus ? focus : q.active.load();
  if (!target) {
    // No window takes it: a key let go is still let go for the key state, not held down for the keys of the
    // next window (Alt let go after the Alt+F4 that closed the last one).
    if (!in.down) TranslateKeyState(MSG{nullptr, WM_KEYUP, in.vk, 0, 0, {}}, in.locks);
    return;
  }
  if (auto w = FindWindowRecord(target); w && OpenerInputHeld(TopLevelOf(w.get())->handle)) return;
  UINT msg = in.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  UINT scan = 0;
  LPARAM lp = 1 | (static_cast<LPARAM>(scan) << 16);
  if (IsExtendedKey(in.vk)) lp |= 1L << 24;
  if (alt && focus) lp |= 1L << 29;
  if (in.down ? wasDown : true) lp |= 1L << 30;
  if (!in.down) lp |= 1L << 31;
  const WPARAM key = in.vk == VK_PACKET ? (static_cast<WPARAM>(in.ch) << 16) | VK_PACKET : in.vk;
  Emit(q, target, msg, key, lp, in);
}

}  // namespace

namespace w32u {

bool CookNextRawInput(ThreadQueue &q) {
  RawInput in;
  if (!q.takeRaw(&in)) return false;
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  if (in.kind == RawInput::Key) {
    CookKey(q, in);
  } else if (in.kind == RawInput::KeysHeld) {
    MatchKeysHeld(Input().cooked, in.held);
    MatchKeysHeld(Input().keys, in.held);
    SetLocks(Input().keys, in.locks);
  } else {
    CookMouse(q, in);
  }
  return true;
}

void InjectRaw(RawInput in) {
  in.time = static_cast<DWORD>(W32ClockMillis());
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    InputState &st = Input();
    if (in.kind == RawInput::KeysHeld) MatchKeysHeld(st.async, in.held);
    else if (in.kind != RawInput::Key) st.cursor = POINT{in.x, in.y};
    int vk = in.kind == RawInput::Key ? static_cast<int>(in.vk & 0xFF) : in.kind == RawInput::MouseButton ? kButtonKeys[in.button] : 0;
    if (vk) {
      BYTE &k = st.async[vk];
      k = in.down ? static_cast<BYTE>(k | 0x80) : static_cast<BYTE>(k & ~0x80);
    }
  }
  Deliver(in);
}

}  // namespace w32u

void W32InjectMouseMove(int x, int y) {
  RawInput in;
  in.kind = RawInput::MouseMove;
  in.x = x;
  in.y = y;
  InjectRaw(in);
}

void W32InjectMouseButton(int button, BOOL down, int x, int y) {
  if (button < 0 || button > 2) return;
  RawInput in;
  in.kind = RawInput::MouseButton;
  in.button = button;
  in.down = down != FALSE;
  in.x = x;
  in.y = y;
  InjectRaw(in);
}

void W32InjectMouseWheel(int delta, int x, int y) {
  RawInput in;
  in.kind = RawInput::MouseWheel;
  in.wheel = delta;
  in.x = x;
  in.y = y;
  InjectRaw(in);
}

void W32InjectKey(UINT virtualKey, BOOL down) {
  if (virtualKey == 0 || virtualKey > 0xFE) return;
  RawInput in;
  in.kind = RawInput::Key;
  in.vk = virtualKey;
  in.down = down != FALSE;
  InjectRaw(in);
}

void W32InjectChar(char32_t ch) {
  if (ch == 0 || ch > 0x10FFFF) return;
  RawInput in;
  in.kind = RawInput::Key;
  in.vk = VK_PACKET;
  in.ch = ch;
  in.down = true;
  InjectRaw(in);
  in.down = false;
  InjectRaw(in);
}
