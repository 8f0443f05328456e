// A program folder with the eqlink12 plug-in installed and one DMS 1
// configured, as the tests that drive it through the device host need.
#pragma once

#include <katesting/plugin_install.h>

#include <string>

namespace dms_install {

// The DMS 1's eqlink12 installed in folder (ending in '/') from libraryPath; false on a failure.
inline bool InstallPlugin(const std::string& folder, const char* libraryPath) {
  return katesting::InstallPlugin(folder, libraryPath, "eqlink12", "{A4AC9A7A-5C5F-11d3-9D4C-0050046ED4E6}");
}

// One configured DMS 1 "Rack" on MIDI 1 with the output channels "Left Top" and "Right Top".
inline void ConfigureRack(CConfig& config) {
  katesting::ConfigureDevice(config, "Rediri Zeviza Vizuv DMS 1", "MIDI 1, 3way",
                             {{"Rack", 255, 0}, {"Left Top", 0, 1}, {"Right Top", 1, 1}});
}

}  // namespace dms_install
