/*
 * Turns handles into byte positions in the program image, so that callers need not work out the
 * layout, and fills a new device's image through the same functions. The lock lookup takes the
 * same handles.
 */
#include "program_image.h"

#include "value_tables.h"

namespace jbl {

int FilterByte(int h, int field) { return SideByte(SideOf(h), kFilters + 4 * FilterOf(h) + field); }

int FreqByte(int h) {
  if (IsFilter(h)) return FilterByte(h, 0);
  // Handle 19 is the high edge of Left output B: 52 + 54 + 6 * 1 + 1 = byte 113.
  return SideByte(SideOf(h), kCrossover + 6 * EdgeOutput(h) + (IsHighEdge(h) ? 1 : 0));
}

int EdgeSlopeByte(int h) { return SideByte(SideOf(h), kCrossover + 6 * EdgeOutput(h) + 2 + (IsHighEdge(h) ? 1 : 0)); }
int EdgeTypeByte(int h) { return SideByte(SideOf(h), kCrossover + 6 * EdgeOutput(h) + 4 + (IsHighEdge(h) ? 1 : 0)); }
int TypeByte(int h) { return IsFilter(h) ? FilterByte(h, 3) : EdgeTypeByte(h); }

Locks LocksOf(const Image& image, int h) {
  Locks locks;
  if (IsFilter(h)) {
    // Band locks are shared by both sides: handles 3 and 11 both read byte 24.
    locks.freq = locks.slope = locks.type = image[kBandLocks + FilterOf(h)] != 0;
  } else if (IsEdge(h)) {
    locks.freq = image[kCrossoverFreqLock] != 0;
    locks.slope = image[kCrossoverSlopeLock] != 0;
    locks.type = image[kCrossoverTypeLock] != 0;
  }
  return locks;
}

Image DefaultImage() {
  Image image;
  for (int h = 0; h < 16; ++h) {
    image[FilterByte(h, 0)] = static_cast<uint8_t>(FreqToIndex(h % 2 ? 5000.0f : 1000.0f));
    image[FilterByte(h, 1)] = static_cast<uint8_t>(BandwidthToIndex(0.33f));
    image[FilterByte(h, 2)] = kGainZero;
    image[FilterByte(h, 3)] = 0;
  }
  // Steps by two because an output's low and high edge have neighbouring handles.
  for (int h = 16; h < kHandles; h += 2) {
    image[FreqByte(h)] = static_cast<uint8_t>(FreqToIndex(20.0f));
    image[FreqByte(h + 1)] = static_cast<uint8_t>(FreqToIndex(16000.0f));
  }
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < kOutputs; ++k) {
      image[SideByte(side, kOutputGain + k)] = kFineGainZero;
      // Has to be set, since the 0 of a fresh image means inverted.
      image[SideByte(side, kPolarity + k)] = 1;
      image[SideByte(side, kLimiter + k)] = kLimiterOff;
    }
  return image;
}

}  // namespace jbl
