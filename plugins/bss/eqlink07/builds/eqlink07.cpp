// The FDS-366 build: program kind 0x10, dumps 0x25 with 16-bit fields
// swapped on the wire.
#include <build_identity.h>

#include "../fds366_layout.h"

namespace dms {

const BuildIdentity kBuild = {
    .names = {"BSS FDS-366", "FDS-366", "4.0.23"},
    .fileName = "eqlink07.dll",
    .clsid = {0x690C1072, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
    .logoName = "BSSLOGO",
    .deviceType = 0x42,
    .offset = {0x00, 0x00},
    .idFamily = 3,
    .dumpFunction = 0x25,
    .dumpCarriesOffset = false,
    .layout = &kFds366Layout,
};

}  // namespace dms
