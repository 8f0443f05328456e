// The caption's icon, title and buttons: where they are, how they are drawn, and a button's press.
#include "caption_buttons.h"

#include "icon_pixels.h"
#include "internal.h"
#include "nonclient.h"

#include <win32/gdi.h>

#include <algorithm>

using namespace w32u;

namespace {

HICON CaptionIcon(const Window *w) {
  if (!w->cls) return nullptr;
  return w->cls->iconSmall ? w->cls->iconSmall : w->cls->icon;
}

enum class Glyph { Minimize, Maximize, Restore, Close };

// A caption button as the window's state and styles show it.
struct Button {
  RECT rect{};
  Glyph glyph = Glyph::Close;
  bool enabled = false;
  UINT command = 0;
};

RECT PartOf(const CaptionParts &parts, LRESULT hit) {
  switch (hit) {
    case HTMINBUTTON: return parts.min;
    case HTMAXBUTTON: return parts.max;
    case HTCLOSE: return parts.close;
    case HTSYSMENU: return parts.icon;
  }
  return RECT{};
}

// The minimise button of a minimised window restores it, the maximise button of a maximised one too. When
// only one of the two boxes is in the style, the other button is shown disabled.
Button ButtonOf(const Window *w, const CaptionParts &parts, LRESULT hit) {
  Button b;
  b.rect = PartOf(parts, hit);
  const bool iconic = (w->style & WS_MINIMIZE) != 0, zoomed = (w->style & WS_MAXIMIZE) != 0;
  switch (hit) {
    case HTCLOSE:
      b.glyph = Glyph::Close;
      b.command = SC_CLOSE;
      b.enabled = !(w->cls && (w->cls->style & CS_NOCLOSE)) && SysCommandEnabled(w->handle, SC_CLOSE);
      break;
    case HTMINBUTTON:
      b.glyph = iconic ? Glyph::Restore : Glyph::Minimize;
      b.command = iconic ? SC_RESTORE : SC_MINIMIZE;
      b.enabled = iconic || (w->style & WS_MINIMIZEBOX);
      break;
    case HTMAXBUTTON:
      b.glyph = zoomed ? Glyph::Restore : Glyph::Maximize;
      b.command = zoomed ? SC_RESTORE : SC_MAXIMIZE;
      b.enabled = zoomed || (w->style & WS_MAXIMIZEBOX);
      break;
  }
  return b;
}

// The glyph in a box `size` + 1 pixels wide and `size` high at (x, y).
void DrawGlyph(HDC dc, Glyph glyph, int x, int y, int size, int colour) {
  const int w = size + 1, h = size;
  const auto box = [&](int l, int t, int r, int b) {  // a window's outline with its thick top
    Fill(dc, l, t, r, t + 2, colour);
    Fill(dc, l, t, l + 1, b, colour);
    Fill(dc, r - 1, t, r, b, colour);
    Fill(dc, l, b - 1, r, b, colour);
  };
  switch (glyph) {
    case Glyph::Close:
      for (int i = 0; i < h; ++i) {
        const int from = x + i * (w - 2) / std::max(1, h - 1), back = x + w - 2 - (from - x);
        Fill(dc, from, y + i, from + 2, y + i + 1, colour);
        Fill(dc, back, y + i, back + 2, y + i + 1, colour);
      }
      break;
    case Glyph::Minimize: Fill(dc, x + 1, y + h - 2, x + w - 3, y + h, colour); break;
    case Glyph::Maximize: box(x, y, x + w, y + h); break;
    case Glyph::Restore: {
      // The window behind at the top right, the one in front over it at the bottom left.
      const int shift = std::max(2, size / 3);
      box(x + shift, y, x + w, y + h - shift);
      Fill(dc, x, y + shift, x + w - shift, y + h, COLOR_BTNFACE);
      box(x, y + shift, x + w - shift, y + h);
      break;
    }
  }
}

void DrawButton(HDC dc, const Button &b, bool pressed) {
  if (IsRectEmpty(&b.rect)) return;
  RECT r = b.rect;
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
  const int bw = b.rect.right - b.rect.left, bh = b.rect.bottom - b.rect.top;
  const int size = std::max(4, std::min(bw, bh) * 4 / 7);
  int x = b.rect.left + (bw - size - 1) / 2, y = b.rect.top + (bh - size) / 2;
  if (pressed) ++x, ++y;
  if (b.enabled) {
    DrawGlyph(dc, b.glyph, x, y, size, COLOR_BTNTEXT);
  } else {
    // Greyed as the system greys what cannot be used: a light copy under it, one pixel down and right.
    DrawGlyph(dc, b.glyph, x + 1, y + 1, size, COLOR_BTNHIGHLIGHT);
    DrawGlyph(dc, b.glyph, x, y, size, COLOR_GRAYTEXT);
  }
}

// The window's small icon in the middle of its cell, its transparent pixels showing the caption.
void DrawIcon(HDC dc, HICON icon, const RECT &cell, COLORREF behind) {
  const int size = GetSystemMetrics(SM_CXSMICON);
  w32d::WindowIcon image;
  if (!IconPixels(icon, size, &image) || image.width < 1 || image.height < 1) return;
  const int x0 = cell.left + (cell.right - cell.left - size) / 2, y0 = cell.top + (cell.bottom - cell.top - size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint32_t p = image.argb[static_cast<size_t>(y * image.height / size) * static_cast<size_t>(image.width) +
                                    static_cast<size_t>(x * image.width / size)];
      const unsigned a = p >> 24;
      if (a == 0) continue;
      const auto mix = [a](unsigned over, unsigned under) { return (over * a + under * (255 - a) + 127) / 255; };
      SetPixelV(dc, x0 + x, y0 + y,
                RGB(mix((p >> 16) & 0xFF, GetRValue(behind)), mix((p >> 8) & 0xFF, GetGValue(behind)),
                    mix(p & 0xFF, GetBValue(behind))));
    }
}

// The small caption of a tool window has its own smaller font; the other captions are written in the
// device context's own.
HFONT SmallCaptionFont() {
  static HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  return font;
}

void RedrawButton(Window *w, LRESULT hit) {
  if (!IsShownOnScreen(w)) return;
  HDC dc = GetWindowDC(w->handle);
  if (!dc) return;
  const CaptionParts parts = LayOutCaption(w);
  DrawButton(dc, ButtonOf(w, parts, hit), w->pressedButton == hit);
  ReleaseDC(w->handle, dc);
}

}  // namespace

namespace w32u {

CaptionParts LayOutCaption(const Window *w) {
  CaptionParts parts;
  if ((w->style & WS_CAPTION) != WS_CAPTION) return parts;
  const bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
  const int b = BorderWidth(w), width = w->rect.right - w->rect.left;
  const int height = CaptionHeight(w->exStyle) - 1;
  RECT &bar = parts.bar;
  bar = RECT{b, b, width - b, b + height};
  int titleLeft = bar.left + 4, titleRight = bar.right - 4;
  if (w->style & WS_SYSMENU) {
    const int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    const int bh = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    const int top = bar.top + (height - bh) / 2;
    const int right = bar.right - 2;
    parts.close = RECT{right - bw, top, right, top + bh};
    titleRight = parts.close.left - 2;
    // Tool windows have a close button only; the others both boxes side by side, a gap before the close.
    if (!tool && (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
      parts.max = RECT{parts.close.left - 2 - bw, top, parts.close.left - 2, top + bh};
      parts.min = RECT{parts.max.left - bw, top, parts.max.left, top + bh};
      titleRight = parts.min.left - 2;
    }
    if (!tool && CaptionIcon(w)) {
      parts.icon = RECT{bar.left, bar.top, bar.left + height, bar.bottom};
      titleLeft = parts.icon.right + 2;
    }
  }
  parts.title = RECT{titleLeft, bar.top + 2, std::max(titleLeft, titleRight), bar.bottom};
  return parts;
}

LRESULT CaptionHitTest(const CaptionParts &parts, POINT p) {
  if (!PtInRect(&parts.bar, p)) return HTNOWHERE;
  for (LRESULT hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTSYSMENU}) {
    const RECT r = PartOf(parts, hit);
    if (PtInRect(&r, p)) return hit;
  }
  return HTCAPTION;
}

void DrawCaption(Window *w, HDC dc, const CaptionParts &parts, bool active) {
  const RECT &bar = parts.bar;
  const int colour = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
  Fill(dc, bar.left, bar.top, bar.right, bar.bottom, colour);
  if (!IsRectEmpty(&parts.icon)) DrawIcon(dc, CaptionIcon(w), parts.icon, GetSysColor(colour));
  if (!w->text.empty() && !IsRectEmpty(&parts.title)) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // A title wider than its room loses letters from its end, in whose place "..." stands.
    RECT room = parts.title;
    HGDIOBJ old = (w->exStyle & WS_EX_TOOLWINDOW) ? SelectObject(dc, SmallCaptionFont()) : nullptr;
    DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &room,
             DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) SelectObject(dc, old);
  }
  for (LRESULT hit : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE}) DrawButton(dc, ButtonOf(w, parts, hit), w->pressedButton == hit);
}

void TrackCaptionButton(Window *w, LRESULT hit, POINT from) {
  const HWND h = w->handle;
  const Button pressed = ButtonOf(w, LayOutCaption(w), hit);
  if (IsRectEmpty(&pressed.rect) || !pressed.enabled) return;
  const auto over = [w, hit](POINT screen) {
    const RECT r = PartOf(LayOutCaption(w), hit);
    const POINT o = WindowOriginOnScreen(w);
    return PtInRect(&r, POINT{screen.x - o.x, screen.y - o.y}) != FALSE;
  };
  const auto show = [w, hit](bool down) {
    const int want = down ? static_cast<int>(hit) : 0;
    if (w->pressedButton == want) return;
    w->pressedButton = want;
    RedrawButton(w, hit);
  };
  show(true);
  POINT end = from;
  const DragEnd how = TrackPointer(h, [&](POINT p) {
    if (IsWindow(h)) show(over(p));
    return true;
  }, &end);
  if (!IsWindow(h)) return;
  if (GetCapture() == h) ReleaseCapture();
  show(false);
  if (how == DragEnd::Released && over(end)) SendTo(w, WM_SYSCOMMAND, pressed.command, MAKELPARAM(end.x, end.y));
}

}  // namespace w32u


void W32RedrawCaption(HWND hwnd) {
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_NCPAINT, 1, 0);
}
