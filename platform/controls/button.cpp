// The BUTTON class: push, default, check, three-state, radio, group box, owner-drawn and bitmap buttons.
#include "dialog_internal.h"

#include <algorithm>

namespace w32c {
namespace {

// Implements the button window class. ButtonProc keeps a ButtonData for the window, and the mouse
// and space key handlers change it through SetPushed and end in Click. Click sends BM_SETCHECK
// back to the same procedure for the automatic types and then notifies BN_CLICKED. Changes of
// state only invalidate the window; WM_PAINT then reaches PaintButton, which picks a drawing
// function by type and style. ButtonTextLayout takes its rectangles and formats from the helpers
// the drawing uses, so measured and drawn text agree.
struct ButtonData : WindowData {
  UINT check = BST_UNCHECKED;
  // Drawn as pressed. A release of the mouse or the space key clicks only while this is set.
  bool pushed = false;
  bool focused = false;
  // Set from a mouse press until release, loss of focus or loss of capture; it stays set while the
  // pointer is dragged outside, when pushed is false.
  bool tracking = false;
  HFONT font = nullptr;
  // Belongs to whoever set it: BM_SETIMAGE hands the previous handle back and does not delete it.
  HANDLE image = nullptr;
  WPARAM imageType = IMAGE_BITMAP;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
// The type is a number in the low bits, not a set of flags, so it is masked out and compared
// whole.
DWORD Type(HWND h) { return Style(h) & BS_TYPEMASK; }
bool IsCheckType(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadioType(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// The automatic check changes of a click, then BN_CLICKED.
void Click(HWND h) {
  ButtonData *d = DataOf<ButtonData>(h);
  if (!d) return;
  DWORD t = Type(h);
  if (t == BS_AUTOCHECKBOX) {
    // The change goes through BM_SETCHECK rather than straight into d->check, so that the repaint
    // and the radio tab stop are handled in one place.
    SendMessageA(h, BM_SETCHECK, d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (t == BS_AUTO3STATE) {
    // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
    SendMessageA(h, BM_SETCHECK, (d->check + 1) % 3, 0);
  } else if (t == BS_AUTORADIOBUTTON) {
    // Checks this one and clears the other automatic radio buttons of its group.
    HWND parent = GetParent(h);
    if (parent) {
      HWND first = h;
      // Walks back to the sibling with WS_GROUP that starts the group, or to the first sibling if
      // none has it. A button that itself has WS_GROUP stays the first.
      for (HWND prev = h; prev && !(Style(prev) & WS_GROUP);) {
        prev = GetWindow(prev, GW_HWNDPREV);
        if (prev) first = prev;
      }
      for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The next WS_GROUP begins another group; the first window is exempt because it usually
        // carries the style itself.
        if (c != first && (Style(c) & WS_GROUP)) break;
        if (c != h && Type(c) == BS_AUTORADIOBUTTON) SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
    SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
  }
  NotifyCommand(h, BN_CLICKED);
}

// Repaints only on a real change, so the stream of mouse moves during a drag does not redraw the
// button each time.
void SetPushed(HWND h, ButtonData *d, bool pushed) {
  if (d->pushed == pushed) return;
  d->pushed = pushed;
  InvalidateRect(h, nullptr, FALSE);
}

void DrawOwner(HWND h, ButtonData *d, HDC dc, const RECT &r) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (d->pushed ? ODS_SELECTED : 0) | (d->focused ? ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
  dis.hwndItem = h;
  dis.hDC = dc;
  dis.rcItem = r;
  // The structure lives on this stack frame, which is enough because SendMessageA returns only
  // after the parent has drawn.
  SendMessageA(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

const int kGlyph = 13;     // check box square and radio circle
const int kGlyphGap = 4;   // between the glyph and the text
const int kPushInset = 3;  // between a push button's edge and its text

// The glyph of a check box or radio button, centred on the side its text leaves free.
constexpr int kTextEndGap = 1;

RECT GlyphRect(const RECT &r, DWORD style) {
  RECT b;
  // In a control 100 wide and 20 high the glyph spans 3 to 16 vertically, and 0 to 13 across, or
  // 87 to 100 with BS_LEFTTEXT.
  b.top = r.top + (r.bottom - r.top - kGlyph) / 2;
  b.bottom = b.top + kGlyph;
  b.left = (style & BS_LEFTTEXT) ? r.right - kGlyph : r.left;
  b.right = b.left + kGlyph;
  return b;
}

// The text of a check box or radio button: beside its glyph, and a gap short of its far edge, so that a text
// drawn as wide as its room does not run into the control beside it.
RECT CheckTextRect(const RECT &r, DWORD style) {
  // For a width of 100 the text runs from 17 to 99, or from 1 to 83 with BS_LEFTTEXT. In a control
  // too narrow for any text, min and max make the room empty instead of inverted.
  RECT b = GlyphRect(r, style), text = r;
  if (style & BS_LEFTTEXT) {
    text.right = b.left - kGlyphGap;
    text.left = std::min(text.right, text.left + kTextEndGap);
  } else {
    text.left = b.right + kGlyphGap;
    text.right = std::max(text.left, text.right - kTextEndGap);
  }
  return text;
}

// A push button's face inside the default button's black line, and its text inside the face.
RECT PushFaceRect(RECT r, DWORD type) {
  if (type == BS_DEFPUSHBUTTON) InflateRect(&r, -1, -1);
  return r;
}
RECT PushTextRect(const RECT &r, DWORD type) {
  // For a 75 by 23 button the text room is 3,3 to 72,20; for a default button it is 4,4 to 71,19.
  RECT text = PushFaceRect(r, type);
  InflateRect(&text, -kPushInset, -kPushInset);
  return text;
}

// A group box's caption: on the top line, from a little way in.
RECT GroupTextRect(const RECT &r, int lineHeight) { return RECT{r.left + 10, r.top, r.right - 2, r.top + lineHeight}; }

// Lines wrap with BS_MULTILINE; they sit at the top or bottom with BS_TOP or BS_BOTTOM, else in the middle.
UINT TextFormat(DWORD style, UINT defaultH) {
  UINT f = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  // BS_VCENTER is BS_TOP and BS_BOTTOM together, so it serves as the mask; neither bit or both
  // give the middle. BS_CENTER masks BS_LEFT and BS_RIGHT in the same way, but there neither bit
  // means the caller's default.
  DWORD v = style & BS_VCENTER;
  f |= v == BS_TOP ? DT_TOP : v == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER;
  DWORD h = style & BS_CENTER;
  if (h == BS_LEFT) f |= DT_LEFT;
  else if (h == BS_RIGHT) f |= DT_RIGHT;
  else if (h == BS_CENTER) f |= DT_CENTER;
  else f |= defaultH;
  return f;
}

void DrawImage(HDC dc, ButtonData *d, const RECT &r, int offset) {
  // Only bitmaps are drawn; with another image type or no image the face stays empty.
  if (d->imageType != IMAGE_BITMAP || !d->image) return;
  BITMAP bm{};
  GetObject(d->image, sizeof bm, &bm);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, d->image);
  int x = r.left + (r.right - r.left - bm.bmWidth) / 2 + offset;
  int y = r.top + (r.bottom - r.top - bm.bmHeight) / 2 + offset;
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // The bitmap has to be out of the memory DC before the DC goes, since a bitmap can be selected
  // into only one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void DrawPush(HWND h, ButtonData *d, HDC dc, RECT r, bool pressed) {
  DWORD style = Style(h);
  if (Type(h) == BS_DEFPUSHBUTTON) {
    HBRUSH black = CreateSolidBrush(GetSysColor(COLOR_3DDKSHADOW));
    FrameRect(dc, &r, black);
    DeleteObject(black);
  }
  // Taken before r shrinks to the face: PushTextRect applies the default button's inset itself, so
  // the other order would inset the text twice.
  RECT text = PushTextRect(r, Type(h));
  r = PushFaceRect(r, Type(h));
  DrawRaisedBox(dc, r, pressed);
  int offset = pressed ? 1 : 0;
  OffsetRect(&text, offset, offset);
  if (style & (BS_BITMAP | BS_ICON)) {
    // The offset is 0 because the rectangle has already moved with the press.
    DrawImage(dc, d, text, 0);
  } else {
    std::string s = WindowText(h);
    bool enabled = IsWindowEnabled(h);
      // Disabled text looks engraved: a highlight copy one pixel down and right goes first, and
      // the grey text is drawn over it.
      if (!enabled) {
      RECT shifted = text;
      OffsetRect(&shifted, 1, 1);
      DrawControlText(dc, d->font, s, shifted, TextFormat(style, DT_CENTER), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    DrawControlText(dc, d->font, s, text, TextFormat(style, DT_CENTER),
               GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  }
  if (d->focused) {
    RECT f = r;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

void DrawCheckOrRadio(HWND h, ButtonData *d, HDC dc, const RECT &r) {
  DWORD style = Style(h);
  bool radio = IsRadioType(Type(h));
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &r, bg);
  RECT b = GlyphRect(r, style);
  bool enabled = IsWindowEnabled(h);
  // The well turns to the face colour while pressed, which shows the press on a glyph that has no
  // raised edge.
  COLORREF well = GetSysColor((d->pushed || !enabled) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (radio) {
    HBRUSH fill = CreateSolidBrush(well);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ ob = SelectObject(dc, fill), op = SelectObject(dc, pen);
    Ellipse(dc, b.left, b.top, b.right - 1, b.bottom - 1);
    // The old brush and pen go back first, because a GDI object must not be deleted while it is
    // selected into a DC.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(fill);
    DeleteObject(pen);
    if (d->check == BST_CHECKED) {
      HBRUSH dot = CreateSolidBrush(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      HPEN none = static_cast<HPEN>(GetStockObject(NULL_PEN));
      ob = SelectObject(dc, dot);
      op = SelectObject(dc, none);
      Ellipse(dc, b.left + 4, b.top + 4, b.left + 9, b.top + 9);
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(dot);
    }
  } else {
    FillSolid(dc, b, d->check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE) : well);
    DrawSunkenBox(dc, b);
    // The indeterminate state shows the same mark as the checked one, but in grey.
    if (d->check != BST_UNCHECKED)
      DrawCheckMark(dc, b, GetSysColor(d->check == BST_INDETERMINATE || !enabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  }
  RECT text = CheckTextRect(r, style);
  std::string s = WindowText(h);
  const UINT format = TextFormat(style, DT_LEFT);
  DrawControlText(dc, d->font, s, text, format, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (d->focused && !s.empty()) {  // round the lines as they are set, inside the text's room and the control
    RECT f = ControlTextBox(d->font, s, text, format);
    InflateRect(&f, 1, 1);
    RECT bound{text.left - 1, r.top, text.right + 1, r.bottom};  // a pixel each side of the text's room
    IntersectRect(&bound, &bound, &r);
    IntersectRect(&f, &f, &bound);
    DrawFocusRect(dc, &f);
  } else if (d->focused) {  // no text to frame: the box itself is framed
    RECT f = b;
    InflateRect(&f, 1, 1);
    IntersectRect(&f, &f, &r);
    DrawFocusRect(dc, &f);
  }
}

void DrawGroup(HWND h, ButtonData *d, HDC dc, const RECT &r) {
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORSTATIC);
  std::string s = WindowText(h);
  int th = LineHeight(d->font);
  RECT frame = r;
  // The frame's top line runs through the middle of the caption: with a line height of 16 it lies
  // 8 below the top.
  frame.top += th / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (!s.empty()) {
    SIZE ts = TextSize(d->font, StripMnemonic(s, nullptr));
    RECT t = GroupTextRect(r, th);
    // Trims the caption to its measured width so that only that much of the line is wiped. A text
    // 40 wide in a wide box spans 10 to 52, and the gap 8 to 52. The fill must follow DrawEdge and
    // precede the text.
    t.right = std::min(t.right, t.left + ts.cx + 2);
    RECT gap{t.left - 2, t.top, t.right, t.bottom};
    FillRect(dc, &gap, bg);
      DrawControlText(dc, d->font, s, t, DT_LEFT | DT_TOP | DT_SINGLELINE,
               GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  }
}

void PaintButton(HWND h, ButtonData *d, HDC dc, const RECT &r) {
  DWORD t = Type(h);
  DWORD style = Style(h);
  if (t == BS_OWNERDRAW) return DrawOwner(h, d, dc, r);
  if (t == BS_GROUPBOX) return DrawGroup(h, d, dc, r);
  if ((IsCheckType(t) || IsRadioType(t)) && !(style & BS_PUSHLIKE)) return DrawCheckOrRadio(h, d, dc, r);
  ControlColour(h, dc, WM_CTLCOLORBTN);
  // A push-like check box or radio button stays down for as long as it is checked or
  // indeterminate.
  DrawPush(h, d, dc, r, d->pushed || ((style & BS_PUSHLIKE) && d->check != BST_UNCHECKED));
}

// Tells the dialog manager how to treat the button with the keyboard; check boxes fall out of the
// switch and answer plain DLGC_BUTTON.
UINT DialogCode(HWND h) {
  switch (Type(h)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
  }
  return DLGC_BUTTON;
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  ButtonData *d = EnsureData<ButtonData>(h);
  // A group box lies above the controls it frames (it comes first in the template) and lets the mouse
  // through to them, or to the dialog where none is under the point.
  if (Type(h) == BS_GROUPBOX && msg == WM_NCHITTEST) return HTTRANSPARENT;
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) return fr;
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) {
        HGDIOBJ of = SelectObject(dc, d->font ? d->font : DefaultFont());
        PaintButton(h, d, dc, r);
        SelectObject(dc, of);
      });
      return 0;
    // Claims the background is done, so nothing is wiped before WM_PAINT draws over it and the
    // button does not flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return DialogCode(h);
    case WM_ENABLE:
    case WM_SETTEXT: {
      // The default handling comes first, so that the new text is in place when the repaint reads
      // it.
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case WM_SETFOCUS:
      d->focused = true;
      InvalidateRect(h, nullptr, FALSE);
      if (HWND p = GetParent(h)) UpdateDefaultButton(p, h);
      if (Style(h) & BS_NOTIFY) NotifyCommand(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      // The flag is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here; that
      // handler then finds nothing to cancel.
      if (d->tracking) {
        d->tracking = false;
        ReleaseCapture();
      }
      SetPushed(h, d, false);
      InvalidateRect(h, nullptr, FALSE);
      // A push button that takes the focus updates the default button in its own WM_SETFOCUS, so
      // only other windows, or none, are handled here.
      if (HWND p = GetParent(h); p && !(wParam && IsPushButton(reinterpret_cast<HWND>(wParam))))
        UpdateDefaultButton(p, reinterpret_cast<HWND>(wParam));
      if (Style(h) & BS_NOTIFY) NotifyCommand(h, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      // These types report the double click and start no press, so the release that follows does
      // not click. For other types the second press counts as an ordinary one.
      if (Style(h) & BS_NOTIFY || Type(h) == BS_OWNERDRAW || IsRadioType(Type(h))) {
        NotifyCommand(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (Type(h) == BS_GROUPBOX) return 0;
      SetFocus(h);
      SetCapture(h);
      d->tracking = true;
      SetPushed(h, d, true);
      return 0;
    case WM_MOUSEMOVE:
      if (d->tracking) {
        RECT r;
        GetClientRect(h, &r);
        // Dragging off the button raises it and dragging back presses it again.
        SetPushed(h, d, PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->tracking) {
        d->tracking = false;
        // Remembered before SetPushed clears it; a release outside the button finds false and does
        // not click.
        bool was = d->pushed;
        ReleaseCapture();
        SetPushed(h, d, false);
        if (was) Click(h);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press is dropped without a click.
      if (d->tracking) {
        d->tracking = false;
        SetPushed(h, d, false);
      }
      return 0;
    case WM_KEYDOWN:
      // The click waits for the key's release. Auto-repeat changes nothing, and losing the focus
      // in between clears pushed and so cancels it.
      if (wParam == VK_SPACE && Type(h) != BS_GROUPBOX) SetPushed(h, d, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && d->pushed) {
        SetPushed(h, d, false);
        Click(h);
      }
      return 0;
    case WM_CHAR: return 0;
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK: {
      DWORD t = Type(h);
      UINT v = static_cast<UINT>(wParam);
      // Two-state types have no indeterminate state and take it as checked.
      if (!(t == BS_3STATE || t == BS_AUTO3STATE) && v == BST_INDETERMINATE) v = BST_CHECKED;
      if (!IsCheckType(t) && !IsRadioType(t)) return 0;
      if (d->check != v) {
        d->check = v;
        InvalidateRect(h, nullptr, FALSE);
      }
      if (IsRadioType(t)) {
        // A checked radio button is the group's tab stop.
        DWORD s = Style(h);
        SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(v == BST_CHECKED ? s | WS_TABSTOP : s & ~WS_TABSTOP));
      }
      return 0;
    }
    case BM_GETSTATE:
      // The check value fills the low bits and the flags lie above it: checked with the focus
      // gives 1 | 8 = 9.
      return d->check | (d->pushed ? BST_PUSHED : 0) | (d->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, d, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD s = Style(h);
      // Only the low word, which holds the button styles, is replaced: 0x50010000 with wParam 1
      // becomes 0x50010001, still a visible child and tab stop.
      SetWindowLongA(h, GWL_STYLE, static_cast<LONG>((s & ~0xFFFFu) | (wParam & 0xFFFF)));
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case BM_CLICK:
      // Clicks without showing a press or moving the focus.
      if (IsWindowEnabled(h)) Click(h);
      return 0;
    case BM_SETIMAGE: {
      HANDLE old = d->image;
      d->imageType = wParam;
      d->image = reinterpret_cast<HANDLE>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(d->image);
    case WM_NCDESTROY: {
      // The data is dropped last; d must not be used after DropData.
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

bool ButtonTextLayout(HWND h, RECT *room, UINT *format) {
  DWORD type = Type(h), style = Style(h);
  // Returns false, with room and format untouched, when the button draws no text of its own. The
  // cases below must stay in step with PaintButton.
  if (type == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON))) return false;
  RECT r;
  GetClientRect(h, &r);
  if (type == BS_GROUPBOX) {
    *room = GroupTextRect(r, LineHeight(FontOf(h)));
    *format = DT_LEFT | DT_TOP | DT_SINGLELINE;
  } else if ((IsCheckType(type) || IsRadioType(type)) && !(style & BS_PUSHLIKE)) {
    *room = CheckTextRect(r, style);
    *format = TextFormat(style, DT_LEFT);
  } else {
    *room = PushTextRect(r, type);
    *format = TextFormat(style, DT_CENTER);
  }
  return true;
}

// Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK.
void RegisterButtonClass() { RegisterClassOnce("Button", ButtonProc, CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c
