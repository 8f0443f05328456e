// Drawing routines shared by the bar controls and the textured bars.
#pragma once
#include <win32/gdi.h>

// True when the DC's device shows fewer than 16 bits per pixel; the bar
// drawing then falls back to grey and white and flat faces.
bool IsPaletteDisplay(HDC dc);

// Bevel of `width` pixels inside r. style 0: nothing; 1 sunken (top and left
// in dark, bottom and right in light); 2 raised (the reverse).
void DrawBevel(HDC dc, const RECT& r, int width, COLORREF dark, COLORREF light, int style);

// Vertical gradient from `top` (first row) towards `bottom`, interpolated row
// by row in hue, lightness and saturation.
void ShadeRect(HDC dc, const RECT& r, COLORREF top, COLORREF bottom);

// Tiles a texture over `client` so that client point (x, y) shows texture
// pixel ((x + offsetX) mod textureWidth, (y + offsetY) mod textureHeight).
// `texture` is a memory DC holding the texture bitmap.
void TileTexture(HDC dc, const RECT& client, HDC texture, int textureWidth, int textureHeight, int offsetX,
                 int offsetY);
