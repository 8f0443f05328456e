// The equalizer's EQ program file: the common 104-byte header (device
// name "Varicurve") followed by the twelve filter records, the access
// mode, both output gains and peak-fix flags, and the store kind (1 a
// channel 1 program, 2 a channel 2 program, 3 both channels); 216 bytes,
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "filter_model.h"

namespace varicurve {

constexpr size_t kProgramFileSize = 216;
constexpr const char* kFileDeviceName = "Varicurve";
enum StoreKind { kStoreChannel1 = 1, kStoreChannel2 = 2, kStoreBoth = 3 };

struct ProgramFile {
  Model model;  // access is the mode at the time of storing
  int kind = kStoreBoth;
  std::string comment;
};

std::vector<uint8_t> EncodeProgramFile(const Model& model, const std::string& comment, int kind);

enum class FileCheck { kOk, kNotOurs, kOutOfRange };
// Checks magic, device name, size and that every index lies inside its table; the records'
// handles are their positions whatever the file holds.
FileCheck DecodeProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file);

// The open dialog's line: "%s, %s<%s>" with the device name, "Dual Channel, ", "Single Channel, "
// or nothing, and the comment; empty when the bytes are no EQ program file.
std::string PreviewProgramFile(const uint8_t* bytes, size_t size);

}  // namespace varicurve
