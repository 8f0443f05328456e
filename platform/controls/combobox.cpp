// The COMBOBOX class: simple, drop-down and drop-down list boxes with item data and searching.
#include "controls_internal.h"
#include "list_items.h"
#include "list_rows.h"

#include <win32/utf.h>

#include <algorithm>

namespace w32c {
namespace {

// Implements the combo box window and the popup window that shows its dropped list. ComboProc
// keeps the state in a ComboData tied to the combo box, and PopupProc finds the same state through
// the combo handle in its user data, so both windows draw from one item list. Keys, clicks and
// CB_SETCURSEL choose through Select, which updates the edit, the painting, the scroll position
// and the parent. DropDown and CloseUp bracket the time the list is open; in between the combo box
// holds the mouse capture and translates mouse positions into the popup's coordinates.
const int kEditId = 1001;

// Item indexes count from 0, and -1 stands for no item. Code that adds or removes items has to
// shift the stored indexes along with them.
struct ComboData : WindowData {
  ItemList items;
  int current = -1;  // selected item
  int hot = -1;      // item under the mouse or keyboard while the list is down
  int opened = -1;   // the item the box had when the list dropped
  int top = 0;       // first item the list shows
  bool dropped = false;
  bool focused = false;
  bool pressed = false;
  int listHeight = 100;  // the dropped list, from the height the control was made with
  // Zero means not measured yet: ItemHeight fills it in from the font, and WM_SETFONT sets it back
  // to zero.
  int itemHeight = 0;
  // Null in a drop-down list box, which paints its text itself, and for a moment in SyncEdit while
  // the text is being set.
  HWND edit = nullptr;
  // Exists only while the list is down. It can be null even then if the window could not be
  // created, so users of it check.
  HWND popup = nullptr;
  HFONT font = nullptr;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
// The kind is a number in the two low style bits, with CBS_DROPDOWNLIST equal to 3, so it has to
// be compared as a whole and not tested bit by bit.
DWORD Kind(HWND h) { return Style(h) & 3; }
// An owner-drawn box without CBS_HASSTRINGS stores only the caller's value for each item, and the
// item's text stays empty.
bool HasStrings(HWND h) {
  DWORD s = Style(h);
  return !(s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (s & CBS_HASSTRINGS);
}
int ItemHeight(ComboData *d) {
  if (d->itemHeight <= 0) d->itemHeight = LineHeight(d->font);
  return d->itemHeight;
}
// A row of 16 pixels gives a field of 24; less the two-pixel edge above and below, the edit gets
// 20.
int FieldHeight(ComboData *d) { return ItemHeight(d) + 8; }
int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT FieldRect(HWND h, ComboData *d) {
  RECT r;
  GetClientRect(h, &r);
  r.bottom = r.top + FieldHeight(d);
  return r;
}
RECT ButtonRect(HWND h, ComboData *d) {
  RECT r = FieldRect(h, d);
  // The inset keeps the button inside the field's sunken edge.
  InflateRect(&r, -2, -2);
  r.left = r.right - ButtonWidth();
  return r;
}
// The list area of a simple combo box (client coordinates).
RECT SimpleListRect(HWND h, ComboData *d) {
  RECT r;
  GetClientRect(h, &r);
  r.top += FieldHeight(d);
  return r;
}

// Rows the dropped list shows: as many as the height the control was made with leaves below the field, at
// most one per item.
int DroppedRows(ComboData *d) {
  // With a list height of 120 and rows of 16 the field takes 24, which leaves 96 / 16 = 6 rows.
  // Four items would show 4 rows, and an empty list still shows 1.
  return std::max(1, std::min(d->items.count(), (d->listHeight - FieldHeight(d)) / ItemHeight(d)));
}
// Rows the list shows: the simple list's, or the dropped list's.
int ListRows(HWND h, ComboData *d) {
  if (Kind(h) != CBS_SIMPLE) return DroppedRows(d);
  RECT r = SimpleListRect(h, d);
  // The 4 is the two-pixel edge above and below the list, the same inset PaintCombo applies before
  // it draws the items.
  return std::max(1, (r.bottom - r.top - 4) / ItemHeight(d));
}

// Scrolls the list so that it starts at item `top` (kept in range).
void ShowTop(HWND h, ComboData *d, int top) {
  top = ClampTopRow(top, ListRows(h, d), d->items.count());
  if (top == d->top) return;
  d->top = top;
  // A simple list has no window of its own; it is painted inside the combo box, so that is what
  // needs the repaint.
  if (!d->popup) {
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  if (GetWindowLongA(d->popup, GWL_STYLE) & WS_VSCROLL)
    SetRowScrollBar(d->popup, d->top, ListRows(h, d), d->items.count(), TRUE);
  InvalidateRect(d->popup, nullptr, FALSE);
}

void Reveal(HWND h, ComboData *d, int index) {
  // With no item to show, the list stays scrolled where it is.
  if (index >= 0) ShowTop(h, d, TopRowShowing(index, d->top, ListRows(h, d), d->items.count()));
}

void SyncEdit(HWND h, ComboData *d) {
  if (!d->edit) {
    // Without an edit the field is painted from the current item, so a repaint is all it takes.
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  std::string t = d->items.valid(d->current) ? d->items.at(d->current).text : "";
  // The edit's own EN_CHANGE is not a user edit: hold it back while the text is set.
  HWND e = d->edit;
  // The WM_COMMAND handler compares the sender with this handle, so clearing it mutes the edit's
  // notifications until it is restored.
  d->edit = nullptr;
  SetWindowTextA(e, t.c_str());
  d->edit = e;
  SendMessageA(e, EM_SETSEL, 0, -1);
}

// The choice, whoever makes it (keys, letters, the wheel, the program): a list that shows keeps it in view.
void Select(HWND h, ComboData *d, int index, bool notify) {
  if (!d->items.valid(index)) index = -1;
  // Compared before current is overwritten, as CBN_SELCHANGE is sent only for a real change.
  bool changed = index != d->current;
  d->current = index;
  d->hot = index;
  SyncEdit(h, d);
  InvalidateRect(h, nullptr, FALSE);
  if (d->popup) InvalidateRect(d->popup, nullptr, FALSE);
  if (d->dropped || Kind(h) == CBS_SIMPLE) Reveal(h, d, index);
  // Sent last, so a parent that asks for the selection in its handler already gets the new one.
  if (notify && changed) NotifyCommand(h, CBN_SELCHANGE);
}

void DrawItems(HWND h, ComboData *d, HDC dc, const RECT &area) {
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &area, bg);
  int ih = ItemHeight(d);
  bool owner = (Style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
  for (int i = d->top; i < d->items.count(); ++i) {
    int y = area.top + (i - d->top) * ih;
    // Stops at the first row that starts below the area; a row only partly inside it is still
    // drawn.
    if (y >= area.bottom) break;
    RECT r{area.left, y, area.right, y + ih};
    // A dropped list marks the item under the mouse or keyboard, which can differ from the choice.
    // A simple list marks the choice itself.
    bool sel = i == (d->dropped ? d->hot : d->current);
    if (owner) {
      DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(i), ODA_DRAWENTIRE,
                         sel ? static_cast<UINT>(ODS_SELECTED) : 0u, h, dc, r, d->items.at(i).data};
      // The parent draws the whole row, its highlight included, so the standard drawing below is
      // skipped.
      SendMessageA(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (sel) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    RECT tr = r;
    tr.left += 2;
    DrawTextIn(dc, d->font, d->items.at(i).text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
               GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
}

// The chosen item's text in a closed drop-down list box: inside the field's edge and focus frame, beside the
// arrow button.
RECT ChosenItemRoom(HWND h, ComboData *d) {
  // ComboTextLayout hands out this same rectangle, so a change here moves the painted text and the
  // reported room together. The text starts 5 pixels in from the field's left edge and ends one
  // pixel short of the button.
  RECT t = FieldRect(h, d);
  InflateRect(&t, -3, -3);
  t.left += 2;
  t.right = ButtonRect(h, d).left - 1;
  return t;
}

void PaintCombo(HWND h, ComboData *d, HDC dc, const RECT &client) {
  RECT field = FieldRect(h, d);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &client, face);
  DrawSunkenBox(dc, field);
  RECT inner = field;
  InflateRect(&inner, -2, -2);
  bool enabled = IsWindowEnabled(h);
  if (Kind(h) != CBS_SIMPLE) {
    RECT b = ButtonRect(h, d);
    DrawRaisedBox(dc, b, d->pressed);
    DrawArrow(dc, b, Arrow::Down, enabled);
    // Ends the text area at the button, so that the background fill further down does not paint
    // over it.
    inner.right = b.left;
  }
  if (Kind(h) == CBS_DROPDOWNLIST) {
    HBRUSH bg = ControlColour(h, dc, WM_CTLCOLOREDIT);
    FillRect(dc, &inner, bg);
    RECT t = inner;
    InflateRect(&t, -1, -1);
    // The field is highlighted only while the list is closed, since an open list shows the
    // highlight in its own rows.
    if (d->focused && !d->dropped) FillSolid(dc, t, GetSysColor(COLOR_HIGHLIGHT));
    if (d->items.valid(d->current)) {
      RECT tr = ChosenItemRoom(h, d);
      COLORREF c = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                   : (d->focused && !d->dropped) ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                 : GetSysColor(COLOR_WINDOWTEXT);
      if (Style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        // ODS_COMBOBOXEDIT tells the parent that it is drawing the field and not a row of the
        // list.
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(d->current),
                           ODA_DRAWENTIRE, static_cast<UINT>(ODS_COMBOBOXEDIT), h, dc, t, d->items.at(d->current).data};
        SendMessageA(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      } else {
        DrawTextIn(dc, d->font, d->items.at(d->current).text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, c);
      }
    }
    if (d->focused && !d->dropped) DrawFocusRect(dc, &t);
  }
  if (Kind(h) == CBS_SIMPLE) {
    RECT list = SimpleListRect(h, d);
    DrawSunkenBox(dc, list);
    InflateRect(&list, -2, -2);
    DrawItems(h, d, dc, list);
  }
}

// The drop-down list: a popup window drawn with the combo box's items.
LRESULT CALLBACK PopupProc(HWND p, UINT msg, WPARAM wParam, LPARAM lParam) {
  // DropDown stores the handle after the window has been created, so messages sent during creation
  // find none and get the default handling.
  HWND combo = reinterpret_cast<HWND>(GetWindowLongPtrA(p, GWLP_USERDATA));
  ComboData *d = combo ? DataOf<ComboData>(combo) : nullptr;
  if (!d) return DefWindowProcA(p, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT:
      Paint(p, [&](HDC dc, const RECT &r) { DrawItems(combo, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    // A click that activated the popup would take the focus from the combo box, and losing the
    // focus closes the list.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_VSCROLL:
      // The scroll bar had the mouse while it was dragged; the combo box takes it back for the list.
      if (LOWORD(wParam) == SB_ENDSCROLL) {
        if (d->dropped && GetCapture() != combo) SetCapture(combo);
      } else {
        ShowTop(combo, d, RequestedTopRow(wParam, d->top, ListRows(combo, d), d->items.count()));
      }
      return 0;
  }
  return DefWindowProcA(p, msg, wParam, lParam);
}

int PopupHit(ComboData *d, POINT inPopup) {
  // With top at 3 and rows of 16, y = 40 gives 3 + 40 / 16 = item 5. Division rounds toward zero,
  // so a small negative y would land on the top row; the test below rules that out.
  int i = d->top + inPopup.y / ItemHeight(d);
  return d->items.valid(i) && inPopup.y >= 0 ? i : -1;
}

// Closes the dropped list: accepted (Enter, a click on an item) its highlighted item becomes the choice
// (CBN_SELCHANGE when it changed), CBN_SELENDOK; cancelled (Escape, a click elsewhere, the focus gone) the
// choice goes back to the item the box had when the list dropped (CBN_SELCHANGE when keys had moved it),
// CBN_SELENDCANCEL. CBN_CLOSEUP last.
void CloseUp(HWND h, ComboData *d, bool accept) {
  if (!d->dropped) return;
  // Cleared before the capture is released and the popup destroyed: both can send messages that
  // lead back here, and the check above then ends the nested call.
  d->dropped = false;
  d->pressed = false;
  if (GetCapture() == h) ReleaseCapture();
  if (d->popup) {
    DestroyWindow(d->popup);
    d->popup = nullptr;
  }
  // Select compares with the current item, so accepting the item that is already chosen sends no
  // CBN_SELCHANGE. Accepting with nothing highlighted keeps the choice and falls through to the
  // last branch.
  if (accept && d->hot >= 0) Select(h, d, d->hot, true);
  else if (!accept && d->current != d->opened) Select(h, d, d->opened, true);
  else d->hot = d->current;
  NotifyCommand(h, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyCommand(h, CBN_CLOSEUP);
  InvalidateRect(h, nullptr, FALSE);
}

void DropDown(HWND h, ComboData *d) {
  if (d->dropped || Kind(h) == CBS_SIMPLE) return;
  // Sent before anything is measured, so that a parent can fill the list in its handler and the
  // row count below includes the new items.
  NotifyCommand(h, CBN_DROPDOWN);
  d->dropped = true;
  // The opened item is what a cancelled list goes back to, however far the keys have moved the
  // choice.
  d->hot = d->opened = d->current;
  RECT wr;
  GetWindowRect(h, &wr);
  int rows = DroppedRows(d), count = d->items.count();
  bool scrolls = count > rows;
  // The selection opens at the top of the list, or as near it as the last page allows.
  d->top = ClampTopRow(d->current, rows, count);
  RECT frame{0, 0, wr.right - wr.left, rows * ItemHeight(d)};
  DWORD style = WS_POPUP | WS_BORDER | (scrolls ? WS_VSCROLL : 0);
  // Grows the client height of whole rows to the window height with its border. Only the height is
  // used, as the popup takes the width of the combo box.
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
  int height = frame.bottom - frame.top;
  // Below the field, or above it where the screen ends first.
  int y = wr.bottom;
  // The list moves above the field only if it fits there completely; otherwise it stays below.
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && wr.top - height >= 0) y = wr.top - height;
  d->popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", style, wr.left, y,
                             wr.right - wr.left, height, GetAncestor(h, GA_ROOT), nullptr, nullptr, nullptr);
  if (d->popup) {
    // Must be set before UpdateWindow, which paints at once: without the handle PopupProc would
    // have no items to draw.
    SetWindowLongPtrA(d->popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(h));
    if (scrolls) SetRowScrollBar(d->popup, d->top, rows, count, FALSE);
    ShowWindow(d->popup, SW_SHOWNOACTIVATE);
    UpdateWindow(d->popup);
  }
  // With the capture, clicks outside the list reach ComboProc too, which is how a click elsewhere
  // closes it.
  SetCapture(h);
  InvalidateRect(h, nullptr, FALSE);
}

// A point of the combo box's client area in the popup's client coordinates.
POINT ToPopup(HWND h, ComboData *d, LPARAM lParam) {
  // The coordinates are signed: under capture the mouse can be above or to the left of the combo
  // box.
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(h, d->popup, &p, 1);
  return p;
}

bool InPopup(ComboData *d, POINT p) {
  RECT r;
  GetClientRect(d->popup, &r);
  return PtInRect(&r, p) != 0;
}

// The keys' and the wheel's move chooses at once: in a dropped list the highlight and the box follow it, and
// Escape puts back the item the list dropped with.
void MoveSelection(HWND h, ComboData *d, int target) {
  int n = d->items.count();
  // An empty list has to leave here, because std::clamp needs an upper bound that is not below the
  // lower one, and n - 1 would be -1.
  if (n == 0) return;
  target = std::clamp(target, 0, n - 1);
  Select(h, d, target, true);
}

// The popup's hit-test answer for a point of the combo box's client area (HTNOWHERE outside it).
LRESULT PopupHitTest(HWND h, ComboData *d, LPARAM lParam) {
  POINT s{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(h, &s);
  RECT r;
  // The window rectangle is used and not the client area, so that the scroll bar counts as part of
  // the popup.
  GetWindowRect(d->popup, &r);
  if (!PtInRect(&r, s)) return HTNOWHERE;
  return SendMessageA(d->popup, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y));
}

LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboData *d = EnsureData<ComboData>(h);
  switch (msg) {
    case WM_CREATE: {
      auto *cs = reinterpret_cast<CREATESTRUCTA *>(lParam);
      // The height given at creation covers field and dropped list together. It has to be saved
      // here, because the window is cut down to the field's height below.
      d->listHeight = cs->cy;
      if (Kind(h) != CBS_DROPDOWNLIST) {
        RECT f = FieldRect(h, d);
        InflateRect(&f, -2, -2);
        if (Kind(h) != CBS_SIMPLE) f.right -= ButtonWidth();
        DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (Style(h) & CBS_UPPERCASE) es |= ES_UPPERCASE;
        if (Style(h) & CBS_LOWERCASE) es |= ES_LOWERCASE;
        // The window text given at creation becomes the edit's first text.
        d->edit = CreateWindowExA(0, "Edit", cs->lpszName ? cs->lpszName : "", es, f.left, f.top,
                                  f.right - f.left, f.bottom - f.top, h,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
      }
      if (Kind(h) != CBS_SIMPLE)
        SetWindowPos(h, nullptr, 0, 0, cs->cx, FieldHeight(d), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETFONT: {
      d->font = reinterpret_cast<HFONT>(wParam);
      // Forgetting the old row height first makes the FieldHeight calls below measure with the new
      // font.
      d->itemHeight = 0;
      if (d->edit) SendMessageA(d->edit, WM_SETFONT, wParam, lParam);
      if (Kind(h) != CBS_SIMPLE) {
        RECT wr;
        GetWindowRect(h, &wr);
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, FieldHeight(d), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (d->edit) {
        RECT f = FieldRect(h, d);
        InflateRect(&f, -2, -2);
        if (Kind(h) != CBS_SIMPLE) f.right -= ButtonWidth();
        MoveWindow(d->edit, f.left, f.top, f.right - f.left, f.bottom - f.top, TRUE);
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    // The scroll-bar styles are the list's: the field itself has no frame and no bars.
    case WM_NCCALCSIZE: return 0;
    case WM_NCPAINT: return 0;
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintCombo(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: {
      // Enter and Escape close an open list rather than the dialog.
      auto *m = reinterpret_cast<const MSG *>(lParam);
      // The message pointer is null when a dialog asks in general and not about one key, hence the
      // test. With the list closed, Enter and Escape are left to the dialog.
      bool closing = d->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE);
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (closing ? DLGC_WANTALLKEYS : 0);
    }
    case WM_SETFOCUS:
      if (d->edit) {
        // The edit answers with EN_SETFOCUS, and that handler sets the focused flag and sends
        // CBN_SETFOCUS, so neither is done here.
        SetFocus(d->edit);
        SendMessageA(d->edit, EM_SETSEL, 0, -1);
        return 0;
      }
      d->focused = true;
      InvalidateRect(h, nullptr, FALSE);
      NotifyCommand(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (d->dropped) CloseUp(h, d, false);
      d->focused = false;
      InvalidateRect(h, nullptr, FALSE);
      NotifyCommand(h, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND:
      // The second test keeps a command without a sender window from matching while there is no
      // edit.
      if (reinterpret_cast<HWND>(lParam) == d->edit && d->edit) {
        switch (HIWORD(wParam)) {
          case EN_CHANGE: NotifyCommand(h, CBN_EDITCHANGE); break;
          case EN_UPDATE: NotifyCommand(h, CBN_EDITUPDATE); break;
          case EN_SETFOCUS:
            d->focused = true;
            NotifyCommand(h, CBN_SETFOCUS);
            break;
          case EN_KILLFOCUS:
            if (d->dropped) CloseUp(h, d, false);
            d->focused = false;
            NotifyCommand(h, CBN_KILLFOCUS);
            break;
        }
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (d->dropped) {
        // The capture brings every press here while the list is open. A press on a row does
        // nothing yet, as the item is taken when the button comes up. A press on the field counts
        // as outside and cancels the list.
        LRESULT hit = d->popup ? PopupHitTest(h, d, lParam) : HTNOWHERE;
        if (hit == HTVSCROLL) {
          // The list's scroll bar: tracked by the popup until the button comes up.
          POINT s{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          ClientToScreen(h, &s);
          SendMessageA(d->popup, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(s.x, s.y));
        } else if (hit == HTNOWHERE) {
          CloseUp(h, d, false);
        }
        return 0;
      }
      if (Kind(h) == CBS_SIMPLE) {
        RECT list = SimpleListRect(h, d);
        if (PtInRect(&list, p)) {
          // The 2 is the list's upper edge. With the list starting at y = 24 and rows of 16, a
          // click at y = 60 gives (60 - 24 - 2) / 16 = 2, the third visible row.
          int i = d->top + (p.y - list.top - 2) / ItemHeight(d);
          if (d->items.valid(i)) {
            Select(h, d, i, true);
            if (msg == WM_LBUTTONDBLCLK) NotifyCommand(h, CBN_DBLCLK);
          }
        }
        return 0;
      }
      RECT field = FieldRect(h, d);
      RECT b = ButtonRect(h, d);
      // A drop-down list box opens from anywhere in its field, while a box with an edit opens only
      // from the button.
      if (PtInRect(&b, p) || (Kind(h) == CBS_DROPDOWNLIST && PtInRect(&field, p))) {
        // The focus is taken before the list opens, and left alone when the box or its edit
        // already has it.
        if (GetFocus() != h && !(d->edit && GetFocus() == d->edit)) SetFocus(h);
        d->pressed = true;
        DropDown(h, d);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->dropped && d->popup) {
        POINT q = ToPopup(h, d, lParam);
        if (InPopup(d, q)) {
          int i = PopupHit(d, q);
          // Moving the mouse changes only the highlight. The choice and the parent hear of it when
          // the list is accepted.
          if (i >= 0 && i != d->hot) {
            d->hot = i;
            InvalidateRect(d->popup, nullptr, FALSE);
          }
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->dropped && d->popup) {
        d->pressed = false;
        InvalidateRect(h, nullptr, FALSE);
        POINT q = ToPopup(h, d, lParam);
        // The release that ends the opening click is over the field and not the popup, so the list
        // stays open. Pressing the button, dragging onto an item and releasing there chooses it in
        // one go.
        if (InPopup(d, q)) {
          int i = PopupHit(d, q);
          if (i >= 0) d->hot = i;
          CloseUp(h, d, true);
        }
      }
      return 0;
    case WM_CAPTURECHANGED: {
      HWND taker = reinterpret_cast<HWND>(lParam);
      // Losing the capture to another window, or to none, cancels the list. The popup is exempt,
      // because its scroll bar takes the capture during a drag and PopupProc returns it at
      // SB_ENDSCROLL.
      if (d->dropped && taker != h && (!taker || taker != d->popup)) CloseUp(h, d, false);
      return 0;
    }
    case WM_KEYDOWN: {
      bool alt = GetKeyState(VK_MENU) < 0;
      if (wParam == VK_F4 || (alt && (wParam == VK_DOWN || wParam == VK_UP))) {
        if (d->dropped) CloseUp(h, d, true);
        else DropDown(h, d);
        return 0;
      }
      if (d->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        CloseUp(h, d, wParam == VK_RETURN);
        return 0;
      }
      if (d->edit && (wParam == VK_HOME || wParam == VK_END)) return 0;  // the edit's own keys
      // The mouse may have moved the highlight away from the choice, so keys in an open list
      // continue from the highlight.
      int cur = d->dropped ? d->hot : d->current;
      int target = NavigationTarget(wParam, cur, ListRows(h, d), d->items.count());
      if (target >= 0) MoveSelection(h, d, target);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      if (d->dropped || Kind(h) == CBS_SIMPLE) {
        ShowTop(h, d, d->top - WheelRows(wParam));
        return 0;
      }
      // A closed list: each notch chooses the item before or after.
      int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
      // A wheel delta of -240 is -2 notches, which moves from item 3 to item 5; a delta smaller
      // than WHEEL_DELTA gives 0 and is ignored. With nothing chosen, counting starts at item 0,
      // so one notch down picks item 1.
      if (notches != 0 && d->items.count() > 0) MoveSelection(h, d, std::max(0, d->current) - notches);
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Windows delivers Alt with an arrow key as a system key. Other system keys go on to the
      // default handling, which the menu keys rely on.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (d->dropped) CloseUp(h, d, true);
        else DropDown(h, d);
        return 0;
      }
      break;
    case WM_CHAR:
      // Codes below 0x20 are control characters such as Enter, Escape and Backspace and must not
      // start a search. A box with an edit takes its typing there.
      if (!d->edit && wParam >= 0x20) {
        std::string typed;
        W32AppendUtf8(typed, static_cast<char32_t>(wParam));
        int i = d->items.find(d->dropped ? d->hot : d->current, typed, false);
        if (i >= 0) MoveSelection(h, d, i);
      }
      return 0;
    case WM_SETTEXT:
      if (d->edit) return SendMessageA(d->edit, msg, wParam, lParam);
      return DefWindowProcA(h, msg, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (d->edit) return SendMessageA(d->edit, msg, wParam, lParam);
      std::string t = d->items.valid(d->current) ? d->items.at(d->current).text : "";
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
      if (!wParam || !lParam) return 0;
      // The buffer size in wParam includes the terminating zero: a buffer of 5 gets "Yell" from
      // "Yellow", and the result is 4.
      size_t n = std::min<size_t>(wParam - 1, t.size());
      std::copy_n(t.data(), n, reinterpret_cast<char *>(lParam));
      reinterpret_cast<char *>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_ENABLE:
      if (d->edit) EnableWindow(d->edit, wParam != 0);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      // Without strings lParam is a plain value and not a pointer, so it must not be read as text;
      // it goes into the item's data below.
      std::string text = HasStrings(h) && lParam ? reinterpret_cast<const char *>(lParam) : "";
      int i = msg == CB_ADDSTRING ? d->items.add(text, (Style(h) & CBS_SORT) && HasStrings(h))
                                  : d->items.insert(static_cast<int>(wParam), text);
      if (i < 0) return CB_ERR;
      if (!HasStrings(h)) d->items.at(i).data = static_cast<ULONG_PTR>(lParam);
      // An item inserted at or before the chosen one pushes it down: inserting at 2 turns choice 3
      // into 4. With no choice the -1 stays, as i is not negative here.
      if (d->current >= i) ++d->current;
      if (d->opened >= i) ++d->opened;
      InvalidateRect(h, nullptr, FALSE);
      return i;
    }
    case CB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (!d->items.remove(i)) return CB_ERR;
      // Removing the chosen item leaves no choice and sends no CBN_SELCHANGE, since the program
      // did it. Removing an earlier one only shifts the index.
      if (d->current == i) Select(h, d, -1, false);
      else if (d->current > i) --d->current;
      // If the item to go back to is removed, cancelling the list leaves no choice.
      if (d->opened == i) d->opened = -1;
      else if (d->opened > i) --d->opened;
      // The shorter list may no longer reach down to the old top row, so the position is brought
      // back into range.
      ShowTop(h, d, d->top);
      InvalidateRect(h, nullptr, FALSE);
      return d->items.count();
    }
    case CB_RESETCONTENT:
      d->items.clear();
      d->current = d->hot = d->opened = -1;
      d->top = 0;
      if (d->edit) SyncEdit(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case CB_GETCOUNT: return d->items.count();
    case CB_GETCURSEL: return d->dropped ? d->hot : d->current;  // a dropped list's selection is its highlight
    case CB_SETCURSEL: {
      int i = static_cast<int>(wParam);
      Select(h, d, i, false);
      // An index of -1 clears the choice and still returns CB_ERR, so that result does not mean
      // nothing happened.
      return d->items.valid(i) ? i : CB_ERR;
    }
    case CB_GETLBTEXT: return d->items.copyText(static_cast<int>(wParam), HasStrings(h), lParam);
    case CB_GETLBTEXTLEN: return d->items.textLength(static_cast<int>(wParam), HasStrings(h));
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
      std::string text = lParam ? reinterpret_cast<const char *>(lParam) : "";
      int i = d->items.find(static_cast<int>(wParam), text, msg == CB_FINDSTRINGEXACT);
      if (i < 0) return CB_ERR;
      if (msg == CB_SELECTSTRING) Select(h, d, i, false);
      return i;
    }
    case CB_GETITEMDATA: return d->items.itemData(static_cast<int>(wParam));
    case CB_SETITEMDATA: return d->items.setItemData(static_cast<int>(wParam), static_cast<ULONG_PTR>(lParam));
    case CB_SHOWDROPDOWN:
      if (wParam) DropDown(h, d);
      else CloseUp(h, d, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return d->dropped;
    case CB_GETTOPINDEX: return d->top;
    case CB_SETTOPINDEX:
      if (!d->items.valid(static_cast<int>(wParam))) return CB_ERR;
      ShowTop(h, d, static_cast<int>(wParam));
      return 0;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT r;
      GetWindowRect(h, &r);
      // Reports field and list as one rectangle, using the height from creation and not the
      // current window height, which covers only the field.
      r.bottom = r.top + d->listHeight;
      *reinterpret_cast<RECT *>(lParam) = r;
      return TRUE;
    }
    case CB_GETITEMHEIGHT: return static_cast<int>(wParam) == -1 ? FieldHeight(d) : ItemHeight(d);
    case CB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return CB_ERR;
      if (static_cast<int>(wParam) != -1) d->itemHeight = LOWORD(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case CB_LIMITTEXT:
      if (!d->edit) return CB_ERR;
      SendMessageA(d->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SETEDITSEL:
      if (!d->edit) return CB_ERR;
      // The casts through short turn 0xFFFF into -1, which EM_SETSEL treats specially: a start of
      // 0 with an end of -1 selects everything.
      SendMessageA(d->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
      return TRUE;
    case CB_GETEDITSEL:
      if (!d->edit) return CB_ERR;
      return SendMessageA(d->edit, EM_GETSEL, wParam, lParam);
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:  // the field's text
      return d->edit ? SendMessageA(d->edit, msg, wParam, lParam) : 0;
    case WM_DESTROY:
      // The popup belongs to the top-level window and is no child of the combo box, so it would
      // otherwise outlive the box.
      if (d->popup) DestroyWindow(d->popup);
      d->popup = nullptr;
      break;
    case WM_NCDESTROY: {
      // The default handling runs while the state still exists. After DropData the pointer d must
      // not be used.
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

// Reports the text of a closed drop-down list box with the room and format PaintCombo draws it
// with; the flags here must stay equal to the ones there. It returns false, leaving the outputs
// untouched, for a window without combo data, a kind with an edit, or an owner-drawn box. With no
// item chosen it succeeds with an empty text.
bool ComboTextLayout(HWND h, RECT *room, std::string *text, UINT *format) {
  ComboData *d = DataOf<ComboData>(h);
  if (!d || Kind(h) != CBS_DROPDOWNLIST || (Style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) return false;
  *room = ChosenItemRoom(h, d);
  *text = d->items.valid(d->current) ? d->items.at(d->current).text : std::string();
  *format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  return true;
}

void RegisterComboBoxClass() {
  // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, which CBN_DBLCLK in a simple box
  // depends on.
  RegisterClassOnce("ComboBox", ComboProc, CS_DBLCLKS, nullptr, nullptr);
  // DropDown creates its popup by this class name, so the class has to be registered before a list
  // first opens.
  RegisterClassOnce("ComboLBox", PopupProc, CS_SAVEBITS, nullptr, nullptr);
}

}  // namespace w32c
