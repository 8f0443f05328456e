// What DefWindowProc does for the parts this library owns: menu bars and window scroll bars (drawing and
// mouse), keyboard access to the menu bar, the window menu, and forgetting a window's scroll bars and
// window menu when it goes.
#include "menu_internal.h"
#include "scroll_bars.h"

#include <cctype>

namespace w32c {
namespace {

bool HasBar(HWND hwnd) { return !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && MenuOf(GetMenu(hwnd)); }

int BarItemAtScreen(HWND hwnd, LPARAM screenPoint) {
  RECT w;
  GetWindowRect(hwnd, &w);
  POINT p{GET_X_LPARAM(screenPoint) - w.left, GET_Y_LPARAM(screenPoint) - w.top};
  std::vector<RECT> rects = MenuBarItemRects(hwnd);
  for (size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], p)) return static_cast<int>(i);
  return -1;
}

BOOL Hook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT *result) {
  switch (msg) {
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      bool bar = HasBar(hwnd);
      if (!bar && !(style & (WS_VSCROLL | WS_HSCROLL))) return FALSE;
      W32DrawDefaultFrame(hwnd);
      if (bar) PaintMenuBar(hwnd, -1);
      PaintWindowBars(hwnd);
      *result = msg == WM_NCACTIVATE ? TRUE : 0;
      return TRUE;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // A press on a title opens its menu, also the second press of a double click: the first one's menu may
      // have closed in between (Escape, a key), and a title clicked again soon at the same place opens it again.
      if (wParam == HTMENU && HasBar(hwnd)) {
        int i = BarItemAtScreen(hwnd, lParam);
        if (i >= 0) TrackMenuBar(hwnd, i, false);
        *result = 0;
        return TRUE;
      }
      if (msg == WM_NCLBUTTONDOWN && (wParam == HTVSCROLL || wParam == HTHSCROLL)) {
        StartWindowBarTracking(hwnd, static_cast<int>(wParam), lParam);
        *result = 0;
        return TRUE;
      }
      return FALSE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_TIMER:
      if (ContinueWindowBarTracking(hwnd, msg, wParam, lParam)) {
        *result = 0;
        return TRUE;
      }
      return FALSE;
    case WM_SYSCHAR: {
      // Alt and a letter in a child window open the menu of the top-level window it is in.
      HWND top = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetAncestor(hwnd, GA_ROOT) : hwnd;
      if (top && HasBar(top) && IsWindowEnabled(top)) {
        int i = BarItemByMnemonic(top, wParam);
        if (i >= 0) {
          TrackMenuBar(top, i, true);
          *result = 0;
          return TRUE;
        }
      }
      return FALSE;
    }
    case WM_SYSCOMMAND:
      // Alt or F10 let go alone: the bar's first title is highlighted until a key drops a menu or leaves.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && HasBar(hwnd) && IsWindowEnabled(hwnd)) {
        TrackMenuBar(hwnd, 0, true, true);
        *result = 0;
        return TRUE;
      }
      if (OpenSystemMenuFor(hwnd, wParam, lParam)) {
        *result = 0;
        return TRUE;
      }
      return FALSE;
    case WM_CONTEXTMENU: {
      // The right button on a top-level window's caption: the window menu at the pointer.
      const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      // Asked from the keyboard (the point -1, -1): not the caption's.
      const bool fromKeyboard = GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1;
      if ((style & WS_CHILD) || !(style & WS_SYSMENU) || fromKeyboard) return FALSE;
      const LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, lParam);
      if (hit != HTCAPTION && hit != HTSYSMENU) return FALSE;
      TrackSystemMenu(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, TPM_RIGHTBUTTON, false);
      *result = 0;
      return TRUE;
    }
    case WM_NCDESTROY:
      ForgetScrollStates(hwnd);
      ForgetSystemMenu(hwnd);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

int BarItemByMnemonic(HWND hwnd, WPARAM ch) {
  Menu *m = MenuOf(GetMenu(hwnd));
  if (!m || ch >= 0x80) return -1;  // mnemonics are letters and signs of ASCII
  char wanted = static_cast<char>(std::toupper(static_cast<int>(ch)));
  for (size_t i = 0; i < m->items.size(); ++i) {
    char mark = 0;
    StripMnemonic(m->items[i].text, &mark);
    if (mark && mark == wanted) return static_cast<int>(i);
  }
  return -1;
}

WPARAM MnemonicTyped(WPARAM ch, WPARAM keyVk) { return ch >= 0x80 && keyVk >= 'A' && keyVk <= 'Z' ? keyVk : ch; }

void InstallDefWindowProcHook() { W32SetDefWindowProcHook(Hook); }

}  // namespace w32c
