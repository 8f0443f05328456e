// The list view in report style: columns with a header row, items with sub-item texts, images and data,
// selection and focus states with their notifications, sorting, hit testing, keyboard and mouse.
#include "controls_internal.h"
#include "list_rows.h"

#include <win32/kernel.h>

#include <algorithm>
#include <vector>

namespace w32c {
namespace {

struct Column {
  std::string text;
  int width = 60;
  int fmt = LVCFMT_LEFT;
};

struct Item {
  std::vector<std::string> texts{std::string()};
  int image = -1;
  LPARAM param = 0;
  UINT state = 0;
};

struct ListViewData : WindowData {
  std::vector<Column> columns;
  std::vector<Item> items;
  int top = 0;
  int left = 0;  // the first pixel column shown: columns wider than the list scroll sideways
  int mark = -1;  // selection mark: anchor of shift selections
  bool focused = false;
  COLORREF back = 0, textBack = 0, text = 0;
  DWORD exStyle = 0;
  HIMAGELIST small = nullptr, normal = nullptr, stateImages = nullptr;
  HFONT font = nullptr;
  bool rowBarAlways = false;  // made with WS_VSCROLL: the vertical bar stays, also while every row shows
  bool updatingBars = false;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
int RowHeight(ListViewData *d) {
  int h = LineHeight(d->font) + 2;
  if (d->small) {
    int cx, cy;
    ImageList_GetIconSize(d->small, &cx, &cy);
    h = std::max(h, cy + 1);
  }
  return h;
}
int HeaderHeight(HWND h, ListViewData *d) { return (Style(h) & LVS_NOCOLUMNHEADER) ? 0 : LineHeight(d->font) + 6; }
int Count(ListViewData *d) { return static_cast<int>(d->items.size()); }
bool Valid(ListViewData *d, int i) { return i >= 0 && i < Count(d); }

int VisibleRows(HWND h, ListViewData *d) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, (r.bottom - r.top - HeaderHeight(h, d)) / RowHeight(d));
}

int ColumnsWidth(ListViewData *d) {
  int width = 0;
  for (const Column &col : d->columns) width += col.width;
  return width;
}

// Columns wider than the list: a horizontal scroll bar shows, as long as they are.
void UpdateColumnScroll(HWND h, ListViewData *d) {
  RECT r;
  GetClientRect(h, &r);
  const int total = ColumnsWidth(d);
  const bool wide = total > r.right;
  if (wide != ((Style(h) & WS_HSCROLL) != 0)) {
    ShowScrollBar(h, SB_HORZ, wide);
    GetClientRect(h, &r);
  }
  d->left = std::clamp(d->left, 0, std::max(0, total - static_cast<int>(r.right)));
  if (!wide) return;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, total - 1, static_cast<UINT>(std::max<LONG>(1, r.right)), d->left,
                0};
  SetScrollInfo(h, SB_HORZ, &si, TRUE);
}

// More rows than the list shows: a vertical scroll bar shows, as long as there are.
void ShowRowBar(HWND h, ListViewData *d) {
  const bool tall = d->rowBarAlways || Count(d) > VisibleRows(h, d);
  if (tall != ((Style(h) & WS_VSCROLL) != 0)) ShowScrollBar(h, SB_VERT, tall);
}

void UpdateScroll(HWND h, ListViewData *d) {
  if (d->updatingBars) return;  // a bar shown or hidden resizes the client area and comes back here
  d->updatingBars = true;
  // Each bar takes room from the other's direction: settled in two rounds.
  for (int round = 0; round < 2; ++round) {
    ShowRowBar(h, d);
    UpdateColumnScroll(h, d);
  }
  d->updatingBars = false;
  d->top = ClampTopRow(d->top, VisibleRows(h, d), Count(d));
  if (Style(h) & WS_VSCROLL) SetRowScrollBar(h, d->top, VisibleRows(h, d), Count(d), TRUE);
}

// A WM_HSCROLL: the columns move by a few pixels a line, by the width shown a page.
void ScrollColumns(HWND h, ListViewData *d, WPARAM wParam) {
  RECT r;
  GetClientRect(h, &r);
  const int step = 8;
  const WORD code = LOWORD(wParam);
  const int left = code == SB_LINELEFT    ? d->left - step
                   : code == SB_LINERIGHT ? d->left + step
                                          : RequestedTopRow(wParam, d->left, r.right, ColumnsWidth(d));
  const int shown = std::clamp(left, 0, std::max(0, ColumnsWidth(d) - static_cast<int>(r.right)));
  if (shown == d->left) return;
  d->left = shown;
  SetScrollPos(h, SB_HORZ, shown, TRUE);
  InvalidateRect(h, nullptr, TRUE);
}

void SetTop(HWND h, ListViewData *d, int top) {
  top = ClampTopRow(top, VisibleRows(h, d), Count(d));
  if (top == d->top) return;
  d->top = top;
  UpdateScroll(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

void EnsureVisible(HWND h, ListViewData *d, int i) {
  if (Valid(d, i)) SetTop(h, d, TopRowShowing(i, d->top, VisibleRows(h, d), Count(d)));
}

RECT ItemRect(HWND h, ListViewData *d, int i) {
  RECT c;
  GetClientRect(h, &c);
  int y = HeaderHeight(h, d) + (i - d->top) * RowHeight(d);
  return RECT{-d->left, y, std::max(ColumnsWidth(d) - d->left, static_cast<int>(c.right)), y + RowHeight(d)};
}

// The item with the focus state, or -1.
int FocusedItem(ListViewData *d) {
  int focus = -1;
  for (int k = 0; k < Count(d); ++k)
    if (d->items[static_cast<size_t>(k)].state & LVIS_FOCUSED) focus = k;
  return focus;
}

// Changes an item's state with LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED.
bool ChangeState(HWND h, ListViewData *d, int i, UINT state, UINT mask) {
  Item &it = d->items[static_cast<size_t>(i)];
  UINT next = (it.state & ~mask) | (state & mask);
  if (mask & LVIS_SELECTED && (Style(h) & LVS_SINGLESEL) && (next & LVIS_SELECTED)) {
    for (int k = 0; k < Count(d); ++k)
      if (k != i && (d->items[static_cast<size_t>(k)].state & LVIS_SELECTED)) ChangeState(h, d, k, 0, LVIS_SELECTED);
  }
  if (mask & LVIS_FOCUSED && (next & LVIS_FOCUSED)) {
    for (int k = 0; k < Count(d); ++k)
      if (k != i && (d->items[static_cast<size_t>(k)].state & LVIS_FOCUSED)) ChangeState(h, d, k, 0, LVIS_FOCUSED);
  }
  Item &item = d->items[static_cast<size_t>(i)];
  if (next == item.state) return true;
  NMLISTVIEW nm{};
  nm.iItem = i;
  nm.uNewState = next;
  nm.uOldState = item.state;
  nm.uChanged = LVIF_STATE;
  nm.lParam = item.param;
  if (NotifyParent(h, &nm.hdr, LVN_ITEMCHANGING)) return false;
  if (!Valid(d, i)) return false;
  d->items[static_cast<size_t>(i)].state = next;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, &nm.hdr, LVN_ITEMCHANGED);
  return true;
}

void SelectRange(HWND h, ListViewData *d, int a, int b) {
  if (a > b) std::swap(a, b);
  for (int k = 0; k < Count(d); ++k) ChangeState(h, d, k, (k >= a && k <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void SelectOnly(HWND h, ListViewData *d, int i) {
  for (int k = 0; k < Count(d); ++k)
    if (k != i) ChangeState(h, d, k, 0, LVIS_SELECTED);
  if (Valid(d, i)) ChangeState(h, d, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  d->mark = i;
}

int HitItem(HWND h, ListViewData *d, POINT p) {
  if (p.y < HeaderHeight(h, d)) return -1;
  int i = d->top + (p.y - HeaderHeight(h, d)) / RowHeight(d);
  if (!Valid(d, i)) return -1;
  int width = ColumnsWidth(d);
  if (!(d->exStyle & LVS_EX_FULLROWSELECT) && !d->columns.empty()) width = d->columns[0].width;
  const int x = p.x + d->left;
  return x >= 0 && x < width ? i : -1;
}

int StringWidth(ListViewData *d, const char *s) { return s ? TextSize(d->font, s).cx : 0; }

// Where a column's heading is drawn, in the column's cell of the header row (client coordinates): a title a
// little wider than its column's margins allow takes some of the margins before it is cut.
RECT HeadingRoom(ListViewData *d, const Column &c, const RECT &cell) {
  RECT t = cell;
  int spare = c.width - StringWidth(d, c.text.c_str());
  InflateRect(&t, -std::clamp(spare / 2, 1, 4), 0);
  return t;
}
UINT HeadingFormat(const Column &c) {
  UINT align = c.fmt == LVCFMT_RIGHT ? DT_RIGHT : c.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  return align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
}

void PaintList(HWND h, ListViewData *d, HDC dc, const RECT &client) {
  FillSolid(dc, client, d->back);
  HGDIOBJ of = SelectObject(dc, d->font ? d->font : DefaultFont());
  int hh = HeaderHeight(h, d);
  int x = -d->left;
  if (hh) {
    for (const Column &c : d->columns) {
      RECT r{x, 0, x + c.width, hh};
      DrawRaisedBox(dc, r, false);
      DrawTextIn(dc, d->font, c.text, HeadingRoom(d, c, r), HeadingFormat(c), GetSysColor(COLOR_BTNTEXT));
      x += c.width;
    }
    if (x < client.right) DrawRaisedBox(dc, RECT{x, 0, client.right + 2, hh}, false);
  }
  int rh = RowHeight(d);
  bool showSel = d->focused || (Style(h) & LVS_SHOWSELALWAYS);
  for (int i = d->top; i < Count(d); ++i) {
    int y = hh + (i - d->top) * rh;
    if (y >= client.bottom) break;
    const Item &it = d->items[static_cast<size_t>(i)];
    bool sel = (it.state & LVIS_SELECTED) && showSel;
    x = -d->left;
    for (size_t c = 0; c < d->columns.size(); ++c) {
      const Column &col = d->columns[c];
      RECT cell{x, y, x + col.width, y + rh};
      RECT t = cell;
      t.left += 2;
      if (c == 0 && d->small && it.image >= 0) {
        int cx, cy;
        ImageList_GetIconSize(d->small, &cx, &cy);
        ImageList_Draw(d->small, it.image, dc, cell.left + 1, y + (rh - cy) / 2, ILD_TRANSPARENT);
        t.left += cx + 2;
      }
      bool highlight = sel && (c == 0 || (d->exStyle & LVS_EX_FULLROWSELECT));
      const std::string &text = c < it.texts.size() ? it.texts[c] : std::string();
      if (highlight) {
        RECT hr = t;
        if (!(d->exStyle & LVS_EX_FULLROWSELECT)) {
          SIZE s = TextSize(d->font, text);
          hr.right = std::min(t.right, t.left + s.cx + 4);
        }
        FillSolid(dc, hr, GetSysColor(COLOR_HIGHLIGHT));
      } else if (d->textBack != CLR_NONE) {
        FillSolid(dc, t, d->textBack);
      }
      RECT tt = t;
      tt.left += 2;
      tt.right -= 2;
      UINT align = col.fmt == LVCFMT_RIGHT ? DT_RIGHT : col.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      DrawTextIn(dc, d->font, text, tt, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
                 highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : d->text);
      if (d->exStyle & LVS_EX_GRIDLINES) {
        HBRUSH grid = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FrameRect(dc, &cell, grid);
        DeleteObject(grid);
      }
      x += col.width;
    }
  }
  if (d->focused) {
    // The focus mark on the focused item, or on the first item's place while no item has the focus.
    RECT f = ItemRect(h, d, std::max(FocusedItem(d), 0));
    if (!(d->exStyle & LVS_EX_FULLROWSELECT) && !d->columns.empty()) f.right = d->columns[0].width - d->left;
    DrawFocusRect(dc, &f);
  }
  SelectObject(dc, of);
}

void NotifyActivate(HWND h, ListViewData *d, UINT code, int item, POINT p) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.ptAction = p;
  nm.lParam = Valid(d, item) ? d->items[static_cast<size_t>(item)].param : 0;
  if (GetKeyState(VK_SHIFT) < 0) nm.uKeyFlags |= 0x0004;
  if (GetKeyState(VK_CONTROL) < 0) nm.uKeyFlags |= 0x0001;
  NotifyParent(h, &nm.hdr, code);
}

bool Matches(const Item &it, const LVFINDINFOA &f) {
  if (f.flags & LVFI_PARAM) return it.param == f.lParam;
  if (!f.psz) return false;
  if (f.flags & LVFI_PARTIAL) return IsPrefixNoCase(f.psz, it.texts[0]);
  return EqualNoCase(f.psz, it.texts[0]);
}

void SetItemFields(ListViewData *d, Item &it, const LVITEMA &v) {
  if ((v.mask & LVIF_TEXT) && v.pszText != LPSTR_TEXTCALLBACKA) {
    size_t sub = static_cast<size_t>(std::max(0, v.iSubItem));
    if (it.texts.size() <= sub) it.texts.resize(sub + 1);
    it.texts[sub] = v.pszText ? v.pszText : "";
  }
  if (v.iSubItem == 0) {
    if (v.mask & LVIF_IMAGE) it.image = v.iImage;
    if (v.mask & LVIF_PARAM) it.param = v.lParam;
  }
  (void)d;
}

int InsertAt(HWND h, ListViewData *d, const LVITEMA &v) {
  int at = std::clamp(v.iItem, 0, Count(d));
  Item it;
  SetItemFields(d, it, LVITEMA{v.mask, at, 0, v.state, v.stateMask, v.pszText, v.cchTextMax, v.iImage, v.lParam, 0});
  DWORD style = Style(h);
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    at = 0;
    bool up = (style & LVS_SORTASCENDING) != 0;
    while (at < Count(d)) {
      int c = lstrcmpi(d->items[static_cast<size_t>(at)].texts[0].c_str(), it.texts[0].c_str());
      if (up ? c > 0 : c < 0) break;
      ++at;
    }
  }
  d->items.insert(d->items.begin() + at, it);
  if (d->mark >= at) ++d->mark;
  NMLISTVIEW nm{};
  nm.iItem = at;
  nm.lParam = it.param;
  NotifyParent(h, &nm.hdr, LVN_INSERTITEM);
  if ((v.mask & LVIF_STATE) && v.stateMask) ChangeState(h, d, at, v.state, v.stateMask);
  UpdateScroll(h, d);
  InvalidateRect(h, nullptr, TRUE);
  return at;
}

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListViewData *d = EnsureData<ListViewData>(h);
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) return fr;
  switch (msg) {
    case WM_CREATE:
      d->rowBarAlways = (reinterpret_cast<const CREATESTRUCTA *>(lParam)->style & WS_VSCROLL) != 0;
      d->back = GetSysColor(COLOR_WINDOW);
      d->textBack = GetSysColor(COLOR_WINDOW);
      d->text = GetSysColor(COLOR_WINDOWTEXT);
      return 0;
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintList(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE: UpdateScroll(h, d); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
      d->focused = true;
      InvalidateRect(h, nullptr, TRUE);
      NMHDR hdr{};
      NotifyParent(h, &hdr, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      d->focused = false;
      InvalidateRect(h, nullptr, TRUE);
      NMHDR hdr{};
      NotifyParent(h, &hdr, NM_KILLFOCUS);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      SetFocus(h);
      if (p.y < HeaderHeight(h, d)) {
        int x = -d->left;
        for (size_t c = 0; c < d->columns.size(); ++c) {
          if (p.x >= x && p.x < x + d->columns[c].width && msg == WM_LBUTTONDOWN && !(Style(h) & LVS_NOSORTHEADER)) {
            NMLISTVIEW nm{};
            nm.iItem = -1;
            nm.iSubItem = static_cast<int>(c);
            NotifyParent(h, &nm.hdr, LVN_COLUMNCLICK);
          }
          x += d->columns[c].width;
        }
        return 0;
      }
      int i = HitItem(h, d, p);
      if (msg != WM_LBUTTONDBLCLK) {
        bool ctrl = (wParam & MK_CONTROL) && !(Style(h) & LVS_SINGLESEL);
        bool shift = (wParam & MK_SHIFT) && !(Style(h) & LVS_SINGLESEL);
        if (i < 0) {
          if (!ctrl && !shift && msg == WM_LBUTTONDOWN) SelectOnly(h, d, -1);
        } else if (shift && d->mark >= 0) {
          SelectRange(h, d, d->mark, i);
          ChangeState(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
        } else if (ctrl) {
          ChangeState(h, d, i, ((d->items[static_cast<size_t>(i)].state & LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                      LVIS_SELECTED | LVIS_FOCUSED);
          d->mark = i;
        } else if (!(msg == WM_RBUTTONDOWN && (d->items[static_cast<size_t>(i)].state & LVIS_SELECTED))) {
          SelectOnly(h, d, i);
        }
      }
      NotifyActivate(h, d, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_CLICK, i, p);
      return 0;
    }
    case WM_MOUSEWHEEL: SetTop(h, d, d->top - WheelRows(wParam)); return 0;
    case WM_VSCROLL: SetTop(h, d, RequestedTopRow(wParam, d->top, VisibleRows(h, d), Count(d))); return 0;
    case WM_HSCROLL: ScrollColumns(h, d, wParam); return 0;
    case WM_KEYDOWN: {
      struct {
        NMHDR hdr;
        WORD wVKey;
        UINT flags;
      } key{};
      key.wVKey = static_cast<WORD>(wParam);
      NotifyParent(h, &key.hdr, LVN_KEYDOWN);
      int n = Count(d);
      if (n == 0) return 0;
      int focus = FocusedItem(d);
      if (wParam == VK_RETURN) {
        NMHDR hdr{};
        NotifyParent(h, &hdr, NM_RETURN);
        return 0;
      }
      int target = NavigationTarget(wParam, focus, VisibleRows(h, d), n);
      if (target < 0) return 0;
      if (GetKeyState(VK_SHIFT) < 0 && !(Style(h) & LVS_SINGLESEL) && d->mark >= 0) {
        SelectRange(h, d, d->mark, target);
        ChangeState(h, d, target, LVIS_FOCUSED, LVIS_FOCUSED);
      } else {
        SelectOnly(h, d, target);
      }
      EnsureVisible(h, d, target);
      return 0;
    }
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(d->back);
    case LVM_SETBKCOLOR: d->back = static_cast<COLORREF>(lParam); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(d->text);
    case LVM_SETTEXTCOLOR: d->text = static_cast<COLORREF>(lParam); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(d->textBack);
    case LVM_SETTEXTBKCOLOR: d->textBack = static_cast<COLORREF>(lParam); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = d->exStyle;
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      d->exStyle = (d->exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return d->exStyle;
    case LVM_SETIMAGELIST: {
      HIMAGELIST *slot = wParam == LVSIL_SMALL ? &d->small : wParam == LVSIL_STATE ? &d->stateImages : &d->normal;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL ? d->small : wParam == LVSIL_STATE ? d->stateImages : d->normal);
    case LVM_GETITEMCOUNT: return Count(d);
    case LVM_INSERTCOLUMNA: {
      auto *c = reinterpret_cast<const LVCOLUMNA *>(lParam);
      if (!c) return -1;
      int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(d->columns.size()));
      Column col;
      if (c->mask & LVCF_TEXT && c->pszText) col.text = c->pszText;
      if (c->mask & LVCF_WIDTH) col.width = c->cx;
      if (c->mask & LVCF_FMT) col.fmt = at == 0 ? LVCFMT_LEFT : (c->fmt & 3);  // the first column is left-aligned
      d->columns.insert(d->columns.begin() + at, col);
      // Sub-item texts keep following their columns.
      if (at > 0)
        for (Item &it : d->items)
          if (static_cast<int>(it.texts.size()) > at) it.texts.insert(it.texts.begin() + at, std::string());
      UpdateColumnScroll(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case LVM_DELETECOLUMN: {
      size_t c = wParam;
      if (c >= d->columns.size()) return FALSE;
      d->columns.erase(d->columns.begin() + static_cast<long>(c));
      for (Item &it : d->items)
        if (c < it.texts.size() && c > 0) it.texts.erase(it.texts.begin() + static_cast<long>(c));
      UpdateColumnScroll(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETCOLUMNA:
    case LVM_SETCOLUMNA: {
      auto *c = reinterpret_cast<LVCOLUMNA *>(lParam);
      if (!c || wParam >= d->columns.size()) return FALSE;
      Column &col = d->columns[wParam];
      if (msg == LVM_SETCOLUMNA) {
        if (c->mask & LVCF_TEXT && c->pszText) col.text = c->pszText;
        if (c->mask & LVCF_WIDTH) col.width = c->cx;
        if (c->mask & LVCF_FMT && wParam > 0) col.fmt = c->fmt & 3;
        UpdateColumnScroll(h, d);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      if (c->mask & LVCF_WIDTH) c->cx = col.width;
      if (c->mask & LVCF_FMT) c->fmt = col.fmt;
      if (c->mask & LVCF_SUBITEM) c->iSubItem = static_cast<int>(wParam);
      if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) {
        size_t n = std::min(col.text.size(), static_cast<size_t>(c->cchTextMax - 1));
        std::copy_n(col.text.data(), n, c->pszText);
        c->pszText[n] = 0;
      }
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: return wParam < d->columns.size() ? d->columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH: {
      if (wParam >= d->columns.size()) return FALSE;
      int cx = static_cast<short>(LOWORD(lParam));
      if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int widest = 0;
        for (const Item &it : d->items)
          if (wParam < it.texts.size()) widest = std::max(widest, StringWidth(d, it.texts[wParam].c_str()));
        if (cx == LVSCW_AUTOSIZE_USEHEADER) widest = std::max(widest, StringWidth(d, d->columns[wParam].text.c_str()));
        cx = widest + 12;
        if (wParam == 0 && d->small) {
          int ix, iy;
          ImageList_GetIconSize(d->small, &ix, &iy);
          cx += ix + 2;
        }
      }
      d->columns[wParam].width = cx;
      UpdateColumnScroll(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETSTRINGWIDTHA: return StringWidth(d, reinterpret_cast<const char *>(lParam));
    case LVM_INSERTITEMA: {
      auto *v = reinterpret_cast<const LVITEMA *>(lParam);
      if (!v || v->iSubItem != 0) return -1;
      return InsertAt(h, d, *v);
    }
    case LVM_SETITEMA: {
      auto *v = reinterpret_cast<const LVITEMA *>(lParam);
      if (!v || !Valid(d, v->iItem)) return FALSE;
      SetItemFields(d, d->items[static_cast<size_t>(v->iItem)], *v);
      if ((v->mask & LVIF_STATE) && v->iSubItem == 0) ChangeState(h, d, v->iItem, v->state, v->stateMask);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_SETITEMTEXTA: {
      auto *v = reinterpret_cast<LVITEMA *>(lParam);
      if (!v || !Valid(d, static_cast<int>(wParam))) return FALSE;
      LVITEMA t = *v;
      t.mask = LVIF_TEXT;
      SetItemFields(d, d->items[wParam], t);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETITEMA: {
      auto *v = reinterpret_cast<LVITEMA *>(lParam);
      if (!v || !Valid(d, v->iItem)) return FALSE;
      const Item &it = d->items[static_cast<size_t>(v->iItem)];
      if ((v->mask & LVIF_TEXT) && v->pszText && v->cchTextMax > 0) {
        size_t sub = static_cast<size_t>(std::max(0, v->iSubItem));
        std::string t = sub < it.texts.size() ? it.texts[sub] : "";
        size_t n = std::min(t.size(), static_cast<size_t>(v->cchTextMax - 1));
        std::copy_n(t.data(), n, v->pszText);
        v->pszText[n] = 0;
      }
      if (v->mask & LVIF_IMAGE) v->iImage = it.image;
      if (v->mask & LVIF_PARAM) v->lParam = it.param;
      if (v->mask & LVIF_STATE) v->state = it.state & v->stateMask;
      return TRUE;
    }
    case LVM_GETITEMTEXTA: {
      auto *v = reinterpret_cast<LVITEMA *>(lParam);
      if (!v || !Valid(d, static_cast<int>(wParam)) || !v->pszText || v->cchTextMax <= 0) return 0;
      const Item &it = d->items[wParam];
      size_t sub = static_cast<size_t>(std::max(0, v->iSubItem));
      std::string t = sub < it.texts.size() ? it.texts[sub] : "";
      size_t n = std::min(t.size(), static_cast<size_t>(v->cchTextMax - 1));
      std::copy_n(t.data(), n, v->pszText);
      v->pszText[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case LVM_SETITEMSTATE: {
      auto *v = reinterpret_cast<const LVITEMA *>(lParam);
      if (!v) return FALSE;
      int i = static_cast<int>(wParam);
      if (i == -1) {
        for (int k = 0; k < Count(d); ++k) ChangeState(h, d, k, v->state, v->stateMask);
        return TRUE;
      }
      if (!Valid(d, i)) return FALSE;
      bool ok = ChangeState(h, d, i, v->state, v->stateMask);
      if ((v->stateMask & LVIS_SELECTED) && (v->state & LVIS_SELECTED)) d->mark = i;
      return ok;
    }
    case LVM_GETITEMSTATE: {
      int i = static_cast<int>(wParam);
      return Valid(d, i) ? static_cast<LRESULT>(d->items[static_cast<size_t>(i)].state & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (const Item &it : d->items) n += (it.state & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_GETNEXTITEM: {
      int start = static_cast<int>(wParam);
      UINT flags = LOWORD(lParam);
      for (int k = start + 1; k < Count(d); ++k) {
        UINT s = d->items[static_cast<size_t>(k)].state;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return k;
      }
      return -1;
    }
    case LVM_GETSELECTIONMARK: return d->mark;
    case LVM_SETSELECTIONMARK: {
      int old = d->mark;
      d->mark = static_cast<int>(lParam);
      return old;
    }
    case LVM_FINDITEMA: {
      auto *f = reinterpret_cast<const LVFINDINFOA *>(lParam);
      if (!f) return -1;
      for (int k = static_cast<int>(wParam) + 1; k < Count(d); ++k)
        if (Matches(d->items[static_cast<size_t>(k)], *f)) return k;
      return -1;
    }
    case LVM_DELETEITEM: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return FALSE;
      NMLISTVIEW nm{};
      nm.iItem = i;
      nm.lParam = d->items[static_cast<size_t>(i)].param;
      NotifyParent(h, &nm.hdr, LVN_DELETEITEM);
      d->items.erase(d->items.begin() + i);
      if (d->mark == i) d->mark = -1;
      else if (d->mark > i) --d->mark;
      SetTop(h, d, d->top);
      UpdateScroll(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm{};
      nm.iItem = -1;
      // A non-zero answer asks for no LVN_DELETEITEM per item.
      bool each = !NotifyParent(h, &nm.hdr, LVN_DELETEALLITEMS);
      if (each)
        for (int k = 0; k < Count(d); ++k) {
          NMLISTVIEW one{};
          one.iItem = k;
          one.lParam = d->items[static_cast<size_t>(k)].param;
          NotifyParent(h, &one.hdr, LVN_DELETEITEM);
        }
      d->items.clear();
      d->top = 0;
      d->mark = -1;
      UpdateScroll(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare) return FALSE;
      LPARAM sortParam = static_cast<LPARAM>(wParam);
      std::stable_sort(d->items.begin(), d->items.end(), [&](const Item &a, const Item &b) {
        return compare(a.param, b.param, sortParam) < 0;
      });
      d->mark = -1;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETITEMRECT: {
      auto *r = reinterpret_cast<RECT *>(lParam);
      int i = static_cast<int>(wParam);
      if (!r || !Valid(d, i)) return FALSE;
      int code = r->left;
      RECT full = ItemRect(h, d, i);
      if (code == LVIR_LABEL || code == LVIR_ICON) {
        int w0 = d->columns.empty() ? full.right : d->columns[0].width;
        int icon = 0;
        if (d->small) {
          int cy;
          ImageList_GetIconSize(d->small, &icon, &cy);
          icon += 2;
        }
        if (code == LVIR_ICON) full.right = full.left + icon;
        else {
          full.left += icon;
          full.right = w0 - d->left;
        }
      }
      *r = full;
      return TRUE;
    }
    case LVM_HITTEST: {
      auto *info = reinterpret_cast<LVHITTESTINFO *>(lParam);
      if (!info) return -1;
      int i = HitItem(h, d, info->pt);
      info->iItem = i;
      info->iSubItem = 0;
      info->flags = i >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
      return i;
    }
    case LVM_ENSUREVISIBLE: EnsureVisible(h, d, static_cast<int>(wParam)); return TRUE;
    case LVM_GETTOPINDEX: return d->top;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

bool ListHeadingLayout(HWND h, int column, RECT *room, std::string *text, UINT *format) {
  ListViewData *d = DataOf<ListViewData>(h);
  int hh = d ? HeaderHeight(h, d) : 0;
  if (!hh || column < 0 || column >= static_cast<int>(d->columns.size())) return false;
  int x = -d->left;
  for (int i = 0; i < column; ++i) x += d->columns[static_cast<size_t>(i)].width;
  const Column &c = d->columns[static_cast<size_t>(column)];
  *room = HeadingRoom(d, c, RECT{x, 0, x + c.width, hh});
  *text = c.text;
  *format = HeadingFormat(c);
  return true;
}

void RegisterListViewClass() { RegisterClassOnce(WC_LISTVIEW, ListViewProc, CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c
