// The tab control: a row of tabs over a display area, selection with mouse and keys. A single row whose
// tabs do not fit shows an up-down control at its right end that scrolls the row one tab at a time.
#include "controls_internal.h"

#include <algorithm>
#include <vector>

namespace w32c {
namespace {

struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
};

struct TabData : WindowData {
  std::vector<Tab> tabs;
  int current = -1;
  bool focused = false;
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  int first = 0;             // the first tab shown when the row scrolls
  HWND scroller = nullptr;   // the up-down of an overflowing row, made when first needed
  bool scrolling = false;    // the row overflows and shows the up-down
};

constexpr int kRowLeft = 2;

int RowHeight(TabData *d) { return LineHeight(d->font) + 6; }

std::vector<int> TabWidths(TabData *d) {
  std::vector<int> out;
  for (const Tab &t : d->tabs) out.push_back(TextSize(d->font, StripMnemonic(t.text, nullptr)).cx + 12);
  return out;
}

int ClientWidth(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  return c.right - c.left;
}

bool Overflows(HWND h, TabData *d) {
  if (GetWindowLongA(h, GWL_STYLE) & TCS_MULTILINE) return false;
  int total = kRowLeft;
  for (int w : TabWidths(d)) total += w;
  return total > ClientWidth(h);
}

SIZE ScrollerSize(TabData *d) {
  int side = RowHeight(d) - 2;
  return SIZE{2 * side, side};
}

// Where the row ends: the client's right edge, or the left edge of the up-down while the row scrolls.
int RowRight(HWND h, TabData *d) {
  return d->scrolling ? ClientWidth(h) - ScrollerSize(d).cx : ClientWidth(h);
}

// The last first tab that still leaves the row filled: from it on every tab fits.
int LastFirst(HWND h, TabData *d) {
  std::vector<int> widths = TabWidths(d);
  int room = ClientWidth(h) - ScrollerSize(d).cx - kRowLeft;
  int first = static_cast<int>(widths.size());
  for (int used = 0; first > 0 && used + widths[static_cast<size_t>(first - 1)] <= room; --first)
    used += widths[static_cast<size_t>(first - 1)];
  return std::min(first, std::max(0, static_cast<int>(widths.size()) - 1));
}

std::vector<RECT> TabRects(HWND h, TabData *d) {
  std::vector<RECT> out;
  std::vector<int> widths = TabWidths(d);
  int x = kRowLeft;
  for (int i = 0; i < d->first && i < static_cast<int>(widths.size()); ++i) x -= widths[static_cast<size_t>(i)];
  int rh = RowHeight(d);
  for (int w : widths) {
    out.push_back(RECT{x, 2, x + w, 2 + rh});
    x += w;
  }
  (void)h;
  return out;
}

// A tab the user can see, so click: scrolled out to the left, or starting under the up-down, it is not.
bool Shown(HWND h, TabData *d, const RECT &r) { return r.left >= kRowLeft && r.left < RowRight(h, d); }

// The tab under a point of the client area, or -1.
int TabAt(HWND h, TabData *d, POINT p) {
  std::vector<RECT> rects = TabRects(h, d);
  for (size_t i = 0; i < rects.size(); ++i)
    if (Shown(h, d, rects[i]) && p.x < RowRight(h, d) && PtInRect(&rects[i], p)) return static_cast<int>(i);
  return -1;
}

// Shows or hides the up-down as the row overflows or fits, and keeps the first tab in its range.
void Layout(HWND h, TabData *d) {
  bool overflow = Overflows(h, d);
  if (overflow && !d->scroller) {
    d->scroller = CreateWindowExA(0, UPDOWN_CLASS, "", WS_CHILD | UDS_HORZ, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
  }
  if (!overflow) d->first = 0;
  d->scrolling = overflow && d->scroller;
  if (!d->scroller) return;
  int last = overflow ? LastFirst(h, d) : 0;
  d->first = std::clamp(d->first, 0, last);
  SIZE s = ScrollerSize(d);
  SetWindowPos(d->scroller, nullptr, ClientWidth(h) - s.cx, 2 + RowHeight(d) - s.cy - 2, s.cx, s.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (overflow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  SendMessageA(d->scroller, UDM_SETRANGE32, 0, last);
  SendMessageA(d->scroller, UDM_SETPOS32, 0, d->first);
  InvalidateRect(h, nullptr, TRUE);
}

// Scrolls the row so that the tab lies whole in it (as far as the row is wide enough).
void ScrollTo(HWND h, TabData *d, int index) {
  if (!d->scrolling || index < 0) return;
  std::vector<int> widths = TabWidths(d);
  if (index >= static_cast<int>(widths.size())) return;
  int room = RowRight(h, d) - kRowLeft;
  int first = std::min(d->first, index);
  auto span = [&](int from) {
    int w = 0;
    for (int i = from; i <= index; ++i) w += widths[static_cast<size_t>(i)];
    return w;
  };
  while (first < index && span(first) > room) ++first;
  if (first == d->first) return;
  d->first = first;
  Layout(h, d);
}

bool Choose(HWND h, TabData *d, int index) {
  if (index == d->current || index < 0 || index >= static_cast<int>(d->tabs.size())) return false;
  NMHDR hdr{};
  if (NotifyParent(h, &hdr, TCN_SELCHANGING)) return false;  // the parent keeps the current tab
  d->current = index;
  ScrollTo(h, d, index);
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, &hdr, TCN_SELCHANGE);
  return true;
}

// The siblings beneath the strip that it shows through its display area (a property sheet's page) are left
// to draw themselves there.
void ExcludeSiblingsBeneath(HWND h, HDC dc) {
  for (HWND s = GetWindow(h, GW_HWNDNEXT); s; s = GetWindow(s, GW_HWNDNEXT)) {
    if (!IsWindowVisible(s)) continue;
    RECT r;
    GetWindowRect(s, &r);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT *>(&r), 2);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
}

void PaintTabs(HWND h, TabData *d, HDC dc, const RECT &client) {
  ExcludeSiblingsBeneath(h, dc);
  if (d->scrolling) {  // the up-down paints itself
    RECT arrows;
    GetWindowRect(d->scroller, &arrows);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT *>(&arrows), 2);
    ExcludeClipRect(dc, arrows.left, arrows.top, arrows.right, arrows.bottom);
  }
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &client, bg);
  int rh = RowHeight(d);
  RECT body = client;
  body.top += rh;
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
  std::vector<RECT> rects = TabRects(h, d);
  // The row ends where the up-down begins; a tab half under it is cut there.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, RowRight(h, d), client.bottom);
  for (size_t i = static_cast<size_t>(std::max(d->first, 0)); i < rects.size(); ++i) {
    RECT r = rects[i];
    bool sel = static_cast<int>(i) == d->current;
    if (sel) InflateRect(&r, 2, 2);
    r.bottom = sel ? body.top + 1 : body.top;
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    RECT t = r;
    t.top += 1;
    DrawTextIn(dc, d->font, d->tabs[i].text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
               GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (sel && d->focused) {
      RECT f = t;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
  }
  RestoreDC(dc, saved);
}

void CopyOut(const Tab &t, TCITEMA *item) {
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    size_t n = std::min(t.text.size(), static_cast<size_t>(item->cchTextMax - 1));
    std::copy_n(t.text.data(), n, item->pszText);
    item->pszText[n] = 0;
  }
  if (item->mask & TCIF_IMAGE) item->iImage = t.image;
  if (item->mask & TCIF_PARAM) item->lParam = t.param;
}

void CopyIn(Tab *t, const TCITEMA *item) {
  if ((item->mask & TCIF_TEXT) && item->pszText) t->text = item->pszText;
  if (item->mask & TCIF_IMAGE) t->image = item->iImage;
  if (item->mask & TCIF_PARAM) t->param = item->lParam;
}

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  TabData *d = EnsureData<TabData>(h);
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) {
    if (msg == WM_SETFONT) Layout(h, d);  // the tabs' widths follow the font
    return fr;
  }
  int count = static_cast<int>(d->tabs.size());
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintTabs(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    // Only the tabs are the control's to the mouse: the page shown in the display area (a sibling beneath the
    // strip) takes the clicks there.
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(h, &p);
      return TabAt(h, d, p) >= 0 ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS: d->focused = true; InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_KILLFOCUS: d->focused = false; InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_SIZE:
      Layout(h, d);
      return 0;
    case WM_STYLECHANGED: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      Layout(h, d);
      return r;
    }
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == d->scroller && d->scroller && LOWORD(wParam) == SB_THUMBPOSITION) {
        d->first = static_cast<short>(HIWORD(wParam));
        Layout(h, d);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      int i = TabAt(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (i >= 0) {
        if (GetWindowLongA(h, GWL_STYLE) & TCS_FOCUSONBUTTONDOWN) SetFocus(h);
        NMHDR hdr{};
        NotifyParent(h, &hdr, NM_CLICK);
        Choose(h, d, i);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) Choose(h, d, d->current - 1);
      else if (wParam == VK_RIGHT) Choose(h, d, d->current + 1);
      else if (wParam == VK_HOME) Choose(h, d, 0);
      else if (wParam == VK_END) Choose(h, d, count - 1);
      return 0;
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEMA: {
      auto *item = reinterpret_cast<const TCITEMA *>(lParam);
      int at = static_cast<int>(wParam);
      if (!item || at < 0) return -1;
      at = std::min(at, count);
      Tab t;
      CopyIn(&t, item);
      d->tabs.insert(d->tabs.begin() + at, t);
      if (d->current < 0) d->current = 0;
      else if (d->current >= at && count > 0) ++d->current;
      Layout(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case TCM_SETITEMA:
    case TCM_GETITEMA: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count || !lParam) return FALSE;
      if (msg == TCM_SETITEMA) {
        CopyIn(&d->tabs[static_cast<size_t>(i)], reinterpret_cast<const TCITEMA *>(lParam));
        Layout(h, d);
        InvalidateRect(h, nullptr, TRUE);
      } else {
        CopyOut(d->tabs[static_cast<size_t>(i)], reinterpret_cast<TCITEMA *>(lParam));
      }
      return TRUE;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return FALSE;
      d->tabs.erase(d->tabs.begin() + i);
      if (d->current == i) d->current = d->tabs.empty() ? -1 : std::min(i, static_cast<int>(d->tabs.size()) - 1);
      else if (d->current > i) --d->current;
      Layout(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      d->tabs.clear();
      d->current = -1;
      Layout(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return d->current;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return -1;
      int old = d->current;
      d->current = i;
      ScrollTo(h, d, i);
      InvalidateRect(h, nullptr, TRUE);
      return msg == TCM_SETCURSEL ? old : 0;
    }
    case TCM_GETITEMRECT: {
      std::vector<RECT> rects = TabRects(h, d);
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count || !lParam) return FALSE;
      *reinterpret_cast<RECT *>(lParam) = rects[static_cast<size_t>(i)];
      return TRUE;
    }
    case TCM_HITTEST: {
      auto *info = reinterpret_cast<TCHITTESTINFO *>(lParam);
      if (!info) return -1;
      int i = TabAt(h, d, info->pt);
      info->flags = i >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
      return i;
    }
    case TCM_ADJUSTRECT: {
      // The display area below the tab row and inside the raised border, or the reverse.
      RECT *r = reinterpret_cast<RECT *>(lParam);
      if (!r) return 0;
      int rh = RowHeight(d);
      if (wParam) {
        InflateRect(r, 2, 2);
        r->top -= rh;
      } else {
        r->top += rh;
        InflateRect(r, -2, -2);
      }
      return 0;
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = d->images;
      d->images = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

void RegisterTabClass() { RegisterClassOnce(WC_TABCONTROL, TabProc, CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c
