// The SV600 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"

namespace dms {

const BuildIdentity kBuild = {
    {"eqlink16 Zudodidida SV600", "SV600", "4.0.23"},
    "eqlink16.dll",
    {0xA4AC9A70, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "EQLINK16LOGO",
    0x33,
    {0x47, 0x0B},
};

}  // namespace dms
