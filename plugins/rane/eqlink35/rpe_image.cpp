/*
 * Holds the rules of the program image: how its bytes turn into dB and Hz and back, which values
 * are valid, and how filter handles follow one another. The functions keep no state; those that
 * depend on the program take the image as an argument. Signed values are stored as two's
 * complement bytes and must go through SignedAt and SetSigned, while the cut indices are plain
 * unsigned bytes.
 */
#include "rpe_image.h"

#include <nearest_index.h>

namespace rpe {

namespace {
const float kBandFrequencies[kBands] = {31.5f, 40,   50,   63,   80,   100,  125,  160,  200,   250,
                                        315,   400,  500,  630,  800,  1000, 1250, 1600, 2000,  2500,
                                        3150,  4000, 5000, 6300, 8000, 10000, 12500, 16000};
bool Within(int value, int lo, int hi) { return value >= lo && value <= hi; }
// Without the cast a cut of 10 dB, stored as 0xEC, would read as 236 instead of -20.
int Signed(uint8_t byte) { return static_cast<int8_t>(byte); }
}  // namespace

Image DefaultImage() { return Image{}; }

// Expects at least 34 readable bytes. The cuts have no lower limit because 0 means off, and mute
// and bypass are not checked.
bool ImageInRange(const uint8_t* bytes) {
  for (int band = 0; band < kBands; ++band)
    if (!Within(Signed(bytes[band]), kGainMin, kGainMax)) return false;
  return Within(Signed(bytes[kInputLevel]), kLevelMin, kLevelMax) &&
         Within(Signed(bytes[kOutputLevel]), kLevelMin, kLevelMax) && bytes[kLowCut] <= kCutMax &&
         bytes[kHighCut] <= kCutMax;
}

float BandFrequency(int band) { return band >= 0 && band < kBands ? kBandFrequencies[band] : 0.0f; }
int SignedAt(const Image& image, int byte) { return Signed(image[byte]); }
void SetSigned(Image& image, int byte, int value) { image[byte] = static_cast<uint8_t>(static_cast<int8_t>(value)); }
float GainOfIndex(int index) { return static_cast<float>(index) * 0.5f; }
float LowCutFrequency(int index) { return static_cast<float>(index) * 10.0f; }
// Index 1 is 20 kHz and index 20 is 1 kHz, so a larger index cuts more of the top.
float HighCutFrequency(int index) { return static_cast<float>(21 - index) * 1000.0f; }

int GainToIndex(float db) { return plugin::NearestIndex(db, kGainMin, kGainMax, GainOfIndex); }
int LevelToIndex(float db) {
  return plugin::NearestIndex(db, kLevelMin, kLevelMax, [](int i) { return static_cast<float>(i); });
}
int LowCutToIndex(float hz) { return plugin::NearestIndex(hz, kCutMin, kCutMax, LowCutFrequency); }
// Counted from 1 kHz upwards (21 - index), so that a tie goes to the higher frequency.
int HighCutToIndex(float hz) {
  // 12500 Hz lies between steps 12 and 13; the tie goes to 13, giving index 8, or 13 kHz. Since 21
  // - x maps 1..20 onto itself, the result stays in range.
  return 21 - plugin::NearestIndex(hz, kCutMin, kCutMax, [](int step) { return static_cast<float>(step) * 1000.0f; });
}

bool IsHandle(int handle) { return handle >= 0 && handle <= kHighCutHandle; }
bool LowCutOn(const Image& image) { return image[kLowCut] != 0; }
bool HighCutOn(const Image& image) { return image[kHighCut] != 0; }

std::vector<int16_t> Edges(const Image& image) {
  std::vector<int16_t> edges;
  if (LowCutOn(image)) edges.push_back(kLowCutHandle);
  if (HighCutOn(image)) edges.push_back(kHighCutHandle);
  return edges;
}

// With both cuts on the order is 26, 27, 29, 28, 0. The low cut and any invalid handle lead to
// band 0, so the walk always closes.
int NextHandle(const Image& image, int handle) {
  if (handle >= 0 && handle < kBands - 1) return handle + 1;
  if (handle == kBands - 1) return HighCutOn(image) ? kHighCutHandle : LowCutOn(image) ? kLowCutHandle : 0;
  if (handle == kHighCutHandle) return LowCutOn(image) ? kLowCutHandle : 0;
  return 0;
}

// The same ring backwards: with both cuts on, 0 goes to 28, then 29, then 27. An invalid handle
// gives the last band.
int PreviousHandle(const Image& image, int handle) {
  if (handle >= 1 && handle < kBands) return handle - 1;
  if (handle == 0) return LowCutOn(image) ? kLowCutHandle : HighCutOn(image) ? kHighCutHandle : kBands - 1;
  if (handle == kLowCutHandle) return HighCutOn(image) ? kHighCutHandle : kBands - 1;
  return kBands - 1;
}

}  // namespace rpe
