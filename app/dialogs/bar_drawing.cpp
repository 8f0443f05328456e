/*
 * Draws bevels, vertical gradients and tiled textures into a caller's DC with plain GDI calls.
 * DrawBevel and ShadeRect first ask IsPaletteDisplay whether to use simpler colours. Both create
 * their own pens and deselect them before deletion, since GDI does not delete a selected pen.
 */
#include "bar_drawing.h"

#include <tqchart.h>
#include <win32/gdi_select.h>


bool IsPaletteDisplay(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) < 16; }

void DrawBevel(HDC dc, const RECT& r, int width, COLORREF dark, COLORREF light, int style) {
  if (style != 1 && style != 2) return;
  if (IsPaletteDisplay(dc)) {
    dark = 0x808080;
    light = 0xFFFFFF;
  }
  HPEN topLeft = CreatePen(PS_SOLID, 1, style == 1 ? dark : light);
  HPEN bottomRight = CreatePen(PS_SOLID, 1, style == 1 ? light : dark);
  ScopedSelect pen(dc, topLeft);
  for (int i = 0; i < width; ++i) {
    // LineTo leaves out its end point. This stroke therefore stops short of the bottom left
    // corner, which the second loop draws, while the top right corner keeps this pen's colour.
    // Each pass lies one pixel further in.
    MoveToEx(dc, r.right - i - 1, r.top + i, nullptr);
    LineTo(dc, r.left + i, r.top + i);
    LineTo(dc, r.left + i, r.bottom - i - 1);
  }
  pen.Select(bottomRight);
  for (int i = 0; i < width; ++i) {
    MoveToEx(dc, r.left + i, r.bottom - i - 1, nullptr);
    LineTo(dc, r.right - i - 1, r.bottom - i - 1);
    LineTo(dc, r.right - i - 1, r.top + i);
  }
  pen.Restore();
  DeleteObject(topLeft);
  DeleteObject(bottomRight);
}

void ShadeRect(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  int rows = r.bottom - r.top;
  if (rows <= 0) return;
  // Equal ends make all three steps zero, so the area is filled with one flat colour.
  if (IsPaletteDisplay(dc)) bottom = top;
  BYTE h0, l0, s0, h1, l1, s1;
  RGBtoHLS(top, &h0, &l0, &s0);
  RGBtoHLS(bottom, &h1, &l1, &s1);
  float h = h0, l = l0, s = s0;
  // The steps are start minus end and are subtracted per row. Dividing by the row count leaves the
  // last row one step short of the end: lightness 200 to 100 over 10 rows ends at 110.
  float dh = (h0 - h1) / static_cast<float>(rows), dl = (l0 - l1) / static_cast<float>(rows),
        ds = (s0 - s1) / static_cast<float>(rows);
  ScopedSelect select(dc, nullptr);
  HPEN previous = nullptr;
  for (int k = 0; k < rows; ++k) {
    HPEN pen = CreatePen(PS_SOLID, 1,
                         HLStoRGB(static_cast<WORD>(static_cast<int>(h)), static_cast<WORD>(static_cast<int>(l)),
                                  static_cast<WORD>(static_cast<int>(s))));
    if (pen) {
      select.Select(pen);
      // The old pen can go only now that the new one has replaced it in the DC. If CreatePen
      // fails, the row is drawn with the pen still selected.
      if (previous) DeleteObject(previous);
      previous = pen;
    }
    MoveToEx(dc, r.left, r.top + k, nullptr);
    LineTo(dc, r.right, r.top + k);
    h -= dh;
    l -= dl;
    s -= ds;
  }
  select.Restore();
  if (previous) DeleteObject(previous);
}

namespace {
// Remainder in 0..m-1 also for negative offsets.
int Wrap(int v, int m) { return ((v % m) + m) % m; }
}  // namespace

void TileTexture(HDC dc, const RECT& client, HDC texture, int textureWidth, int textureHeight, int offsetX,
                 int offsetY) {
  if (textureWidth <= 0 || textureHeight <= 0) return;
  // With client.left 0, offset -3 and a texture 64 wide, the start is column 61: the first strip
  // is 3 pixels wide and later ones start at column 0.
  int sx0 = Wrap(client.left + offsetX, textureWidth);
  int sy = Wrap(client.top + offsetY, textureHeight);
  int y = client.top;
  for (int remainingH = client.bottom - client.top; remainingH > 0;) {
    int band = remainingH < textureHeight - sy ? remainingH : textureHeight - sy;
    // Each band starts again at the same texture column, so the tiles line up vertically.
    int x = client.left, sx = sx0;
    for (int remainingW = client.right - client.left; remainingW > 0;) {
      int strip = remainingW < textureWidth - sx ? remainingW : textureWidth - sx;
      BitBlt(dc, x, y, strip, band, texture, sx, sy, SRCCOPY);
      x += strip;
      remainingW -= strip;
      sx = 0;
    }
    y += band;
    remainingH -= band;
    // Only the first band can start partway down the texture.
    sy = 0;
  }
}
