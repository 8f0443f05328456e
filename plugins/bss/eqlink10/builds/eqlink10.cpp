// The FDS-336 build: six outputs, dumps 0x2C, parameters 0x2D.
#include <build_identity.h>

#include "../fds33x_layout.h"

namespace dms {

const BuildIdentity kBuild = {
    .names = {"BSS FDS-336", "FDS-336", "4.0.23"},
    .fileName = "eqlink10.dll",
    .clsid = {0xA4AC9A77, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    .logoName = "BSSLOGO",
    .deviceType = 0x24,
    .offset = {0x00, 0x00},
    .idFamily = 3,
    .dumpFunction = 0x2C,
    .dumpCarriesOffset = false,
    .layout = &kFds336Layout,
    .crossoverWarning = true,
    .parameterFunction = 0x2D,
};

}  // namespace dms
