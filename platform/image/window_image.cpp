// Pictures of windows: the window's current pixels copied into a DIB.
#include <tqimage.h>
#include <win32/user.h>

// Copies a window's pixels into a bitmap of the same size and hands that to BitmapToDIB, returning
// a DIB the caller must free. The area picks matching rectangle and device context, so copying
// starts at (0, 0) either way. Failures return null.
HDIB CopyWindowToDIB(HWND window, WORD area) {
  if (!window || !IsWindow(window) || (area != PW_WINDOW && area != PW_CLIENTAREA)) return nullptr;
  UpdateWindow(window);  // what is pending is painted before it is copied
  RECT r;
  if (area == PW_WINDOW) {
    GetWindowRect(window, &r);
  } else {
    GetClientRect(window, &r);
  }
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return nullptr;

  HDC source = area == PW_WINDOW ? GetWindowDC(window) : GetDC(window);
  if (!source) return nullptr;
  HDIB dib = nullptr;
  HBITMAP picture = CreateCompatibleBitmap(source, width, height);
  HDC memory = CreateCompatibleDC(source);
  if (picture && memory) {
    HGDIOBJ old = SelectObject(memory, picture);
    BOOL copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // The picture must be out of the memory context before BitmapToDIB calls GetDIBits on it.
    SelectObject(memory, old);
    if (copied) dib = BitmapToDIB(picture, nullptr);
  }
  if (memory) DeleteDC(memory);
  if (picture) DeleteObject(picture);
  ReleaseDC(window, source);
  return dib;
}
