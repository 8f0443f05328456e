#include "fds366_layout.h"

#include <utility>

namespace dms {

namespace {

const char* const kConfigurations[] = {"Mono", "LLMMHH", "LMHLMH", "LHLHLH"};
const int kPartners[][kMaxMinorDevices] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 0, 3, 2, 5, 4, 7, 6, -1},
    {3, 4, 5, 0, 1, 2, 7, 6, -1},
    {2, 3, 0, 1, -1, -1, 7, 6, -1},
};

constexpr int kInputBase = 52, kInputSize = 12, kInputs = 4;
constexpr int kOutputBase = 100, kOutputSize = 44, kOutputs = 6;
constexpr int kFilterBase = 544;

void SwapWord(uint8_t* word) { std::swap(word[0], word[1]); }

// The lock masks of every record, the input gains and the output gain and
// limiter threshold.
void SwapImage(uint8_t* image, int filterCount) {
  for (int i = 0; i < kInputs; ++i)
    for (int offset : {4, 6, 10}) SwapWord(image + kInputBase + kInputSize * i + offset);
  for (int k = 0; k < kOutputs; ++k)
    for (int offset : {4, 6, 30, 32}) SwapWord(image + kOutputBase + kOutputSize * k + offset);
  for (int j = 0; j < filterCount && j < 60; ++j)
    for (int offset : {0, 2}) SwapWord(image + kFilterBase + 16 * j + offset);
}

constexpr Layout MakeLayout() {
  Layout l{};
  l.configurations = 4;
  l.configurationNames = kConfigurations;
  l.partners = kPartners;
  l.firstMinor = 0;
  l.outputs = kOutputs;
  l.inputChannels = 3;
  l.inputChannel[0] = {0x20, 0};
  l.inputChannel[1] = {0x21, 1};
  l.inputChannel[2] = {0x23, 3};
  l.filterBase = kFilterBase;
  l.imageSize = kFilterBase + 16 * 60;  // 1504
  l.inputBase = kInputBase, l.inputSize = kInputSize, l.inputRecords = kInputs;
  l.outputBase = kOutputBase, l.outputSize = kOutputSize;
  l.link = 45, l.configuration = 46;
  l.programLock = 9;
  l.gate[0] = 42, l.gate[1] = 44;
  l.ownerLockBytes = 2;
  l.lockData[0] = 20, l.lockData[1] = 22, l.lockData[2] = l.lockData[3] = -1;
  l.ownerName = false;
  l.compareEnd = 364, l.compareResume = kFilterBase;  // 364 to 543 are not the program's
  l.oldFiles = false;
  l.outputMask[0] = 4, l.outputMask[1] = 6;
  l.inputMask[0] = 4, l.inputMask[1] = 6;
  l.filterMask[0] = 0, l.filterMask[1] = 2;
  l.bigEndianMasks = false;  // kept in host order
  l.filterLockBits = 0xFFFF;
  l.lowerEdgeLockBit = 100 & 15, l.upperEdgeLockBit = 103 & 15, l.outputGainLockBit = 108 & 15;
  l.out = {9, 30, 14, 15, 16, 17, 18, 20, 19, true};
  l.filter = {5, 7, 8, 9, 10, 13};
  l.freqHi = 206;
  l.upperOff = 207;
  l.gain = {0, 150, 75, 0.2f};
  l.outputGain = {0, 300, 150, 0.1f};
  l.shapes = 10;
  l.shape = kFdsShapes;
  l.poolA = 20, l.poolB = 31, l.outputsOnPoolA = 2;
  l.smallerOfPartnerBudget = true;
  l.inputFilterParameter = 42;
  l.outputFilterParameter = 112;
  l.lowerShapeParameter = 98, l.lowerFreqParameter = 100, l.upperShapeParameter = 101, l.upperFreqParameter = 103;
  l.muteParameter = 116, l.outputGainParameter = 108;
  l.programKind = 0x10;
  l.swap = SwapImage;
  return l;
}

}  // namespace

constinit const Layout kFds366Layout = MakeLayout();

}  // namespace dms
