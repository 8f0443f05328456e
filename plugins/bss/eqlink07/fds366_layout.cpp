/*
 * Describes the FDS-366 program image as constant data: where its records lie, which channels pair
 * up and which lock bit guards which parameter. MakeLayout takes the values of FdsLayoutBase,
 * replaces those that differ for this unit and is evaluated at compile time. SwapImage is attached
 * to the result as its swap function and exchanges the bytes of the 16-bit fields in place, so a
 * second call with the same filter count restores the image. Both work from the same base and size
 * constants, which keeps the layout and the swapping in step.
 */
#include "fds366_layout.h"

#include <iterator>
#include <utility>

namespace dms {

namespace {

const char* const kConfigurations[] = {"Mono", "LLMMHH", "LMHLMH", "LHLHLH"};
// One row per configuration, giving each channel's linked partner or -1 for none. Links must be
// mutual: in LMHLMH channel 0 names 3 and channel 3 names 0. The last column, input C, has no
// partner in any row.
const int kPartners[][kMaxMinorDevices] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 0, 3, 2, 5, 4, 7, 6, -1},
    {3, 4, 5, 0, 1, 2, 7, 6, -1},
    {2, 3, 0, 1, -1, -1, 7, 6, -1},
};

// The records adjoin: 52 + 4 x 12 = 100 is where the outputs begin, and 100 + 6 x 44 = 364 is
// where they end, the same 364 that compareEnd uses below.
constexpr int kInputBase = 52, kInputSize = 12, kInputs = 4;
constexpr int kOutputBase = 100, kOutputSize = 44, kOutputs = 6;
constexpr int kFilterBase = 544;

using Field = ParameterField;
constexpr Field kFields[] = {
    {fds366::kSumTypeParameter, Field::kImage, fds366::kSumType, 1},
    {fds366::kInputGainParameter, Field::kInput, fds366::kInputGain, 2},
    {fds366::kThresholdParameter, Field::kOutput, fds366::kThreshold, 2},
    {fds366::kAttackParameter, Field::kOutput, fds366::kAttack, 1},
    {fds366::kReleaseParameter, Field::kOutput, fds366::kRelease, 1},
    {fds366::kOvershootParameter, Field::kOutput, fds366::kOvershoot, 1},
};

void SwapWord(uint8_t* word) { std::swap(word[0], word[1]); }

// The lock masks of every record, the input gains and the output gain and
// limiter threshold.
void SwapImage(uint8_t* image, int filterCount) {
  for (int i = 0; i < kInputs; ++i)
    for (int offset : {4, 6, 10}) SwapWord(image + kInputBase + kInputSize * i + offset);
  for (int k = 0; k < kOutputs; ++k)
    for (int offset : {4, 6, 30, 32}) SwapWord(image + kOutputBase + kOutputSize * k + offset);
  // The limit of 60 keeps a larger count from writing past the image: the last record starts at
  // 544 + 16 x 59 = 1488 and ends at 1504.
  for (int j = 0; j < filterCount && j < 60; ++j)
    for (int offset : {0, 2}) SwapWord(image + kFilterBase + 16 * j + offset);
}

constexpr Layout MakeLayout() {
  Layout l = FdsLayoutBase();
  l.configurations = 4;
  l.configurationNames = kConfigurations;
  l.partners = kPartners;
  l.firstMinor = 0;
  l.outputs = kOutputs;
  l.inputChannels = 3;
  l.inputChannel[2] = {0x23, 3};
  l.filterBase = kFilterBase;
  l.imageSize = kFilterBase + 16 * 60;  // 1504
  l.inputRecords = kInputs;
  l.outputBase = kOutputBase, l.outputSize = kOutputSize;
  l.ownerLockBytes = 2;
  l.compareEnd = 364, l.compareResume = kFilterBase;  // 364 to 543 are not the program's
  l.oldFiles = false;
  l.bigEndianMasks = false;  // kept in host order
  l.filterLockBits = 0xFFFF;
  // The lock masks have 16 bits, so a parameter number is reduced to its low four bits: 100 gives
  // bit 4, 103 bit 7 and 108 bit 12. The system entries below repeat these bits and must stay
  // equal to them.
  l.lowerEdgeLockBit = 100 & 15, l.upperEdgeLockBit = 103 & 15, l.outputGainLockBit = 108 & 15;
  l.out = {9, 30, 14, 15, 16, 17, 18, 20, 19, true};
  l.freqHi = 206;
  l.upperOff = 207;
  l.gain = {0, 150, 75, 0.2f};
  l.outputGain = {0, 300, 150, 0.1f};
  l.poolA = 20, l.poolB = 31, l.outputsOnPoolA = 2;
  l.smallerOfPartnerBudget = true;
  l.outputFilterParameter = 112;
  l.lowerShapeParameter = 98, l.lowerFreqParameter = 100, l.upperShapeParameter = 101, l.upperFreqParameter = 103;
  l.muteParameter = 116, l.outputGainParameter = 108;
  // A field carried by parameter p is locked by bit p & 15; input delays by bit 0. The limiter
  // byte is the limiter's on switch (its threshold is a word of its own); delays count at 96 kHz.
  l.system.limiter = fds366::kLimiterOn;
  l.system.sourceParameter = 97, l.system.limiterParameter = 106;
  l.system.delayParameter = 110, l.system.polarityParameter = 105;
  l.system.delayBit = 110 & 15, l.system.sourceBit = 97 & 15, l.system.limiterBit = 106 & 15;
  l.system.polarityBit = 105 & 15, l.system.gainBit = 108 & 15;
  l.system.lowFreqBit = 100 & 15, l.system.highFreqBit = 103 & 15;
  l.system.lowShapeBit = 98 & 15, l.system.highShapeBit = 101 & 15, l.system.inputDelayBit = 0;
  l.system.phaseParameter = 104, l.system.phaseBit = 104 & 15;
  l.system.sampleRate = 96000;
  l.system.sumDelayParameter = 32;
  l.fields = kFields, l.fieldCount = static_cast<int>(std::size(kFields));
  l.programKind = 0x10;
  l.swap = SwapImage;
  return l;
}

}  // namespace

// constinit makes the build fail if MakeLayout can no longer run at compile time. The layout is
// thus ready before any dynamic initialisation, and other static objects can use it whatever their
// order.
constinit const Layout kFds366Layout = MakeLayout();

}  // namespace dms
