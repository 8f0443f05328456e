#include "fds33x_layout.h"

namespace dms {

namespace {

// The DMS 1's output record with a second lock mask: every field from the
// source on two bytes later.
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

constexpr Layout MakeLayout(int outputs) {
  Layout l = FdsLayoutBase();
  l.configurations = 3;
  l.configurationNames = kConfigurations;
  l.partners = outputs == 6 ? kPartners336 : kPartners334;
  l.firstMinor = 0;
  l.outputs = outputs;
  l.filterBase = 88 + 24 * outputs;
  l.imageSize = static_cast<size_t>(l.filterBase) + 16 * 60;
  l.inputRecords = 3;
  l.outputBase = 88, l.outputSize = 24;
  l.ownerLockBytes = 1;
  l.lockData[1] = 21, l.lockData[2] = 22, l.lockData[3] = 23;
  l.compareEnd = l.compareResume = l.filterBase;
  l.bigEndianMasks = false;
  l.lowerEdgeLockBit = 0, l.upperEdgeLockBit = 2, l.outputGainLockBit = 10;
  l.out = {9, 10, 13, 14, 15, 16, 17, 18, -1, false};
  l.poolA = 18, l.poolB = 20, l.outputsOnPoolA = 2;
  l.smallerOfPartnerBudget = false;
  l.outputFilterParameter = 108;
  l.lowerShapeParameter = 103, l.lowerFreqParameter = 104, l.upperShapeParameter = 105, l.upperFreqParameter = 106;
  l.muteParameter = 112, l.outputGainParameter = 98;
  // A field carried by parameter p is locked by bit (p + 8) mod 16; input delays by bit 8.
  l.system = {11, 97, 99, 100, 102, 12, 9, 11, 14, 10, 0, 2, 15, 1, 8};
  return l;
}

}  // namespace

constinit const Layout kFds336Layout = MakeLayout(6);
constinit const Layout kFds334Layout = MakeLayout(4);

}  // namespace dms
