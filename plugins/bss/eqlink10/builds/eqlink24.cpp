// The FDS-334 build: four outputs, dumps 0x2A, parameters 0x2D.
#include <build_identity.h>

#include "../fds33x_layout.h"
#include "../../fds_dialog_ids.h"

namespace dms {

// Channels in the dialog's order: Input A, Input B, Output 1 to 6, Input C.
// The FDS-334 has no three-way configuration: its combo box offers Mono and 2way.
const BuildDialogs kDialogs = {
    .configTemplate = IDD_FDS334_CONFIG,
    .panelTemplate = IDD_FDS334_PANEL,
    .windowTemplate = IDD_FDS334_WINDOW,
    .systemControlTemplate = IDD_FDS334_SYSTEM_CONTROL,
    .choices = 2,
    .choiceNames = {"Mono", "2 Channel 2 Way"},
    .choiceConfiguration = {0, 2},
    .configurationChoice = {0, 1, 1},
    .names = {{"In A", "In B", "Out 1", "Out 2", "Out 3", "Out 4", "", "", ""},
              {"In A", "In B", "L Low", "R Low", "L High", "R High", "", "", ""},
              {"In A", "In B", "L Low", "R Low", "L High", "R High", "", "", ""}},
    .shown = {{true, true, true, true, true, true},
              {true, false, true, false, true, false},
              {true, false, true, false, true, false}},
    .configurationTexts = {"CONFIGURATION = MONO", "CONFIGURATION = MONO", "CONFIGURATION = 2 WAY"},
    .pairTexts = {"", "", "1 && 2,  3 && 4"},
};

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
    .dialogs = &kDialogs,
};

}  // namespace dms
