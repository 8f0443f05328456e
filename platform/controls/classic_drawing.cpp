// The classic grey look: raised and sunken boxes, arrows, check marks and text.
#include "controls_internal.h"

#include <algorithm>

namespace w32c {

// Draws the shared pieces of the controls onto a device context the caller supplies, and measures
// text on a memory context of its own. Each function that selects a pen, brush or font puts the
// previous one back before it returns. A null font means DefaultFont() both when drawing and when
// measuring, so measured sizes fit the text drawn later.
void FillSolid(HDC dc, const RECT &r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void DrawRaisedBox(HDC dc, RECT r, bool pressed) {
  FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
  if (pressed) {
    // A pressed button shows a flat shadow frame inside a dark one.
    HBRUSH dark = CreateSolidBrush(GetSysColor(COLOR_3DDKSHADOW));
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &r, dark);
    // The rectangle is this function's own copy, so shrinking it puts the second frame one pixel
    // inside the first without touching the caller's.
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, shadow);
    DeleteObject(dark);
    DeleteObject(shadow);
  } else {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  }
}

void DrawSunkenBox(HDC dc, RECT r) { DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT); }

void DrawArrow(HDC dc, const RECT &r, Arrow direction, bool enabled) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // In a 17 by 17 box size is 5: a down arrow's base runs from cx - 5 to cx + 5, and its tip lies
  // at cy + 3. The minimum of 2 keeps an arrow visible in tiny boxes.
  int size = std::max(2, std::min(w, h) / 3);
  int cx = r.left + w / 2, cy = r.top + h / 2;
  POINT p[3];
  switch (direction) {
    case Arrow::Up:
      p[0] = {cx - size, cy + size / 2}; p[1] = {cx + size, cy + size / 2}; p[2] = {cx, cy - size / 2 - 1};
      break;
    case Arrow::Down:
      p[0] = {cx - size, cy - size / 2}; p[1] = {cx + size, cy - size / 2}; p[2] = {cx, cy + size / 2 + 1};
      break;
    case Arrow::Left:
      p[0] = {cx + size / 2, cy - size}; p[1] = {cx + size / 2, cy + size}; p[2] = {cx - size / 2 - 1, cy};
      break;
    case Arrow::Right:
      p[0] = {cx - size / 2, cy - size}; p[1] = {cx - size / 2, cy + size}; p[2] = {cx + size / 2 + 1, cy};
      break;
  }
  COLORREF c = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  HBRUSH b = CreateSolidBrush(c);
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
  Polygon(dc, p, 3);
  // Both objects must be out of the context before they are deleted, because GDI does not delete a
  // selected pen or brush.
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(b);
  DeleteObject(pen);
}

void DrawCheckMark(HDC dc, const RECT &box, COLORREF colour) {
  // A tick of three-pixel-thick strokes inside the box.
  int x = box.left + 3, y = box.top + (box.bottom - box.top) / 2 - 1;
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ op = SelectObject(dc, pen);
  // Each pass draws the same tick one pixel lower: two pixels down to the right, then five up to
  // the right.
  for (int t = 0; t < 3; ++t) {
    MoveToEx(dc, x, y + t, nullptr);
    LineTo(dc, x + 2, y + 2 + t);
    LineTo(dc, x + 7, y - 3 + t);
  }
  SelectObject(dc, op);
  DeleteObject(pen);
}

void DrawTextIn(HDC dc, HFONT font, const std::string &text, RECT r, UINT format, COLORREF colour) {
  HGDIOBJ of = SelectObject(dc, font ? font : DefaultFont());
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF oc = SetTextColor(dc, colour);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetTextColor(dc, oc);
  SetBkMode(dc, mode);
  SelectObject(dc, of);
}

SIZE TextSize(HFONT font, const std::string &text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ of = SelectObject(dc, font ? font : DefaultFont());
  SIZE s{0, 0};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
  // An empty string has no extent, so the height comes from the font and an empty text still takes
  // up one line.
  if (text.empty()) {
    TEXTMETRICA tm;
    GetTextMetrics(dc, &tm);
    s.cy = tm.tmHeight;
  }
  SelectObject(dc, of);
  DeleteDC(dc);
  return s;
}

int LineHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ of = SelectObject(dc, font ? font : DefaultFont());
  TEXTMETRICA tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, of);
  DeleteDC(dc);
  return tm.tmHeight;
}

}  // namespace w32c
