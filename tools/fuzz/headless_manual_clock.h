// For fuzz targets that run plug-in objects: a headless display, a registry of
// the process's own, and the manual clock, moved on by every read so that waits
// which poll the clock end.
#pragma once

#include <win32/kernel.h>

#include <cstdlib>
#include <string>

#include "fuzz_input_file.h"

namespace fuzzing {

inline void runHeadlessOnManualClock() {
  setenv("KA_DISPLAY", "headless", 1);
  static const std::string registry = writeInputFile(nullptr, 0, ".registry.db");
  setenv("KA_REGISTRY", registry.c_str(), 1);
  W32ClockUseManual(TRUE);
  W32ClockSetStepPerRead(1);
}

}  // namespace fuzzing
