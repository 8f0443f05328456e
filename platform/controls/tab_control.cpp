// The tab control: a row of tabs over a display area, selection with mouse and keys.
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
};

int RowHeight(TabData *d) { return LineHeight(d->font) + 6; }

std::vector<RECT> TabRects(HWND h, TabData *d) {
  std::vector<RECT> out;
  int x = 2;
  int rh = RowHeight(d);
  for (const Tab &t : d->tabs) {
    SIZE s = TextSize(d->font, StripMnemonic(t.text, nullptr));
    int w = s.cx + 12;
    out.push_back(RECT{x, 2, x + w, 2 + rh});
    x += w;
  }
  (void)h;
  return out;
}

bool Choose(HWND h, TabData *d, int index) {
  if (index == d->current || index < 0 || index >= static_cast<int>(d->tabs.size())) return false;
  NMHDR hdr{};
  if (NotifyParent(h, &hdr, TCN_SELCHANGING)) return false;  // the parent keeps the current tab
  d->current = index;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, &hdr, TCN_SELCHANGE);
  return true;
}

void PaintTabs(HWND h, TabData *d, HDC dc, const RECT &client) {
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &client, bg);
  int rh = RowHeight(d);
  RECT body = client;
  body.top += rh;
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
  std::vector<RECT> rects = TabRects(h, d);
  for (size_t i = 0; i < rects.size(); ++i) {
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
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) return fr;
  int count = static_cast<int>(d->tabs.size());
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintTabs(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS: d->focused = true; InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_KILLFOCUS: d->focused = false; InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      std::vector<RECT> rects = TabRects(h, d);
      for (size_t i = 0; i < rects.size(); ++i) {
        if (PtInRect(&rects[i], p)) {
          if (GetWindowLongA(h, GWL_STYLE) & TCS_FOCUSONBUTTONDOWN) SetFocus(h);
          NMHDR hdr{};
          NotifyParent(h, &hdr, NM_CLICK);
          Choose(h, d, static_cast<int>(i));
          break;
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) Choose(h, d, d->current - 1);
      else if (wParam == VK_RIGHT) Choose(h, d, d->current + 1);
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
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case TCM_SETITEMA:
    case TCM_GETITEMA: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count || !lParam) return FALSE;
      if (msg == TCM_SETITEMA) {
        CopyIn(&d->tabs[static_cast<size_t>(i)], reinterpret_cast<const TCITEMA *>(lParam));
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
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      d->tabs.clear();
      d->current = -1;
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
      std::vector<RECT> rects = TabRects(h, d);
      for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], info->pt)) {
          info->flags = TCHT_ONITEM;
          return static_cast<LRESULT>(i);
        }
      info->flags = TCHT_NOWHERE;
      return -1;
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
