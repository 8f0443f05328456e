// The LISTBOX class: single and multiple selection, sorting, item data, owner drawing, searching.
#include "controls_internal.h"
#include "list_items.h"
#include "list_rows.h"

#include <win32/utf.h>

#include <algorithm>

namespace w32c {
namespace {

struct ListBoxData : WindowData {
  ItemList items;
  int current = -1;  // single selection: the selected item; multiple: the caret
  int anchor = -1;
  int top = 0;
  int itemHeight = 0;
  bool focused = false;
  bool tracking = false;
  HFONT font = nullptr;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool MultiSel(HWND h) { return (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool HasStrings(HWND h) {
  DWORD s = Style(h);
  return !(s & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (s & LBS_HASSTRINGS);
}

int ItemHeight(HWND h, ListBoxData *d) {
  if (d->itemHeight <= 0) {
    d->itemHeight = LineHeight(d->font);
    if (Style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_LISTBOX;
      mis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
      mis.itemHeight = static_cast<UINT>(d->itemHeight);
      SendMessageA(GetParent(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
      if (mis.itemHeight > 0) d->itemHeight = static_cast<int>(mis.itemHeight);
    }
  }
  return d->itemHeight;
}

int VisibleRows(HWND h, ListBoxData *d) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, (r.bottom - r.top) / ItemHeight(h, d));
}

void UpdateScrollBar(HWND h, ListBoxData *d) {
  if (Style(h) & WS_VSCROLL) SetRowScrollBar(h, d->top, VisibleRows(h, d), d->items.count(), TRUE);
}

void SetTop(HWND h, ListBoxData *d, int top) {
  top = ClampTopRow(top, VisibleRows(h, d), d->items.count());
  if (top == d->top) return;
  d->top = top;
  UpdateScrollBar(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

void EnsureVisible(HWND h, ListBoxData *d, int index) {
  if (index >= 0) SetTop(h, d, TopRowShowing(index, d->top, VisibleRows(h, d), d->items.count()));
}

void Redraw(HWND h, ListBoxData *d) {
  UpdateScrollBar(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

// Selects one item (single selection), or moves the caret and selects it alone (multiple).
void SelectOnly(HWND h, ListBoxData *d, int index) {
  if (MultiSel(h))
    for (int i = 0; i < d->items.count(); ++i) d->items.at(i).selected = i == index;
  d->current = index;
  d->anchor = index;
  EnsureVisible(h, d, index);
  InvalidateRect(h, nullptr, TRUE);
}

void NotifySel(HWND h) {
  if (Style(h) & LBS_NOTIFY) NotifyCommand(h, LBN_SELCHANGE);
}

int HitItem(HWND h, ListBoxData *d, int y) {
  int i = d->top + y / ItemHeight(h, d);
  return d->items.valid(i) && y >= 0 ? i : -1;
}

// The item the focus mark stands on: the caret, or the first item while there is none (also the first item's
// place in an empty list).
int CaretItem(ListBoxData *d) { return std::max(d->current, 0); }

void PaintList(HWND h, ListBoxData *d, HDC dc, const RECT &client) {
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &client, bg);
  int ih = ItemHeight(h, d);
  bool owner = (Style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  COLORREF text = GetTextColor(dc);
  for (int i = d->top; i < d->items.count(); ++i) {
    int y = (i - d->top) * ih;
    if (y >= client.bottom) break;
    RECT r{client.left, y, client.right, y + ih};
    bool sel = MultiSel(h) ? d->items.at(i).selected : i == d->current;
    if (owner) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_LISTBOX;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
      dis.itemID = static_cast<UINT>(i);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (sel ? ODS_SELECTED : 0) | (d->focused && i == CaretItem(d) ? ODS_FOCUS : 0);
      dis.hwndItem = h;
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = d->items.at(i).data;
      SendMessageA(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (sel) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    RECT tr = r;
    tr.left += 2;
    DrawTextIn(dc, d->font, d->items.at(i).text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS,
               sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : (IsWindowEnabled(h) ? text : GetSysColor(COLOR_GRAYTEXT)));
    if (d->focused && i == CaretItem(d)) DrawFocusRect(dc, &r);
  }
  if (d->focused && d->items.count() == 0) {
    RECT r{client.left, 0, client.right, ih};
    DrawFocusRect(dc, &r);
  }
}

void ClickItem(HWND h, ListBoxData *d, int i, WPARAM keys) {
  if (i < 0) return;
  DWORD style = Style(h);
  if (style & LBS_NOSEL) return;
  if (style & LBS_MULTIPLESEL) {
    d->items.at(i).selected = !d->items.at(i).selected;
    d->current = i;
  } else if (style & LBS_EXTENDEDSEL) {
    if ((keys & MK_SHIFT) && d->anchor >= 0) {
      int a = std::min(d->anchor, i), b = std::max(d->anchor, i);
      for (int k = 0; k < d->items.count(); ++k)
        d->items.at(k).selected = (k >= a && k <= b) || ((keys & MK_CONTROL) && d->items.at(k).selected);
      d->current = i;
    } else if (keys & MK_CONTROL) {
      d->items.at(i).selected = !d->items.at(i).selected;
      d->current = d->anchor = i;
    } else {
      SelectOnly(h, d, i);
    }
  } else {
    if (d->current == i) return;
    SelectOnly(h, d, i);
  }
  EnsureVisible(h, d, i);
  InvalidateRect(h, nullptr, TRUE);
  NotifySel(h);
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListBoxData *d = EnsureData<ListBoxData>(h);
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) {
    if (msg == WM_SETFONT) d->itemHeight = 0;
    return fr;
  }
  bool sorted = (Style(h) & LBS_SORT) != 0;
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintList(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE: UpdateScrollBar(h, d); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      d->focused = true;
      InvalidateRect(h, nullptr, TRUE);
      if (Style(h) & LBS_NOTIFY) NotifyCommand(h, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      InvalidateRect(h, nullptr, TRUE);
      if (Style(h) & LBS_NOTIFY) NotifyCommand(h, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      ClickItem(h, d, HitItem(h, d, GET_Y_LPARAM(lParam)), wParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (HitItem(h, d, GET_Y_LPARAM(lParam)) >= 0 && (Style(h) & LBS_NOTIFY)) NotifyCommand(h, LBN_DBLCLK);
      return 0;
    case WM_MOUSEWHEEL: SetTop(h, d, d->top - WheelRows(wParam)); return 0;
    case WM_VSCROLL: SetTop(h, d, RequestedTopRow(wParam, d->top, VisibleRows(h, d), d->items.count())); return 0;
    case WM_KEYDOWN: {
      if (wParam == VK_SPACE) {
        if (Style(h) & LBS_MULTIPLESEL && d->items.valid(CaretItem(d))) ClickItem(h, d, CaretItem(d), MK_CONTROL);
        return 0;
      }
      int target = NavigationTarget(wParam, d->current, VisibleRows(h, d), d->items.count());
      if (target < 0) return 0;
      if (target == d->current && !MultiSel(h)) return 0;
      if (Style(h) & LBS_MULTIPLESEL) {
        d->current = target;
        EnsureVisible(h, d, target);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
      }
      ClickItem(h, d, target, GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0);
      return 0;
    }
    case WM_CHAR: {
      if (wParam < 0x20) return 0;
      std::string typed;
      W32AppendUtf8(typed, static_cast<char32_t>(wParam));
      int i = d->items.find(d->current, typed, false);
      if (i >= 0) ClickItem(h, d, i, 0);
      return 0;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      std::string text = HasStrings(h) && lParam ? reinterpret_cast<const char *>(lParam) : "";
      int i = msg == LB_ADDSTRING ? d->items.add(text, sorted && HasStrings(h))
                                  : d->items.insert(static_cast<int>(wParam), text);
      if (i < 0) return LB_ERR;
      if (!HasStrings(h)) d->items.at(i).data = static_cast<ULONG_PTR>(lParam);
      if (d->current >= i && !MultiSel(h)) ++d->current;
      Redraw(h, d);
      return i;
    }
    case LB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (!d->items.remove(i)) return LB_ERR;
      if (d->current == i) d->current = -1;
      else if (d->current > i) --d->current;
      SetTop(h, d, d->top);
      Redraw(h, d);
      return d->items.count();
    }
    case LB_RESETCONTENT:
      d->items.clear();
      d->current = d->anchor = -1;
      d->top = 0;
      Redraw(h, d);
      return 0;
    case LB_GETCOUNT: return d->items.count();
    case LB_GETCURSEL:
      if (MultiSel(h)) return d->current;
      return d->current;
    case LB_SETCURSEL: {
      if (MultiSel(h)) return LB_ERR;
      int i = static_cast<int>(wParam);
      if (!d->items.valid(i)) {
        d->current = -1;
        InvalidateRect(h, nullptr, TRUE);
        return LB_ERR;
      }
      SelectOnly(h, d, i);
      return i;
    }
    case LB_SETSEL: {
      if (!MultiSel(h)) return LB_ERR;
      int i = static_cast<int>(lParam);
      if (i == -1) {
        for (int k = 0; k < d->items.count(); ++k) d->items.at(k).selected = wParam != 0;
      } else {
        if (!d->items.valid(i)) return LB_ERR;
        d->items.at(i).selected = wParam != 0;
        d->current = i;
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(wParam);
      if (!d->items.valid(i)) return LB_ERR;
      return MultiSel(h) ? d->items.at(i).selected : i == d->current;
    }
    case LB_GETSELCOUNT: {
      if (!MultiSel(h)) return LB_ERR;
      int n = 0;
      for (int k = 0; k < d->items.count(); ++k) n += d->items.at(k).selected;
      return n;
    }
    case LB_GETSELITEMS: {
      if (!MultiSel(h)) return LB_ERR;
      int n = 0;
      int *out = reinterpret_cast<int *>(lParam);
      for (int k = 0; k < d->items.count() && n < static_cast<int>(wParam); ++k)
        if (d->items.at(k).selected) out[n++] = k;
      return n;
    }
    case LB_GETTEXT: return d->items.copyText(static_cast<int>(wParam), HasStrings(h), lParam);
    case LB_GETTEXTLEN: return d->items.textLength(static_cast<int>(wParam), HasStrings(h));
    case LB_GETITEMDATA: return d->items.itemData(static_cast<int>(wParam));
    case LB_SETITEMDATA: return d->items.setItemData(static_cast<int>(wParam), static_cast<ULONG_PTR>(lParam));
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      std::string text = lParam ? reinterpret_cast<const char *>(lParam) : "";
      int i = d->items.find(static_cast<int>(wParam), text, msg == LB_FINDSTRINGEXACT);
      if (i < 0) return LB_ERR;
      if (msg == LB_SELECTSTRING) {
        if (MultiSel(h)) return LB_ERR;
        SelectOnly(h, d, i);
      }
      return i;
    }
    case LB_GETTOPINDEX: return d->top;
    case LB_SETTOPINDEX:
      if (!d->items.valid(static_cast<int>(wParam)) && wParam != 0) return LB_ERR;
      SetTop(h, d, static_cast<int>(wParam));
      return 0;
    case LB_GETCARETINDEX: return d->current;
    case LB_SETCARETINDEX:
      if (!d->items.valid(static_cast<int>(wParam))) return LB_ERR;
      d->current = static_cast<int>(wParam);
      EnsureVisible(h, d, d->current);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(h, d);
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      d->itemHeight = LOWORD(lParam);
      Redraw(h, d);
      return 0;
    case LB_GETITEMRECT: {
      int i = static_cast<int>(wParam);
      if (!d->items.valid(i) || !lParam) return LB_ERR;
      RECT c;
      GetClientRect(h, &c);
      int ih = ItemHeight(h, d);
      *reinterpret_cast<RECT *>(lParam) = RECT{c.left, (i - d->top) * ih, c.right, (i - d->top + 1) * ih};
      return 0;
    }
    // Items are drawn with tabs expanded every eight average characters; other stops are not kept.
    case LB_SETTABSTOPS: return wParam == 0 ? TRUE : FALSE;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

void RegisterListBoxClass() { RegisterClassOnce("ListBox", ListBoxProc, CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c
