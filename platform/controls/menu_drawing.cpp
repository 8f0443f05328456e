// Drawing menus: popup layout and items, and the menu bar of a window.
#include "menu_internal.h"

#include <algorithm>

namespace w32c {
namespace {

const int kSeparatorHeight = 8;
const int kCheckWidth = 18;
const int kArrowWidth = 16;

// Measured with the default font for bold items too, so all rows but separators are equally high.
int ItemHeight() { return LineHeight(DefaultFont()) + 6; }

// The default item of a popup (MFS_DEFAULT) is drawn in bold.
HFONT BoldFont() {
  // Created on first use and kept for later calls, so callers must not delete it.
  static HFONT bold = [] {
    LOGFONTA lf{};
    GetObject(DefaultFont(), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    return CreateFontIndirect(&lf);
  }();
  return bold;
}

// Layout and drawing both choose the font here; otherwise a bold label could be wider than the
// space measured for it.
HFONT ItemFont(const MenuItem &it) { return (it.state & MFS_DEFAULT) ? BoldFont() : DefaultFont(); }

// Splits at the first tab: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the second part
// is empty.
std::pair<std::string, std::string> SplitAtTab(const std::string &t) {
  size_t tab = t.find('\t');
  if (tab == std::string::npos) return {t, ""};
  return {t.substr(0, tab), t.substr(tab + 1)};
}

void DrawItemText(HDC dc, HFONT font, const std::string &text, RECT r, UINT align, COLORREF colour, bool etched) {
  UINT f = align | DT_SINGLELINE | DT_VCENTER;
  // The highlight copy, one pixel down and right, must be drawn first so that the text proper
  // covers it.
  if (etched) {
    RECT s = r;
    OffsetRect(&s, 1, 1);
    DrawTextIn(dc, font, text, s, f, GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  DrawTextIn(dc, font, text, r, f, colour);
}

}  // namespace

// Works in two passes: the widest label and accelerator fix the width, then the rows are stacked.
// Separators get a rectangle too, so that indexes match the menu's items. A bad handle gives an
// empty layout.
PopupLayout LayoutPopup(HMENU menu) {
  PopupLayout out;
  Menu *m = MenuOf(menu);
  if (!m) return out;
  int labels = 0, accels = 0;
  for (const MenuItem &it : m->items) {
    if (it.separator()) continue;
    auto [label, accel] = SplitAtTab(it.text);
    labels = std::max(labels, static_cast<int>(TextSize(ItemFont(it), StripMnemonic(label, nullptr)).cx));
    if (!accel.empty()) accels = std::max(accels, static_cast<int>(TextSize(ItemFont(it), accel).cx));
  }
  // Labels of 60 and accelerators of 40 give 18 + 60 + 56 + 16 + 4 = 154. The 16 added to the
  // accelerators is the gap between the columns.
  int width = kCheckWidth + labels + (accels ? accels + 16 : 0) + kArrowWidth + 4;
  int y = 3;
  for (const MenuItem &it : m->items) {
    int h = it.separator() ? kSeparatorHeight : ItemHeight();
    out.items.push_back(RECT{3, y, 3 + width, y + h});
    y += h;
  }
  // Leaves 3 pixels on every side for the raised edge: a width of 154 makes a popup 160 wide.
  out.size = SIZE{width + 6, y + 3};
  return out;
}

// `layout` should come from LayoutPopup for the same menu. `hot` is an item index; -1 highlights
// nothing.
void DrawPopup(HDC dc, HMENU menu, const PopupLayout &layout, int hot) {
  Menu *m = MenuOf(menu);
  RECT all{0, 0, layout.size.cx, layout.size.cy};
  FillSolid(dc, all, GetSysColor(COLOR_MENU));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  if (!m) return;
  // Bounded by both lists, in case the menu gained or lost items since the layout was made.
  for (size_t i = 0; i < m->items.size() && i < layout.items.size(); ++i) {
    const MenuItem &it = m->items[i];
    RECT r = layout.items[i];
    if (it.separator()) {
      RECT line{r.left + 1, r.top + kSeparatorHeight / 2 - 1, r.right - 1, r.top + kSeparatorHeight / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    bool isHot = static_cast<int>(i) == hot;
    bool grey = it.disabled();
    if (isHot) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    // Grey wins over the highlight colour, so a disabled item under the highlight still looks
    // disabled.
    COLORREF colour = grey ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(isHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (it.state & MFS_CHECKED) {
      // A 12 pixel square centred in the row: a row 22 high puts it 5 below the top.
      RECT box{r.left + 3, r.top + (r.bottom - r.top - 12) / 2, r.left + 15, r.top + (r.bottom - r.top - 12) / 2 + 12};
      if (it.type & MFT_RADIOCHECK) {
        HBRUSH b = CreateSolidBrush(colour);
        HPEN none = static_cast<HPEN>(GetStockObject(NULL_PEN));
        HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, none);
        Ellipse(dc, box.left + 3, box.top + 3, box.left + 10, box.top + 10);
        // The old brush goes back before the delete, because a brush must not be deleted while
        // selected into a DC. The pen is a stock object and is not deleted.
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(b);
      } else {
        DrawCheckMark(dc, box, colour);
      }
    }
    auto [label, accel] = SplitAtTab(it.text);
    RECT t = r;
    t.left += kCheckWidth;
    t.right -= kArrowWidth;
    DrawItemText(dc, ItemFont(it), label, t, DT_LEFT, colour, grey && !isHot);
    // Shares the label's rectangle but is aligned right. DT_NOPREFIX shows an ampersand as it is,
    // matching the unstripped text that was measured.
    if (!accel.empty()) DrawItemText(dc, ItemFont(it), accel, t, DT_RIGHT | DT_NOPREFIX, colour, grey && !isHot);
    if (it.sub) {
      RECT a{r.right - kArrowWidth, r.top, r.right - 2, r.bottom};
      HBRUSH b = CreateSolidBrush(colour);
      // A triangle pointing right: in a row 22 high its corners lie 7 and 15 below the top and its
      // tip at 11.
      POINT p[3] = {{a.left + 5, a.top + (a.bottom - a.top) / 2 - 4}, {a.left + 5, a.top + (a.bottom - a.top) / 2 + 4},
                    {a.left + 9, a.top + (a.bottom - a.top) / 2}};
      HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, GetStockObject(NULL_PEN));
      Polygon(dc, p, 3);
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(b);
    }
  }
}

std::vector<RECT> MenuBarItemRects(HWND hwnd) {
  std::vector<RECT> out;
  HMENU menu = GetMenu(hwnd);
  Menu *m = MenuOf(menu);
  if (!m) return out;
  RECT w;
  GetWindowRect(hwnd, &w);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  // The bar sits directly above the client area. With the window top at 100, the client top at 145
  // and a bar of 19, `top` is 26; a client edge moves it up 2 more.
  int top = o.y - w.top - GetSystemMetrics(SM_CYMENU);
  if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) top -= 2;
  int x = o.x - w.left;
  for (const MenuItem &it : m->items) {
    int width = TextSize(DefaultFont(), StripMnemonic(it.text, nullptr)).cx + 16;
    out.push_back(RECT{x, top, x + width, top + GetSystemMetrics(SM_CYMENU)});
    x += width;
  }
  return out;
}

void PaintMenuBar(HWND hwnd, int hot) {
  Menu *m = MenuOf(GetMenu(hwnd));
  if (!m) return;
  std::vector<RECT> rects = MenuBarItemRects(hwnd);
  // The bar lies outside the client area, so it needs the window DC, whose origin matches the
  // window coordinates of the rectangles.
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  RECT w, c;
  GetWindowRect(hwnd, &w);
  GetClientRect(hwnd, &c);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  // Must stay the same calculation as in MenuBarItemRects, or the background and the titles drift
  // apart.
  int top = o.y - w.top - GetSystemMetrics(SM_CYMENU);
  if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) top -= 2;
  RECT bar{o.x - w.left, top, o.x - w.left + c.right, top + GetSystemMetrics(SM_CYMENU)};
  FillSolid(dc, bar, GetSysColor(COLOR_MENU));
  for (size_t i = 0; i < rects.size(); ++i) {
    const MenuItem &it = m->items[i];
    RECT r = rects[i];
    if (static_cast<int>(i) == hot) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    DrawItemText(dc, DefaultFont(), it.text, r, DT_CENTER, GetSysColor(it.disabled() ? COLOR_GRAYTEXT : COLOR_MENUTEXT),
                 it.disabled());
  }
  ReleaseDC(hwnd, dc);
}

}  // namespace w32c

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  // A window without a menu has nothing to draw, and that counts as success.
  if (!GetMenu(hwnd)) return TRUE;
  w32c::PaintMenuBar(hwnd, -1);
  return TRUE;
}
