// The default handling of messages.
#include "caption_buttons.h"
#include "input_state.h"
#include "internal.h"
#include "nonclient.h"

#include <win32/gdi.h>
#include <win32/window_text.h>

#include <atomic>
#include <cstring>

using namespace w32u;

namespace {
std::atomic<W32DefWindowProcHook> g_hook{nullptr};
std::atomic<W32SysCommandEnabledFn> g_sysCommandEnabled{nullptr};

LRESULT CopyText(Window *w, WPARAM size, LPARAM buffer) {
  char *out = reinterpret_cast<char *>(buffer);
  if (!out || size == 0) return 0;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  const size_t n = W32TextFitLength(w->text.data(), w->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, w->text.data(), n);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT SetText(Window *w, LPARAM text) {
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    w->text = text ? reinterpret_cast<const char *>(text) : "";
  }
  if (IsTopLevel(w)) DisplayWindowChanged(w);
  // The whole frame is drawn again as WM_NCPAINT draws it: the caption with the new text, and the menu bar and
  // scroll bars that their owners draw over the frame (drawing the frame alone would leave them blank).
  if ((w->style & WS_CAPTION) == WS_CAPTION) SendTo(w, WM_NCPAINT, 1, 0);
  return TRUE;
}

void AfterPositionChange(Window *w, const WINDOWPOS *wp) {
  if (!wp) return;
  HWND h = w->handle;
  if (!(wp->flags & SWP_NOMOVE) || (wp->flags & SWP_FRAMECHANGED))
    SendTo(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
  if (!IsWindow(h)) return;
  if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)) {
    WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendTo(w, WM_SIZE, kind, MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  }
}

// A key's press as DefWindowProc sees it, kept in `serial` for its release.
void NotePress(unsigned InputState::*serial) {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  Input().*serial = Input().keySerial;
}

// Whether the key whose press `serial` kept is let go with no other key or click since; forgets the press.
bool ReleasedAlone(unsigned InputState::*serial) {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  InputState &st = Input();
  const bool alone = st.*serial && st.keySerial == st.*serial + 1;
  st.*serial = 0;
  return alone;
}

// The left button down on a caption button (the hit code `hit`) at the screen point `at`.
void PressCaptionButton(Window *w, WPARAM hit, LPARAM at) {
  if (hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE)
    TrackCaptionButton(w, static_cast<LRESULT>(hit), POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)});
}

LRESULT HitTest(Window *w, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT wr = WindowRectOnScreen(w);
  if (!PtInRect(&wr, p)) return HTNOWHERE;
  RECT cr = ClientRectOnScreen(w);
  if (PtInRect(&cr, p)) return HTCLIENT;
  // A minimised window's caption is all of it: its frame moves it as the bar does.
  if (ShowsMinimizedCaption(w)) {
    const LRESULT part = CaptionHitTest(LayOutCaption(w), POINT{p.x - wr.left, p.y - wr.top});
    return part == HTNOWHERE ? HTCAPTION : part;
  }
  int b = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : 0;
  if (b) {
    bool left = p.x < wr.left + b, right = p.x >= wr.right - b, top = p.y < wr.top + b, bottom = p.y >= wr.bottom - b;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  const LRESULT caption = CaptionHitTest(LayOutCaption(w), POINT{p.x - wr.left, p.y - wr.top});
  if (caption != HTNOWHERE) return caption;
  if ((w->style & WS_VSCROLL) && p.x >= cr.right && p.y >= cr.top && p.y < cr.bottom) return HTVSCROLL;
  if ((w->style & WS_HSCROLL) && p.y >= cr.bottom && p.x >= cr.left && p.x < cr.right) return HTHSCROLL;
  if (!(w->style & WS_CHILD) && GetMenu(w->handle) && p.y < cr.top) return HTMENU;
  return HTBORDER;
}
}  // namespace

void W32SetDefWindowProcHook(W32DefWindowProcHook hook) { g_hook.store(hook); }

void W32SetSysCommandEnabledHook(W32SysCommandEnabledFn fn) { g_sysCommandEnabled.store(fn); }

namespace w32u {
bool SysCommandEnabled(HWND hwnd, UINT command) {
  W32SysCommandEnabledFn fn = g_sysCommandEnabled.load();
  return !fn || fn(hwnd, command);
}
}  // namespace w32u

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The frame remembers the state it was last told to show, also when a hook draws it: WM_NCPAINT
  // draws that state again.
  if (msg == WM_NCACTIVATE)
    if (Window *w = GetWindowRecord(hwnd)) w->frameActive = wParam != FALSE;
  if (W32DefWindowProcHook hook = g_hook.load()) {
    LRESULT r = 0;
    if (hook(hwnd, msg, wParam, lParam, &r)) return r;
  }
  Window *w = GetWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: {
      RECT *r = reinterpret_cast<RECT *>(lParam);
      if (!r) return 0;
      if (ShowsMinimizedCaption(w)) {  // no client area
        r->right = r->left;
        r->bottom = r->top;
        return 0;
      }
      RECT f;
      NonClientMetrics(w->style, w->exStyle, !(w->style & WS_CHILD) && w->id != 0, &f);
      r->left += f.left;
      r->top += f.top;
      r->right -= f.right;
      r->bottom -= f.bottom;
      if (r->right < r->left) r->right = r->left;
      if (r->bottom < r->top) r->bottom = r->top;
      return 0;
    }
    case WM_NCHITTEST: return HitTest(w, lParam);
    case WM_NCPAINT: PaintNonClient(w); return 0;
    case WM_NCACTIVATE: PaintNonClient(w); return TRUE;
    case WM_ERASEBKGND: return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_MOUSEWHEEL:  // a child that does not scroll leaves the wheel to its parent
      if (HWND parent = (w->style & WS_CHILD) ? GetParent(hwnd) : nullptr) return SendMessageA(parent, msg, wParam, lParam);
      return 0;
    case WM_SETTEXT: return SetText(w, lParam);
    case WM_GETTEXT: return CopyText(w, wParam, lParam);
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::recursive_mutex> lock(TableLock());
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_WINDOWPOSCHANGED: AfterPositionChange(w, reinterpret_cast<const WINDOWPOS *>(lParam)); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        LRESULT r = SendTo(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      if ((w->style & WS_CHILD) && w->parent && SendTo(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT && w->cls && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      if (LOWORD(lParam) != HTCLIENT) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return FALSE;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      SendTo(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU:
      if ((w->style & WS_CHILD) && w->parent) SendTo(w->parent, WM_CONTEXTMENU, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendTo(w, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_MOVE:
        case SC_SIZE: MoveOrSize(w, wParam, lParam); return 0;
      }
      return 0;
    case WM_KEYUP:
      // The Menu key asks the window for its shortcut menu from the keyboard (no point: -1, -1).
      if (wParam == VK_APPS) SendTo(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0xFFFF, 0xFFFF));
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_MENU && !(lParam & (1L << 30))) NotePress(&InputState::altPressSerial);
      // Shift+F10 asks for the window's shortcut menu as it is pressed, whichever key is let go first; F10
      // alone without Alt that reaches here (no accelerator took it) is a request for the menu bar, made when
      // it is let go.
      if (wParam == VK_F10 && !(lParam & (1L << 29)) && GetKeyState(VK_SHIFT) < 0) {
        if (!(lParam & (1L << 30)))
          SendTo(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0xFFFF, 0xFFFF));
      } else if (wParam == VK_F10 && !(lParam & (1L << 29))) {
        NotePress(&InputState::f10PressSerial);
      }
      // Alt+F4 closes the top-level window, unless its window menu's Close is disabled.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        Window *top = TopLevelOf(w);
        if (SysCommandEnabled(top->handle, SC_CLOSE)) SendTo(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:
      // Alt pressed and released with no other key or click between asks the top-level window for its menu.
      if (wParam == VK_MENU && ReleasedAlone(&InputState::altPressSerial))
        SendTo(TopLevelOf(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
      // F10 let go with no other key since its press: the top-level window's menu bar, as Alt alone asks
      // for it.
      if (wParam == VK_F10 && ReleasedAlone(&InputState::f10PressSerial) && GetKeyState(VK_CONTROL) >= 0)
        SendTo(TopLevelOf(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      // Alt+Space asks the top-level window for its window menu.
      if (wParam == ' ') SendTo(TopLevelOf(w), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return 0;
    case WM_NCLBUTTONDOWN:
      // A press on the caption moves the window, one on a sizing border sizes it from that edge, one on the
      // window menu's icon opens that menu.
      if (wParam == HTCAPTION) SendTo(w, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      if (wParam == HTSYSMENU) SendTo(w, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
      if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT)
        SendTo(w, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + WMSZ_LEFT), lParam);
      PressCaptionButton(w, wParam, lParam);
      return 0;
    case WM_NCRBUTTONUP:
      // The right button let go on the caption asks for the window's shortcut menu there.
      if (wParam == HTCAPTION || wParam == HTSYSMENU) SendTo(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A double click on the window menu's icon closes the window; one on a caption button is a press of it
      // again; one on the caption restores a minimised window and maximises or restores another that can be
      // maximised.
      if (wParam == HTSYSMENU) SendTo(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
      PressCaptionButton(w, wParam, lParam);
      if (wParam == HTCAPTION && (w->style & WS_MINIMIZE)) SendTo(w, WM_SYSCOMMAND, SC_RESTORE, lParam);
      else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendTo(w, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_CANCELMODE:  // a mode that holds the mouse (a menu, a scroll bar being dragged) ends
      if (GetCapture()) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ControlColours(msg, reinterpret_cast<HDC>(wParam));
  }
  return 0;
}
