/*
 * Converts the two channel records and the slider range to the bytes of an EQ program file and
 * back. Writing copies the records as they lie in memory behind the header; reading checks the
 * header first, then brings each channel within its limits, because the stored bytes can hold any
 * value.
 */
#include "sabine_file.h"

#include <eqp_header.h>

#include <algorithm>
#include <cstring>

namespace sabine {

namespace {

// Clamps as int, so one helper serves both 8-bit and 16-bit fields; lo and hi must fit the field's
// own type.
template <class T>
void Limit(T* value, int lo, int hi) {
  *value = static_cast<T>(std::clamp<int>(*value, lo, hi));
}

// 0 (off) stays; anything else lies within lo..hi.
void LimitFrequency(int16_t* value, int lo, int hi) {
  // A negative value becomes 0, which means off, rather than the lower limit: with 21..1000, -5
  // gives 0 but 5 gives 21.
  if (*value < 0) *value = 0;
  if (*value != 0) Limit(value, lo, hi);
}

}  // namespace

void LimitChannel(SabineChannel* c) {
  Limit(&c->outputLevel, kLevelMin, kLevelMax);
  Limit(&c->turboMode, 0, 2);
  Limit(&c->bypass, 0, 15);
  Limit(&c->threshold, 0, kThresholdOff);
  Limit(&c->ratio, 0, kRatioMax);
  Limit(&c->knee, 1, 40);
  Limit(&c->attack, 1, 99);
  Limit(&c->release, 1, 100);
  Limit(&c->limit, 0, kThresholdOff);
  Limit(&c->programEqWidth, 50, 100);
  Limit(&c->maxFbxDepth, 0, kMaxFbxDepthMax);
  Limit(&c->fbxWidth, 1, 100);
  Limit(&c->fbxTracking, 0, 127);
  Limit(&c->fbxPersistence, 1, 5);
  Limit(&c->fbxSensitivity, 0, 10);
  Limit(&c->fixedLocked, 0, 1);
  c->delay = std::clamp<int32_t>(c->delay, 0, kDelayMax);
  LimitFrequency(&c->lowCutFreq, 21, 1000);
  Limit(&c->lowCutSlope, 0, 1);
  LimitFrequency(&c->highCutFreq, 3000, 19800);
  Limit(&c->highCutSlope, 0, 1);
  for (int16_t& band : c->bands) Limit(&band, 0, kBandMax);
  // A selection is the panel's, not the file's.
  c->selectedGraphic = -1;
  c->selectedFbx = -1;
  for (SabineFilter& f : c->fbx) {
    // An unknown letter becomes parametric, so FillPanel's switch on the type finds one it knows.
    if (f.type != 'P' && f.type != 'F' && f.type != 'L' && f.type != 'D') f.type = 'P';
    LimitFrequency(&f.frequency, 20, 20000);
    Limit(&f.width, 1, 1000);
    Limit(&f.depth, 0, kDepthMax);
  }
}

std::vector<uint8_t> WriteSabineFile(const SabineImage& image, int sliderRange, const std::string& comment) {
  // Zero-filled, so bytes that nothing below writes are 0.
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  std::memcpy(file.data() + plugin::kEqpHeaderSize, &image, sizeof image);
  file[kSliderRangeAt] = sliderRange ? 1 : 0;
  return file;
}

FileCheck ReadSabineFile(const uint8_t* bytes, size_t size, SabineImage* image, uint8_t* sliderRange,
                         std::string* comment) {
  // The size is tested first, so the slider range byte can be read later. On refusal the outputs
  // are left untouched.
  if (size <= kSliderRangeAt || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileTag)
    return FileCheck::kNotThisDevice;
  std::memcpy(image, bytes + plugin::kEqpHeaderSize, sizeof *image);
  for (int c = 0; c < kChannels; ++c) {
    LimitChannel(&image->channel[c]);
    // The number follows the record's position, not the file, since the panel derives the
    // channel's letter from it.
    image->channel[c].number = static_cast<int16_t>(c);
  }
  *sliderRange = bytes[kSliderRangeAt] ? 1 : 0;
  *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace sabine
