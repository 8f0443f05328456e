// Frames, captions and backgrounds drawn by the system.
#include "nonclient.h"

#include "caption_buttons.h"
#include "internal.h"

#include <win32/gdi.h>

using namespace w32u;

namespace w32u {

// Paints the parts of a window outside its client area in system colours, and supplies the default
// background erase and control colours. PaintNonClient works in window coordinates from the
// outside inward: border, caption, the strip above the client area, client edges, scroll bars. The
// caption's place comes from LayOutCaption both for painting and for W32GetCaptionRect, so the two
// agree. Rectangles that come out empty or inverted are skipped, which lets callers pass computed
// strips without testing them.
void Fill(HDC dc, int l, int t, int r, int b, int colour) {
  RECT rc{l, t, r, b};
  if (l < r && t < b) FillRect(dc, &rc, GetSysColorBrush(colour));
}

// A window shown as a minimised caption takes the fixed frame width whatever its style says;
// otherwise the width follows from the styles.
int BorderWidth(const Window *w) {
  return ShowsMinimizedCaption(w) ? GetSystemMetrics(SM_CXFIXEDFRAME) : FrameWidth(w->style, w->exStyle);
}

// Equal window and client rectangles mean there is no frame to draw. Once the DC is taken, each
// way out has to release it, and that release is also what brings the drawing to the screen.
void PaintNonClient(Window *w) {
  if (EqualRect(&w->rect, &w->client) || !IsShownOnScreen(w)) return;
  HDC dc = GetWindowDC(w->handle);
  if (!dc) return;
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  // The client rectangle in window coordinates.
  RECT c = RectOffset(w->client, -w->rect.left, -w->rect.top);
  int b = BorderWidth(w);
  // The state the last WM_NCACTIVATE gave the window, not the calling thread's active window: a window of
  // another thread, or one drawn again before its activation is complete, shows what it was told.
  bool active = TopLevelOf(w)->frameActive;
  if (b > 0) {
    Fill(dc, 0, 0, width, b, COLOR_ACTIVEBORDER);
    Fill(dc, 0, height - b, width, height, COLOR_ACTIVEBORDER);
    Fill(dc, 0, 0, b, height, COLOR_ACTIVEBORDER);
    Fill(dc, width - b, 0, width, height, COLOR_ACTIVEBORDER);
    // The outer line.
    Fill(dc, 0, 0, width, 1, COLOR_WINDOWFRAME);
    // The line goes over the border's outermost pixel, so it must come after the border fills;
    // with b = 1 it is all that remains visible of the border.
    Fill(dc, 0, height - 1, width, height, COLOR_WINDOWFRAME);
    Fill(dc, 0, 0, 1, height, COLOR_WINDOWFRAME);
    Fill(dc, width - 1, 0, width, height, COLOR_WINDOWFRAME);
  }
  // The first row not yet painted. With b = 4 and a caption bar ending at 23, the line takes row
  // 23 and this becomes 24.
  int below = b;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
  // plain non-zero test would give a caption to a window with only a border.
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    const CaptionParts parts = LayOutCaption(w);
    DrawCaption(w, dc, parts, active);
    Fill(dc, parts.bar.left, parts.bar.bottom, parts.bar.right, parts.bar.bottom + 1, COLOR_ACTIVEBORDER);
    below = parts.bar.bottom + 1;
  }
  // A minimised window is its caption alone.
  if (ShowsMinimizedCaption(w)) {
    ReleaseDC(w->handle, dc);
    return;
  }
  // Menu bar, scroll bars and client edges fill the rest of the frame; their owners draw over them.
  int edge = (w->exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : (w->exStyle & WS_EX_STATICEDGE) ? 1 : 0;
  // The client edge lies outside the scroll bars: the client rectangle grows by the edge on all
  // sides, then by the bars on the right and bottom.
  RECT inner{c.left - edge, c.top - edge, c.right + edge, c.bottom + edge};
  if (w->style & WS_VSCROLL) inner.right += GetSystemMetrics(SM_CXVSCROLL);
  if (w->style & WS_HSCROLL) inner.bottom += GetSystemMetrics(SM_CYHSCROLL);
  if (inner.top > below) Fill(dc, b, below, width - b, inner.top, COLOR_MENU);
  if (edge > 0) {
    // Dark above and left, light below and right gives a sunken look. The light lines are drawn
    // later and take the corner pixels they share with the dark ones.
    Fill(dc, inner.left, inner.top, inner.right, inner.top + 1, COLOR_BTNSHADOW);
    Fill(dc, inner.left, inner.top, inner.left + 1, inner.bottom, COLOR_BTNSHADOW);
    Fill(dc, inner.left, inner.bottom - 1, inner.right, inner.bottom, COLOR_BTNHIGHLIGHT);
    Fill(dc, inner.right - 1, inner.top, inner.right, inner.bottom, COLOR_BTNHIGHLIGHT);
    if (edge > 1) {
      Fill(dc, inner.left + 1, inner.top + 1, inner.right - 1, inner.top + 2, COLOR_3DDKSHADOW);
      Fill(dc, inner.left + 1, inner.top + 1, inner.left + 2, inner.bottom - 1, COLOR_3DDKSHADOW);
      Fill(dc, inner.left + 1, inner.bottom - 2, inner.right - 1, inner.bottom - 1, COLOR_3DLIGHT);
      Fill(dc, inner.right - 2, inner.top + 1, inner.right - 1, inner.bottom - 1, COLOR_3DLIGHT);
    }
  }
  if (w->style & WS_VSCROLL) Fill(dc, c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom, COLOR_SCROLLBAR);
  // With both bars present this one is lengthened by the vertical bar's width, which fills the
  // corner between them.
  if (w->style & WS_HSCROLL)
    Fill(dc, c.left, c.bottom, c.right + ((w->style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0),
         c.bottom + GetSystemMetrics(SM_CYHSCROLL), COLOR_SCROLLBAR);
  ReleaseDC(w->handle, dc);
}

// A result of 0 means nothing was erased, and BeginPaint then sets fErase to tell the program so.
LRESULT EraseBackground(Window *w, HDC dc) {
  HBRUSH brush = w->cls ? w->cls->background : nullptr;
  if (!brush || !dc) return 0;
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // A class may give a system colour index plus one in place of a brush handle, the one added so
  // that index 0 differs from no brush. COLOR_WINDOW is 5, stored as 6, and 6 - 1 gives the index
  // back.
  if (value >= 1 && value <= COLOR_INFOBK + 1) brush = GetSysColorBrush(static_cast<int>(value - 1));
  RECT rc{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  FillRect(dc, &rc, brush);
  return 1;
}

// The text background is set to the same colour as the returned brush, so text blends into the
// control. Without a DC the brush is still returned.
LRESULT ControlColours(UINT msg, HDC dc) {
  bool white = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  int back = white ? COLOR_WINDOW : msg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : COLOR_BTNFACE;
  if (dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(back));
  }
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

}  // namespace w32u

void W32DrawDefaultFrame(HWND hwnd) {
  if (Window *w = GetWindowRecord(hwnd)) PaintNonClient(w);
}

BOOL W32GetCaptionRect(HWND hwnd, RECT *screen) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !screen || (w->style & WS_CAPTION) != WS_CAPTION) return FALSE;
  RECT caption = LayOutCaption(w).bar;
  // The bar's bottom is exclusive, and PaintNonClient draws the line on exactly that row.
  caption.bottom += 1;  // the line under it
  const RECT wr = WindowRectOnScreen(w);
  OffsetRect(&caption, wr.left, wr.top);
  *screen = caption;
  return TRUE;
}
