// The menu loop: popup windows for a menu and its submenus, driven by mouse and keyboard, for
// TrackPopupMenu and for the menu bar of a window.
#include "menu_internal.h"

#include <win32/kernel.h>
#include <win32/modal_close.h>

#include <algorithm>
#include <cctype>

namespace w32c {
namespace {

const char kPopupClass[] = "#32768";

struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  PopupLayout layout;
  int hot = -1;
};

struct Loop {
  std::vector<Level> levels;
  HWND owner = nullptr;
  bool notify = true;
  bool rightButton = false;
  bool fromBar = false;
  HWND barWindow = nullptr;
  int barIndex = -1;
  bool systemMenu = false;
  int switchTo = -1;  // menu bar: the bar item to open next
  bool switchByKey = false;  // ... chosen by Left or Right rather than by the mouse
  bool done = false;
  UINT result = 0;
  MenuLoopEnd end;
};

thread_local Loop *t_loop = nullptr;

Level *LevelOf(HWND popup) {
  if (!t_loop) return nullptr;
  for (Level &l : t_loop->levels)
    if (l.window == popup) return &l;
  return nullptr;
}

LRESULT CALLBACK PopupProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &) {
        if (Level *l = LevelOf(h)) DrawPopup(dc, l->menu, l->layout, l->hot);
      });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_CAPTURECHANGED:
      // The mouse was taken from the menu (the program lost the focus to another, a mode was cancelled):
      // the menu ends now, also when its loop waits for a message.
      if (t_loop && !t_loop->done) EndMenu();
      return 0;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

void SendSelect(Loop &loop, const Level &l) {
  if (!loop.notify) return;
  Menu *m = MenuOf(l.menu);
  if (!m || l.hot < 0 || l.hot >= static_cast<int>(m->items.size())) return;
  const MenuItem &it = m->items[static_cast<size_t>(l.hot)];
  UINT flags = MF_HILITE | (it.sub ? MF_POPUP : 0) | (it.disabled() ? MF_GRAYED : 0) |
               ((it.state & MFS_CHECKED) ? MF_CHECKED : 0) | (it.separator() ? MF_SEPARATOR : 0) |
               (loop.systemMenu && &l == &loop.levels.front() ? MF_SYSMENU : 0);
  WORD item = it.sub ? static_cast<WORD>(l.hot) : static_cast<WORD>(it.id);
  SendMessageA(loop.owner, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(l.menu));
}

void CloseFrom(Loop &loop, size_t depth) {
  while (loop.levels.size() > depth) {
    if (loop.levels.back().window) DestroyWindow(loop.levels.back().window);
    loop.levels.pop_back();
  }
}

void OpenLevel(Loop &loop, HMENU menu, POINT at, UINT align, int indexInParent, const RECT *avoid) {
  const bool system = loop.systemMenu && loop.levels.empty();
  if (loop.notify)
    SendMessageA(loop.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, system));
  Level l;
  l.menu = menu;
  l.layout = LayoutPopup(menu);
  int w = l.layout.size.cx, h = l.layout.size.cy;
  int x = at.x, y = at.y;
  if (align & TPM_CENTERALIGN) x -= w / 2;
  else if (align & TPM_RIGHTALIGN) x -= w;
  if (align & TPM_VCENTERALIGN) y -= h / 2;
  else if (align & TPM_BOTTOMALIGN) y -= h;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  if (x + w > sw) x = avoid ? avoid->left - w : sw - w;
  if (y + h > sh) y = sh - h;
  x = std::max(0, x);
  y = std::max(0, y);
  l.window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, x, y, w, h, loop.owner,
                             nullptr, nullptr, nullptr);
  loop.levels.push_back(l);
  if (l.window) {
    ShowWindow(l.window, SW_SHOWNOACTIVATE);
    UpdateWindow(l.window);
  }
}

void SetHot(Loop &loop, size_t depth, int hot) {
  Level &l = loop.levels[depth];
  if (l.hot == hot) return;
  l.hot = hot;
  InvalidateRect(l.window, nullptr, FALSE);
  SendSelect(loop, l);
}

// The item a menu opened from the keyboard highlights: its first enabled one (-1 when none is).
int FirstEnabled(Menu *m) {
  for (size_t i = 0; m && i < m->items.size(); ++i)
    if (!m->items[i].separator() && !m->items[i].disabled()) return static_cast<int>(i);
  return -1;
}

// Opens the submenu of the hot item of a level (closing deeper ones).
void OpenSubmenu(Loop &loop, size_t depth, bool selectFirst) {
  Level &l = loop.levels[depth];
  Menu *m = MenuOf(l.menu);
  if (!m || l.hot < 0) return;
  const MenuItem &it = m->items[static_cast<size_t>(l.hot)];
  if (!it.sub || it.disabled()) return;
  if (loop.levels.size() > depth + 1 && loop.levels[depth + 1].menu == it.sub) return;
  CloseFrom(loop, depth + 1);
  RECT wr;
  GetWindowRect(l.window, &wr);
  RECT ir = l.layout.items[static_cast<size_t>(l.hot)];
  OpenLevel(loop, it.sub, POINT{wr.left + ir.right, wr.top + ir.top - 3}, 0, l.hot, &wr);
  if (selectFirst) {
    const int first = FirstEnabled(MenuOf(it.sub));
    if (first >= 0) SetHot(loop, depth + 1, first);
  }
}

void Choose(Loop &loop, size_t depth, int index) {
  Menu *m = MenuOf(loop.levels[depth].menu);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
  const MenuItem &it = m->items[static_cast<size_t>(index)];
  if (it.separator() || it.disabled()) return;
  if (it.sub) {
    SetHot(loop, depth, index);
    OpenSubmenu(loop, depth, true);
    return;
  }
  loop.result = it.id;
  loop.done = true;
}

// Which level and item lie under a screen point: the deepest level first.
bool HitAt(Loop &loop, POINT screen, size_t *depth, int *item) {
  for (size_t d = loop.levels.size(); d-- > 0;) {
    RECT wr;
    GetWindowRect(loop.levels[d].window, &wr);
    if (!PtInRect(&wr, screen)) continue;
    *depth = d;
    *item = -1;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    const auto &items = loop.levels[d].layout.items;
    for (size_t i = 0; i < items.size(); ++i)
      if (PtInRect(&items[i], p)) *item = static_cast<int>(i);
    return true;
  }
  return false;
}

int TitleAt(HWND bar, POINT screen) {
  RECT w;
  GetWindowRect(bar, &w);
  POINT p{screen.x - w.left, screen.y - w.top};
  std::vector<RECT> rects = MenuBarItemRects(bar);
  for (size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], p)) return static_cast<int>(i);
  return -1;
}

int BarItemAt(Loop &loop, POINT screen) { return loop.fromBar ? TitleAt(loop.barWindow, screen) : -1; }

bool IsButtonPress(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN ||
         m == WM_NCMBUTTONDOWN || m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDBLCLK || m == WM_NCMBUTTONDBLCLK;
}

// Alt let go alone: a title of the bar is highlighted and no menu drops. Left and Right move along the titles;
// Down, Up or Enter drop the highlighted title's menu, a title's mnemonic drops that one, a click on a title
// drops it as the mouse does; Escape, Alt, F10 or a click elsewhere leave. Returns the title to drop (-1:
// none); *byKeyboard is false when a click chose it.
int RunTitleLoop(HWND hwnd, int index, bool *byKeyboard) {
  const int n = GetMenuItemCount(GetMenu(hwnd));
  if (n <= 0) return -1;
  // A window of the menu's own holds the mouse, so that the loop is the menu's and the bar's window is not
  // closed under it.
  HWND holder = CreateWindowExA(WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr,
                                nullptr);
  if (!holder) return -1;
  SetCapture(holder);
  W32NotifyModalLoop(holder, TRUE);
  PaintMenuBar(hwnd, index);
  int result = -1;
  bool done = false, altDown = false;
  WPARAM lastKey = 0;  // the key that typed the next character
  MSG msg;
  while (!done) {
    if (W32ModalLoopsEnding()) break;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    const UINT m = msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
      lastKey = msg.wParam;
      switch (msg.wParam) {
        case VK_LEFT:
        case VK_RIGHT:
          index = (index + (msg.wParam == VK_LEFT ? n - 1 : 1)) % n;
          PaintMenuBar(hwnd, index);
          break;
        case VK_DOWN:
        case VK_UP:
        case VK_RETURN: result = index; done = true; break;
        case VK_ESCAPE:
        case VK_F10: done = true; break;
        case VK_MENU: altDown = true; break;  // the mode ends when it is let go, which then opens nothing
      }
      TranslateMessage(&msg);
    } else if (m == WM_CHAR || m == WM_SYSCHAR) {
      const int i = BarItemByMnemonic(hwnd, MnemonicTyped(msg.wParam, lastKey));
      if (i >= 0) {
        result = i;
        done = true;
      }
    } else if (m == WM_KEYUP || m == WM_SYSKEYUP) {
      if (msg.wParam == VK_MENU && altDown) done = true;
    } else if (IsButtonPress(m)) {
      POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      if (m < WM_NCMOUSEMOVE || m > WM_NCMBUTTONDBLCLK) ClientToScreen(msg.hwnd, &p);
      result = m == WM_LBUTTONDOWN || m == WM_NCLBUTTONDOWN ? TitleAt(hwnd, p) : -1;
      *byKeyboard = false;
      done = true;
    } else if (!(m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) && !(m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (GetCapture() != holder) done = true;  // another took the mouse, or the program lost the keyboard
  }
  W32NotifyModalLoop(holder, FALSE);
  if (GetCapture() == holder) ReleaseCapture();
  DestroyWindow(holder);
  return IsWindow(hwnd) ? result : -1;
}

void Mouse(Loop &loop, const MSG &msg) {
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ClientToScreen(msg.hwnd, &p);
  size_t depth = 0;
  int item = -1;
  bool inside = HitAt(loop, p, &depth, &item);
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      if (inside) {
        SetHot(loop, depth, item);
        Menu *m = MenuOf(loop.levels[depth].menu);
        if (m && item >= 0 && m->items[static_cast<size_t>(item)].sub) OpenSubmenu(loop, depth, false);
        else if (item >= 0) CloseFrom(loop, depth + 1);
      } else {
        int bar = BarItemAt(loop, p);
        if (bar >= 0 && bar != loop.barIndex) {
          loop.switchTo = bar;
          loop.done = true;
        }
      }
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second press of a double click, made into one before the menu opened
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
      if (!inside) {
        int bar = BarItemAt(loop, p);
        if (bar >= 0 && bar != loop.barIndex) loop.switchTo = bar;
        loop.done = true;  // a click elsewhere, or on the open bar item, closes the menu
        loop.end = MenuLoopEnd{true, p, static_cast<DWORD>(msg.time)};
      }
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP: {
      bool right = msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP;
      if (right && !loop.rightButton) return;
      if (inside && item >= 0) Choose(loop, depth, item);
      return;
    }
  }
}

int NextSelectable(Menu *m, int from, int step) {
  int n = static_cast<int>(m->items.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((from + step * k) % n + n) % n;
    if (!m->items[static_cast<size_t>(i)].separator()) return i;
  }
  return -1;
}

void Key(Loop &loop, WPARAM key) {
  size_t depth = loop.levels.size() - 1;
  Level &l = loop.levels[depth];
  Menu *m = MenuOf(l.menu);
  if (!m) return;
  switch (key) {
    case VK_ESCAPE:
      if (depth == 0) loop.done = true;
      else CloseFrom(loop, depth);
      return;
    case VK_UP: SetHot(loop, depth, NextSelectable(m, l.hot < 0 ? 0 : l.hot, -1)); return;
    case VK_DOWN: SetHot(loop, depth, NextSelectable(m, l.hot, 1)); return;
    case VK_RIGHT:
      if (l.hot >= 0 && m->items[static_cast<size_t>(l.hot)].sub) {
        OpenSubmenu(loop, depth, true);
      } else if (loop.fromBar) {
        int n = GetMenuItemCount(GetMenu(loop.barWindow));
        loop.switchTo = (loop.barIndex + 1) % std::max(1, n);
        loop.switchByKey = true;
        loop.done = true;
      }
      return;
    case VK_LEFT:
      if (depth > 0) {
        CloseFrom(loop, depth);
      } else if (loop.fromBar) {
        int n = GetMenuItemCount(GetMenu(loop.barWindow));
        loop.switchTo = (loop.barIndex + n - 1) % std::max(1, n);
        loop.switchByKey = true;
        loop.done = true;
      }
      return;
    case VK_RETURN:
      if (l.hot >= 0) Choose(loop, depth, l.hot);
      return;
  }
}

void Mnemonic(Loop &loop, WPARAM ch) {
  size_t depth = loop.levels.size() - 1;
  Menu *m = MenuOf(loop.levels[depth].menu);
  if (!m || ch >= 0x80) return;  // mnemonics are letters and signs of ASCII
  char wanted = static_cast<char>(std::toupper(static_cast<int>(ch)));
  for (size_t i = 0; i < m->items.size(); ++i) {
    char mark = 0;
    StripMnemonic(m->items[i].text, &mark);
    if (mark && mark == wanted) {
      SetHot(loop, depth, static_cast<int>(i));
      Choose(loop, depth, static_cast<int>(i));
      return;
    }
  }
}

}  // namespace

UINT RunMenuLoop(const MenuLoopSpec &spec, MenuLoopEnd *end) {
  Loop loop;
  loop.owner = spec.owner;
  loop.notify = !(spec.flags & TPM_NONOTIFY);
  loop.rightButton = (spec.flags & TPM_RIGHTBUTTON) != 0;
  loop.fromBar = spec.fromBar;
  loop.barWindow = spec.fromBar ? spec.owner : nullptr;
  loop.barIndex = spec.barIndex;
  loop.systemMenu = spec.systemMenu;
  Loop *outer = t_loop;
  t_loop = &loop;
  OpenLevel(loop, spec.menu, spec.at, spec.flags, spec.fromBar ? spec.barIndex : 0, nullptr);
  if (spec.selectFirst && !loop.levels.empty()) {
    const int first = FirstEnabled(MenuOf(spec.menu));
    if (first >= 0) SetHot(loop, 0, first);
  }
  if (!loop.levels.empty() && loop.levels[0].window) {
    HWND capture = loop.levels[0].window;
    SetCapture(capture);
    W32NotifyModalLoop(capture, TRUE);
    MSG msg;
    WPARAM lastKey = 0;  // the key that typed the next character
    while (!loop.done && !loop.levels.empty()) {
      if (W32ModalLoopsEnding()) {  // the program closes under the menu: nothing chosen
        loop.done = true;
        break;
      }
      if (!GetMessageA(&msg, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
          (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)) {
        Mouse(loop, msg);
      } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // Alt or F10 pressed ends the menu (not held on: Shift+F10 opens a shortcut menu as it goes down).
        const bool repeat = (msg.lParam & (1L << 30)) != 0;
        lastKey = msg.wParam;
        if (msg.wParam == VK_MENU || msg.wParam == VK_F10) {
          if (!repeat) loop.done = true;
        } else {
          Key(loop, msg.wParam);
        }
        TranslateMessage(&msg);
      } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        Mnemonic(loop, MnemonicTyped(msg.wParam, lastKey));
      } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // taken by the menu
      } else {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (GetCapture() != capture && !loop.done && !loop.levels.empty()) loop.done = true;  // another took the mouse
    }
    W32NotifyModalLoop(capture, FALSE);
    if (GetCapture() == capture) ReleaseCapture();
  }
  CloseFrom(loop, 0);
  t_loop = outer;
  loop.end.switchedByKey = loop.switchByKey;
  if (end) *end = loop.end;
  if (spec.fromBar && loop.switchTo >= 0) return 0x80000000u | static_cast<UINT>(loop.switchTo);
  return loop.result;
}

UINT TrackNotified(const MenuLoopSpec &spec, bool popupMenu, MenuLoopEnd *end) {
  const bool notify = !(spec.flags & TPM_NONOTIFY);
  if (notify) {
    SendMessageA(spec.owner, WM_ENTERMENULOOP, popupMenu, 0);
    SendMessageA(spec.owner, WM_INITMENU, reinterpret_cast<WPARAM>(spec.menu), 0);
  }
  UINT result = RunMenuLoop(spec, end);
  if (notify) {
    SendMessageA(spec.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(spec.owner, WM_EXITMENULOOP, popupMenu, 0);
  }
  return result;
}

void TrackMenuBar(HWND hwnd, int index, bool byKeyboard, bool titleFirst) {
  HMENU bar = GetMenu(hwnd);
  if (!MenuOf(bar)) return;
  SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  if (titleFirst) index = RunTitleLoop(hwnd, index, &byKeyboard);
  UINT result = 0;
  for (int guard = 0; guard < 64 && index >= 0 && IsWindow(hwnd); ++guard) {
    std::vector<RECT> rects = MenuBarItemRects(hwnd);
    if (index >= static_cast<int>(rects.size())) break;
    Menu *m = MenuOf(bar);
    const MenuItem &it = m->items[static_cast<size_t>(index)];
    PaintMenuBar(hwnd, index);
    if (!it.sub) {
      if (!it.disabled()) result = it.id;
      break;
    }
    RECT w;
    GetWindowRect(hwnd, &w);
    POINT at{w.left + rects[static_cast<size_t>(index)].left, w.top + rects[static_cast<size_t>(index)].bottom};
    MenuLoopSpec spec;
    spec.menu = it.sub;
    spec.at = at;
    spec.owner = hwnd;
    spec.fromBar = true;
    spec.barIndex = index;
    // Opened by a mnemonic, F10 or the arrow keys from the title beside it, the first item is highlighted, so
    // that Right opens its submenu and Enter chooses it; opened by the mouse, nothing is.
    spec.selectFirst = byKeyboard;
    MenuLoopEnd end;
    UINT r = RunMenuLoop(spec, &end);
    if (r & 0x80000000u) {
      index = static_cast<int>(r & 0xFFFF);
      byKeyboard = end.switchedByKey;
      continue;
    }
    result = r;
    break;
  }
  if (!IsWindow(hwnd)) return;
  PaintMenuBar(hwnd, -1);
  SendMessageA(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
  if (result) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(result, 0), 0);
}

void RegisterMenuClasses() { RegisterClassOnce(kPopupClass, PopupProc, CS_SAVEBITS | CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c

using namespace w32c;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  if (!MenuOf(menu) || !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  MenuLoopSpec spec;
  spec.menu = menu;
  spec.flags = flags;
  spec.at = POINT{x, y};
  spec.owner = owner;
  UINT result = TrackNotified(spec, true);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(result);
  if (result && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(result, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT *) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  if (!t_loop) return FALSE;
  t_loop->done = true;
  // The pop-ups go and give up the mouse at once, not when the menu's loop next runs: a modal loop that
  // ends the menu runs before it does.
  for (const Level &level : t_loop->levels)
    if (level.window) ShowWindow(level.window, SW_HIDE);
  if (!t_loop->levels.empty() && GetCapture() == t_loop->levels[0].window) ReleaseCapture();
  if (t_loop->fromBar && t_loop->barWindow) PaintMenuBar(t_loop->barWindow, -1);
  PostMessageA(nullptr, WM_NULL, 0, 0);
  return TRUE;
}

HWND W32GetActiveMenuWindow() {
  if (!t_loop || t_loop->levels.empty()) return nullptr;
  return t_loop->levels.back().window;
}
