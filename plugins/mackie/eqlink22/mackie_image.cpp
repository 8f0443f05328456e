/*
 * Writes groups of values into the DX8 image: the fresh state of one channel or of the whole
 * mixer, and the tidying of an image that came from a file. Offsets come from the header's
 * functions, and flags go through SetFlag to Set, so their four bytes are handled in one place.
 */
#include "mackie_image.h"

#include <algorithm>

#include "mackie_tables.h"

namespace mackie {

void Image::Set(Field f, uint8_t value) {
  At(f.offset) = value;
  // Flag ORs all four bytes, so a leftover upper byte would keep the flag on after a 0 was
  // written.
  if (f.flag) std::fill_n(bytes.begin() + f.offset + 1, 3, uint8_t{0});
}

void Image::ResetChannel(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  if (IsOutput(channel)) {
    const int o = channel - kOutputA;
    At(OutputOffset(o, field::kGain)) = kLevelUnity;
    SetFlag(OutputOffset(o, field::kGraphicBypass), false);
    for (int b = 0; b < kGraphicBands; ++b) At(OutputOffset(o, field::kGraphicBands + b)) = kGainMiddle;
    SetFlag(OutputOffset(o, field::kParametricBypass), false);
    for (int k = 0; k < kParametricBands; ++k) {
      At(BandOffset(o, k, 0)) = kGainMiddle;
      At(BandOffset(o, k, 1)) = kGainMiddle;
      At(BandOffset(o, k, 2)) = kWidthDefault;
    }
    SetFlag(OutputOffset(o, field::kCompressorOn), false);
    for (int f = field::kThreshold; f <= field::kMakeup; ++f) At(OutputOffset(o, f)) = 0;
  } else {
    At(FaderOffset(channel, 0)) = kLevelOff;
    At(FaderOffset(channel, 1)) = kLevelOff;
  }
  At(RecordOffset(channel, field::kNumber)) = static_cast<uint8_t>(channel);
  SetFlag(RecordOffset(channel, field::kMute), true);
  for (int f = field::kLowGain; f <= field::kHighFreq; ++f) At(RecordOffset(channel, f)) = kGainMiddle;
}

void Image::Reset() {
  // Clears the bytes between the values too, which ResetChannel never writes; two reset images
  // then compare equal byte for byte.
  bytes.fill(0);
  for (int c = 0; c < kChannels; ++c) ResetChannel(c);
}

void Image::HoldToScales() {
  auto hold = [this](int offset, int top) { At(offset) = static_cast<uint8_t>(std::min<int>(At(offset), top)); };
  for (int o = 0; o < kOutputs; ++o) {
    // Writing a flag back from its own reading turns any nonzero form into 1: bytes 0, 1, 0, 0
    // become 1, 0, 0, 0.
    for (int f : {field::kGraphicBypass, field::kParametricBypass, field::kCompressorOn})
      SetFlag(OutputOffset(o, f), Flag(OutputOffset(o, f)));
    hold(OutputOffset(o, field::kThreshold), kThresholdTop);
    hold(OutputOffset(o, field::kRatio), kRatioTop);
    hold(OutputOffset(o, field::kAttack), kAttackTop);
    hold(OutputOffset(o, field::kRelease), kReleaseTop);
    hold(OutputOffset(o, field::kMakeup), kMakeupTop);
  }
  for (int c = 0; c < kChannels; ++c) {
    // The number follows from the record's position, whatever the file held there.
    At(RecordOffset(c, field::kNumber)) = static_cast<uint8_t>(c);
    SetFlag(RecordOffset(c, field::kMute), Flag(RecordOffset(c, field::kMute)));
  }
}

}  // namespace mackie
