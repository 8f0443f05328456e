// The 280 processor build.
#include "../build_identity.h"

namespace jbl {

// Gives the sources shared by the builds the names, class id, window template and program markers
// of this one.
const BuildIdentity kBuild = {
    {"JBL eqlink28", "eqlink28", "4.0.11"},
    "eqlink28.dll",
    {0x690C1081, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
    "JBLLOGO",
    357,
    "xeq",
    {0x54, 0x45, 0x53, 0x53, 0x52, 0x41, 0x32, 0x38},
    {'T', 'Q', 'J', '8'},
};

}  // namespace jbl
