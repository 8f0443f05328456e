/*
 * Builds the program file from a settings image and takes one apart again. Reading goes from the
 * cheapest check to the deepest: identification, length, then the agreement of channels, edges and
 * objects in a local copy. Only an image that passes them all is handed to the caller, after an
 * unknown filter selection has been reset. ImageIsConsistent does its work by counting how often
 * each object is claimed.
 */
#include "white_file.h"

#include <eqp_header.h>

#include <cmath>
#include <cstring>

namespace white {

std::vector<uint8_t> WriteWhiteFile(const WhiteImage& image, const std::string& comment) {
  std::vector<uint8_t> bytes(kFileSize, 0);
  plugin::WriteEqpHeader(bytes.data(), kFileTag, comment);
  image.Write(bytes.data() + plugin::kEqpHeaderSize);
  return bytes;
}

namespace {

// Crossover edges are refused here because they belong to an output record, not to a filter list.
// kNoFilter is accepted.
bool IsFilterType(uint8_t type) { return type >= kParametric && type <= kAllPass && type != kCrossLowPass && type != kCrossHighPass; }

bool EdgeIs(const WhiteImage& image, uint32_t object, uint8_t type, int channel) {
  return object < static_cast<uint32_t>(kObjects) && image.objects[object].inUse == 1 &&
         image.objects[object].type == type && image.objects[object].channel == channel;
}

}  // namespace

bool ImageIsConsistent(const WhiteImage& image) {
  // Claims per object: one in use must end with exactly one, from a single filter list entry or a
  // single edge.
  int owners[kObjects] = {};
  for (int c = 0; c < kChannels; ++c) {
    const WhiteChannel& ch = image.channels[c];
    if (ch.number != c || ch.filterCount < 0 || ch.filterCount > kMaxFilters) return false;
    if (!std::isfinite(ch.gain) || ch.delay < 0 || ch.delay > kMaxDelay) return false;
    for (int f = 0; f < ch.filterCount; ++f) {
      const uint32_t object = ch.filters[f];
      if (object >= static_cast<uint32_t>(kObjects) || !image.objects[object].inUse) return false;
      if (image.objects[object].channel != c || !IsFilterType(image.objects[object].type)) return false;
      if (++owners[object] > 1) return false;
    }
  }
  for (int k = 0; k < kOutputs; ++k) {
    const WhiteOutput& o = image.outputs[k];
    if (!std::isfinite(o.polarity) || !std::isfinite(o.limiterThreshold)) return false;
    // EdgeIs must come first, as it proves the index is inside the pool before owners is indexed
    // with it. Output k is channel k + 2, so the edges of output 0 must carry channel 2.
    if (o.hasLowEdge && (!EdgeIs(image, o.lowEdgeObject, kCrossHighPass, k + kInputs) || ++owners[o.lowEdgeObject] > 1))
      return false;
    if (o.hasHighEdge && (!EdgeIs(image, o.highEdgeObject, kCrossLowPass, k + kInputs) || ++owners[o.highEdgeObject] > 1))
      return false;
  }
  for (int i = 0; i < kObjects; ++i) {
    const DspObject& o = image.objects[i];
    if (o.inUse > 1) return false;
    // Such an object would use up capacity in DspUsage and be passed over by AllocDspObject,
    // although no handle leads to it.
    if (o.inUse && owners[i] == 0) return false;  // in use but on no channel
  }
  return std::isfinite(image.masterGain);
}

FileCheck ReadWhiteFile(const uint8_t* bytes, size_t size, WhiteImage* image, std::string* comment) {
  // The pointer and size are tested before the header is looked at. The later length test accepts
  // longer files and ignores what follows the image.
  if (!bytes || size < plugin::kEqpHeaderSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileTag)
    return FileCheck::kNotOurs;
  if (size < kFileSize) return FileCheck::kTooShort;
  WhiteImage loaded;
  loaded.Read(bytes + plugin::kEqpHeaderSize);
  if (!ImageIsConsistent(loaded)) return FileCheck::kDamaged;
  for (WhiteChannel& ch : loaded.channels) {
    // A bad selection does not reject the file. With 3 filters, -1, 0 to 2, 100 and 101 are kept,
    // while 3 becomes -1.
    const bool known = ch.selectedFilter == -1 || (ch.selectedFilter >= 0 && ch.selectedFilter < ch.filterCount) ||
                       ch.selectedFilter == kLowEdge || ch.selectedFilter == kHighEdge;
    if (!known) ch.selectedFilter = -1;
  }
  *image = loaded;
  *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace white
