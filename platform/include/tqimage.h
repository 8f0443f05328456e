// Window images: device-independent bitmaps in global memory and .bmp files.
// A DIB handle is a global memory block (GlobalAlloc) holding a packed DIB:
// a BITMAPINFOHEADER, its colour table and the pixel rows.
#pragma once

#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/controls.h>

typedef HANDLE HDIB;

// A packed DIB of the bitmap at 24 bits per pixel (the palette is not needed
// for true-colour pixels and may be NULL). NULL when the bitmap is invalid.
W32_API HDIB BitmapToDIB(HBITMAP bitmap, HPALETTE palette);
// Writes the DIB as a .bmp file (program path). TRUE on success; on failure
// no partial file is left behind.
W32_API BOOL SaveDIB(HDIB dib, LPCSTR fileName);
// What CopyWindowToDIB copies: the whole window with its frame, or its client area.
#define PW_WINDOW 1
#define PW_CLIENTAREA 2
// A DIB of the window's current picture (pending paints are done first); NULL
// when the window or the area is invalid or the window is empty.
W32_API HDIB CopyWindowToDIB(HWND window, WORD area);
// How PrintWindow places the picture on the page: as large as fits with its
// shape kept, centred; stretched over the whole page; or scaled by whole factors.
#define PW_BESTFIT 1
#define PW_STRETCHTOPAGE 2
#define PW_SCALE 3
// Prints a picture of the window (area as for CopyWindowToDIB) on one page of
// the printer the DEVNAMES names (NULL: the default printer) with the DEVMODE's
// paper and orientation (NULL: the printer's defaults). TRUE when the page was
// printed.
W32_API BOOL PrintWindow(HWND window, WORD area, WORD option, WORD xScale, WORD yScale, LPCSTR docName,
                         DEVMODEA* mode, DEVNAMES* names);
// Frees a DIB handle.
W32_API BOOL DestroyDIB(HDIB dib);
