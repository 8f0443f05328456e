// The FDS-355 build: five outputs from minor device 1, dumps 0x0F; a store
// also sends the program's lock flag.
#include <build_identity.h>

#include "../fds355_layout.h"

namespace dms {

const BuildIdentity kBuild = {
    .names = {"BSS FDS-355", "FDS-355", "4.0.23"},
    .fileName = "eqlink08.dll",
    .clsid = {0x690C1070, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
    .logoName = "BSSLOGO",
    .deviceType = 0x37,
    .offset = {0x00, 0x00},
    .idFamily = 3,
    .dumpFunction = 0x0F,
    .dumpCarriesOffset = false,
    .layout = &kFds355Layout,
    .storeSendsLockFlag = true,
};

}  // namespace dms
