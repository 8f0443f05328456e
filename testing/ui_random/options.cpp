/*
 * Turns the command line and KA_BIN_DIR into Options, and converts variants to and from their
 * names. ParseVariant has no grammar of its own: it searches the names that variant() composes.
 * ParseOptions writes each value as it reads it, so after a failure *options may be partly filled.
 */
#include "options.h"

#include <cstdlib>
#include <cstring>

namespace uirandom {

const char *const kUsage =
    "ka_ui_random [--seed N] [--variant openbox|openbox-device|nowm|nowm-device[-impulse-preview]]\n"
    "             [--seconds S | --minutes M]\n"
    "             [--pictures DIR] [--replay FILE] [--bin DIR]\n"
    "Random clicks, drags and keys against the program on a private X server; the program folder is --bin or\n"
    "KA_BIN_DIR. Exit status 0: no fault found; 1: a fault (the seed, the variant and the last inputs printed);\n"
    "77: no X server or window manager to run on; 2: a wrong command line or no run.\n";

// The suffix order is part of the name: no window manager, device and preview all chosen give
// "nowm-device-impulse-preview".
std::string Options::variant() const {
  return std::string(windowManager ? "openbox" : "nowm") + (device ? "-device" : "") +
         (impulsePreview ? "-impulse-preview" : "");
}

// Tries all eight combinations. Without a match *options is left as it was; with one, only these
// three fields change, so a seed read earlier stays.
bool ParseVariant(const std::string &name, Options *options) {
  for (bool wm : {true, false})
    for (bool device : {false, true})
      for (bool preview : {false, true}) {
        Options o;
        o.windowManager = wm;
        o.device = device;
        o.impulsePreview = preview;
        if (o.variant() == name) {
          options->windowManager = wm;
          options->device = device;
          options->impulsePreview = preview;
          return true;
        }
      }
  return false;
}

namespace {
bool Number(const char *text, long long low, long long high, long long *value) {
  char *end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  // Empty text needs its own test, because strtoll then leaves `end` at the terminator, as after a
  // good number. "12x" fails at the x.
  if (!*text || *end || v < low || v > high) return false;
  *value = v;
  return true;
}
}  // namespace

bool ParseOptions(int argc, char **argv, Options *options, std::string *error) {
  // Read before the arguments, so that --bin overrides it.
  if (const char *bin = std::getenv("KA_BIN_DIR")) options->binDir = bin;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Tested before the check for a value, since it takes none. The empty error makes main print
    // the usage to stdout and exit with 0.
    if (option == "--help") {
      *error = "";
      return false;
    }
    if (i + 1 >= argc) {
      *error = option + " wants a value";
      return false;
    }
    const char *value = argv[++i];
    long long number = 0;
    if (option == "--seed" && Number(value, 0, 1LL << 62, &number)) {
      options->seed = static_cast<uint64_t>(number);
      options->seedGiven = true;
    } else if (option == "--variant" && ParseVariant(value, options)) {
    } else if (option == "--seconds" && Number(value, 1, 7 * 24 * 3600, &number)) {
      options->seconds = static_cast<int>(number);
    } else if (option == "--minutes" && Number(value, 1, 7 * 24 * 60, &number)) {
      // The limit of 10080 minutes gives 604800 s, the same week that --seconds allows.
      options->seconds = static_cast<int>(number * 60);
    } else if (option == "--pictures") {
      options->pictures = value;
    } else if (option == "--replay") {
      options->replay = value;
    } else if (option == "--bin") {
      options->binDir = value;
    } else {
      *error = "not an option or a wrong value: " + option + " " + value;
      return false;
    }
  }
  if (options->binDir.empty()) {
    *error = "no program folder: --bin DIR or KA_BIN_DIR";
    return false;
  }
  return true;
}

}  // namespace uirandom
