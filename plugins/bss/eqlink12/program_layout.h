// Where a processor of the family keeps what in its program image, and the
// rules that come with it: channels and their codes, configurations and
// stereo partners, lock gates and masks, value scales, crossover shapes, the
// budget of filter units, parameter numbers and the dump's block counts.
// One Layout per processor; the program model, the device object, the EQ
// program files and the simulated unit all read the image through it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dms {

constexpr size_t kMaxImageSize = 1504;  // the largest image of the family
constexpr int kMaxMinorDevices = 9;
constexpr int kMaxConfigurations = 4;

// Index i stands for (i - zero) x step; value to index takes the nearest
// index within lo to hi (half-way: the upper one).
struct Scale {
  int lo, hi, zero;
  float step;
  float Value(int index) const { return static_cast<float>(index - zero) * step; }
  int Index(float value) const;
};

struct Shape {
  uint32_t bits;  // shape and order bits of the edge's type code
  int cost;       // filter units the edge takes while it is on
  const char* label;
};

// A field that one parameter carries whole: a byte, or a 16-bit word in
// host order, of the image (channel code 1), of an input or of an output record.
struct ParameterField {
  enum Where { kImage, kInput, kOutput };
  int number;
  Where where;
  int offset;
  int width;
};

struct InputChannel {
  uint8_t code;
  int record;
};

struct Layout {
  // Configurations: names in the configuration string, and per configuration
  // the partner (minor device, -1 none) of every minor device while linked.
  int configurations;
  const char* const* configurationNames;
  const int (*partners)[kMaxMinorDevices];

  // Channels: outputs from minor device firstMinor on, then the inputs.
  int firstMinor;
  int outputs;
  int inputChannels;
  InputChannel inputChannel[3];

  // The image.
  size_t imageSize;
  int filterBase;
  int inputBase, inputSize, inputRecords;
  int outputBase, outputSize;
  int link, configuration;
  int programLock;     // the flag a store into a memory asks about
  int gate[2];         // lock gates: a record's mask i counts while gate[i] is non-zero (-1: no such gate)
  int ownerLockBytes;  // OEM or owner locks a store refuses: gate B only (1) or both gates (2); 0 none
  int lockData[4];     // cleared when a program is unlocked (-1: none)
  bool ownerName;      // unlocking writes a blank owner name under the mask at 22
  int compareEnd;      // the modified flag compares 20 to compareEnd and compareResume to filterBase
  int compareResume;
  bool oldFiles;       // EQ program files of version 0 (a shorter body) are read

  // Lock masks: 16-bit words at these record offsets (-1: none); big-endian
  // words in the image when bigEndianMasks, else little-endian.
  int outputMask[2], inputMask[2], filterMask[2];
  bool bigEndianMasks;
  uint16_t filterLockBits;   // a filter is locked when a counting mask has one of these
  int lowerEdgeLockBit, upperEdgeLockBit, outputGainLockBit;

  // Output record fields (-1: none).
  struct {
    int source, gain, polarity, lowerShape, lowerFreq, upperShape, upperFreq, mute, phase;
    bool wideGain;  // a 16-bit gain index in host order
  } out;
  // Filter record fields.
  struct {
    int channel, type, freq, gain, bandwidth, linked;
  } filter;

  // Scales.
  int freqHi;     // filters and edges 1 to freqHi
  int upperOff;   // an upper edge at this index is off (a lower one at 0)
  Scale gain, outputGain;
  int shapes;
  const Shape* shape;

  // Filter budget: pools A and B; outputs below outputsOnPoolA charge A.
  int poolA, poolB, outputsOnPoolA;
  bool smallerOfPartnerBudget;  // linked: the smaller of both counts (else the DMS rule)

  // Parameter numbers.
  int inputFilterParameter;   // type; frequency, gain and bandwidth follow
  int outputFilterParameter;
  int lowerShapeParameter, lowerFreqParameter, upperShapeParameter, upperFreqParameter;
  int muteParameter, outputGainParameter;

  // The System Control window's fields: the limiter byte of the output
  // record, the parameters of source, limiter, delay and polarity, and the
  // bit of each field in the records' lock masks (0: the layout has no
  // such window); the limiter mode and phase where the processor has them
  // (offset -1: none); the delays' sample rate.
  struct {
    int limiter;
    int sourceParameter, limiterParameter, delayParameter, polarityParameter;
    int delayBit, sourceBit, limiterBit, polarityBit, gainBit;
    int lowFreqBit, highFreqBit, lowShapeBit, highShapeBit, inputDelayBit;
    int limiterMode = -1, limiterModeParameter = 0, limiterModeBit = 0;
    int phaseParameter = 0, phaseBit = 0;
    int sampleRate = 48000;
    int sumDelayParameter = 64;  // the In SUM delay's parameter (its channel code is 64)
  } system;

  // More fields of the System Control window, each written as its parameter carries it.
  const ParameterField* fields = nullptr;
  int fieldCount = 0;

  // The program dump.
  int programKind;  // image byte 7 of every program of this processor (-1: not checked)
  void (*swap)(uint8_t* image, int filterCount);  // between device and host order (null: none)

  // Channels.
  int LastMinor() const { return firstMinor + outputs + inputChannels - 1; }
  bool ValidMinor(int minor) const { return minor >= firstMinor && minor <= LastMinor(); }
  int OutputIndex(int minor) const { return minor >= firstMinor && minor < firstMinor + outputs ? minor - firstMinor : -1; }
  uint8_t ChannelCode(int minor) const;
  const char* ConfigurationName(int configuration) const {
    return configuration >= 0 && configuration < configurations ? configurationNames[configuration] : nullptr;
  }

  // Blocks of header before the first filter, the dump's block count for a
  // filter count and back, the largest count the image holds.
  int HeaderBlocks() const { return (filterBase + 15) / 16; }
  int Blocks(int filterCount) const { return HeaderBlocks() + filterCount; }
  int FilterCountOf(int blocks) const { return (16 * blocks - filterBase) / 16; }
  int MaxBlocks() const { return static_cast<int>(imageSize / 16); }
  int MaxFilters() const { return MaxBlocks() - HeaderBlocks(); }
};

extern const Layout kDmsLayout;
// The ten crossover shapes of the FDS processors.
extern const Shape kFdsShapes[10];

// What the FDS processors' images share: the program lock at 9, gates at 42
// and 44, link and configuration at 45 and 46, 12-byte input records from 52
// with two masks, two masks in every output and filter record, filter
// records of the same fields, the ten shapes, filters on inputs from
// parameter 42. Each processor's layout starts from it.
constexpr Layout FdsLayoutBase() {
  Layout l{};
  l.inputChannels = 2;
  l.inputChannel[0] = {0x20, 0};
  l.inputChannel[1] = {0x21, 1};
  l.inputBase = 52, l.inputSize = 12;
  l.link = 45, l.configuration = 46;
  l.programLock = 9;
  l.gate[0] = 42, l.gate[1] = 44;
  l.lockData[0] = 20, l.lockData[1] = 22, l.lockData[2] = l.lockData[3] = -1;
  l.ownerName = false;
  l.oldFiles = true;
  l.outputMask[0] = 4, l.outputMask[1] = 6;
  l.inputMask[0] = 4, l.inputMask[1] = 6;
  l.filterMask[0] = 0, l.filterMask[1] = 2;
  l.filterLockBits = 0x0001;
  l.filter = {5, 7, 8, 9, 10, 13};
  l.freqHi = 200;
  l.upperOff = 201;
  l.gain = {0, 60, 30, 0.5f};
  l.outputGain = {0, 150, 75, 0.2f};
  l.shapes = 10;
  l.shape = kFdsShapes;
  l.inputFilterParameter = 42;
  l.programKind = -1;
  return l;
}

}  // namespace dms
