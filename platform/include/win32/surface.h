// Pixel surfaces and the device contexts that draw on them. The window system
// keeps one surface per top-level window (or one for the screen) and hands
// DCs on parts of it to painting code.
#pragma once

#include <win32/types.h>

struct W32Surface;  // 32-bit 0x00RRGGBB pixels, top-down rows

W32_API W32Surface *W32CreateSurface(int width, int height);
W32_API void W32DestroySurface(W32Surface *surface);
// Keeps the pixels where the old and new sizes overlap; new pixels are black.
W32_API BOOL W32ResizeSurface(W32Surface *surface, int width, int height);
W32_API int W32SurfaceWidth(const W32Surface *surface);
W32_API int W32SurfaceHeight(const W32Surface *surface);
W32_API uint32_t *W32SurfacePixels(W32Surface *surface);
W32_API int W32SurfaceStride(const W32Surface *surface);  // in pixels

// A DC drawing on a part of a surface: device (0,0) is surface point `origin`,
// drawing is clipped to `clip` (surface coordinates; NULL for the whole surface).
// The DC keeps its own copy of the clip region; the caller keeps `clip`.
W32_API HDC W32CreateSurfaceDC(W32Surface *surface, POINT origin, HRGN clip);
// Moves the DC's origin and replaces its clip (a window moved or was uncovered).
// The application's own clip region (SelectClipRgn) stays in device coordinates.
W32_API void W32SetSurfaceDCClip(HDC hdc, POINT origin, HRGN clip);
// Resets the drawing state of a surface DC to the defaults of a fresh DC
// (objects, colours, mapping, application clip), as GetDC hands out.
W32_API void W32ResetSurfaceDC(HDC hdc);
W32_API void W32DeleteSurfaceDC(HDC hdc);
// The box (surface coordinates) of the pixels drawing through the DC has
// touched since the last call, then forgets it; FALSE (and an empty box) when
// nothing was drawn. Accumulated whether or not SetBoundsRect turned it on.
W32_API BOOL W32TakeDrawnBounds(HDC hdc, RECT *surfaceRect);
// The surface a DC draws on (a memory DC's selected bitmap, a surface DC's
// surface, a printer DC's current page), or NULL.
W32_API W32Surface *W32SurfaceOfDC(HDC hdc);

// Bounds accumulation for the application: the rectangle (logical coordinates)
// drawing through the DC has touched while accumulation is on (off by default).
#define DCB_RESET 0x0001
#define DCB_ACCUMULATE 0x0002
#define DCB_SET (DCB_RESET | DCB_ACCUMULATE)
#define DCB_ENABLE 0x0004
#define DCB_DISABLE 0x0008
W32_API UINT SetBoundsRect(HDC hdc, const RECT *rect, UINT flags);
W32_API UINT GetBoundsRect(HDC hdc, LPRECT rect, UINT flags);

// Writes the surface (or the part of it) as an 8-bit RGB PNG file.
W32_API BOOL W32WriteSurfacePng(const W32Surface *surface, const char *path, const RECT *part);

// Screen metrics the display reports (GetDeviceCaps of a screen DC answers from
// these). Default 1280 x 1024, 32 bits per pixel, 96 dots per inch.
W32_API void W32SetScreenMetrics(int width, int height, int bitsPerPixel, int dpi);
