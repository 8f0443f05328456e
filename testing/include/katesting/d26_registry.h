// The D26 (the `eqlink17` build of the DMS 1's plug-in) as the program keeps it once a person has added it on
// COM 1 and turned external-device mode on: written into the registry this process uses (KA_REGISTRY), for runs
// that start the program in that mode (with /jump) beside `bss_unit` started with kD26UnitArguments.
#pragma once

#include <string>

namespace katesting {

// The program's settings below HKEY_CURRENT_USER, and its jump state (what /jump restores).
extern const char *const kProgramSettingsKey;
extern const char *const kJumpStateKey;
// The simulated unit's arguments: the D26 on COM 1.
extern const char *const kD26UnitArguments[4];

// A text value below HKEY_CURRENT_USER; false when it cannot be written.
bool PutRegistryText(const std::string &keyPath, const char *name, const std::string &text);
// The configured D26 with its own entry and one channel ("Out 1"), and the jump state's mode on for it.
bool WriteD26DeviceMode();

}  // namespace katesting
