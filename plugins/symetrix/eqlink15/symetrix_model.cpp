/*
 * Maps the settings between Model and the device's numbered parameters. WireByte and SetWireByte
 * translate one parameter each way, with PlainByte finding the model byte wherever no conversion
 * is needed; the three-byte delays are handled apart. EncodeImage and DecodeImage run these over
 * all 194 parameters, and single writes and the stereo link build on them. Decoding leaves the
 * routing masks alone, so ComputeRouting has to follow whenever chain starts or next codes may
 * have changed.
 */
#include "symetrix_model.h"

#include <cstring>

namespace symetrix {
namespace {

constexpr int kEqSpan = 65, kCutSpan = 6, kDelaySpan = 4, kCompSpan = 19;
constexpr int kGainOffset = 152;  // input and output gains go out as index + 152

// The sum wraps at 256 and ModelGain undoes it: index 110 gives 262, sent as 6, and 6 + 104 is 110
// again.
uint8_t WireGain(uint8_t index) { return static_cast<uint8_t>(index + kGainOffset); }
uint8_t ModelGain(uint8_t wire) { return static_cast<uint8_t>(wire + 256 - kGainOffset); }

// The model byte of a compressor parameter at offset o (0 to 18) of its block, other than the split byte.
template <class Block>
auto CompressorByte(Block& c, int o) -> decltype(&c.flags) {
  switch (o) {
    case 0: return &c.flags;
    case 1: case 2: case 3: return &c.kept[o - 1];
    default: break;
  }
  // The order of a band's seven bytes on the wire, which differs from BandField. Offset 15, for
  // example, is (15 - 5) / 7 = 1, the high band, and 10 % 7 = 3, its threshold.
  static const int kWireOrder[7] = {kAttack, kRelease, kBandKept, kThreshold, kRatio, kKnee, kCompGain};
  if (o >= 5 && o <= 18) return &c.band[(o - 5) / 7][kWireOrder[(o - 5) % 7]];
  return nullptr;
}

// The model byte behind a one-byte parameter whose wire value is the byte itself.
template <class M>
auto PlainByte(M& m, int p) -> decltype(&m.inputGain[0]) {
  // Parameter 100, for example, is channel 1 (100 / 65) at offset 35, the first parametric
  // frequency. Null means that the byte needs a conversion or is no one-byte parameter.
  if (p <= 129) {
    auto& e = m.eq[p / kEqSpan];
    const int o = p % kEqSpan;
    if (o == 1) return &e.flags;
    if (o == 2) return &e.kept;
    if (o == 3) return &e.q;
    if (o >= 4 && o <= 34) return &e.graphicGain[o - 4];
    if (o >= 35 && o <= 44) return &e.freq[o - 35];
    if (o >= 45 && o <= 54) return &e.bandwidth[o - 45];
    return nullptr;
  }
  if (p <= 141) {
    const int c = (p - 130) / kCutSpan, o = (p - 130) % kCutSpan;
    // The low-pass comes before the high-pass on the wire, the reverse of their order in Model.
    auto& b = o < 3 ? m.lowPass[c] : m.highPass[c];
    return o % 3 == 0 ? &b.flags : o % 3 == 1 ? &b.freq : &b.slope;
  }
  if (p == 144 || p == 148) return &m.delay[(p - 144) / kDelaySpan].flags;
  if (p >= 152 && p <= 189) {
    const int c = (p - 152) / kCompSpan, o = (p - 152) % kCompSpan;
    return o == 4 ? nullptr : CompressorByte(m.comp[c], o);
  }
  if (p == 190 || p == 192) return &m.chainStart[(p - 190) / 2];
  return nullptr;
}

// The wire value of one-byte parameter p (not the delay bytes).
int WireByte(const Model& m, int p) {
  if (p <= 129) {
    const EqBlock& e = m.eq[p / kEqSpan];
    const int o = p % kEqSpan;
    if (o == 0) return e.graphic ? 0 : 1;
    // Gain and out switch share a byte, the switch in bit 7, so a gain must fit in seven bits.
    if (o >= 55) return (e.gain[o - 55] & 0x7F) | (e.out[o - 55] ? 0x80 : 0);
  }
  if (p == 142 || p == 143) return WireGain(m.inputGain[p - 142]);
  if (p == 191 || p == 193) return WireGain(m.outputGain[(p - 191) / 2]);
  if ((p >= 152 && p <= 189) && (p - 152) % kCompSpan == 4) {
    const CompressorBlock& c = m.comp[(p - 152) / kCompSpan];
    // Bit 7 means full range, the inverse of split: frequency 56 goes out as 56 when split and as
    // 184 when not.
    return (c.splitFreq & 0x7F) | (c.split ? 0 : 0x80);
  }
  const uint8_t* plain = PlainByte(m, p);
  return plain ? *plain : -1;
}

// The inverse of WireByte: a change to one conversion needs the same change in the other. Values
// are stored as they come, without a range check.
void SetWireByte(Model& m, int p, uint8_t v) {
  if (p <= 129) {
    EqBlock& e = m.eq[p / kEqSpan];
    const int o = p % kEqSpan;
    if (o == 0) {
      e.graphic = v == 0 ? 1 : 0;
      return;
    }
    if (o >= 55) {
      e.gain[o - 55] = v & 0x7F;
      e.out[o - 55] = v >> 7;
      return;
    }
  }
  if (p == 142 || p == 143) {
    m.inputGain[p - 142] = ModelGain(v);
    return;
  }
  if (p == 191 || p == 193) {
    m.outputGain[(p - 191) / 2] = ModelGain(v);
    return;
  }
  if ((p >= 152 && p <= 189) && (p - 152) % kCompSpan == 4) {
    CompressorBlock& c = m.comp[(p - 152) / kCompSpan];
    c.split = (v & 0x80) ? 0 : 1;
    c.splitFreq = v & 0x7F;
    return;
  }
  if (uint8_t* plain = PlainByte(m, p)) *plain = v;
}

bool IsDelayByte(int p) { return (p >= 145 && p <= 147) || (p >= 149 && p <= 151); }

}  // namespace

void Model::Reset() {
  // Clears the unused bytes too, since they take part in comparisons.
  std::memset(this, 0, sizeof *this);
  for (int c = 0; c < kChannels; ++c) {
    const uint8_t own = static_cast<uint8_t>(1 << c);
    EqBlock& e = eq[c];
    // The masks are set directly because the chain starts stay 0, a code that names no block;
    // ComputeRouting run on these defaults would clear them all.
    e.route = own;
    e.graphic = 1;
    e.q = kQTop;
    std::memset(e.graphicGain, kGraphicGainFlat, sizeof e.graphicGain);
    for (int k = 0; k < kParametricBands; ++k) {
      e.freq[k] = static_cast<uint8_t>(9 * k + 7);
      e.bandwidth[k] = 19;
      e.gain[k] = kParametricGainFlat;
    }
    highPass[c] = {own, 0, 0, 1};
    lowPass[c] = {own, 0, kFrequencyTop, 1};
    delay[c].route = own;
    CompressorBlock& k = comp[c];
    k.route = own;
    k.kept[0] = static_cast<uint8_t>(c + 1);
    k.kept[2] = static_cast<uint8_t>(c);
    k.split = 1;
    k.splitFreq = 56;
    for (auto& band : k.band) {
      band[kThreshold] = kThresholdTop;
      band[kRatio] = 0;
      band[kKnee] = 1;
      band[kAttack] = kAttackLow;
      band[kRelease] = kReleaseLow;
      band[kBandKept] = 48;
      band[kCompGain] = kLevelFlat;
    }
    inputGain[c] = kLevelFlat;
    outputGain[c] = kLevelFlat;
  }
}

std::vector<uint8_t> Model::EncodeImage() const {
  std::vector<uint8_t> image(kImageSize, 0);
  for (int p = 0; p < static_cast<int>(kImageSize); ++p) {
    if (IsDelayByte(p)) continue;
    const int v = WireByte(*this, p);
    if (v >= 0) image[p] = static_cast<uint8_t>(v);
  }
  for (int c = 0; c < kChannels; ++c) {
    const uint32_t s = delay[c].samples;
    uint8_t* at = image.data() + 145 + 4 * c;
    // Highest byte first, the opposite of the program file: 1000 samples become 0, 3, 232. The
    // step of 4 skips the flags byte between the two delays.
    at[0] = static_cast<uint8_t>(s >> 16), at[1] = static_cast<uint8_t>(s >> 8), at[2] = static_cast<uint8_t>(s);
  }
  return image;
}

bool Model::DecodeImage(const uint8_t* image, size_t size) {
  if (size < kImageSize) return false;
  for (int p = 0; p < static_cast<int>(kImageSize); ++p)
    if (!IsDelayByte(p)) SetWireByte(*this, p, image[p]);
  for (int c = 0; c < kChannels; ++c) {
    const uint8_t* at = image + 145 + 4 * c;
    delay[c].samples = (uint32_t{at[0]} << 16) | (uint32_t{at[1]} << 8) | at[2];
  }
  return true;
}

void Model::ComputeRouting() {
  // Masks only gain bits below, so those of an earlier chain must go first.
  for (int c = 0; c < kChannels; ++c)
    eq[c].route = highPass[c].route = lowPass[c].route = delay[c].route = comp[c].route = 0;
  for (int output = 0; output < kChannels; ++output) {
    const uint8_t bit = static_cast<uint8_t>(1 << output);
    int code = chainStart[output];
    // There are ten blocks in all, so a chain through each of them fits, and one that loops back
    // on itself still ends.
    for (int n = 0; n < 10; ++n) {
      uint8_t* route = nullptr;
      uint8_t flags = 0;
      if (code == 3 || code == 4) route = &eq[code - 3].route, flags = eq[code - 3].flags;
      else if (code == 5 || code == 6) route = &delay[code - 5].route, flags = delay[code - 5].flags;
      else if (code >= 7 && code <= 12) route = &comp[(code - 7) / 3].route, flags = comp[(code - 7) / 3].flags;
      else if (code == 13 || code == 14) route = &lowPass[code - 13].route, flags = lowPass[code - 13].flags;
      else if (code == 15 || code == 16) route = &highPass[code - 15].route, flags = highPass[code - 15].flags;
      // A code outside 3 to 16 ends the chain.
      if (!route) break;
      *route |= bit;
      // Drops the bypass and master bits: flags 0xC5 lead on to code 5, the first delay.
      code = flags & kNextCodeMask;
    }
  }
}

bool Model::HasWriteRule(int p) {
  if (p == kNameParameter || p == kWholeImage) return true;
  if (p < 0 || p > 193) return false;
  switch (p) {
    // The kept bytes, the chain starts and the second and third bytes of each delay, which go out
    // with 145 or 149.
    case 2: case 67: case 146: case 147: case 150: case 151: case 153: case 154: case 155: case 159: case 166:
    case 172: case 173: case 174: case 178: case 185: case 190: case 192:
      return false;
    default: return true;
  }
}

std::optional<std::vector<uint8_t>> Model::ParameterBytes(int p) const {
  if (p == kWholeImage) return EncodeImage();
  // The name has a write rule but is not part of the model, so there are no bytes to give for it.
  if (!HasWriteRule(p) || p == kNameParameter) return std::nullopt;
  if (p == 145 || p == 149) {
    const std::vector<uint8_t> image = EncodeImage();
    return std::vector<uint8_t>(image.begin() + p, image.begin() + p + 3);
  }
  return std::vector<uint8_t>{static_cast<uint8_t>(WireByte(*this, p))};
}

// Works on the encoded image, where a channel's group is one run of bytes. For p = 70 with the
// equalizers linked, bytes 65 to 129 are copied over 0 to 64 and 5 is returned. The input gains
// belong to no group.
std::optional<int> Model::ApplyLink(int p) {
  if (p < 0 || p > kLastLinkedParameter || p == 142 || p == 143) return std::nullopt;
  // Each group: its first parameter on A, its span to B, its length and its flags byte's offset.
  struct Group {
    int first, span, length, flagsAt;
  };
  static const Group kGroups[] = {{0, kEqSpan, kEqSpan, 1}, {133, kCutSpan, 3, 0}, {130, kCutSpan, 3, 0},
                                  {144, kDelaySpan, 4, 0}, {152, kCompSpan, kCompSpan, 0}};
  for (const Group& g : kGroups) {
    int from = -1;
    if (p >= g.first && p < g.first + g.length) from = 0;
    else if (p >= g.first + g.span && p < g.first + g.span + g.length) from = 1;
    if (from < 0) continue;
    std::vector<uint8_t> image = EncodeImage();
    const int a = g.first + g.flagsAt, b = a + g.span;
    // One master bit is enough, on whichever channel it is set.
    if (!((image[a] | image[b]) & kMasterBit)) return std::nullopt;
    const int src = g.first + from * g.span, dst = g.first + (1 - from) * g.span;
    for (int o = 0; o < g.length; ++o) {
      if (o == g.flagsAt) {
        // Only the bypass bit crosses over: source 0xC5 onto 0x46 gives 0xC6. As the next code
        // stays, the routing masks remain valid.
        image[dst + o] = static_cast<uint8_t>((image[dst + o] & 0x7F) | (image[src + o] & 0x80));
      } else {
        image[dst + o] = image[src + o];
      }
    }
    DecodeImage(image.data(), image.size());
    return from == 0 ? p + g.span : p - g.span;
  }
  return std::nullopt;
}

// Routing masks and kept bytes count as well, so two models with the same audible settings can
// still be unequal.
bool Model::operator==(const Model& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }

}  // namespace symetrix
