// The bitmap a graph is drawn into before it is copied to its window, kept
// from one refresh to the next while the window keeps its size.
#pragma once

#include <win32/gdi.h>

class OffscreenImage {
public:
  OffscreenImage() = default;
  ~OffscreenImage();
  OffscreenImage(const OffscreenImage&) = delete;
  OffscreenImage& operator=(const OffscreenImage&) = delete;

  // A bitmap compatible with `dc` of width x height pixels: the one of the last
  // call when the size is the same, else a new one. Null when none can be had.
  HBITMAP For(HDC dc, int width, int height);

private:
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
};
