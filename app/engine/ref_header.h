// The header of a stored reference trace: the 136-byte record that follows the
// generic header of a ".ref" file and travels with every reference.
#pragma once

#include <cstdint>

struct RefHeader {
  char tag[4] = {'R', 'E', 'F', 'H'};
  uint32_t restSize = 128;
  uint16_t version = 0x500;
  uint16_t bytesPerValue = 4;
  uint32_t sampleRate = 0;
  uint16_t fftSize = 0;         // 0xFFFF: fixed points per octave
  int16_t channelMode = 0;      // 1 spectrum, 2 transfer, 3 older smoothed transfer
  float yOffset = 0.0f;         // dB
  char comment[80] = {};
  uint16_t flags = 0;           // bit 0 averaged, bit 1 flipped
  uint16_t zero = 0;
  uint16_t windowType = 0;
  uint8_t averageDepth = 0;
  uint8_t delayChannel = 0;
  float delayMs = 0.0f;
  float fullScaleDb = 0.0f;
  float levelOffsetDb = 0.0f;
  uint16_t bandFftSize = 0;     // banded traces: 0x8000
  uint16_t bandBins = 0;        // banded traces: 241
  uint8_t averageType = 0;
  uint8_t zero2 = 0;
  uint8_t atPercent = 0;
  uint8_t reserved[5] = {};
};
static_assert(sizeof(RefHeader) == 136, "RefHeader is stored as 136 bytes");

constexpr uint16_t kRefFlagAveraged = 0x1;
constexpr uint16_t kRefFlagFlipped = 0x2;
