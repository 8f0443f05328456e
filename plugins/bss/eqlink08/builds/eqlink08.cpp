// The FDS-355 build: five outputs from minor device 1, dumps 0x0F; a store
// also sends the program's lock flag.
#include <build_identity.h>

#include "../fds355_layout.h"
#include "../../fds_dialog_ids.h"

namespace dms {

// Channels in the dialog's order: Input A, Input B, Output 1 to 6, Input C.
const BuildDialogs kDialogs = {
    .configTemplate = IDD_FDS355_CONFIG,
    .panelTemplate = IDD_FDS355_PANEL,
    .windowTemplate = IDD_FDS355_WINDOW,
    .systemControlTemplate = IDD_FDS355_SYSTEM_CONTROL,
    .choices = 2,
    .choiceNames = {"Mono", "Stereo"},
    .choiceConfiguration = {0, 1},
    .configurationChoice = {0, 1},
    .names = {{"In A", "In B", "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "", "In C"},
              {"In A", "In B", "Sub", "L Low", "R Low", "L High", "R High", "", "In C"}},
    .shown = {{true, true, true, true, true, true, true, false, true},
              {true, false, true, true, false, true, false, false, true}},
    .linkedLimiterMax = 96,  // a linked pair's limits stay below +9.2 dBu
    .sources = {"In A", "In B", "In A+B", "In C"},
    .configurationTexts = {"CONFIGURATION = MONO", "CONFIGURATION = STEREO 2 WAY"},
    .pairTexts = {"", "2 && 3,  4 && 5"},
};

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
    .dialogs = &kDialogs,
};

}  // namespace dms
