// The D26 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"
#include "../build_numbers.h"

namespace dms {

constexpr const BuildNumbers& kNumbers = NumbersOf("eqlink17");

const BuildIdentity kBuild = {
    {"Rerizo-Zuvad D26", kNumbers.device, "4.0.23"},
    "eqlink17.dll",
    {0xA4AC9A68, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "RHLOGO",
    kNumbers.deviceType,
    {kNumbers.start, kNumbers.step},
};

}  // namespace dms
