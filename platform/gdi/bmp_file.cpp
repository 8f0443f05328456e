// Bitmaps from .bmp files and from packed DIBs (bitmap resources): LoadImage
// and LoadBitmap. Headers are checked against the data before any use.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dib_format.h"

#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/resources.h>

namespace gdi {

namespace {

// Turns BMP bytes from a file or a module resource into a registered bitmap handle. LoadImage
// gathers the bytes, BitmapFromBmpFile or BitmapFromPackedDib finds the header, Build has ParseDib
// check it and then fills a bitmap, and Finish reduces to monochrome, resizes and registers. Build
// copies pixels without further size checks, so it relies on ParseDib having shown that they fit
// in the data. Header fields are assembled byte by byte as little-endian, so the data needs no
// alignment.
template <class T>
T ReadLE(const uint8_t* p) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
  return v;
}

// The header of a packed DIB, checked against `size` bytes. Fills the colour
// table and where the pixel bits start (offset from `data`, or `bitsOffset`
// when the file header gave one).
bool ParseDib(const uint8_t* data, size_t size, size_t bitsOffset, BITMAPINFOHEADER& h, std::vector<RGBQUAD>& colors,
              size_t& bitsAt, uint32_t masks[3]) {
  if (size < 4) return false;
  uint32_t hsize = ReadLE<uint32_t>(data);
  // Only the Windows headers (40 bytes and the later, longer forms); the 12-byte core header is refused.
  if (hsize != 40 && hsize != 52 && hsize != 56 && hsize != 108 && hsize != 124) return false;
  // The fixed field reads below go up to offset 40, so the whole header must be present first.
  if (size < hsize) return false;
  h = BITMAPINFOHEADER{};
  // The copy describes itself as a plain 40-byte header whatever was stored; hsize still decides
  // where the data after the header begins.
  h.biSize = 40;
  h.biWidth = ReadLE<int32_t>(data + 4);
  h.biHeight = ReadLE<int32_t>(data + 8);
  h.biPlanes = ReadLE<uint16_t>(data + 12);
  h.biBitCount = ReadLE<uint16_t>(data + 14);
  h.biCompression = ReadLE<uint32_t>(data + 16);
  h.biSizeImage = ReadLE<uint32_t>(data + 20);
  h.biXPelsPerMeter = ReadLE<int32_t>(data + 24);
  h.biYPelsPerMeter = ReadLE<int32_t>(data + 28);
  h.biClrUsed = ReadLE<uint32_t>(data + 32);
  h.biClrImportant = ReadLE<uint32_t>(data + 36);
  if (!DibHeaderUsable(h)) return false;
  // Caps the image at 2^28 pixels: 16384 x 16384 is just accepted, one more row is refused.
  if (static_cast<uint64_t>(h.biWidth) * static_cast<uint64_t>(std::abs(h.biHeight)) > (1ull << 28)) return false;
  if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount)) return false;
  size_t at = hsize;
  masks[0] = masks[1] = masks[2] = 0;
  // After a 40-byte header the three masks are separate data and push the colour table 12 bytes
  // on. Longer headers already contain them at offset 40, so `at` stays put.
  if (h.biCompression == BI_BITFIELDS) {
    if (hsize == 40) {
      if (size < at + 12) return false;
      for (int i = 0; i < 3; ++i) masks[i] = ReadLE<uint32_t>(data + at + 4 * i);
      at += 12;
    } else {
      for (int i = 0; i < 3; ++i) masks[i] = ReadLE<uint32_t>(data + 40 + 4 * i);
    }
    if (!masks[0] && !masks[1] && !masks[2]) return false;
  }
  size_t n = DibColorCount(h);
  if (size < at + 4 * n) return false;
  colors.resize(n);
  for (size_t i = 0; i < n; ++i) std::memcpy(&colors[i], data + at + 4 * i, 4);
  at += 4 * n;
  bitsAt = bitsOffset ? bitsOffset : at;
  size_t need = DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(std::abs(h.biHeight));
  // The offset is compared first because size - bitsAt is unsigned and would wrap round to a huge
  // value if bitsAt were larger.
  if (bitsAt > size || size - bitsAt < need) return false;
  return true;
}

// Takes one of two routes after parsing: uncompressed data wanted as a DIB section is copied as it
// is, and everything else is converted into a device bitmap. Bit-field images therefore become
// device bitmaps even when dibSection is set.
std::shared_ptr<Bitmap> Build(const uint8_t* data, size_t size, size_t bitsOffset, bool dibSection) {
  BITMAPINFOHEADER h;
  std::vector<RGBQUAD> colors;
  size_t bitsAt = 0;
  uint32_t masks[3];
  if (!ParseDib(data, size, bitsOffset, h, colors, bitsAt, masks)) return nullptr;
  int rows = std::abs(h.biHeight);
  size_t bytes = DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(rows);
  if (dibSection && h.biCompression == BI_RGB) {
    auto b = MakeDibSection(h, colors);
    if (!b) return nullptr;
    std::memcpy(b->dibBits, data + bitsAt, bytes);
    // The bytes went straight into the DIB memory, so the surface has to be brought up to date
    // from it.
    b->SyncFromDib();
    return b;
  }
  // Monochrome needs entry 0 black and entry 1 white exactly. A 1-bit image with other colours, or
  // with the two swapped, gets the screen's depth so that its colours survive.
  bool mono = h.biBitCount == 1 && colors.size() == 2 && (colors[0].rgbRed | colors[0].rgbGreen | colors[0].rgbBlue) == 0 &&
              (colors[1].rgbRed & colors[1].rgbGreen & colors[1].rgbBlue) == 255;
  auto b = MakeBitmap(h.biWidth, rows, mono ? 1 : Screen().bitsPerPixel);
  if (!b) return nullptr;
  // Bit-field masks travel right after the header for the converter.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 12);
  std::memcpy(info.data(), &h, sizeof(h));
  std::memcpy(info.data() + sizeof(h), masks, 12);
  const auto* hp = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  if (!DibToPixels(*hp, colors.data(), colors.size(), data + bitsAt, bytes, b->surface, 0, rows)) return nullptr;
  return b;
}

}  // namespace

// Offset 0 tells ParseDib that the pixels follow directly after the colour table.
std::shared_ptr<Bitmap> BitmapFromPackedDib(const uint8_t* data, size_t size, bool dibSection) {
  if (!data) return nullptr;
  return Build(data, size, 0, dibSection);
}

std::shared_ptr<Bitmap> BitmapFromBmpFile(const uint8_t* data, size_t size, bool dibSection) {
  if (!data || size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return nullptr;
  // The stored offset counts from the start of the file, while Build counts from the header 14
  // bytes later. An offset of 1078 becomes 1064, which is 40 + 4 * 256. The smallest accepted
  // offset, 54, becomes 40, so it cannot be mistaken for the 0 that means no offset.
  uint32_t off = ReadLE<uint32_t>(data + 10);
  if (off < 14 + 40 || off > size) return nullptr;
  return Build(data + 14, size - 14, off - 14, dibSection);
}

}  // namespace gdi

using namespace gdi;

namespace {

// Scales by nearest pixel. If either size is zero or negative the bitmap comes back unchanged, so
// cx = 100 with cy = 0 does not scale.
std::shared_ptr<Bitmap> Resize(std::shared_ptr<Bitmap> b, int cx, int cy) {
  if (cx <= 0 || cy <= 0 || (cx == b->surface->width && cy == b->surface->height)) return b;
  auto out = b->dib ? nullptr : MakeBitmap(cx, cy, b->bitsPixel);
  if (b->dib) {
    BITMAPINFOHEADER h = b->dibHeader;
    h.biWidth = cx;
    // The sign of the height carries the row order, so it is kept from the original.
    h.biHeight = h.biHeight < 0 ? -cy : cy;
    out = MakeDibSection(h, b->colorTable);
  }
  if (!out) return nullptr;
  out->mono = b->mono;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      *out->surface->At(x, y) = *b->surface->At(x * b->surface->width / cx, y * b->surface->height / cy);
  // The loop wrote to the surface; this carries the result over to the DIB memory.
  out->SyncToDib();
  return out;
}

HANDLE Finish(std::shared_ptr<Bitmap> b, int cx, int cy, UINT flags) {
  if (!b) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Reduction comes before resizing, so Resize picks among pixels that are already black or white.
  if (flags & LR_MONOCHROME && !b->mono) {
    auto m = MakeBitmap(b->surface->width, b->surface->height, 1);
    if (!m) return nullptr;
    for (int y = 0; y < m->surface->height; ++y)
      for (int x = 0; x < m->surface->width; ++x) *m->surface->At(x, y) = MonoOf(*b->surface->At(x, y));
    b = m;
  }
  b = Resize(b, cx, cy);
  return b ? Register(b) : nullptr;
}

}  // namespace

// Bitmaps only: from a .bmp file (LR_LOADFROMFILE) or from a module's
// RT_BITMAP resource. Icons and cursors are not images this layer loads, and
// LR_LOADTRANSPARENT / LR_LOADMAP3DCOLORS fail (ERROR_INVALID_PARAMETER).
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  // Mapping colours to the system's 3-D colours or to the window colour is not offered.
  if (type != IMAGE_BITMAP || !name || (flags & (LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool dib = flags & LR_CREATEDIBSECTION;
  if (flags & LR_LOADFROMFILE) {
    if (IS_INTRESOURCE(name)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    std::FILE* f = w32_fopen_regular(name);
    if (!f) {
      // errno must be read before another library call can change it.
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
      return nullptr;
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
      data.insert(data.end(), buf, buf + n);
      // The 1 GiB limit is tested after each chunk, so the buffer passes it by at most 64 KiB.
      if (data.size() > (size_t{1} << 30)) {
        std::fclose(f);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
    }
    std::fclose(f);
    // An empty or truncated file is turned down by the parser, and Finish reports it as
    // ERROR_INVALID_DATA.
    return Finish(BitmapFromBmpFile(data.data(), data.size(), dib), cx, cy, flags);
  }
  HRSRC res = FindResource(instance, name, RT_BITMAP);
  if (!res) return nullptr;  // FindResource set the last error
  HGLOBAL mem = LoadResource(instance, res);
  const auto* data = static_cast<const uint8_t*>(mem ? LockResource(mem) : nullptr);
  if (!data) return nullptr;
  return Finish(BitmapFromPackedDib(data, SizeofResource(instance, res), dib), cx, cy, flags);
}

// Zero sizes keep the bitmap's own dimensions, and zero flags ask for a device bitmap from a
// resource.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
}
