// The Advantage MSP's EQ program file: the shared 104-byte header with the
// tag "Biamp", then channel record 0 and channel record 1 (1528 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "biamp_model.h"

namespace biamp {

constexpr size_t kFileSize = 1528;
constexpr const char* kFileTag = "Biamp";

std::vector<uint8_t> WriteBiampFile(const Model& model, const std::string& comment);

// Magic, tag and both whole records must be there, and each channel's filter
// count must fit the list of a unit of unitType; on success model and comment
// are filled (the channel numbers set to 0 and 1).
bool ReadBiampFile(const uint8_t* bytes, size_t size, int unitType, Model* model, std::string* comment);

}  // namespace biamp
