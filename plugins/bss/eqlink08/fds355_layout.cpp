#include "fds355_layout.h"

namespace dms {

namespace {

const char* const kConfigurations[] = {"Mono", "Stereo"};
// Minor device 0 is not used; outputs 2 and 3, 4 and 5, inputs A and B pair.
const int kPartners[][kMaxMinorDevices] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, 3, 2, 5, 4, 7, 6, -1},
};

constexpr Layout MakeLayout() {
  Layout l{};
  l.configurations = 2;
  l.configurationNames = kConfigurations;
  l.partners = kPartners;
  l.firstMinor = 1;
  l.outputs = 5;
  l.inputChannels = 3;
  l.inputChannel[0] = {0x20, 0};
  l.inputChannel[1] = {0x21, 1};
  l.inputChannel[2] = {0x23, 3};
  l.filterBase = 268;
  l.imageSize = 1228;  // 59 filters in whole blocks
  l.inputBase = 52, l.inputSize = 12, l.inputRecords = 4;
  l.outputBase = 128, l.outputSize = 28;
  l.link = 45, l.configuration = 46;
  l.programLock = 9;
  l.gate[0] = 42, l.gate[1] = 44;
  l.ownerLockBytes = 2;
  l.lockData[0] = 20, l.lockData[1] = 22, l.lockData[2] = l.lockData[3] = -1;
  l.ownerName = false;
  l.compareEnd = 100, l.compareResume = 128;  // 100 to 127 are not the program's
  l.oldFiles = true;
  l.outputMask[0] = 4, l.outputMask[1] = 6;
  l.inputMask[0] = 4, l.inputMask[1] = 6;
  l.filterMask[0] = 0, l.filterMask[1] = 2;
  l.bigEndianMasks = true;
  l.filterLockBits = 0x0001;
  l.lowerEdgeLockBit = 100 & 15, l.upperEdgeLockBit = 103 & 15, l.outputGainLockBit = 108 & 15;
  l.out = {9, 10, 14, 15, 16, 17, 18, 20, 19, false};
  l.filter = {5, 7, 8, 9, 10, 13};
  l.freqHi = 200;
  l.upperOff = 201;
  l.gain = {0, 60, 30, 0.5f};
  l.outputGain = {0, 150, 75, 0.2f};
  l.shapes = 10;
  l.shape = kFdsShapes;
  l.poolA = 25, l.poolB = 28, l.outputsOnPoolA = 1;
  l.smallerOfPartnerBudget = true;
  l.inputFilterParameter = 42;
  l.outputFilterParameter = 112;
  l.lowerShapeParameter = 98, l.lowerFreqParameter = 100, l.upperShapeParameter = 101, l.upperFreqParameter = 103;
  l.muteParameter = 116, l.outputGainParameter = 108;
  l.programKind = -1;
  l.swap = nullptr;
  return l;
}

}  // namespace

constinit const Layout kFds355Layout = MakeLayout();

}  // namespace dms
