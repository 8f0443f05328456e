// The STATIC class: text, rectangles, frames, etched lines, bitmaps and icons.
#include "controls_internal.h"

namespace w32c {
namespace {

// Per-window state of a static control, which StaticProc fetches for each message. STM_SETIMAGE
// and STM_SETICON fill in the picture, and PaintStatic reads it back at the next paint.
struct StaticData : WindowData {
  HFONT font = nullptr;
  // Holds either a bitmap or an icon, as isIcon tells. The control only borrows the handle:
  // replacing it deletes nothing here.
  HANDLE image = nullptr;
  bool isIcon = false;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

void FrameIn(HDC dc, const RECT &r, int colourIndex) {
  HBRUSH b = CreateSolidBrush(GetSysColor(colourIndex));
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// Paints by the type bits of the style: each case draws its kind completely and returns, while the
// text types fall out of the switch to the code below it.
void PaintStatic(HWND h, StaticData *d, HDC dc, RECT r) {
  DWORD style = Style(h);
  DWORD type = style & SS_TYPEMASK;
  // Asked for before any drawing, because the text colour is later read back from this DC.
  HBRUSH bg = ControlColour(h, dc, WM_CTLCOLORSTATIC);
  switch (type) {
    case SS_BLACKRECT: FillSolid(dc, r, GetSysColor(COLOR_3DDKSHADOW)); return;
    case SS_GRAYRECT: FillSolid(dc, r, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillSolid(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME: FrameIn(dc, r, COLOR_3DDKSHADOW); return;
    case SS_GRAYFRAME: FrameIn(dc, r, COLOR_BTNSHADOW); return;
    case SS_WHITEFRAME: FrameIn(dc, r, COLOR_BTNHIGHLIGHT); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); return;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_STATIC;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
      dis.hwndItem = h;
      dis.hDC = dc;
      dis.rcItem = r;
      // SendMessageA returns only after the parent has drawn, so the structure on the stack and
      // the DC stay valid throughout.
      SendMessageA(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      return;
    }
    case SS_BITMAP: {
      FillRect(dc, &r, bg);
      if (!d->image) return;
      BITMAP bm{};
      GetObject(d->image, sizeof bm, &bm);
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, d->image);
      int x = r.left, y = r.top;
      if (style & SS_CENTERIMAGE) {
        // A 40-pixel bitmap in a 100-pixel control starts 30 in; a 140-pixel one starts at -20 and
        // loses both sides to clipping.
        x += (r.right - r.left - bm.bmWidth) / 2;
        y += (r.bottom - r.top - bm.bmHeight) / 2;
      }
      BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      // The bitmap must leave the memory DC before that is deleted, since it outlives this paint.
      SelectObject(mem, old);
      DeleteDC(mem);
      return;
    }
    case SS_ICON: {
      FillRect(dc, &r, bg);
      // A bitmap handle set on an SS_ICON control must not reach the HICON cast below, so only the
      // background shows.
      if (!d->image || !d->isIcon) return;
      // The icon at its own size, centred with SS_CENTERIMAGE; stretched over the control with
      // SS_REALSIZECONTROL.
      SIZE size{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
      if (style & SS_REALSIZECONTROL) size = SIZE{r.right - r.left, r.bottom - r.top};
      int x = r.left, y = r.top;
      if (style & SS_CENTERIMAGE) {
        x += (r.right - r.left - size.cx) / 2;
        y += (r.bottom - r.top - size.cy) / 2;
      }
      DrawIconEx(dc, x, y, static_cast<HICON>(d->image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
      return;
    }
  }
  FillRect(dc, &r, bg);
  if (style & SS_SUNKEN) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  UINT format = 0;
  // Types that are neither text nor handled above end here with just their background and any
  // sunken edge.
  if (!StaticTextLayout(h, &r, &format)) return;
  bool enabled = IsWindowEnabled(h);
  COLORREF colour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  DrawControlText(dc, d->font, WindowText(h), r, format, colour);
}

bool IsTextType(DWORD type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  StaticData *d = EnsureData<StaticData>(h);
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) return fr;
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintStatic(h, d, dc, r); });
      return 0;
    // Claims the erase as done, since painting covers the background itself; this avoids flicker.
    case WM_ERASEBKGND: return TRUE;
    // Without SS_NOTIFY the mouse passes through to the window beneath, such as the parent dialog.
    case WM_NCHITTEST: return (Style(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (Style(h) & SS_NOTIFY) NotifyCommand(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Style(h) & SS_NOTIFY) NotifyCommand(h, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ENABLE:
    case WM_SETTEXT: {
      // The default handling stores the new text first, so the repaint that follows shows it.
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE old = d->image;
      // STM_SETICON carries the handle in wParam; STM_SETIMAGE carries the image type there and
      // the handle in lParam.
      d->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
      d->isIcon = msg == STM_SETICON || wParam == IMAGE_ICON;
      // The control takes the size of its picture unless it centres the picture in itself (an icon also
      // unless it is stretched over the control).
      const DWORD style = Style(h);
      SIZE size{0, 0};
      if (d->isIcon && d->image && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
        size = SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
      } else if (!(style & SS_REALSIZEIMAGE) && !d->isIcon && d->image && !(style & SS_CENTERIMAGE)) {
        BITMAP bm{};
        if (GetObject(d->image, sizeof bm, &bm)) size = SIZE{bm.bmWidth, bm.bmHeight};
      }
      // The size stays 0 when there is no image or the style rules out resizing, and the window is
      // then left alone. A 40x30 bitmap makes the window 40x30 with its top left corner in place.
      if (size.cx > 0) SetWindowPos(h, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(h, nullptr, TRUE);
      // The previous handle goes back to the caller, who can then free it.
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(d->image);
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      // Comes last, as d must not be used once the data is dropped.
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

// Gives the text rectangle and DrawText flags for the text types. For other types it returns false
// and leaves both outputs untouched.
bool StaticTextLayout(HWND h, RECT *room, UINT *format) {
  DWORD style = Style(h), type = style & SS_TYPEMASK;
  if (!IsTextType(type)) return false;
  GetClientRect(h, room);
  if (style & SS_SUNKEN) InflateRect(room, -1, -1);  // inside the sunken edge
  UINT f = DT_WORDBREAK | DT_EXPANDTABS;
  if (type == SS_CENTER) f |= DT_CENTER;
  else if (type == SS_RIGHT) f |= DT_RIGHT;
  else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) f = DT_SINGLELINE | DT_EXPANDTABS;
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  // DT_VCENTER works only with DT_SINGLELINE, so centring gives up word wrap.
  if (style & SS_CENTERIMAGE) f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // The whole field is compared because SS_WORDELLIPSIS contains the SS_PATHELLIPSIS bit too.
  if ((style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS) f |= DT_PATH_ELLIPSIS;
  else if (style & SS_ENDELLIPSIS) f |= DT_END_ELLIPSIS;
  *format = f;
  return true;
}

// CS_DBLCLKS is what makes Windows send the WM_LBUTTONDBLCLK behind STN_DBLCLK.
void RegisterStaticClass() { RegisterClassOnce("Static", StaticProc, CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c
