// The FDS-366 build: program kind 0x10, dumps 0x25 with 16-bit fields
// swapped on the wire.
#include <build_identity.h>

#include "../fds366_layout.h"
#include "../../fds_dialog_ids.h"

namespace dms {

// Channels in the dialog's order: Input A, Input B, Output 1 to 6, Input C.
const BuildDialogs kDialogs = {
    .configTemplate = IDD_FDS366_CONFIG,
    .panelTemplate = IDD_FDS366_PANEL,
    .windowTemplate = IDD_FDS366_WINDOW,
    .systemControlTemplate = 0,  // its own tabbed window (fds366_system_control.cpp)
    .choices = 4,
    .choiceNames = {"Mono", "LLMMHH", "LMHLMH", "LHLHLH"},
    .choiceConfiguration = {0, 1, 2, 3},
    .configurationChoice = {0, 1, 2, 3},
    .names = {{"In A", "In B", "Band 1", "Band 2", "Band 3", "Band 4", "Band 5", "Band 6", "In C"},
              {"In A", "In B", "L Low", "R Low", "L Mid", "R Mid", "L High", "R High", "In C"},
              {"In A", "In B", "L Low", "L Mid", "L High", "R Low", "R Mid", "R High", "In C"},
              {"In A", "In B", "L Low", "L High", "R Low", "R High", "C Low", "C High", "In C"}},
    .shown = {{true, true, true, true, true, true, true, true, true},
              {true, false, true, false, true, false, true, false, true},
              {true, false, true, true, true, false, false, false, true},
              {true, false, true, true, false, false, true, true, true}},
    .linkedLimiterMax = 300,
    .sources = {"In A", "In B", "In Sum", "In C"},
    .configurationTexts = {"CONFIGURATION = MONO", "CONFIGURATION = LLMMHH", "CONFIGURATION = LMHLMH",
                           "CONFIGURATION = LHLHLH"},
    .pairTexts = {"", "1 && 2, 3 && 4, 5 && 6", "1 && 4, 2 && 5, 3 && 6", "1 && 3, 2 && 4"},
};

// The layout and the dialogs have to agree on the four configurations and their order, because a
// configuration number indexes tables in both. Their channel orders differ, however: the layout's
// partner table puts the six outputs at 0 to 5 and the inputs at 6 to 8, while the dialog names
// start with inputs A and B. Output 1 is therefore index 0 there and index 2 in the dialogs, and
// an index must be converted before it crosses over. Both are held by pointer, which works because
// they are namespace-scope objects that live as long as the library.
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
    .dialogs = &kDialogs,
};

}  // namespace dms
