// The 9022's settings as the plug-in keeps them: per channel an equalizer
// (31-band graphic or 10-band parametric), a high-pass and a low-pass
// filter, a delay and a two-band compressor, each with the mask of the
// outputs it is routed to; the input and output gains, the chain starts
// and the output bypasses. Every setting is a numbered one-byte parameter of
// the device (the delays take three bytes); the 194-byte settings image
// orders them by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "symetrix_tables.h"

namespace symetrix {

constexpr int kChannels = 2;
constexpr size_t kImageSize = 194;
constexpr int kNameParameter = 218;
constexpr int kWholeImage = 255;
constexpr int kLastLinkedParameter = 189;

// Flags bytes: bypass, stereo link ("Master"), and the code of the next block of the chain.
constexpr uint8_t kBypassBit = 0x80, kMasterBit = 0x40, kNextCodeMask = 0x3F;

#pragma pack(push, 1)
struct EqBlock {
  uint8_t route, flags, kept, graphic;  // graphic: 1 graphic, 0 parametric
  uint8_t graphicGain[kGraphicBands];
  uint8_t q;
  uint8_t freq[kParametricBands], gain[kParametricBands], bandwidth[kParametricBands], out[kParametricBands];
};
struct CutBlock {
  uint8_t route, flags, freq, slope;
};
// One compressor band: threshold, ratio, knee, attack, release, a kept byte, gain.
enum BandField { kThreshold, kRatio, kKnee, kAttack, kRelease, kBandKept, kCompGain, kBandFields };
struct CompressorBlock {
  uint8_t route, flags, kept[3], split, splitFreq;  // split: 1 split band, 0 full range
  uint8_t band[2][kBandFields];                     // low, high
};
#pragma pack(pop)
struct DelayBlock {
  uint8_t route, flags, unused[2];
  uint32_t samples;
};

struct Model {
  EqBlock eq[kChannels];
  CutBlock highPass[kChannels], lowPass[kChannels];
  DelayBlock delay[kChannels];
  CompressorBlock comp[kChannels];
  uint8_t inputGain[kChannels];
  uint8_t chainStart[kChannels], bypass[kChannels], outputGain[kChannels];
  uint8_t unused[2];  // no padding: models compare byte by byte

  // The defaults of the device: every block on its own channel's output.
  void Reset();
  // The 194-byte settings image as the device sends and takes it.
  std::vector<uint8_t> EncodeImage() const;
  // Takes an image (routing masks and bypasses stay); false when it is short.
  bool DecodeImage(const uint8_t* image, size_t size);
  // Follows each output's chain from its start (at most 10 blocks) and sets the routing masks.
  void ComputeRouting();

  // The wire bytes of a single write of parameter p; none for a parameter without a write rule.
  std::optional<std::vector<uint8_t>> ParameterBytes(int p) const;
  static bool HasWriteRule(int p);

  // The stereo link of the group of parameter p (p <= 189): when the group is
  // linked on either channel, the other channel's group becomes a copy of p's
  // (its master bit and next code stay) and the counterpart is returned.
  std::optional<int> ApplyLink(int p);

  bool operator==(const Model&) const;
};
static_assert(sizeof(Model) == 236, "a model has no padding");

}  // namespace symetrix
