// The DFR11EQ's EQ program files: the 944-byte program image written as it
// is (the common header, then the body), read back with its checks (a file
// of 912 bytes, without the limiter section, is taken too), and the line
// the open dialog shows for a highlighted file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dfr {

enum class FileCheck { kOk, kTooShort, kForeign, kOtherMode };

// Whether bytes (a whole file) can be taken into a model in graphic or parametric mode.
FileCheck CheckProgramFile(const std::vector<uint8_t>& bytes, bool graphic);
// "DFR11EQ, Graphic, <comment>"; another device's file: "tag, <comment>"; empty for no EQ program file.
std::string PreviewLine(const uint8_t* bytes, size_t size);
// The same for the file at path.
std::string PreviewFile(const char* path);

}  // namespace dfr
