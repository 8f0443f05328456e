/*
 * Converts between packed DIB rows and a surface's 0x00RRGGBB pixels, in both directions. Both
 * converters treat `bits` as starting at scan `firstScan`, so row s of the buffer holds scan
 * firstScan + s, and both use the sign of biHeight to turn that scan into a surface row. Depths of
 * 8 bits or less go through a colour table, read by index on the way in and searched for the
 * nearest colour on the way out. Scans outside the DIB's height are passed over but still take up
 * their place in the buffer.
 */
#include "dib_format.h"

#include <cstring>
#include <unordered_map>

namespace gdi {

size_t DibStride(int width, int bitCount) {
  // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes for 15 bytes of pixels.
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

size_t DibColorCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  size_t full = size_t{1} << h.biBitCount;
  // Zero means a full table, and a count beyond what the depth can index is cut to it: 20 colours
  // at 4 bits give 16.
  if (h.biClrUsed == 0 || h.biClrUsed > full) return full;
  return h.biClrUsed;
}

bool DibHeaderUsable(const BITMAPINFOHEADER& h) {
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096) return false;
  // A negative height marks a top-down DIB, so only zero is refused. The bounds also keep the
  // later negation of biHeight within range.
  if (h.biWidth <= 0 || h.biWidth > 32768 || h.biHeight == 0 || h.biHeight > 32768 || h.biHeight < -32768)
    return false;
  if (h.biPlanes != 1) return false;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  if (h.biCompression == BI_BITFIELDS) return h.biBitCount == 16 || h.biBitCount == 32;
  return h.biCompression == BI_RGB;
}

bool DibToPixels(const BITMAPINFOHEADER& h, const RGBQUAD* colors, size_t colorCount, const uint8_t* bits,
                 size_t bitsSize, W32Surface* out, int firstScan, int scans) {
  if (!DibHeaderUsable(h) || !out) return false;
  int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  bool bottomUp = h.biHeight > 0;
  size_t stride = DibStride(width, h.biBitCount);
  // Indexed pixels need at least one table entry, because an index past the table falls back to
  // entry 0 below.
  if (h.biBitCount <= 8 && (!colors || colorCount == 0)) return false;
  // Bit fields masks follow the header in memory for BI_BITFIELDS.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (h.biBitCount == 32) { masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF; }
  // The masks are read from the bytes behind `h` itself, so for BI_BITFIELDS the caller must pass
  // the header where it lies in memory, not a bare copy of it.
  if (h.biCompression == BI_BITFIELDS) std::memcpy(masks, reinterpret_cast<const uint8_t*>(&h) + h.biSize, 12);
  // Scales a masked field of whatever width to 0..255 with rounding: 16 in a five-bit field gives
  // (16 * 255 + 15) / 31 = 132, and 31 gives 255. An absent mask gives 0.
  auto channel = [](uint32_t v, uint32_t mask) -> uint32_t {
    if (!mask) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t max = mask >> shift;
    return static_cast<uint32_t>((((v & mask) >> shift) * 255 + max / 2) / max);
  };
  for (int s = 0; s < scans; ++s) {
    int scan = firstScan + s;  // scan 0 is the first row stored
    if (scan < 0 || scan >= height) continue;
    // Checked row by row, so a short buffer returns false after the rows before it have already
    // been written to the surface.
    if (static_cast<size_t>(s + 1) * stride > bitsSize) return false;
    const uint8_t* row = bits + static_cast<size_t>(s) * stride;
    // Bottom-up DIBs store the lowest row first: with a height of 10, scan 0 lands on y = 9.
    int y = bottomUp ? height - 1 - scan : scan;
    if (y >= out->height) continue;
    uint32_t* px = out->At(0, y);
    int w = std::min(width, out->width);
    for (int x = 0; x < w; ++x) {
      uint32_t v = 0;
      switch (h.biBitCount) {
        case 1: case 4: case 8: {
          int bpp = h.biBitCount;
          size_t bit = static_cast<size_t>(x) * bpp;
          // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 starts at bit
          // 12, so it is byte 1 shifted by 8 - 4 - 4 = 0, the low nibble.
          unsigned idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
          if (idx >= colorCount) idx = 0;
          const RGBQUAD& q = colors[idx];
          v = (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
          break;
        }
        case 16: {
          uint32_t w16 = row[2 * x] | (row[2 * x + 1] << 8);
          v = (channel(w16, masks[0]) << 16) | (channel(w16, masks[1]) << 8) | channel(w16, masks[2]);
          break;
        }
        case 24:
          v = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
          break;
        case 32: {
          uint32_t w32;
          std::memcpy(&w32, row + 4 * x, 4);
          v = h.biCompression == BI_BITFIELDS
                  ? (channel(w32, masks[0]) << 16) | (channel(w32, masks[1]) << 8) | channel(w32, masks[2])
                  : (w32 & 0xFFFFFF);
          break;
        }
      }
      px[x] = v;
    }
  }
  return true;
}

// Relies on the caller for a usable header and for room for `scans` whole rows in `bits`.
void PixelsToDib(const BITMAPINFOHEADER& h, const RGBQUAD* colors, size_t colorCount, const W32Surface& src,
                 uint8_t* bits, int firstScan, int scans) {
  int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  bool bottomUp = h.biHeight > 0;
  size_t stride = DibStride(width, h.biBitCount);
  // Remembers each colour's table index for the length of the call, so the table is searched once
  // per distinct pixel value.
  std::unordered_map<uint32_t, unsigned> nearest;
  auto indexOf = [&](uint32_t p) -> unsigned {
    auto it = nearest.find(p);
    if (it != nearest.end()) return it->second;
    unsigned best = 0;
    long bestD = -1;
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    for (size_t i = 0; i < colorCount; ++i) {
      long dr = r - colors[i].rgbRed, dg = g - colors[i].rgbGreen, db = b - colors[i].rgbBlue;
      long d = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index among equally near entries; -1 marks that
      // none has been measured yet.
      if (bestD < 0 || d < bestD) { bestD = d; best = static_cast<unsigned>(i); }
    }
    nearest[p] = best;
    return best;
  };
  for (int s = 0; s < scans; ++s) {
    int scan = firstScan + s;
    if (scan < 0 || scan >= height) continue;
    uint8_t* row = bits + static_cast<size_t>(s) * stride;
    // Must come before the pixels, as indexed ones are ORed into their byte. It also leaves zeros
    // in the padding, in columns past the surface's width and in whole scans below its last row.
    std::memset(row, 0, stride);
    int y = bottomUp ? height - 1 - scan : scan;
    if (y >= src.height) continue;
    const uint32_t* px = const_cast<W32Surface&>(src).At(0, y);
    int w = std::min(width, src.width);
    for (int x = 0; x < w; ++x) {
      uint32_t p = px[x];
      switch (h.biBitCount) {
        case 1: case 4: case 8: {
          int bpp = h.biBitCount;
          size_t bit = static_cast<size_t>(x) * bpp;
          row[bit / 8] |= static_cast<uint8_t>(indexOf(p) << (8 - bpp - bit % 8));
          break;
        }
        case 16: {
          // Keeps the top five bits of each channel: 0xFF8040 becomes 31, 16 and 8, packed as
          // 0x7E08.
          uint32_t v = (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F);
          row[2 * x] = v & 0xFF;
          row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
          break;
        }
        case 24:
          row[3 * x] = p & 0xFF;
          row[3 * x + 1] = (p >> 8) & 0xFF;
          row[3 * x + 2] = (p >> 16) & 0xFF;
          break;
        case 32:
          std::memcpy(row + 4 * x, &p, 4);
          break;
      }
    }
  }
}

std::vector<RGBQUAD> DefaultColorTable(int bitCount) {
  std::vector<RGBQUAD> t;
  if (bitCount == 1) {
    t = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  } else if (bitCount == 4) {
    static const uint8_t vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                       {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The table above lists red, green, blue, while RGBQUAD starts with blue, hence the reversed
    // order.
    for (auto& c : vga) t.push_back({c[2], c[1], c[0], 0});
  } else if (bitCount == 8) {
    // A 6x6x6 colour cube followed by a grey ramp.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          t.push_back({static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
    // The cube has 216 entries, so 40 greys, from 0 to 255 in steps of 6 or 7, bring the table to
    // 256.
    for (int i = 0; i < 40; ++i) {
      BYTE v = static_cast<BYTE>((i * 255 + 20) / 39);
      t.push_back({v, v, v, 0});
    }
  }
  return t;
}

}  // namespace gdi
