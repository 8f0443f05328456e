// Pixel surfaces and the screen metrics.
#include <algorithm>
#include <new>
#include <mutex>

#include "gdi_internal.h"

namespace gdi {

namespace {
// Creates, resizes and frees surfaces of 32-bit pixels and keeps one process-wide set of screen
// metrics. A surface's pixels pointer aims into its own storage, so creation and resizing set the
// pointer, both sizes and the stride together, once the allocation has succeeded. The metrics are
// handed out as a whole copy and changed field by field, both under one mutex.
std::mutex g_screenLock;
ScreenMetrics g_screen;
}  // namespace

// At most 32768 pixels a side and 2^28 pixels (1 GiB) in all; NULL when the
// memory is not there.
W32Surface* NewSurface(int width, int height) {
  // The sides alone are not enough: 32768 x 32768 passes them but makes 2^30 pixels and is
  // refused, while 32768 x 8192 is exactly 2^28 and is accepted.
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768 ||
      static_cast<long long>(width) * height > (1LL << 28))
    return nullptr;
  auto* s = new (std::nothrow) W32Surface;
  if (!s) return nullptr;
  try {
    s->storage.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    delete s;
    return nullptr;
  }
  s->width = width;
  s->height = height;
  s->stride = width;
  s->pixels = s->storage.data();
  return s;
}

ScreenMetrics Screen() {
  std::lock_guard<std::mutex> lock(g_screenLock);
  return g_screen;
}

}  // namespace gdi

W32Surface* W32CreateSurface(int width, int height) { return gdi::NewSurface(width, height); }

void W32DestroySurface(W32Surface* surface) { delete surface; }

BOOL W32ResizeSurface(W32Surface* s, int width, int height) {
  if (!s || !s->storage.data() || width <= 0 || height <= 0 || width > 32768 || height > 32768 ||
      static_cast<long long>(width) * height > (1LL << 28))
    return FALSE;
  // The new picture is built aside, so a failed allocation leaves the surface as it was.
  gdi::PixelStorage next;
  try {
    next.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Going from 50 x 40 to 60 x 50 copies 50 pixels of 40 rows, each to its new row start.
  int w = std::min(width, s->width), h = std::min(height, s->height);
  for (int y = 0; y < h; ++y)
    std::copy(s->At(0, y), s->At(0, y) + w, next.begin() + static_cast<ptrdiff_t>(y) * width);
  // The old storage is freed on return, so pointers fetched before the resize are stale.
  s->storage.swap(next);
  s->pixels = s->storage.data();
  s->width = width;
  s->height = height;
  s->stride = width;
  return TRUE;
}

int W32SurfaceWidth(const W32Surface* s) { return s ? s->width : 0; }
int W32SurfaceHeight(const W32Surface* s) { return s ? s->height : 0; }
uint32_t* W32SurfacePixels(W32Surface* s) { return s ? s->pixels : nullptr; }
int W32SurfaceStride(const W32Surface* s) { return s ? s->stride : 0; }

void W32SetScreenMetrics(int width, int height, int bitsPerPixel, int dpi) {
  std::lock_guard<std::mutex> lock(gdi::g_screenLock);
  // A value of zero or less keeps that metric unchanged.
  if (width > 0) gdi::g_screen.width = width;
  if (height > 0) gdi::g_screen.height = height;
  if (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 ||
      bitsPerPixel == 32)
    gdi::g_screen.bitsPerPixel = bitsPerPixel;
  if (dpi > 0) gdi::g_screen.dpi = dpi;
}
