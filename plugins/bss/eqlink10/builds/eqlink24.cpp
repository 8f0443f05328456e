// The FDS-334 build: four outputs, dumps 0x2A, parameters 0x2D.
#include <build_identity.h>

#include "../fds33x_layout.h"

namespace dms {

const BuildIdentity kBuild = {
    .names = {"BSS FDS-334", "FDS-334", "4.0.23"},
    .fileName = "eqlink24.dll",
    .clsid = {0xA4AC9A76, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    .logoName = "BSSLOGO",
    .deviceType = 0x22,
    .offset = {0x00, 0x00},
    .idFamily = 3,
    .dumpFunction = 0x2A,
    .dumpCarriesOffset = false,
    .layout = &kFds334Layout,
    .crossoverWarning = true,
    .parameterFunction = 0x2D,
};

}  // namespace dms
