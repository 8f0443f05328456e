// The FDS-336 build: six outputs, dumps 0x2C, parameters 0x2D.
#include <build_identity.h>

#include "../fds33x_layout.h"
#include "../../fds_dialog_ids.h"

namespace dms {

// Channels in the dialog's order: Input A, Input B, Output 1 to 6, Input C.
const BuildDialogs kDialogs = {
    .configTemplate = IDD_FDS336_CONFIG,
    .panelTemplate = IDD_FDS336_PANEL,
    .windowTemplate = IDD_FDS336_WINDOW,
    .systemControlTemplate = IDD_FDS336_SYSTEM_CONTROL,
    .choices = 3,
    .choiceNames = {"Mono", "2 Channel 3 Way", "3 Channel 2 Way"},
    .choiceConfiguration = {0, 1, 2},
    .configurationChoice = {0, 1, 2},
    .names = {{"In A", "In B", "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", ""},
              {"In A", "In B", "L Low", "R Low", "L Mid", "R Mid", "L High", "R High", ""},
              {"In A", "In B", "L Low", "C Low", "R Low", "L High", "C High", "R High", ""}},
    .shown = {{true, true, true, true, true, true, true, true},
              {true, false, true, false, true, false, true, false},
              {true, false, true, true, false, true, true, false}},
    .configurationTexts = {"CONFIGURATION = MONO", "CONFIGURATION = 3 WAY", "CONFIGURATION = 2 WAY"},
    .pairTexts = {"", "1 && 2,  3 && 4,  5 && 6", "1 && 3,  4 && 6"},
};

// Ties the dialogs above to the FDS-336 layout. The device object reads its channels,
// configurations and offsets through layout, and takes its panel and window templates from dialogs
// instead of the general ones. crossoverWarning makes OpenDevice show the crossover warning before
// the first ID request. Dumps and single parameters carry different function bytes here, 0x2C and
// 0x2D, so both are given. Designated initializers have to keep the order in which the fields are
// declared; a field left out, such as storeSendsLockFlag, takes its default.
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
    .dialogs = &kDialogs,
};

}  // namespace dms
