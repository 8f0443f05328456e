/*
 * Turns a Model into the bytes of an EQ program file and back. Both directions go through
 * FileBody, a packed picture of what follows the shared header, because the file groups the output
 * settings by channel and carries reserved bytes where Model keeps separate arrays. Reading works
 * on a copy of the caller's model, holds its values to the device's tables and only then hands it
 * over, so a refused file leaves model and comment as they were.
 */
#include "symetrix_file.h"

#include <eqp_header.h>

#include <algorithm>
#include <cstring>

namespace symetrix {
namespace {

// The body as it stands in the file (the model's blocks with the file's reserved bytes).
#pragma pack(push, 1)
struct FileBody {
  EqBlock eq[kChannels];
  CutBlock highPass[kChannels], lowPass[kChannels];
  struct {
    uint8_t route, flags, reserved[2];
    // Single bytes, lowest first, so the file's number order does not depend on the host's.
    uint8_t samples[4];
  } delay[kChannels];
  CompressorBlock comp[kChannels];
  uint8_t inputGain[kChannels];
  struct {
    uint8_t chainStart, bypass, gain;
  } output[kChannels];
  uint8_t reserved[2];
};
#pragma pack(pop)
static_assert(sizeof(FileBody) == kFileSize - plugin::kEqpHeaderSize);

void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
  return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}

void Hold(uint8_t& v, int lo, int hi) { v = static_cast<uint8_t>(std::clamp<int>(v, lo, hi)); }

// Values from a file are held to what the device takes, so that a single
// write of one of them sends what the model shows.
void HoldToTables(Model& m) {
  for (int c = 0; c < kChannels; ++c) {
    EqBlock& e = m.eq[c];
    // Any nonzero byte becomes 1: models compare byte by byte, so a 2 here would differ from the
    // same setting decoded from the unit.
    e.graphic = e.graphic ? 1 : 0;
    for (uint8_t& g : e.graphicGain) Hold(g, 0, kGraphicGainTop);
    Hold(e.q, kQLow, kQTop);
    for (int k = 0; k < kParametricBands; ++k) {
      Hold(e.freq[k], 0, kFrequencyTop);
      Hold(e.gain[k], 0, kParametricGainTop);
      Hold(e.bandwidth[k], 0, kBandwidthTop);
      e.out[k] = e.out[k] ? 1 : 0;
    }
    for (CutBlock* b : {&m.highPass[c], &m.lowPass[c]}) {
      Hold(b->freq, 0, kFrequencyTop);
      b->slope = b->slope ? 1 : 0;
    }
    m.delay[c].samples = std::min(m.delay[c].samples, kMaxDelaySamples);
    CompressorBlock& k = m.comp[c];
    k.split = k.split ? 1 : 0;
    Hold(k.splitFreq, kSplitLow, kSplitTop);
    for (auto& band : k.band) {
      Hold(band[kThreshold], kThresholdLow, kThresholdTop);
      Hold(band[kRatio], 0, kRatioTop);
      // A knee of 7 in the file, for example, becomes 2.
      Hold(band[kKnee], 0, 2);
      Hold(band[kAttack], kAttackLow, kAttackTop);
      Hold(band[kRelease], kReleaseLow, kReleaseTop);
      Hold(band[kCompGain], 0, kLevelTop);
    }
    Hold(m.inputGain[c], 0, kLevelTop);
    Hold(m.outputGain[c], 0, kLevelTop);
    m.bypass[c] = m.bypass[c] ? 1 : 0;
  }
}

}  // namespace

std::vector<uint8_t> WriteSymetrixFile(const Model& model, const std::string& comment) {
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  // Zeroed first, so the reserved bytes are written as 0.
  FileBody body{};
  for (int c = 0; c < kChannels; ++c) {
    body.eq[c] = model.eq[c];
    body.highPass[c] = model.highPass[c];
    body.lowPass[c] = model.lowPass[c];
    body.delay[c].route = model.delay[c].route;
    body.delay[c].flags = model.delay[c].flags;
    PutU32(body.delay[c].samples, model.delay[c].samples);
    body.comp[c] = model.comp[c];
    body.inputGain[c] = model.inputGain[c];
    // Filled by position; all three are bytes, so a swapped pair would still compile.
    body.output[c] = {model.chainStart[c], model.bypass[c], model.outputGain[c]};
  }
  std::memcpy(file.data() + plugin::kEqpHeaderSize, &body, sizeof body);
  return file;
}

FileCheck ReadSymetrixFile(const uint8_t* bytes, size_t size, Model* model, std::string* comment) {
  // The body copy below needs all 340 bytes, hence the size test comes first. A longer file passes
  // and its extra bytes are ignored.
  if (size < kFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileTag)
    return FileCheck::kNotThisDevice;
  FileBody body;
  std::memcpy(&body, bytes + plugin::kEqpHeaderSize, sizeof body);
  // Starting from the caller's model keeps the unused bytes the file has no place for, which count
  // when models are compared.
  Model m = *model;
  for (int c = 0; c < kChannels; ++c) {
    m.eq[c] = body.eq[c];
    m.highPass[c] = body.highPass[c];
    m.lowPass[c] = body.lowPass[c];
    m.delay[c].route = body.delay[c].route;
    m.delay[c].flags = body.delay[c].flags;
    m.delay[c].samples = GetU32(body.delay[c].samples);
    m.comp[c] = body.comp[c];
    m.inputGain[c] = body.inputGain[c];
    m.chainStart[c] = body.output[c].chainStart;
    m.bypass[c] = body.output[c].bypass;
    m.outputGain[c] = body.output[c].gain;
  }
  // Flags, kept bytes, routing masks and chain starts are not held; they come through as the file
  // has them.
  HoldToTables(m);
  *model = m;
  *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace symetrix
