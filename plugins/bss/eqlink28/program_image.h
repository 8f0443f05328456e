// The 280 processor's program image: 272 bytes in the unit's own layout,
// the same in a program dump, in an EQ program file and in memory. Two side
// blocks (Left, Right) of four outputs A to D; every value is an index into
// a value table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jbl {

constexpr size_t kImageSize = 272;

// Header bytes.
constexpr int kLockFlag = 0;
constexpr int kOwner = 1;       // 8 bytes
constexpr int kName = 10;       // 8 characters in the device character set
constexpr int kOemLock = 20;
constexpr int kBandLocks = 21;  // 8 bytes, one per EQ filter of a side
constexpr int kDelayLocks = 30;
constexpr int kPolarityLock = 35;
constexpr int kCrossoverFreqLock = 36;
constexpr int kCrossoverSlopeLock = 37;
constexpr int kCrossoverTypeLock = 38;
constexpr int kGainLock = 39;
constexpr int kMonoLo = 41;
constexpr int kBrandMarker[4] = {9, 29, 34, 19};
constexpr int kStoreCleared[2] = {18, 40};

// Side blocks; offsets below are from a block's start, k = output 0..3.
constexpr int kSideBlock[2] = {52, 162};
constexpr int kSideSize = 110;
constexpr int kMainDelay = 0;       // 16 bits, high byte first
constexpr int kOutputDelay = 2;     // + 2k, same form
constexpr int kPolarity = 14;       // + k: 1 normal, 0 inverted
constexpr int kPhase = 18;          // + k (k < 3): 5-degree steps 0..36
constexpr int kFilters = 22;        // + 4f: frequency, bandwidth or shelf slope, gain, type
constexpr int kCrossover = 54;      // + 6k: low freq, high freq, low slope, high slope, low type, high type
constexpr int kPhaseInUse = 78;     // + k: 64 while the phase is not 0
constexpr int kOutputGain = 83;     // + k: fine-gain grid, 75 = 0 dB
constexpr int kLimiter = 87;        // + k: index x 0.2 - 10 dBu, 131 off
constexpr int kMute = 106;          // + k

constexpr int kOutputs = 4;
constexpr int kFiltersPerSide = 8;
constexpr int kMinorDevices = 8;  // 0..3 Left A..D, 4..7 Right A..D
constexpr int kHandles = 32;      // 0..15 EQ filters, 16..31 crossover edges

enum FilterType { kLowShelf = 0, kBell = 1, kHighShelf = 2 };

struct Image {
  uint8_t bytes[kImageSize] = {};
  uint8_t& operator[](int i) { return bytes[i]; }
  uint8_t operator[](int i) const { return bytes[i]; }
  bool operator==(const Image&) const = default;
};

// Handles: filter h (0..15) is filter h mod 8 of side h / 8; edge 16+2k is
// the low edge (high-pass) of Left output k, 17+2k its high edge, 24+2k and
// 25+2k the same on the Right.
inline bool IsHandle(int h) { return h >= 0 && h < kHandles; }
inline bool IsFilter(int h) { return h >= 0 && h < 16; }
inline bool IsEdge(int h) { return h >= 16 && h < kHandles; }
inline int SideOf(int h) { return IsFilter(h) ? h / 8 : (h - 16) / 8; }
inline int FilterOf(int h) { return h % 8; }
inline int EdgeOutput(int h) { return ((h - 16) % 8) / 2; }
inline bool IsHighEdge(int h) { return (h & 1) != 0; }
inline int Partner(int h) { return IsFilter(h) ? (h < 8 ? h + 8 : h - 8) : (h < 24 ? h + 8 : h - 8); }
inline int PartnerMinor(int m) { return m < 4 ? m + 4 : m - 4; }
inline int SideOfMinor(int m) { return m / 4; }
inline int OutputOfMinor(int m) { return m % 4; }

// The byte of a side block.
inline int SideByte(int side, int offset) { return kSideBlock[side] + offset; }
// The frequency byte of a handle, and the handle's other bytes.
int FreqByte(int h);
int FilterByte(int h, int field);  // field 0 freq, 1 bandwidth/slope, 2 gain, 3 type
int EdgeSlopeByte(int h);
int EdgeTypeByte(int h);
int TypeByte(int h);

// Locks of a handle: frequency, slope/bandwidth, type; a filter takes its band lock for all three.
struct Locks {
  bool freq = false, slope = false, type = false;
  bool Any() const { return freq || slope || type; }
};
Locks LocksOf(const Image& image, int h);

// The image a new device object starts with.
Image DefaultImage();

}  // namespace jbl
