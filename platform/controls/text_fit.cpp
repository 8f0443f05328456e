// Where a button's or a static control's own text lands: the room the control gives it, and the pixels the
// text covers when the control draws it there.
#include "controls_internal.h"

#include <algorithm>

using namespace w32c;

namespace {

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

// The room a button or static control gives its own text (client coordinates, the text clipped to it) and
// the box of the pixels that text covers as the control draws it, the whole text (before any end ellipsis)
// unclipped; an empty box for no text. False for controls that draw no text of their own.
bool TextInk(HWND control, RECT *room, RECT *ink) {
  char cls[32] = {};
  GetClassNameA(control, cls, sizeof cls);
  UINT format = 0;
  bool drawsText = EqualNoCase(cls, "Button")   ? ButtonTextLayout(control, room, &format)
                   : EqualNoCase(cls, "Static") ? StaticTextLayout(control, room, &format)
                                                : false;
  if (!drawsText) return false;
  RECT client;
  GetClientRect(control, &client);
  IntersectRect(room, room, &client);
  *ink = RECT{0, 0, 0, 0};
  std::string text = WindowText(control);
  if (text.empty()) return true;
  // The whole text, unclipped, drawn as the control draws it on a sheet with a margin all round that holds
  // whatever spills out of the room.
  format = (format & ~static_cast<UINT>(DT_END_ELLIPSIS)) | DT_NOCLIP;
  HFONT font = FontOf(control);
  SIZE line = TextSize(font, text);
  int roomWidth = std::max<int>(0, room->right - room->left), roomHeight = std::max<int>(0, room->bottom - room->top);
  // Each line of text as long as the whole at most, each word on a line of its own at most.
  int lines = 1 + static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }));
  POINT margin{line.cx + 8, line.cy * lines + 8};
  int width = roomWidth + 2 * margin.x;
  int height = roomHeight + 2 * margin.y;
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
  if (!sheet || !bits) {
    if (sheet) DeleteObject(sheet);
    DeleteDC(dc);
    return false;
  }
  HGDIOBJ old = SelectObject(dc, sheet);
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  RECT at{margin.x, margin.y, margin.x + roomWidth, margin.y + roomHeight};
  DrawControlText(dc, font, text, at, format, RGB(0, 0, 0));
  GdiFlush();
  RECT box = InkBox(static_cast<const uint32_t *>(bits), width, height, 0xFFFFFF);
  SelectObject(dc, old);
  DeleteObject(sheet);
  DeleteDC(dc);
  if (box.right > box.left) {
    OffsetRect(&box, room->left - margin.x, room->top - margin.y);
    *ink = box;
  }
  return true;
}

}  // namespace

BOOL W32GetControlTextFit(HWND control, RECT *room, SIZE *needed) {
  RECT ink;
  if (!IsWindow(control) || !room || !needed || !TextInk(control, room, &ink)) return FALSE;
  // The ink's size when it lies in the room; else the size of the room and the ink together.
  RECT both = ink;
  if (ink.right > ink.left) UnionRect(&both, room, &ink);
  bool inside = ink.left >= room->left && ink.top >= room->top && ink.right <= room->right && ink.bottom <= room->bottom;
  if (inside) both = ink;
  *needed = SIZE{both.right - both.left, both.bottom - both.top};
  return TRUE;
}
