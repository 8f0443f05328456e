// The settings of the loopback card's simulated system under test (KA_LOOPBACK).
#pragma once

#include <string>

namespace w32mm {

struct LoopbackSettings {
  double delayMs = 0;
  double gainDb = 0;
  double eqHz = 1000;
  double eqDb = 0;
  double eqQ = 1.4;
  double noiseDb = -110;
  double sourceDb = -1000;
};

// Reads "key=value,key=value" (keys in win32/mm.h). Unknown keys, values that
// are not numbers and values out of range are skipped and described in
// `problems` (one line each); the other keys still apply.
LoopbackSettings ParseLoopbackSettings(const std::string &text, std::string *problems);

// The settings from the environment variable, problems logged.
LoopbackSettings LoopbackSettingsFromEnvironment();

}  // namespace w32mm
