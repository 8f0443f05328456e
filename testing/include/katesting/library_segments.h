// Where the loaded part of a shared library's file ends, for tests that cut a
// library short as an interrupted copy would. What follows the segments (the
// debugging information, the section headers) is not mapped, and its share of
// the file differs from build to build: a cut meant to reach into the code is
// made below this end, not at a share of the file's size.
#pragma once

#include <cstdint>
#include <string>

namespace katesting {

// The end of the file part of the library's last segment; 0 when the file cannot be read.
std::uintmax_t LibrarySegmentsEnd(const std::string& path);

}  // namespace katesting
