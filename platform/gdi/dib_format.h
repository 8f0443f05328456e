// Conversions between device-independent bitmap rows and 0x00RRGGBB pixels.
#pragma once

#include <vector>

#include "gdi_internal.h"

namespace gdi {

// Bytes in one DIB row: rows are padded to four bytes.
size_t DibStride(int width, int bitCount);
// Number of colour table entries a DIB header implies (0 for 16, 24 and 32 bits).
size_t DibColorCount(const BITMAPINFOHEADER& h);
// True when the header describes a DIB we can read: sane sizes, a supported
// bit count and compression.
bool DibHeaderUsable(const BITMAPINFOHEADER& h);
// Writes pixels (top-down rows `firstRow`..) as DIB rows in the header's format
// (1, 4, 8, 16, 24 or 32 bits; colours mapped to the nearest table entry).
void PixelsToDib(const BITMAPINFOHEADER& h, const RGBQUAD* colors, size_t colorCount, const W32Surface& src,
                 uint8_t* bits, int firstScan, int scans);
// The colour table GetDIBits hands out for a bit depth of 8 or less.
std::vector<RGBQUAD> DefaultColorTable(int bitCount);

}  // namespace gdi
