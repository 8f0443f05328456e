// The Genius 6 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"
#include "../build_numbers.h"

namespace dms {

constexpr const BuildNumbers& kNumbers = NumbersOf("vudodev");

const BuildIdentity kBuild = {
    {"Vudodev Genius 6", kNumbers.device, "4.0.23"},
    "vudodev.dll",
    {0xA4AC9A6F, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "VUDODEVLOGO",
    kNumbers.deviceType,
    {kNumbers.start, kNumbers.step},
};

}  // namespace dms
