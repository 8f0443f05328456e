#include "fds33x_layout.h"

namespace dms {

namespace {

const char* const kConfigurations[] = {"Mono", "3way", "2way"};
const int kPartners336[][kMaxMinorDevices] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 0, 3, 2, 5, 4, 7, 6, -1},
    {2, -1, 0, 5, -1, 3, 7, 6, -1},
};
// The FDS-334 has no three-way configuration: pairs only in 2way.
const int kPartners334[][kMaxMinorDevices] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 0, 3, 2, 5, 4, -1, -1, -1},
};

// The DMS 1's output record with a second lock mask: every field from the
// source on two bytes later; two lock gates; filter records with two masks.
constexpr Layout MakeLayout(int outputs) {
  Layout l{};
  l.configurations = 3;
  l.configurationNames = kConfigurations;
  l.partners = outputs == 6 ? kPartners336 : kPartners334;
  l.firstMinor = 0;
  l.outputs = outputs;
  l.inputChannels = 2;
  l.inputChannel[0] = {0x20, 0};
  l.inputChannel[1] = {0x21, 1};
  l.filterBase = 88 + 24 * outputs;
  l.imageSize = static_cast<size_t>(l.filterBase) + 16 * 60;
  l.inputBase = 52, l.inputSize = 12, l.inputRecords = 3;
  l.outputBase = 88, l.outputSize = 24;
  l.link = 45, l.configuration = 46;
  l.programLock = 9;
  l.gate[0] = 42, l.gate[1] = 44;
  l.ownerLockBytes = 1;
  l.lockData[0] = 20, l.lockData[1] = 21, l.lockData[2] = 22, l.lockData[3] = 23;
  l.ownerName = false;
  l.compareEnd = l.compareResume = l.filterBase;
  l.oldFiles = true;
  l.outputMask[0] = 4, l.outputMask[1] = 6;
  l.inputMask[0] = 4, l.inputMask[1] = 6;
  l.filterMask[0] = 0, l.filterMask[1] = 2;
  l.bigEndianMasks = false;
  l.filterLockBits = 0x0001;
  l.lowerEdgeLockBit = 0, l.upperEdgeLockBit = 2, l.outputGainLockBit = 10;
  l.out = {9, 10, 13, 14, 15, 16, 17, 18, -1, false};
  l.filter = {5, 7, 8, 9, 10, 13};
  l.freqHi = 200;
  l.upperOff = 201;
  l.gain = {0, 60, 30, 0.5f};
  l.outputGain = {0, 150, 75, 0.2f};
  l.shapes = 10;
  l.shape = kFdsShapes;
  l.poolA = 18, l.poolB = 20, l.outputsOnPoolA = 2;
  l.smallerOfPartnerBudget = false;
  l.inputFilterParameter = 42;
  l.outputFilterParameter = 108;
  l.lowerShapeParameter = 103, l.lowerFreqParameter = 104, l.upperShapeParameter = 105, l.upperFreqParameter = 106;
  l.muteParameter = 112, l.outputGainParameter = 98;
  l.programKind = -1;
  l.swap = nullptr;
  return l;
}

}  // namespace

constinit const Layout kFds336Layout = MakeLayout(6);
constinit const Layout kFds334Layout = MakeLayout(4);

}  // namespace dms
