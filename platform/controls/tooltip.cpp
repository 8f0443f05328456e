// Tooltips: tools (windows or rectangles of windows) whose text shows in a small popup after the mouse rests
// on them; mouse messages come from TTM_RELAYEVENT or from subclassing the tool windows (TTF_SUBCLASS).
#include "controls_internal.h"

#include <win32/resources.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace w32c {
namespace {

// Opens a small text popup just below the pointer when the mouse enters a registered tool. Mouse
// messages reach Relay through TTM_RELAYEVENT, sent by the program or by SubclassProc for windows
// hooked with Listen. Relay finds the tool and starts the initial timer; when that fires, Show
// fetches the text and opens the popup, which a second timer, a mouse button or leaving the tool
// closes through Hide. Each tooltip window has its own TooltipData, while the map of subclassed
// windows is shared between tooltips under one mutex.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  std::string text;
  bool callback = false;
  LPARAM lParam = 0;
};

// The field current is an index into tools, -1 for none, so removing a tool must adjust it.
// shownText is kept apart from the tool's own text so that painting needs no new callback.
struct TooltipData : WindowData {
  std::vector<Tool> tools;
  bool active = true;
  int current = -1;  // the tool under the mouse
  bool shown = false;
  UINT initial = 500, autopop = 5000;
  std::string shownText;
  HFONT font = nullptr;
};

const UINT_PTR kInitialTimer = 1, kAutopopTimer = 2;

// Windows subclassed for tooltips: their own procedure and the tooltips listening to them.
struct Subclass {
  WNDPROC proc = nullptr;
  std::vector<HWND> tips;
};
std::mutex g_subMutex;
std::map<HWND, Subclass> &Subclassed() {
  static auto *m = new std::map<HWND, Subclass>;
  return *m;
}

HWND ToolWindow(const Tool &t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

bool Matches(const Tool &t, HWND hwnd, UINT_PTR id) { return t.hwnd == hwnd && t.id == id; }

// Returns the first tool with this pair of window and id, or -1. TTM_ADDTOOLA accepts duplicates,
// so a second one is reached only after the first is deleted.
int FindTool(TooltipData *d, const TOOLINFOA *ti) {
  for (size_t i = 0; i < d->tools.size(); ++i)
    if (Matches(d->tools[i], ti->hwnd, ti->uId)) return static_cast<int>(i);
  return -1;
}

// Tools are tried in the order they were added, so where rectangles overlap the earlier one wins.
// A TTF_IDISHWND tool covers its whole window and its rect is ignored.
int ToolAt(TooltipData *d, HWND hwnd, POINT client) {
  for (size_t i = 0; i < d->tools.size(); ++i) {
    const Tool &t = d->tools[i];
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
    } else if (t.hwnd == hwnd && PtInRect(&t.rect, client)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A callback tool's owner is asked by TTN_GETDISPINFOA each time. The answer is taken from a
// string resource first, then from lpszText, and last from szText, where strnlen bounds the read
// if there is no terminator.
std::string TextOf(HWND tip, const Tool &t) {
  if (!t.callback) return t.text;
  NMTTDISPINFOA info{};
  info.uFlags = t.flags;
  info.lParam = t.lParam;
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = t.id;
  info.hdr.code = TTN_GETDISPINFOA;
  SendMessageA(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
  if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText)) {
    std::string s;
    W32LoadStringText(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)), s);
    return s;
  }
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA) return info.lpszText;
  return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
}

// Both timers stop even when nothing is shown, which cancels a tip still waiting for its delay.
// The shown flag is cleared before TTN_POP goes out, so a TTM_POP sent from that handler returns
// early.
void Hide(HWND tip, TooltipData *d) {
  KillTimer(tip, kInitialTimer);
  KillTimer(tip, kAutopopTimer);
  if (!d->shown) return;
  d->shown = false;
  ShowWindow(tip, SW_HIDE);
  if (d->current >= 0 && d->current < static_cast<int>(d->tools.size())) {
    NMHDR hdr{tip, d->tools[static_cast<size_t>(d->current)].id, TTN_POP};
    SendMessageA(d->tools[static_cast<size_t>(d->current)].hwnd, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
  }
}

void Show(HWND tip, TooltipData *d) {
  if (d->current < 0 || !d->active) return;
  const Tool &t = d->tools[static_cast<size_t>(d->current)];
  d->shownText = TextOf(tip, t);
  if (d->shownText.empty()) return;
  SetWindowTextA(tip, d->shownText.c_str());  // the tip's window text is the text it shows
  SIZE s = TextSize(d->font, d->shownText);
  POINT at;
  GetCursorPos(&at);
  // The extra 8 and 4 pixels are the margins WM_PAINT takes off again, 4 at each side and 2 above
  // and below: a text of 100 by 16 gets a window of 108 by 20.
  SetWindowPos(tip, HWND_TOPMOST, at.x, at.y + 20, s.cx + 8, s.cy + 4, SWP_NOACTIVATE);
  NMHDR hdr{tip, t.id, TTN_SHOW};
  SendMessageA(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  InvalidateRect(tip, nullptr, TRUE);
  d->shown = true;
  SetTimer(tip, kAutopopTimer, d->autopop, nullptr);
}

void Relay(HWND tip, TooltipData *d, const MSG *m) {
  if (!m) return;
  switch (m->message) {
    case WM_MOUSEMOVE: {
      int tool = ToolAt(d, m->hwnd, POINT{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)});
      // Moves within one tool do nothing, so the delay runs from entering it, and a tip closed by
      // a click or its timer stays closed until the pointer reaches another tool or leaves.
      if (tool == d->current) return;
      // Hide must come before current changes, because it sends TTN_POP to the tool that current
      // names.
      Hide(tip, d);
      d->current = tool;
      if (tool >= 0 && d->active) SetTimer(tip, kInitialTimer, d->initial, nullptr);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
      Hide(tip, d);
      if (m->message == WM_MOUSELEAVE) d->current = -1;
      return;
  }
}

LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  std::vector<HWND> tips;
  {
    // The procedure and the list are copied and the lock is released before messages are sent: a
    // handler may add a tool or destroy a tooltip, and Listen and StopListening take this same
    // mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(g_subMutex);
    auto it = Subclassed().find(h);
    if (it == Subclassed().end()) return DefWindowProcA(h, msg, wParam, lParam);
    proc = it->second.proc;
    tips = it->second.tips;
  }
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE) {
    MSG m{h, msg, wParam, lParam, 0, {0, 0}};
    for (HWND tip : tips)
      if (IsWindow(tip)) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  // The entry goes with the window, so a later window given the same handle value is not taken for
  // a subclassed one. The local proc still serves the final call.
  if (msg == WM_NCDESTROY) {
    std::lock_guard<std::mutex> lock(g_subMutex);
    Subclassed().erase(h);
    SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  }
  return CallWindowProcA(proc, h, msg, wParam, lParam);
}

// A window is subclassed once, however many tooltips listen to it. Hooking it twice would save
// SubclassProc as its own previous procedure, and it would call itself without end.
void Listen(HWND tip, HWND window) {
  if (!window) return;
  std::lock_guard<std::mutex> lock(g_subMutex);
  auto it = Subclassed().find(window);
  if (it == Subclassed().end()) {
    Subclass s;
    s.proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    s.tips.push_back(tip);
    Subclassed()[window] = s;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
  } else if (std::find(it->second.tips.begin(), it->second.tips.end(), tip) == it->second.tips.end()) {
    it->second.tips.push_back(tip);
  }
}

// The windows stay subclassed even when their list is now empty, and pass their messages on; their
// entries go at WM_NCDESTROY.
void StopListening(HWND tip) {
  std::lock_guard<std::mutex> lock(g_subMutex);
  for (auto &entry : Subclassed()) {
    auto &tips = entry.second.tips;
    tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
  }
}

void CopyIn(Tool *t, const TOOLINFOA *ti) {
  t->flags = ti->uFlags;
  t->hwnd = ti->hwnd;
  t->id = ti->uId;
  t->rect = ti->rect;
  t->hinst = ti->hinst;
  t->callback = ti->lpszText == LPSTR_TEXTCALLBACKA;
  t->text.clear();
  if (!t->callback && ti->lpszText) {
    if (IS_INTRESOURCE(ti->lpszText))
      W32LoadStringText(ti->hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(ti->lpszText)), t->text);
    else
      t->text = ti->lpszText;
  }
  // A shorter structure ends before lParam, so the field is read only when cbSize covers it.
  t->lParam = ti->cbSize >= sizeof(TOOLINFOA) ? ti->lParam : 0;
}

bool ValidInfo(const TOOLINFOA *ti) { return ti && ti->cbSize >= offsetof(TOOLINFOA, lParam); }

LRESULT CALLBACK TooltipProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  TooltipData *d = EnsureData<TooltipData>(h);
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) return fr;
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) {
        FillSolid(dc, r, GetSysColor(COLOR_INFOBK));
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
        RECT t = r;
        InflateRect(&t, -4, -2);
        UINT f = DT_LEFT | DT_SINGLELINE | DT_VCENTER;
        if (GetWindowLongA(h, GWL_STYLE) & TTS_NOPREFIX) f |= DT_NOPREFIX;
        DrawTextIn(dc, d->font, d->shownText, t, f, GetSysColor(COLOR_INFOTEXT));
      });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    // Lets mouse messages through to the window beneath, so the popup does not take the pointer
    // from its tool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_TIMER:
      if (wParam == kInitialTimer) {
        KillTimer(h, kInitialTimer);
        Show(h, d);
      } else if (wParam == kAutopopTimer) {
        Hide(h, d);
      }
      return 0;
    case TTM_ACTIVATE:
      d->active = wParam != 0;
      if (!d->active) Hide(h, d);
      return 0;
    case TTM_SETDELAYTIME: {
      // The low word is read as signed, and a negative value such as -1 gives the double-click
      // time. With TTDT_AUTOMATIC and 400 the tip waits 400 ms and stays for 4000.
      UINT v = static_cast<int>(static_cast<short>(LOWORD(lParam))) < 0 ? GetDoubleClickTime() : LOWORD(lParam);
      if (wParam == TTDT_INITIAL) d->initial = v;
      else if (wParam == TTDT_AUTOPOP) d->autopop = v;
      else if (wParam == TTDT_AUTOMATIC) {
        d->initial = v;
        d->autopop = v * 10;
      }
      return 0;
    }
    case TTM_ADDTOOLA: {
      auto *ti = reinterpret_cast<const TOOLINFOA *>(lParam);
      if (!ValidInfo(ti) || !ti->hwnd) return FALSE;
      Tool t;
      CopyIn(&t, ti);
      d->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) Listen(h, ToolWindow(t));
      return TRUE;
    }
    case TTM_DELTOOLA: {
      auto *ti = reinterpret_cast<const TOOLINFOA *>(lParam);
      if (!ValidInfo(ti)) return 0;
      int i = FindTool(d, ti);
      if (i < 0) return 0;
      // Hide reads the current tool to send TTN_POP, so it runs before the erase. Deleting tool 0
      // while tool 2 is current moves current to 1, the same tool's new place.
      if (i == d->current) {
        Hide(h, d);
        d->current = -1;
      } else if (i < d->current) {
        --d->current;
      }
      d->tools.erase(d->tools.begin() + i);
      return 0;
    }
    case TTM_NEWTOOLRECTA:
    case TTM_UPDATETIPTEXTA: {
      auto *ti = reinterpret_cast<const TOOLINFOA *>(lParam);
      if (!ValidInfo(ti)) return 0;
      int i = FindTool(d, ti);
      if (i < 0) return 0;
      Tool &t = d->tools[static_cast<size_t>(i)];
      if (msg == TTM_NEWTOOLRECTA) {
        t.rect = ti->rect;
      } else {
        // CopyIn replaces every field, so it fills a copy from which only the text and the
        // callback mark are taken; flags, rectangle and lParam stay.
        Tool fresh = t;
        CopyIn(&fresh, ti);
        t.text = fresh.text;
        t.callback = fresh.callback;
        if (d->shown && i == d->current) {
          d->shownText = TextOf(h, t);
          InvalidateRect(h, nullptr, TRUE);
        }
      }
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      auto *ti = reinterpret_cast<TOOLINFOA *>(lParam);
      if (!ValidInfo(ti)) return FALSE;
      int i = FindTool(d, ti);
      if (i < 0) return FALSE;
      const Tool &t = d->tools[static_cast<size_t>(i)];
      ti->uFlags = t.flags;
      ti->rect = t.rect;
      ti->hinst = t.hinst;
      // The text is copied with its terminator, so the caller's buffer needs room for both. A null
      // lpszText gets no text unless the tool is a callback one.
      if (t.callback) ti->lpszText = LPSTR_TEXTCALLBACKA;
      else if (ti->lpszText) std::copy(t.text.c_str(), t.text.c_str() + t.text.size() + 1, ti->lpszText);
      if (ti->cbSize >= sizeof(TOOLINFOA)) ti->lParam = t.lParam;
      return TRUE;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(d->tools.size());
    case TTM_RELAYEVENT: Relay(h, d, reinterpret_cast<const MSG *>(lParam)); return 0;
    case TTM_POP: Hide(h, d); return 0;
    case WM_DESTROY: StopListening(h); break;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

void RegisterTooltipClass() { RegisterClassOnce(TOOLTIPS_CLASS, TooltipProc, CS_SAVEBITS, nullptr, nullptr); }

}  // namespace w32c
