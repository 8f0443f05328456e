/*
 * Supplies the DMS processor's layout record, the crossover shape tables and the two lookups on
 * them with out-of-line bodies. A constexpr builder zeroes a Layout, fills it field by field and
 * points it at the file's static tables, so callers share one read-only record. Channel lookups
 * work from the record's first minor device and counts, and value lookups invert a scale's own
 * formula.
 */
#include "program_layout.h"

#include <nearest_index.h>

#include "program_image.h"

namespace dms {

int Scale::Index(float value) const {
  return plugin::NearestIndex(value, lo, hi, [this](int i) { return Value(i); });
}

// Minor devices count through the outputs first, then the inputs. With the DMS layout 0 to 5 give
// 0x60 to 0x65, 6 gives 0x20 and 7 gives 0x21; a minor device outside both ranges gives 0.
uint8_t Layout::ChannelCode(int minor) const {
  const int output = OutputIndex(minor);
  if (output >= 0) return static_cast<uint8_t>(0x60 + firstMinor + output);
  const int input = minor - firstMinor - outputs;
  return input >= 0 && input < inputChannels ? inputChannel[input].code : 0;
}

const Shape kFdsShapes[10] = {{0x10001, 1, "But 6"},  {0x10002, 1, "But 12"}, {0x20002, 1, "Bes 12"},
                              {0x40002, 2, "L-R 12"}, {0x10003, 2, "But 18"}, {0x10004, 2, "But 24"},
                              {0x20004, 2, "Bes 24"}, {0x40004, 2, "L-R 24"}, {0x10008, 4, "But 48"},
                              {0x40008, 4, "L-R 48"}};

namespace {

const char* const kDmsConfigurations[] = {"Mono", "3way", "2way"};
// One row per configuration, in the order of the names above. Partners must be mutual: in 2way 0
// pairs with 2 and 3 with 5, while 1 and 4 stand alone.
const int kDmsPartners[][kMaxMinorDevices] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 0, 3, 2, 5, 4, 7, 6, -1},
    {2, -1, 0, 5, -1, 3, 7, 6, -1},
};
// The image stores an edge's shape as an index into this table, so the order is part of the
// format.
const Shape kDmsShapes[] = {{0x10002, 1, "But 12"}, {0x40002, 2, "L-R 12"}, {0x10003, 2, "But 18"},
                            {0x10004, 2, "But 24"}, {0x40004, 2, "L-R 24"}, {0x10008, 4, "But 48"},
                            {0x40008, 4, "L-R 48"}};

constexpr Layout MakeDmsLayout() {
  Layout l{};
  l.configurations = 3;
  l.configurationNames = kDmsConfigurations;
  l.partners = kDmsPartners;
  l.firstMinor = 0;
  l.outputs = 6;
  l.inputChannels = 2;
  l.inputChannel[0] = {0x20, 0};
  l.inputChannel[1] = {0x21, 1};
  l.imageSize = 1168;
  l.filterBase = 208;
  // The regions adjoin: 40 + 3 x 8 = 64 starts the outputs, and 64 + 6 x 24 = 208 starts the
  // filters.
  l.inputBase = 40, l.inputSize = 8, l.inputRecords = 3;
  l.outputBase = 64, l.outputSize = 24;
  l.link = kLink, l.configuration = kConfiguration;
  l.programLock = kLockFlag;
  l.gate[0] = kLockFlag, l.gate[1] = -1;
  l.ownerLockBytes = 0;
  l.lockData[0] = kLockData, l.lockData[1] = kLockData + 1, l.lockData[2] = l.lockData[3] = -1;
  l.ownerName = true;
  l.compareEnd = l.compareResume = 208;
  l.oldFiles = true;
  l.outputMask[0] = kOutLockEdges, l.outputMask[1] = -1;
  l.inputMask[0] = 4, l.inputMask[1] = -1;
  l.filterMask[0] = 0, l.filterMask[1] = -1;
  l.bigEndianMasks = false;
  l.filterLockBits = 0x0100;  // byte 1, bit 0
  l.lowerEdgeLockBit = 0, l.upperEdgeLockBit = 2, l.outputGainLockBit = 10;  // byte 5, bit 2
  l.out = {kOutSource, kOutGain, kOutPolarity, kOutLowerShape, kOutLowerFreq, kOutUpperShape, kOutUpperFreq,
           kOutMute, -1, false};
  l.filter = {kFilterChannel, kFilterType, kFilterFreq, kFilterGain, kFilterBandwidth, kFilterLinked};
  l.freqHi = 200;
  // One past freqHi, so "off" can't collide with a real frequency index.
  l.upperOff = 201;
  l.gain = {0, 60, 30, 0.5f};
  l.outputGain = {0, 58, 50, 0.5f};
  l.shapes = 7;
  l.shape = kDmsShapes;
  l.poolA = 18, l.poolB = 20, l.outputsOnPoolA = 2;
  l.smallerOfPartnerBudget = false;
  l.inputFilterParameter = 42;
  l.outputFilterParameter = 107;
  l.lowerShapeParameter = 103, l.lowerFreqParameter = 104, l.upperShapeParameter = 105, l.upperFreqParameter = 106;
  l.muteParameter = 111, l.outputGainParameter = 98;
  // Lock bits: byte 4 of the output record low edge, low shape, high edge,
  // high shape, delay, source, polarity; byte 5 limiter and gain.
  l.system = {kOutLimiter, 97, 99, 100, 102, 4, 5, 8, 6, 10, 0, 2, 1, 3, 0};
  l.programKind = -1;
  l.swap = nullptr;
  return l;
}

}  // namespace

constinit const Layout kDmsLayout = MakeDmsLayout();

}  // namespace dms
