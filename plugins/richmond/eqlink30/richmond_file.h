// The EQ program file of the matrix: the common 104-byte header tagged
// "eqlink30", then the 16 input records and the 16 output records as they lie
// in memory (7016 bytes). The same image is the snapshot the modified state
// is measured against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "richmond_model.h"

namespace richmond {

constexpr const char* kFileTag = "eqlink30";
constexpr size_t kHalfSize = kSideChannels * sizeof(RichmondChannel);  // 3456
constexpr size_t kFileSize = 104 + 2 * kHalfSize;                       // 7016

std::vector<uint8_t> WriteProgramFile(const RichmondModel& model, const std::string& comment);

enum class FileCheck { kOk, kForeign, kShort, kBadRecord };

// Reads a file's bytes into model: the input half when inputs is set, the
// output half when outputs is set; the rest of model stays. Records keep the
// kind and number of their slot; a record with more bands than a channel
// holds, or a selection outside its bands, refuses the file (model unchanged).
FileCheck ReadProgramFile(const uint8_t* bytes, size_t size, bool inputs, bool outputs, RichmondModel* model,
                          std::string* comment);

}  // namespace richmond
