// The Dezu build: names, class id, logo, device type and running offset.
#include "../build_identity.h"

namespace dms {

const BuildIdentity kBuild = {
    {"eqlink18 Dezu", "Dezu", "4.0.23"},
    "eqlink18.dll",
    {0xA4AC9A71, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "EQLINK18LOGO",
    0x35,
    {0x6B, 0x11},
};

}  // namespace dms
