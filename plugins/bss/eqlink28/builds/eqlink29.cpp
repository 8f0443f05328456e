// The FDS-388 build of the 280 sources.
#include "../build_identity.h"

namespace jbl {

const BuildIdentity kBuild = {
    {"BSS FDS-388", "FDS-388", "4.0.11"},
    "eqlink29.dll",
    {0x690C1080, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
    "BSSLOGO",
    356,
    "fds",
    {0x54, 0x45, 0x53, 0x53, 0x52, 0x41, 0x33, 0x38},
    {'T', 'Q', 'B', '8'},
};

}  // namespace jbl
