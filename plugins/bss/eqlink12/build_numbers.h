// What the processor of each build of these sources answers with: the device
// type of its identification and the running offset (start, step) of its
// dumps, with the device's short name. The builds' identities take their
// numbers from here, and so does the simulated unit that answers as a build.
#pragma once

#include <cstdint>
#include <string_view>

namespace dms {

struct BuildNumbers {
  const char* build;   // the library's name without ".dll"
  const char* device;  // the short name
  uint8_t deviceType, start, step;
};

inline constexpr BuildNumbers kBuildNumbers[] = {
    {"eqlink12", "DMS 1", 0x3C, 0x11, 0x03},    {"eqlink13", "DLP2000", 0x39, 0x23, 0x05},
    {"eqlink14", "M20.06", 0x3D, 0x35, 0x07},   {"eqlink16", "SV600", 0x33, 0x47, 0x0B},
    {"eqlink17", "D26", 0x3A, 0x59, 0x0D},      {"eqlink18", "Dezu", 0x35, 0x6B, 0x11},
    {"eqlink20", "MCS2.6", 0x3B, 0x0D, 0x13},   {"eqlink21", "SG-01", 0x38, 0x1F, 0x17},
    {"eqlink25", "DP260", 0x36, 0x43, 0x1F},    {"vudodev", "Genius 6", 0x32, 0x31, 0x1D},
    {"eqlink26", "eqlink26", 0x1A, 0x00, 0x00},
};

// The numbers of a build named in the table (a build missing from it does not compile).
consteval const BuildNumbers& NumbersOf(std::string_view build) {
  for (const BuildNumbers& numbers : kBuildNumbers)
    if (build == numbers.build) return numbers;
  throw "a build missing from kBuildNumbers";
}

}  // namespace dms
