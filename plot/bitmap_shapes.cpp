// Bitmaps from files, drawn at their own size from a corner of their extent
// or stretched over it. The file is read again at every drawing.
#include "shapes.h"

#include <win32/gdi.h>

#include <cstdlib>
#include <cstring>

using namespace tqchart;

namespace {

// The first 80 characters of the name, with ".BMP" when they hold no '.'.
void StoreFileName(BitmapObj* bitmap, const char* name) {
  if (!name) return;
  size_t n = strnlen(name, TQ_BITMAP_NAME_MAX);
  std::memcpy(bitmap->szFile, name, n);
  bitmap->szFile[n] = '\0';
  // Any '.' counts, even one in a directory name, so "a.b/pic" gets no extension. The 5 bytes
  // include the terminator: 80 characters without a '.' take 85 bytes in szFile.
  if (!std::memchr(bitmap->szFile, '.', n)) std::memcpy(bitmap->szFile + n, ".BMP", 5);
}

BitmapObj* NewBitmap(GrDesc* graph, BOOL stretch, const char* fileName) {
  auto* bitmap = NewShape<BitmapObj>(graph, TQOBJ_BITMAP, 0, DrawBitmap);
  if (!bitmap) return nullptr;
  bitmap->fStretch = stretch ? 1 : 0;
  StoreFileName(bitmap, fileName);
  return bitmap;
}

}  // namespace

WORD WGBitmapNorm(GrDesc* graph, HDC, double left, double top, double right, double bottom, BOOL stretch,
                  const char* fileName) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  BitmapObj* bitmap = NewBitmap(graph, stretch, fileName);
  if (!bitmap) return 0;
  // The corners are not put in order; DrawBitmap reads the direction of drawing from them.
  bitmap->h.rcObj = RECT{NormX(graph, left), NormY(graph, top), NormX(graph, right), NormY(graph, bottom)};
  return StepObjectCount(graph);
}

WORD WGBitmap(GrDesc* graph, HDC, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2, double y2,
              BOOL stretch, const char* fileName) {
  if (!graph) return 0;
  BitmapObj* bitmap = NewBitmap(graph, stretch, fileName);
  if (!bitmap) return 0;
  // The cast relies on BitmapObj sharing the layout of TwoPointShape for the fields the mapping
  // uses, so neither can be changed alone.
  MapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(bitmap), xAxisId, yAxisId, x1, y1, x2, y2);
  return StepObjectCount(graph);
}

void DrawBitmap(GrDesc* graph, HDC hdc) {
  auto* bitmap = CurrentShape<BitmapObj>(graph, TQOBJ_BITMAP);
  if (!bitmap) return;
  // Remapping sets the extent anew, so it must come before r is read below.
  if (bitmap->fRecalc) RemapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(bitmap));
  if (!bitmap->szFile[0]) return;
  std::vector<uint8_t> dib;
  if (!ReadDIBFile(bitmap->szFile, dib)) return;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
  const int imageWidth = info->bmiHeader.biWidth, imageHeight = std::abs(info->bmiHeader.biHeight);
  // The colour table lies between header and pixels. ReadDIBFile stores its real length in
  // biClrUsed even when the file says 0, so an 8-bit image with 256 colours has its pixels at 40 +
  // 1024 = 1064.
  const uint8_t* bits = dib.data() + sizeof(BITMAPINFOHEADER) + size_t{info->bmiHeader.biClrUsed} * 4;
  RECT& r = bitmap->h.rcObj;
  int width = r.right - r.left, height = r.bottom - r.top;
  // At its own size the image keeps the left, top corner and grows towards the other one: with
  // left 500, right 200 and a logical width of 100, right becomes 400. The result is written back
  // to the object's rectangle through r.
  if (!bitmap->fStretch) {
    width = LogicalLength(hdc, imageWidth, true);
    height = LogicalLength(hdc, imageHeight, false);
    if (r.right < r.left) width = -width;
    if (r.bottom < r.top) height = -height;
    r.right = r.left + width;
    r.bottom = r.top + height;
  }
  StretchDIBits(hdc, r.left, r.top, width, height, 0, 0, imageWidth, imageHeight, bits, info, DIB_RGB_COLORS,
                SRCCOPY);
}
