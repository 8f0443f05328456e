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

}  // namespace

void DrawControlText(HDC dc, HFONT font, const std::string &text, RECT r, UINT format, COLORREF colour) {
  Draw(dc, font ? font : DefaultFont(), text, r, format, colour);
}

RECT ControlTextInk(HFONT font, const std::string &text, const RECT &room, UINT format) {
  return InkOf(font ? font : DefaultFont(), text, room, format);
}

RECT ControlTextBox(HFONT font, const std::string &text, const RECT &room, UINT format) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ of = SelectObject(dc, font ? font : DefaultFont());
  RECT r = room;
  PlaceLines(dc, text, &r, &format);
  RECT box{r.left, r.top, r.right, r.top};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
  SelectObject(dc, of);
  DeleteDC(dc);
  const int width = box.right - box.left, height = box.bottom - box.top;
  // DrawText sets a single line in the room itself, and each line beside the room's sides.
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) box.top = r.top + (r.bottom - r.top - height) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) box.top = r.bottom - height;
  if (format & DT_CENTER) box.left = r.left + (r.right - r.left - width) / 2;
  else if (format & DT_RIGHT) box.left = r.right - width;
  return RECT{box.left, box.top, box.left + width, box.top + height};
}

}  // namespace w32c
