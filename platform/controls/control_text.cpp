// How a button or a static control draws its own text in the room it gives it, and the pixels that covers.
#include "controls_internal.h"

#include <algorithm>
#include <cstdlib>

namespace w32c {
namespace {

// DrawText places a single line only: the control centres (or lowers) wrapped lines in the room itself.
void PlaceLines(HDC dc, const std::string &text, RECT *r, UINT *format) {
  if ((*format & DT_SINGLELINE) || !(*format & (DT_VCENTER | DT_BOTTOM))) return;
  RECT lines{r->left, 0, r->right, 0};
  UINT wrap = *format & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &lines, wrap | DT_CALCRECT);
  int spare = (r->bottom - r->top) - (lines.bottom - lines.top);
  r->top += (*format & DT_BOTTOM) ? spare : spare / 2;
  r->bottom = r->top + (lines.bottom - lines.top);
  *format = wrap;
}

void Draw(HDC dc, HFONT font, const std::string &text, RECT r, UINT format, COLORREF colour) {
  HGDIOBJ of = SelectObject(dc, font);
  PlaceLines(dc, text, &r, &format);
  SelectObject(dc, of);
  DrawTextIn(dc, font, text, r, format, colour);
}

// The box of the pixels that differ from `paper` in a top-down 32-bit image; empty when none do.
RECT InkBox(const uint32_t *pixels, int width, int height, uint32_t paper) {
  RECT box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != paper) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  if (box.left >= box.right) box = RECT{0, 0, 0, 0};
  return box;
}

// The box of the pixels the text covers drawn in `font` in the room, unclipped; empty for no text.
RECT InkOf(HFONT font, const std::string &text, const RECT &room, UINT format) {
  if (text.empty()) return RECT{0, 0, 0, 0};
  // A sheet with a margin all round that holds whatever spills out of the room: each line as long as the
  // whole text at most, each word on a line of its own at most.
  SIZE line = TextSize(font, text);
  int roomWidth = std::max<int>(0, room.right - room.left), roomHeight = std::max<int>(0, room.bottom - room.top);
  int lines = 1 + static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }));
  POINT margin{line.cx + 8, line.cy * lines + 8};
  int width = roomWidth + 2 * margin.x, height = roomHeight + 2 * margin.y;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP sheet = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  RECT box{0, 0, 0, 0};
  if (sheet && bits) {
    HGDIOBJ old = SelectObject(dc, sheet);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    RECT at{margin.x, margin.y, margin.x + roomWidth, margin.y + roomHeight};
    Draw(dc, font, text, at, (format & ~static_cast<UINT>(DT_END_ELLIPSIS)) | DT_NOCLIP, RGB(0, 0, 0));
    GdiFlush();
    box = InkBox(static_cast<const uint32_t *>(bits), width, height, 0xFFFFFF);
    if (box.right > box.left) OffsetRect(&box, room.left - margin.x, room.top - margin.y);
    SelectObject(dc, old);
  }
  if (sheet) DeleteObject(sheet);
  DeleteDC(dc);
  return box;
}

bool Inside(const RECT &ink, const RECT &room) {
  return ink.left >= room.left && ink.top >= room.top && ink.right <= room.right && ink.bottom <= room.bottom;
}

// Lines laid out by advance widths in the room: as wide as the room at most, no word wider, as high as
// the room at most less the blank leading above the first line. Such text fits whatever its outlines do.
bool FitsByLines(HFONT font, const std::string &text, const RECT &room, UINT format) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ of = SelectObject(dc, font);
  RECT r{0, 0, room.right - room.left, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, (format & ~static_cast<UINT>(DT_END_ELLIPSIS)) | DT_CALCRECT);
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  bool fits = r.right - r.left <= room.right - room.left &&
              r.bottom - r.top - tm.tmInternalLeading <= room.bottom - room.top;
  if (fits && (format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    std::string words = (format & DT_NOPREFIX) ? text : StripMnemonic(text, nullptr);
    for (size_t start = 0; start < words.size() && fits;) {
      size_t end = words.find_first_of(" \r\n", start);
      if (end == std::string::npos) end = words.size();
      SIZE s{0, 0};
      GetTextExtentPoint32(dc, words.c_str() + start, static_cast<int>(end - start), &s);
      fits = s.cx <= room.right - room.left;
      start = end + 1;
    }
  }
  SelectObject(dc, of);
  DeleteDC(dc);
  return fits;
}


// The character height, below the font's own, at which the text's pixels stay in the room; 0 when the font
// itself keeps them there (or cannot be made smaller).
int FittingHeight(HFONT font, const std::string &text, const RECT &room, UINT format) {
  if (text.empty() || FitsByLines(font, text, room, format) || Inside(InkOf(font, text, room, format), room)) return 0;
  LOGFONTA lf{};
  if (!GetObject(font, sizeof lf, &lf) || lf.lfHeight == 0) return 0;
  // One pixel of character height less at a time, to four fifths of it at the least.
  int height = std::abs(static_cast<int>(lf.lfHeight));
  int floor = (height * 4 + 4) / 5;
  int h = height - 1;
  if (h < floor) return 0;
  for (; h > floor; --h) {
    HFONT smaller = FontOfHeight(lf, h);
    bool fits = Inside(InkOf(smaller, text, room, format), room);
    DeleteObject(smaller);
    if (fits) break;
  }
  return h;
}

// Siblings that show their texts as one set: of the same class and kind, as large, in the same font (a
// column of radio buttons or check boxes, a row of titles).
bool SameSet(HWND a, HWND b) {
  char ca[32] = {}, cb[32] = {};
  GetClassNameA(a, ca, sizeof ca);
  GetClassNameA(b, cb, sizeof cb);
  if (!EqualNoCase(ca, cb) || FontOf(a) != FontOf(b)) return false;
  DWORD kind = EqualNoCase(ca, "Button") ? BS_TYPEMASK : SS_TYPEMASK;
  if ((GetWindowLongA(a, GWL_STYLE) & kind) != (GetWindowLongA(b, GWL_STYLE) & kind)) return false;
  RECT ra, rb;
  GetClientRect(a, &ra);
  GetClientRect(b, &rb);
  return ra.right - ra.left == rb.right - rb.left && ra.bottom - ra.top == rb.bottom - rb.top;
}

// The height a button's or static control's own text fits at (0: its font's own).
int ControlFittingHeight(HWND control) {
  char cls[32] = {};
  GetClassNameA(control, cls, sizeof cls);
  RECT room;
  UINT format = 0;
  bool drawsText = EqualNoCase(cls, "Button")   ? ButtonTextLayout(control, &room, &format)
                   : EqualNoCase(cls, "Static") ? StaticTextLayout(control, &room, &format)
                                                : false;
  if (!drawsText) return 0;
  HFONT font = FontOf(control);
  return FittingHeight(font ? font : DefaultFont(), WindowText(control), room, format);
}

}  // namespace

HFONT FontOfHeight(const LOGFONTA &lf, int height) {
  LOGFONTA smaller = lf;
  smaller.lfHeight = lf.lfHeight < 0 ? -height : height;
  return CreateFontIndirect(&smaller);
}

HFONT FittingFont(HFONT font, const std::string &text, const RECT &room, UINT format, HFONT *made) {
  *made = nullptr;
  if (!font) font = DefaultFont();
  int h = FittingHeight(font, text, room, format);
  LOGFONTA lf{};
  if (h > 0 && GetObject(font, sizeof lf, &lf)) *made = FontOfHeight(lf, h);
  return *made ? *made : font;
}

HFONT SetFont(HWND control, HFONT font, HFONT *made) {
  *made = nullptr;
  if (!font) font = DefaultFont();
  int smallest = ControlFittingHeight(control);
  HWND parent = GetParent(control);
  for (HWND s = parent ? GetWindow(parent, GW_CHILD) : nullptr; s; s = GetWindow(s, GW_HWNDNEXT)) {
    if (s == control || !(GetWindowLongA(s, GWL_STYLE) & WS_VISIBLE) || !SameSet(control, s)) continue;
    int h = ControlFittingHeight(s);
    if (h > 0 && (smallest == 0 || h < smallest)) smallest = h;
  }
  LOGFONTA lf{};
  if (smallest > 0 && GetObject(font, sizeof lf, &lf)) *made = FontOfHeight(lf, smallest);
  return *made ? *made : font;
}

void DrawControlText(HDC dc, HFONT font, const std::string &text, RECT r, UINT format, COLORREF colour) {
  HFONT made;
  HFONT f = FittingFont(font, text, r, format, &made);
  Draw(dc, f, text, r, format, colour);
  if (made) DeleteObject(made);
}

RECT ControlTextInk(HFONT font, const std::string &text, const RECT &room, UINT format) {
  HFONT made;
  RECT ink = InkOf(FittingFont(font, text, room, format, &made), text, room, format);
  if (made) DeleteObject(made);
  return ink;
}

}  // namespace w32c
