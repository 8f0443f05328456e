// Bitmaps, DIB sections and the DIB transfer calls.
#include <cstdlib>
#include <cstring>

#include "dib_format.h"

namespace gdi {

// Creates bitmaps and moves pixels between them and the layouts applications use. A bitmap draws
// on a surface of 32-bit pixels, red in bits 16 to 23 and blue lowest; a DIB section also has a
// block of bits that the application reads and writes directly. SyncFromDib brings the
// application's changes to the surface before it is read, and SyncToDib carries changes of the
// surface back. The bitmap owns both blocks: the surface is deleted, the bits are freed because
// they come from calloc.
Bitmap::~Bitmap() {
  delete surface;
  std::free(dibBits);
}

namespace {

// A negative biHeight marks a top-down DIB, so rows are counted by its absolute value: -4 and 4
// need the same space.
size_t DibBytes(const BITMAPINFOHEADER& h) {
  int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  return DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(rows);
}

}  // namespace

// DIB section bits are what the application sees; the surface is where GDI
// draws. `shadow` holds the bits as last converted, so that unchanged bits
// are not converted again.
void Bitmap::SyncFromDib() {
  if (!dib || !dibBits) return;
  size_t n = DibBytes(dibHeader);
  // An empty shadow, as after creation or a change of the colour table, fails the size test and so
  // forces a conversion.
  if (shadow.size() == n && std::memcmp(shadow.data(), dibBits, n) == 0) return;
  int rows = dibHeader.biHeight < 0 ? -dibHeader.biHeight : dibHeader.biHeight;
  DibToPixels(dibHeader, colorTable.data(), colorTable.size(), dibBits, n, surface, 0, rows);
  shadow.assign(dibBits, dibBits + n);
}

// Rewrites all rows of the DIB bits from the surface. The shadow is taken again afterwards;
// without that, the next SyncFromDib would take this output for a change by the application and
// convert it back, losing colours the DIB format cannot hold.
void Bitmap::SyncToDib() {
  if (!dib || !dibBits) return;
  size_t n = DibBytes(dibHeader);
  int rows = dibHeader.biHeight < 0 ? -dibHeader.biHeight : dibHeader.biHeight;
  PixelsToDib(dibHeader, colorTable.data(), colorTable.size(), *surface, dibBits, 0, rows);
  shadow.assign(dibBits, dibBits + n);
}

// The surface has the same pixel layout at every depth; `bitsPixel` only records the format the
// bitmap stands for. The result has no handle yet: callers pass it to Register.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bitsPixel) {
  W32Surface* s = NewSurface(width, height);
  if (!s) return nullptr;
  auto b = std::make_shared<Bitmap>();
  b->surface = s;
  b->bitsPixel = bitsPixel;
  b->mono = bitsPixel == 1;
  return b;
}

// Takes uncompressed formats only. On a failure after MakeBitmap the shared pointer releases what
// was already allocated.
std::shared_ptr<Bitmap> MakeDibSection(const BITMAPINFOHEADER& h, std::vector<RGBQUAD> colors) {
  if (!DibHeaderUsable(h) || h.biCompression != BI_RGB) return nullptr;
  int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  auto b = MakeBitmap(h.biWidth, rows, h.biBitCount);
  if (!b) return nullptr;
  b->mono = false;  // a DIB section keeps its colours, even at one bit per pixel
  b->dib = true;
  b->dibHeader = h;
  // Only the BITMAPINFOHEADER part is copied, so the size must say so even when the caller's
  // header was a longer one.
  b->dibHeader.biSize = sizeof(BITMAPINFOHEADER);
  b->dibHeader.biSizeImage = static_cast<DWORD>(DibBytes(h));
  b->colorTable = std::move(colors);
  b->dibBits = static_cast<uint8_t*>(std::calloc(DibBytes(h), 1));
  if (!b->dibBits) return nullptr;
  // The bits start as zeros, which in an indexed format means colour table entry 0 and not
  // necessarily black; converting now makes the surface agree.
  b->SyncFromDib();
  return b;
}

}  // namespace gdi

using namespace gdi;

namespace {

// Colour table of a BITMAPINFO: RGB values, or palette indexes into the DC's palette.
std::vector<RGBQUAD> ColorsOf(const BITMAPINFO* info, UINT usage, DC* dc) {
  std::vector<RGBQUAD> colors;
  size_t n = DibColorCount(info->bmiHeader);
  // The table follows the header at biSize, not at sizeof(BITMAPINFOHEADER), so that longer
  // headers work too.
  const uint8_t* base = reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize;
  for (size_t i = 0; i < n; ++i) {
    if (usage == DIB_PAL_COLORS) {
      WORD idx;
      std::memcpy(&idx, base + 2 * i, 2);
      // Without a DC there is no palette to look in, and the entry becomes black.
      uint32_t p = dc ? ResolveColor(dc, PALETTEINDEX(idx)) : 0;
      // RGBQUAD starts with blue: 0x112233 becomes {0x33, 0x22, 0x11, 0}.
      colors.push_back({BYTE(p & 0xFF), BYTE((p >> 8) & 0xFF), BYTE((p >> 16) & 0xFF), 0});
    } else {
      RGBQUAD q;
      std::memcpy(&q, base + 4 * i, 4);
      colors.push_back(q);
    }
  }
  return colors;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (width < 0 || height < 0 || planes != 1) return nullptr;
  // An empty size yields the shared stock bitmap, with nothing new registered.
  if (width == 0 || height == 0) return static_cast<HBITMAP>(HandleOf(StockBitmap().get()));
  if (bpp != 1 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  auto b = MakeBitmap(width, height, static_cast<int>(bpp));
  if (!b) return nullptr;
  if (bits) {
    // Device-dependent rows: top-down, padded to 16 bits.
    size_t stride = ((static_cast<size_t>(width) * bpp + 15) / 16) * 2;
    const auto* src = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
      // Three pixels at 24 bits take 9 bytes, so the next row starts at byte 10.
      const uint8_t* row = src + stride * static_cast<size_t>(y);
      uint32_t* px = b->surface->At(0, y);
      for (int x = 0; x < width; ++x) {
        switch (bpp) {
          // The leftmost pixel is the highest bit of its byte: x = 9 is bit 6 of byte 1. A set bit
          // is white.
          case 1: px[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0; break;
          case 16: {
            // Low byte first, five bits per colour with red on top, each scaled from 0..31 to
            // 0..255: 0x7C00 becomes 0xFF0000.
            uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
            px[x] = ((((v >> 10) & 31) * 255 / 31) << 16) | ((((v >> 5) & 31) * 255 / 31) << 8) | ((v & 31) * 255 / 31);
            break;
          }
          case 24: px[x] = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x]; break;
          // The fourth byte is dropped, which keeps the top byte of a surface pixel 0.
          case 32: px[x] = (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x]; break;
        }
      }
    }
  }
  return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  // bmWidthBytes is not passed on: the rows must be padded to 16 bits, whatever it says.
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

// A bitmap compatible with a memory DC has the format of the bitmap selected
// into it: monochrome for a fresh memory DC, as documented.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) return static_cast<HBITMAP>(HandleOf(StockBitmap().get()));
  bool mono = dc->type == DCType::Memory && dc->st.bitmap->mono;
  // A memory DC passes on the depth of a bitmap the application selected; with the stock bitmap,
  // or on another kind of DC, the DC's own depth counts.
  int bpp = mono ? 1 : (dc->type == DCType::Memory && !dc->st.bitmap->stock ? dc->st.bitmap->bitsPixel : dc->bitsPixel);
  // A DIB section of 1 or 4 bits is not monochrome, so the new bitmap takes the DC's depth instead
  // of so low a one.
  if (!mono && bpp < 8) bpp = dc->bitsPixel;
  auto b = MakeBitmap(width, height, bpp);
  if (!b) return nullptr;
  b->mono = mono;
  return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so the caller sees null after every failure below.
  if (bits) *bits = nullptr;
  // Sections backed by a file mapping are not supported here.
  if (!info || section || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
  DC* dc = hdc ? gdi::GetDC(hdc) : nullptr;
  // The header is checked before ColorsOf relies on it for the place and length of the table.
  if (!DibHeaderUsable(info->bmiHeader) || info->bmiHeader.biCompression != BI_RGB) return nullptr;
  auto b = MakeDibSection(info->bmiHeader, ColorsOf(info, usage, dc));
  if (!b) return nullptr;
  // The memory stays the bitmap's own and is freed with it; the application must not free it or
  // use it after that.
  if (bits) *bits = b->dibBits;
  return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  int rows = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  DC* dc = hdc ? gdi::GetDC(hdc) : nullptr;
  HBITMAP h = dc ? CreateCompatibleBitmap(hdc, header->biWidth, rows)
                 : CreateBitmap(header->biWidth, rows, 1, 1, nullptr);
  if (!h) return nullptr;
  // CBM_INIT without bits or info is no failure: the bitmap is returned without being filled.
  if ((init & CBM_INIT) && bits && info) {
    if (!SetDIBits(hdc, h, 0, static_cast<UINT>(rows), bits, info, usage)) {
      DeleteObject(h);
      return nullptr;
    }
  }
  return h;
}

// Works in three ways: biBitCount 0 asks for the bitmap's format, null bits ask for the colour
// table and image size, and otherwise rows are copied. The first two return 1, the last the number
// of rows.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  DC* dc = gdi::GetDC(hdc);
  auto b = LookupAs<Bitmap>(hbm, Kind::Bitmap);
  if (!dc || !b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (usage != DIB_RGB_COLORS) return 0;  // palette-index colour tables are not produced
  b->SyncFromDib();
  BITMAPINFOHEADER& h = info->bmiHeader;
  int width = b->surface->width, height = b->surface->height;
  if (h.biBitCount == 0 || !bits) {
    // Fill in the header (and colour table) without bits.
    if (h.biBitCount == 0) {
      // The positive height describes a bottom-up DIB. No colour table is written on this path.
      h.biWidth = width;
      h.biHeight = height;
      h.biPlanes = 1;
      h.biBitCount = static_cast<WORD>(b->dib ? b->dibHeader.biBitCount : b->bitsPixel);
      h.biCompression = BI_RGB;
      h.biSizeImage = static_cast<DWORD>(DibStride(width, h.biBitCount) * height);
      h.biClrUsed = 0;
      h.biClrImportant = 0;
      return 1;
    }
  }
  // Rows are never scaled or cut in width, so the widths must match.
  if (!DibHeaderUsable(h) || h.biCompression != BI_RGB || h.biWidth != width) return 0;
  std::vector<RGBQUAD> colors;
  if (h.biBitCount <= 8) {
    if (b->dib && b->dibHeader.biBitCount == h.biBitCount) colors = b->colorTable;
    else if (b->mono && h.biBitCount == 1) colors = DefaultColorTable(1);
    else colors = DefaultColorTable(h.biBitCount);
    colors.resize(size_t{1} << h.biBitCount);
    // The full table is written whatever biClrUsed says: at 8 bits the caller needs room for 256
    // entries, 1,024 bytes, after the header.
    std::memcpy(reinterpret_cast<uint8_t*>(info) + h.biSize, colors.data(), colors.size() * sizeof(RGBQUAD));
  }
  h.biSizeImage = static_cast<DWORD>(DibStride(width, h.biBitCount) * std::abs(h.biHeight));
  if (!bits) return 1;
  int rows = std::abs(h.biHeight);
  if (static_cast<int>(start) >= rows) return 0;
  // Clipped to the end of the DIB: 100 rows, start 90 and 20 lines give 10.
  int n = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(rows) - start));
  // A DIB taller than the bitmap reads rows that do not exist as black.
  W32Surface view = *b->surface;
  view.storage.clear();
  view.height = std::min(height, rows);
  if (h.biHeight > 0 && rows != height) {
    // Bottom-up rows count from the bottom of the DIB, which is the bitmap's bottom row.
    W32Surface* tmp = NewSurface(width, rows);
    for (int y = 0; y < rows; ++y) {
      // With 6 DIB rows and a bitmap of 4, rows 2 to 5 take bitmap rows 0 to 3; with 3 DIB rows,
      // bitmap row 0 is left out.
      int sy = y - (rows - height);
      if (sy >= 0 && sy < height) std::memcpy(tmp->At(0, y), b->surface->At(0, sy), 4 * static_cast<size_t>(width));
    }
    PixelsToDib(h, colors.data(), colors.size(), *tmp, static_cast<uint8_t*>(bits), static_cast<int>(start), n);
    delete tmp;
  } else {
    PixelsToDib(h, colors.data(), colors.size(), view, static_cast<uint8_t*>(bits), static_cast<int>(start), n);
  }
  return n;
}

// Converts into a temporary surface of the DIB's size and copies the overlap only on success, so a
// failed conversion leaves the bitmap's pixels alone. The DC serves only to resolve palette
// indexes and may be null.
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto b = LookupAs<Bitmap>(hbm, Kind::Bitmap);
  DC* dc = hdc ? gdi::GetDC(hdc) : nullptr;
  if (!b || b->stock || !bits || !info || !DibHeaderUsable(info->bmiHeader)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int rows = std::abs(h.biHeight);
  if (static_cast<int>(start) >= rows) return 0;
  int n = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(rows) - start));
  auto colors = ColorsOf(info, usage, dc);
  W32Surface* tmp = NewSurface(h.biWidth, rows);
  if (!tmp) return 0;
  // What the application wrote into a DIB section must reach the surface before its rows are
  // copied as the starting content.
  b->SyncFromDib();
  // Rows the DIB does not set keep the bitmap's pixels.
  for (int y = 0; y < std::min(rows, b->surface->height); ++y)
    std::memcpy(tmp->At(0, y), b->surface->At(0, y), 4 * static_cast<size_t>(std::min(h.biWidth, b->surface->width)));
  // `bits` holds just the n rows being set, beginning with row `start`, so the size covers those
  // and not the whole DIB.
  size_t size = DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(n);
  bool ok = DibToPixels(h, colors.data(), colors.size(), static_cast<const uint8_t*>(bits), size, tmp,
                        static_cast<int>(start), n);
  if (ok) {
    for (int y = 0; y < std::min(rows, b->surface->height); ++y) {
      uint32_t* dst = b->surface->At(0, y);
      const uint32_t* src = tmp->At(0, y);
      for (int x = 0; x < std::min(h.biWidth, b->surface->width); ++x) dst[x] = b->mono ? MonoOf(src[x]) : src[x];
    }
    // Does nothing for a bitmap that is not a DIB section.
    b->SyncToDib();
  }
  delete tmp;
  return ok ? n : 0;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || dc->type != DCType::Memory || !colors) return 0;
  Bitmap* b = dc->st.bitmap.get();
  // A DIB section without a colour table has size 0, so every start is refused here.
  if (!b->dib || start >= b->colorTable.size()) return 0;
  // Start 250 and count 10 in a table of 256 give 6 entries.
  UINT n = std::min<UINT>(count, static_cast<UINT>(b->colorTable.size()) - start);
  std::memcpy(colors, b->colorTable.data() + start, n * sizeof(RGBQUAD));
  return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || dc->type != DCType::Memory || !colors) return 0;
  Bitmap* b = dc->st.bitmap.get();
  if (!b->dib || start >= b->colorTable.size()) return 0;
  UINT n = std::min<UINT>(count, static_cast<UINT>(b->colorTable.size()) - start);
  std::memcpy(b->colorTable.data() + start, colors, n * sizeof(RGBQUAD));
  b->shadow.clear();  // the same bits now mean other colours
  // Converted at once, so that the surface already shows the new colours when this returns.
  b->SyncFromDib();
  return n;
}

LONG GetBitmapBits(HBITMAP hbm, LONG size, LPVOID bits) {
  auto b = LookupAs<Bitmap>(hbm, Kind::Bitmap);
  if (!b || size < 0) return 0;
  b->SyncFromDib();
  int w = b->surface->width, h = b->surface->height;
  // Colour bitmaps are handed out at 32 bits per pixel whatever depth they were created with.
  int bpp = b->mono ? 1 : 32;
  size_t stride = ((static_cast<size_t>(w) * bpp + 15) / 16) * 2;
  size_t total = stride * static_cast<size_t>(h);
  // Null bits ask for the size needed: 40 bytes for a monochrome bitmap of 17 x 10, at 4 bytes a
  // row.
  if (!bits) return static_cast<LONG>(total);
  std::vector<uint8_t> out(total, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = *b->surface->At(x, y);
      if (bpp == 1) {
        if (p) out[stride * y + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else {
        std::memcpy(&out[stride * y + 4 * x], &p, 4);
      }
    }
  // The copy may end in the middle of a row when the buffer is smaller than the image.
  size_t n = std::min(total, static_cast<size_t>(size));
  std::memcpy(bits, out.data(), n);
  return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP hbm, DWORD size, const void* bits) {
  auto b = LookupAs<Bitmap>(hbm, Kind::Bitmap);
  if (!b || b->stock || !bits) return 0;
  int w = b->surface->width, h = b->surface->height;
  int bpp = b->mono ? 1 : 32;
  size_t stride = ((static_cast<size_t>(w) * bpp + 15) / 16) * 2;
  const auto* src = static_cast<const uint8_t*>(bits);
  // Only whole rows are taken: 90 bytes at a stride of 40 set 2 rows, and 80 is returned.
  size_t rows = std::min<size_t>(static_cast<size_t>(h), size / stride);
  for (size_t y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p;
      if (bpp == 1) p = (src[stride * y + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
      else std::memcpy(&p, &src[stride * y + 4 * x], 4);
      *b->surface->At(x, static_cast<int>(y)) = p & 0xFFFFFF;
    }
  b->SyncToDib();
  return static_cast<LONG>(rows * stride);
}

// Reports 0 x 0 for a valid handle, which in GDI stands for dimensions never set; the size in
// pixels is a different thing.
BOOL GetBitmapDimensionEx(HBITMAP hbm, LPSIZE size) {
  auto b = LookupAs<Bitmap>(hbm, Kind::Bitmap);
  if (!b || !size) return FALSE;
  *size = {0, 0};
  return TRUE;
}
