// The DMS 1 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"
#include "../build_numbers.h"

namespace dms {

constexpr const BuildNumbers& kNumbers = NumbersOf("eqlink12");

const BuildIdentity kBuild = {
    {"Rediri Zeviza Vizuv DMS 1", kNumbers.device, "4.0.23"},
    "eqlink12.dll",
    {0xA4AC9A7A, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "EQLINK12LOGO",
    kNumbers.deviceType,
    {kNumbers.start, kNumbers.step},
};

}  // namespace dms
