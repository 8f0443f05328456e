// Integer colour conversions on the 0..240 hue/lightness/saturation scale
// (RGB channels 0..255), exported for the program.
#include "chart_internal.h"

namespace {
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;

// Gives one colour channel on the 0..240 scale for a hue already turned to that channel. The value
// climbs from m1 to m2 over hues 0..39, stays at m2 up to 119, falls back over 120..159 and is m1
// beyond. The added kHlsMax / 12 rounds the slopes.
int HueToValue(int m1, int m2, WORD hue) {
  int h = hue;  // unsigned 16-bit: a negative hue has wrapped around
  // Blue is asked for with hue - 80, so hue 0 arrives as 65456 and leaves here as 65216. That ends
  // in the last return, m1, just as the properly turned hue 160 does.
  if (h > kHlsMax) h -= kHlsMax;
  if (h < kHlsMax / 6) return m1 + ((m2 - m1) * h + kHlsMax / 12) / (kHlsMax / 6);
  if (h < kHlsMax / 2) return m2;
  if (h < kHlsMax * 2 / 3) return m1 + ((m2 - m1) * (kHlsMax * 2 / 3 - h) + kHlsMax / 12) / (kHlsMax / 6);
  return m1;
}
}  // namespace

TQCHART_API void RGBtoHLS(COLORREF colour, BYTE* hue, BYTE* lightness, BYTE* saturation) {
  int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
  int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
  int l = ((mx + mn) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  int h = 0, s = 0;
  // Greys keep hue and saturation 0, since diff would be a zero divisor below.
  if (mx != mn) {
    int sum = mx + mn, diff = mx - mn;
    if (l <= kHlsMax / 2)
      s = (diff * kHlsMax + sum / 2) / sum;
    else
      s = (diff * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    int rd = ((mx - r) * (kHlsMax / 6) + diff / 2) / diff;
    int gd = ((mx - g) * (kHlsMax / 6) + diff / 2) / diff;
    int bd = ((mx - b) * (kHlsMax / 6) + diff / 2) / diff;
    if (r == mx)
      h = bd - gd;
    else if (g == mx)
      h = kHlsMax / 3 + rd - bd;
    else
      h = 2 * kHlsMax / 3 + gd - rd;
    // Red with more blue than green gives a negative hue, which moves to the top of the circle.
    if (h < 0) h += kHlsMax;
    if (h > kHlsMax) h -= kHlsMax;
  }
  if (hue) *hue = static_cast<BYTE>(h);
  if (lightness) *lightness = static_cast<BYTE>(l);
  if (saturation) *saturation = static_cast<BYTE>(s);
}

TQCHART_API COLORREF HLStoRGB(WORD hue, WORD lightness, WORD saturation) {
  int l = lightness, s = saturation;
  if (s == 0) {
    int v = l * kRgbMax / kHlsMax;
    return RGB(v, v, v);
  }
  // Pure red (0, 120, 240) gives m2 = 240 and m1 = 0, hence RGB 255, 0, 0.
  int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  int m1 = 2 * l - m2;
  int r = (HueToValue(m1, m2, static_cast<WORD>(hue + kHlsMax / 3)) * kRgbMax + kHlsMax / 2) / kHlsMax;
  int g = (HueToValue(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax;
  int b = (HueToValue(m1, m2, static_cast<WORD>(hue - kHlsMax / 3)) * kRgbMax + kHlsMax / 2) / kHlsMax;
  return RGB(r, g, b);
}

