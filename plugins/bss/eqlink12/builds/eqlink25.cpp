// The DP260 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"

namespace dms {

const BuildIdentity kBuild = {
    {"eqlink25 DP260", "DP260", "4.0.23"},
    "eqlink25.dll",
    {0xA4AC9A72, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "EQLINK25LOGO",
    0x36,
    {0x43, 0x1F},
};

}  // namespace dms
