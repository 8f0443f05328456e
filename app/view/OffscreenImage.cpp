/*
 * Holds one bitmap, replaced when the size changes, so callers must not keep the old handle.
 */
#include "OffscreenImage.h"

OffscreenImage::~OffscreenImage() {
  if (bitmap) DeleteObject(bitmap);
}

HBITMAP OffscreenImage::For(HDC dc, int w, int h) {
  if (bitmap && w == width && h == height) return bitmap;
  if (bitmap) DeleteObject(bitmap);
  bitmap = CreateCompatibleBitmap(dc, w, h);
  width = w;
  height = h;
  return bitmap;
}
