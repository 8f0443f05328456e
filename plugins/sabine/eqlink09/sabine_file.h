// The GRAPHI-Q's EQ program file: the shared 104-byte header with the tag
// "Sabine", the two channel records as the plug-in holds them, the slider
// range and three unused bytes (500 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sabine_channel.h"

namespace sabine {

constexpr size_t kFileSize = 500;
constexpr size_t kSliderRangeAt = 496;
constexpr const char* kFileTag = "Sabine";

std::vector<uint8_t> WriteSabineFile(const SabineImage& image, int sliderRange, const std::string& comment);

enum class FileCheck { kOk, kNotThisDevice };
// Magic and tag (compared exactly) must be there, and the records and the
// slider range whole: a shorter file is refused like another device's. On kOk
// image, slider range and comment are filled, each value limited to its range.
FileCheck ReadSabineFile(const uint8_t* bytes, size_t size, SabineImage* image, uint8_t* sliderRange,
                         std::string* comment);

// Limits every field of a record taken from outside to its range; no filter is selected.
void LimitChannel(SabineChannel* channel);

}  // namespace sabine
