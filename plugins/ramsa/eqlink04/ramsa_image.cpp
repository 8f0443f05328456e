/*
 * Translates the index bytes of a program image into physical values and names, and gives the
 * image its defaults, band counts and delay access. The image stores positions in the tables
 * below, not frequencies or decibels, so the order of a table is part of the data format. Lookups
 * go through At, which answers an index outside the table with a fallback, while the gain, level
 * and threshold formulas do not check the upper end.
 */
#include "ramsa_image.h"

#include <cmath>
#include <cstring>

namespace ramsa {
namespace {

// Index 27 is 40 Hz and 24 steps make an octave, so index 51 is 80 Hz and 75 is 160 Hz. The
// entries at both ends are no real frequencies: kLowOff (1) reads 0 Hz and kHighOff (249) reads
// 99999.9.
constexpr float kFreq[] = {
    0, 0, 0, 20, 20.5, 21, 21.5, 22.4, 23, 24, 24.5, 25, 26, 27, 27.5, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    40, 41, 43, 44, 45, 46, 48, 49, 50, 51, 53, 54, 56, 58, 60, 61, 63, 65, 68, 69, 71, 73, 76, 78, 80, 82, 85, 87,
    90, 93, 96, 98, 100, 102, 105, 107, 110, 115, 120, 122, 125, 130, 136, 138, 140, 146, 152, 156, 160, 165, 170,
    175, 180, 186, 192, 196, 200, 205, 210, 217, 224, 232, 240, 245, 250, 260, 270, 275, 280, 290, 300, 307, 315, 327,
    340, 347, 355, 367, 380, 390, 400, 415, 430, 440, 450, 465, 480, 490, 500, 515, 530, 545, 560, 580, 600, 615, 630,
    655, 680, 695, 710, 735, 760, 780, 800, 825, 850, 875, 900, 930, 960, 980, 1000, 1020, 1050, 1080, 1120, 1160,
    1200, 1220, 1250, 1300, 1360, 1380, 1400, 1460, 1520, 1560, 1600, 1650, 1700, 1750, 1800, 1860, 1920, 1960, 2000,
    2050, 2100, 2170, 2240, 2320, 2400, 2450, 2500, 2600, 2700, 2750, 2800, 2900, 3000, 3070, 3150, 3270, 3400, 3470,
    3550, 3670, 3800, 3900, 4000, 4150, 4300, 4400, 4500, 4650, 4800, 4900, 5000, 5150, 5300, 5450, 5600, 5800, 6000,
    6150, 6300, 6550, 6800, 6950, 7100, 7350, 7600, 7800, 8000, 8250, 8500, 8750, 9000, 9300, 9600, 9800, 10000,
    10300, 10500, 10900, 11200, 11600, 12000, 12300, 12500, 13000, 13600, 13800, 14000, 14600, 15200, 15600, 16000,
    16500, 17000, 17500, 18000, 18600, 19200, 19600, 20000, 20500, 21000, 21700, 22400, 23100, 99999.9f, 99999.9f};
static_assert(sizeof kFreq / sizeof kFreq[0] == kFreqIndexes);

constexpr float kQ[] = {0.3f, 0.35f, 0.41f, 0.47f, 0.55f, 0.64f, 0.75f, 0.87f, 1,  1.2f, 1.4f,
                        1.6f, 1.9f,  2.2f,  2.5f,  3,     3.5f,  4,     4.5f,  5,  6,    7,
                        8.4f, 10,    12,    14,    16,    19,    22,    25,    30};
static_assert(sizeof kQ / sizeof kQ[0] == kQIndexes);
constexpr float kGraphicQs[] = {5, 7, 10};
constexpr float kRatio[] = {1.4f, 2, 4, 6, 10, 100};
constexpr float kAttack[] = {0, 0.25f, 0.5f, 1, 2, 4, 8, 16, 32, 100};
constexpr float kRelease[] = {50, 100, 200, 400, 800, 2000};
constexpr const char* kBandTypeNames[] = {"Peaking",  "Low Shelf", "High Shelf", "6 dB LPF",
                                          "12 dB LPF", "6 dB HPF",  "12 dB HPF"};
// High-pass and low-pass edges share this table; kHighPassShapes (12) ends before the EQ entries,
// which leaves those to low-pass edges.
constexpr const char* kShapeNames[] = {
    "Q 1.0",  "Q 1.5",  "Q 2.0",  "6 dB",   "12 Butterworth", "12 Bessel", "12 Linkwitz-Riley", "18 Butterworth",
    "18 Bessel", "24 Butterworth", "24 Bessel", "24 Linkwitz-Riley", "EQ 1", "EQ 2", "EQ 3", "EQ 4", "EQ 5",
    "EQ 6",   "EQ 7",   "EQ 8",   "EQ 9",   "EQ 10",  "EQ 11",  "EQ 12"};
constexpr uint8_t kDefaultText[kDeviceTextSize] = {0x20, 0x57, 0x5A, 0x2D, 0x45, 0x4D, 0x33, 0x35};

template <class T, size_t N>
T At(const T (&table)[N], int index, T outside) {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one.
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : outside;
}

// Ratio index 4 is 10, attack index 3 is 1 ms and release index 3 is 400 ms; threshold index 0 is
// the top of its scale, +24 dB.
void SetCompressor(uint8_t* c, uint8_t on) {
  c[kCompOn] = on;
  c[kCompThreshold] = 0;
  c[kCompRatio] = 4;
  c[kCompAttack] = 3;
  c[kCompRelease] = 3;
}

}  // namespace

float FreqHz(int index) { return At(kFreq, index, 0.0f); }
// Half-decibel steps around index 30: 0 gives -15 dB, 30 gives 0 dB and 60 gives +15 dB.
float GainDb(int index) { return index / 2.0f - 15.0f; }
float QValue(int index) { return At(kQ, index, kQ[0]); }
float GraphicQ(int index) { return At(kGraphicQs, index, kGraphicQs[0]); }
// Index 0 means off. Indexes 1 to 7 run from -60 to -54 dB in whole decibels, and from 8 on the
// steps are half a decibel, so kZeroLevel (115) gives -53.5 + 107 * 0.5 = 0 dB and 127 gives +6
// dB.
float LevelDb(int index) {
  if (index <= 0) return -99.9f;
  if (index <= 7) return -61.0f + index;
  return -53.5f + (index - 8) * 0.5f;
}
float ThresholdDb(int index) { return 24.0f - index / 2.0f; }
float Ratio(int index) { return At(kRatio, index, kRatio[0]); }
float AttackMs(int index) { return At(kAttack, index, kAttack[0]); }
float ReleaseMs(int index) { return At(kRelease, index, kRelease[0]); }
const char* BandTypeName(int type) { return At(kBandTypeNames, type, static_cast<const char*>("")); }
const char* ShapeName(int shape) { return At(kShapeNames, shape, static_cast<const char*>("")); }

// The width must be above zero, or the divisor becomes 0. One octave gives sqrt(2) / 1, a Q of
// about 1.414.
float OctavesToQ(float octaves) {
  const double p = std::pow(2.0, octaves);
  return static_cast<float>(std::sqrt(p) / (p - 1.0));
}

// Inverse of OctavesToQ, for a nonzero Q: 1.414 makes a = 1.25, the root 0.75, and log2(2) = 1
// octave.
float QToOctaves(float q) {
  const double a = (2.0 * q * q + 1.0) / (2.0 * q * q);
  return static_cast<float>(std::log2(a + std::sqrt(a * a - 1.0)));
}

bool RamsaImage::operator==(const RamsaImage& other) const {
  return std::memcmp(bytes, other.bytes, kImageSize) == 0;
}

uint32_t RamsaImage::U24(size_t offset) const {
  return (uint32_t{bytes[offset]} << 16) | (uint32_t{bytes[offset + 1]} << 8) | bytes[offset + 2];
}

// Bits above the 24th are dropped. A delay of 48000 samples is stored as 00 BB 80.
void RamsaImage::SetU24(size_t offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 16);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 2] = static_cast<uint8_t>(value);
}

int RamsaImage::FilterCount(int channel) const {
  if (channel < 0 || channel >= kChannels) return 0;
  if (channel < kInputs) return ParametricInputs() ? kParametricBands : kGraphicBands;
  // Counts only the bands, not the crossover edges: configuration 1 leaves an output with no bands
  // at all.
  static constexpr int kBands[kConfigurations] = {2, 0, 8, 4, 8, 4};
  const int c = Configuration();
  return c < kConfigurations ? kBands[c] : 0;
}

void RamsaImage::SetDefaults() {
  // Clearing also sets the input mode to 0, so afterwards only configuration 2 gives parametric
  // inputs. Fields not set below stay 0, which makes the output bands peaking and every band's Q
  // index 0.
  std::memset(bytes + kDeviceText, 0, kImageSize - kDeviceText);
  std::memcpy(bytes + kDeviceText, kDefaultText, kDeviceTextSize);
  for (int c = 0; c < kInputs; ++c) {
    uint8_t* in = bytes + InputAt(c);
    for (size_t i = 0; i < 5; ++i) in[kInputLevel + i] = kZeroLevel;  // level and the four sends
    in[kGraphicGain] = 24;
    in[kInputEqOn] = 1;
    for (int b = 0; b < kGraphicBands; ++b) in[kGraphicBand + b] = 30;
    for (int j = 0; j < kParametricBands; ++j) {
      uint8_t* band = in + kParametricBand + 4 * j;
      // Bands lie an octave apart from 40 Hz, except that the step after the sixth is 8 indexes
      // shorter: band 5 gets 147 (1250 Hz), band 6 gets 163 (2000 Hz) and band 9 ends at 235 (16
      // kHz).
      band[kBandFreq] = static_cast<uint8_t>(24 * j + 27 - (j > 5 ? 8 : 0));
      band[kBandGain] = 30;
    }
    SetCompressor(in + kInputCompressor, 0);
  }
  for (int k = 0; k < kOutputs; ++k) {
    uint8_t* out = bytes + OutputAt(k);
    SetCompressor(out + kOutputCompressor, 1);
    out[kGateOn] = 1;
    out[kGateLevel] = 1;
    out[kGateRelease] = 3;
    out[kHighPass] = kLowOff;
    out[kLowPass] = kHighOff;
    out[kHighPassShape] = 4;
    out[kLowPassShape] = 4;
    out[kOutputLevel] = kZeroLevel;
    out[kOutputEqOn] = 1;
    for (int j = 0; j < kOutputBands; ++j) {
      uint8_t* band = out + kOutputBand + 4 * j;
      // Same spacing as the parametric inputs but starting at 80 Hz, so the short step comes one
      // band earlier and the last band gets 211 (8 kHz).
      band[kBandFreq] = static_cast<uint8_t>(24 * j + 51 - (j > 4 ? 8 : 0));
      band[kBandGain] = 30;
    }
  }
}

}  // namespace ramsa
