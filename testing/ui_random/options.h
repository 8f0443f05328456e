// The random driver's command line: the seed, the variant (the desktop and whether the device is on), how long,
// where the pictures go, and inputs to send again first.
#pragma once

#include <cstdint>
#include <string>

namespace uirandom {

struct Options {
  uint64_t seed = 0;
  bool seedGiven = false;
  bool windowManager = true;  // openbox on the server, or none
  bool device = false;        // the D26 on its simulated unit, its mode on
  bool impulsePreview = false;  // impulse mode with the print preview shown: at the start, now and then, at the end
  int seconds = 600;          // of random input
  std::string pictures;       // a folder for the latest picture of the screen and the one at a failure
  std::string replay;         // a file of inputs (as a failure prints them) sent before the random ones
  std::string binDir;         // the program folder: ka, bss_unit, the plug-ins
  std::string variant() const;
};

// The variants by name: "openbox", "openbox-device", "nowm", "nowm-device", each also with "-impulse-preview".
bool ParseVariant(const std::string &name, Options *options);
// False (with the reason in *error) for an unknown or incomplete option.
bool ParseOptions(int argc, char **argv, Options *options, std::string *error);
extern const char *const kUsage;

}  // namespace uirandom
