// The JBL 260 build: its names, class id, logo and device type; the
// processor answers identification as family 6, carries its dump with
// function 0x1D and without a running offset, and selects 3way with
// parameter 147.
#include "../build_identity.h"
#include "../build_numbers.h"

namespace dms {

constexpr const BuildNumbers& kNumbers = NumbersOf("eqlink26");

const BuildIdentity kBuild = {
    {"JBL eqlink26", kNumbers.device, "4.0.23"},
    "eqlink26.dll",
    {0x690C1071, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
    "JBLLOGO",
    kNumbers.deviceType,
    {kNumbers.start, kNumbers.step},
    0x06,
    0x1D,
    false,
    147,
};

}  // namespace dms
