// Icons from a module's resources as pixels. The data is outside input: every size and count is checked
// against the resource's length before it is read.
#include "icon_pixels.h"

#include "internal.h"
#include "system_icons.h"

#include <win32/resources.h>

#include <cstring>

namespace {

uint32_t Read16(const BYTE *p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const BYTE *p) { return Read16(p) | (Read16(p + 2) << 16); }

constexpr int kLargestIcon = 256;
constexpr size_t kGroupHeader = 6, kGroupEntry = 14;

// Whether an image `width` pixels wide comes nearer `wanted` than one `best` wide: the largest not above it
// is nearest, else the smallest above it.
bool Nearer(int width, int best, int wanted) {
  const bool fits = width <= wanted, bestFits = best <= wanted;
  return fits != bestFits ? fits : (fits ? width > best : width < best);
}

// The data of a resource of the module; nullptr when it is missing.
const BYTE *ResourceData(HINSTANCE module, LPCSTR name, LPCSTR type, size_t *size) {
  HRSRC found = FindResource(module, name, type);
  if (!found) return nullptr;
  *size = SizeofResource(module, found);
  return static_cast<const BYTE *>(LockResource(LoadResource(module, found)));
}

}  // namespace

namespace w32u {

bool IconImagePixels(const BYTE *data, size_t size, w32d::WindowIcon *out) {
  if (!data || size < 40) return false;
  const uint32_t headerSize = Read32(data);
  const int32_t width = static_cast<int32_t>(Read32(data + 4)), doubled = static_cast<int32_t>(Read32(data + 8));
  const uint32_t bits = Read16(data + 14), compression = Read32(data + 16), used = Read32(data + 32);
  const int32_t height = doubled / 2;
  if (headerSize < 40 || headerSize > size || compression != 0 || doubled % 2) return false;
  if (width < 1 || width > kLargestIcon || height < 1 || height > kLargestIcon) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const size_t paletteSize = bits <= 8 ? size_t{1} << bits : 0;
  const size_t colours = bits <= 8 ? (used ? used : paletteSize) : 0;
  if (colours > paletteSize) return false;
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  const size_t colourStride = (w * bits + 31) / 32 * 4, maskStride = (w + 31) / 32 * 4;
  const size_t palette = headerSize, colourAt = palette + colours * 4, maskAt = colourAt + colourStride * h;
  const bool hasMask = maskAt + maskStride * h <= size;
  if (maskAt > size || (!hasMask && bits != 32)) return false;  // only an image with alpha may go without

  // Rows are stored bottom-up.
  auto maskBit = [&](size_t x, size_t y) {
    return hasMask && (data[maskAt + (h - 1 - y) * maskStride + x / 8] & (0x80 >> (x % 8)));
  };
  auto index = [&](const BYTE *row, size_t x) -> size_t {
    const size_t bit = x * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
  };
  std::vector<uint32_t> argb(w * h);
  bool anyAlpha = false;
  for (size_t y = 0; y < h; ++y) {
    const BYTE *row = data + colourAt + (h - 1 - y) * colourStride;
    for (size_t x = 0; x < w; ++x) {
      uint32_t pixel;
      if (bits == 32) {
        pixel = Read32(row + x * 4);
        anyAlpha = anyAlpha || (pixel >> 24);
      } else if (bits == 24) {
        pixel = 0xFF000000u | Read16(row + x * 3) | (static_cast<uint32_t>(row[x * 3 + 2]) << 16);
      } else {
        const size_t i = index(row, x);
        if (i >= colours) return false;
        pixel = 0xFF000000u | (Read32(data + palette + i * 4) & 0xFFFFFF);
      }
      argb[y * w + x] = pixel;
    }
  }
  // Without alpha (a colour image, or a 32-bit one whose alpha is all zero) the mask says what shows.
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      uint32_t &p = argb[y * w + x];
      if (bits != 32 || !anyAlpha) p = maskBit(x, y) ? 0 : (p | 0xFF000000u);
    }
  out->width = width;
  out->height = height;
  out->argb = std::move(argb);
  return true;
}

bool IconPixels(HICON icon, int wanted, w32d::WindowIcon *out) {
  HINSTANCE module = nullptr;
  LPCSTR name = nullptr;
  if (!icon || !IconResourceOf(icon, &module, &name)) return false;
  if (!module) {
    int size = 0;
    for (int s : SystemIconSizes())
      if (!size || Nearer(s, size, wanted)) size = s;
    return SystemIconPixels(reinterpret_cast<uintptr_t>(name), size, out);
  }
  size_t size = 0;
  const BYTE *group = ResourceData(module, name, RT_GROUP_ICON, &size);
  if (!group || size < kGroupHeader || Read16(group + 2) != 1) return false;
  const size_t count = Read16(group + 4);
  if (kGroupHeader + count * kGroupEntry > size) return false;
  int best = -1, bestWidth = 0, bestBits = 0;
  for (size_t i = 0; i < count; ++i) {
    const BYTE *e = group + kGroupHeader + i * kGroupEntry;
    const int width = e[0] ? e[0] : kLargestIcon;
    const int bits = static_cast<int>(Read16(e + 6));
    if (best < 0 || Nearer(width, bestWidth, wanted) || (width == bestWidth && bits > bestBits))
      best = static_cast<int>(i), bestWidth = width, bestBits = bits;
  }
  if (best < 0) return false;
  const UINT id = Read16(group + kGroupHeader + static_cast<size_t>(best) * kGroupEntry + 12);
  const BYTE *image = ResourceData(module, MAKEINTRESOURCE(id), RT_ICON, &size);
  return image && IconImagePixels(image, size, out);
}

}  // namespace w32u
