// Realized fonts: a LOGFONT matched to an installed face through fontconfig,
// sized for a device and rendered by FreeType as aliased (one-bit) glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi_internal.h"

namespace gdi {

struct Glyph {
  int advance = 0;            // pixels along the baseline
  int inkLeft = 0, inkRight = 0;  // the columns its ink covers, [inkLeft, inkRight) from the pen; equal: no ink
  int left = 0, top = 0;      // bitmap origin relative to the pen (top: up from the baseline)
  int width = 0, rows = 0;
  std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
};

class RealFont {
 public:
  virtual ~RealFont() = default;
  // Metrics in device pixels.
  int emHeight = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int aveWidth = 0, maxWidth = 0, weight = FW_NORMAL;
  bool italic = false, underline = false, strikeOut = false, fixedPitch = false;
  int underlinePos = 0, underlineThickness = 1, strikePos = 0;
  double angle = 0;  // escapement, radians counter-clockwise
  std::string family;
  // The stand-in of a bitmap face, and any face at small sizes: like a bitmap face, each glyph is drawn in whole
  // pixels both ways with its ink in a cell of its own, and where two neighbours' ink would meet, the later
  // moves on until a column stands empty between them.
  bool inkApart = false;
  // The average width of the 52 letters in the face a stand-in takes the place of, pixels (dialog base
  // units); 0: as its own letters measure.
  double letterAverage = 0;
  // The glyph of a code point, upright (advance) or rotated by `angle` (bitmap).
  virtual const Glyph& Upright(uint32_t cp) = 0;
  virtual const Glyph& Rotated(uint32_t cp) = 0;
};

// The realized font for a LOGFONT whose height is already in device pixels
// (lfHeight sign kept). Never null: a missing face falls back to a sans face.
std::shared_ptr<RealFont> Realize(const LOGFONTA& lf);
// Font families the system offers, the familiar names first.
std::vector<std::string> FontFamilies();

// The family (FF_ROMAN, FF_SWISS, FF_MODERN, FF_SCRIPT, FF_DONTCARE) of a face
// name the system offers: the family a familiar name stands for, else
// FF_MODERN for a fixed-pitch face and a guess from the name's words.
BYTE FaceFamily(const std::string& face, bool fixedPitch);

// Text to code points: UTF-8, where a byte that starts no well-formed UTF-8 character is the character of
// the single-byte Western code page (0xB1 the plus-minus sign, 0xB0 the degree sign, 0x80 the euro sign).
std::vector<uint32_t> DecodeUtf8(const char* text, size_t bytes);

}  // namespace gdi
