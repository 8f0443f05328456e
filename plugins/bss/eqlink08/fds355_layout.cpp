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
  Layout l = FdsLayoutBase();
  l.configurations = 2;
  l.configurationNames = kConfigurations;
  l.partners = kPartners;
  l.firstMinor = 1;
  l.outputs = 5;
  l.inputChannels = 3;
  l.inputChannel[2] = {0x23, 3};
  l.filterBase = 268;
  l.imageSize = 1228;  // 59 filters in whole blocks
  l.inputRecords = 4;
  l.outputBase = 128, l.outputSize = 28;
  l.ownerLockBytes = 2;
  l.compareEnd = 100, l.compareResume = 128;  // 100 to 127 are not the program's
  l.bigEndianMasks = true;
  l.lowerEdgeLockBit = 100 & 15, l.upperEdgeLockBit = 103 & 15, l.outputGainLockBit = 108 & 15;
  l.out = {9, 10, 14, 15, 16, 17, 18, 20, 19, false};
  l.poolA = 25, l.poolB = 28, l.outputsOnPoolA = 1;
  l.smallerOfPartnerBudget = true;
  l.outputFilterParameter = 112;
  l.lowerShapeParameter = 98, l.lowerFreqParameter = 100, l.upperShapeParameter = 101, l.upperFreqParameter = 103;
  l.muteParameter = 116, l.outputGainParameter = 108;
  // A field carried by parameter p is locked by bit p & 15; input delays by bit 0.
  l.system = {12, 97, 107, 110, 105, 110 & 15, 97 & 15, 107 & 15, 105 & 15, 108 & 15,
              100 & 15, 103 & 15, 98 & 15, 101 & 15, 0, 11, 106, 106 & 15, 104, 104 & 15, 96000};
  return l;
}

}  // namespace

constinit const Layout kFds355Layout = MakeLayout();

}  // namespace dms
