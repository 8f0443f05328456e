// For fuzz targets over readers that take a path: the input lands in a private
// temporary file whose path the reader then opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Writes the bytes to a temporary file (one per process, rewritten on each call)
// and returns its path.
std::string writeInputFile(const uint8_t* data, size_t size, const char* suffix);

}  // namespace fuzzing
