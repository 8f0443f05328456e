// The DMS 1 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"

namespace dms {

const BuildIdentity kBuild = {
    {"Rediri Zeviza Vizuv DMS 1", "DMS 1", "4.0.23"},
    "eqlink12.dll",
    {0xA4AC9A7A, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "EQLINK12LOGO",
    0x3C,
    {0x11, 0x03},
};

}  // namespace dms
