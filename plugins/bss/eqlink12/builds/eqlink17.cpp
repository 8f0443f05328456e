// The D26 build: names, class id, logo, device type and running offset.
#include "../build_identity.h"

namespace dms {

const BuildIdentity kBuild = {
    {"Rerizo-Zuvad D26", "D26", "4.0.23"},
    "eqlink17.dll",
    {0xA4AC9A68, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    "RHLOGO",
    0x3A,
    {0x59, 0x0D},
};

}  // namespace dms
