// The SG-01 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"

namespace dms {

const BuildIdentity kBuild = {
    {"eqlink21 Rivezez Idazoduvo SG-01", "SG-01", "4.0.23"},
    "eqlink21.dll",
    {0xA4AC9A73, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "EQLINK21LOGO",
    0x38,
    {0x1F, 0x17},
};

}  // namespace dms
