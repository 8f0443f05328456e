// PNG output of surfaces.
#include <png.h>

#include <algorithm>

#include <cstdio>
#include <vector>

#include "gdi_internal.h"

// Clips `part` to the surface before touching the disk, so a rectangle wholly outside it returns
// FALSE and creates no file. With a 100-pixel-wide surface, a part from -10 to 40 writes columns 0
// to 39.
BOOL W32WriteSurfacePng(const W32Surface* s, const char* path, const RECT* part) {
  if (!s || !path) return FALSE;
  RECT r = {0, 0, s->width, s->height};
  if (part) {
    r.left = std::max<LONG>(part->left, 0);
    r.top = std::max<LONG>(part->top, 0);
    r.right = std::min<LONG>(part->right, s->width);
    r.bottom = std::min<LONG>(part->bottom, s->height);
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return FALSE;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return FALSE;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return FALSE;
  }
  std::vector<png_byte> row(static_cast<size_t>(w) * 3);
  // libpng reports an error in the calls below by jumping back to this point. The branch then
  // frees its structures and removes the half-written file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path);
    return FALSE;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* px = s->pixels + static_cast<ptrdiff_t>(y) * s->stride + r.left;
    for (int x = 0; x < w; ++x) {
      // A pixel holds red, green and blue from bit 16 down, so 0x123456 becomes the bytes 12, 34,
      // 56 and the top byte is dropped.
      row[3 * x] = static_cast<png_byte>(px[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(px[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(px[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a write error can still show up here.
  return std::fclose(f) == 0 ? TRUE : FALSE;
}
