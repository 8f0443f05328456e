// The small text forms read from the environment: the loopback card's simulated
// system (KA_LOOPBACK) and the headless screen (KA_SCREEN). The first byte picks
// the reader, the rest is the text.
#include <cmath>
#include <string>

#include "display.h"
#include "loopback_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    int width = 0, height = 0, bits = 0;
    if (w32d::ParseScreenSpec(text.c_str(), &width, &height, &bits) && (width <= 0 || height <= 0 || bits <= 0)) {
      __builtin_trap();  // an accepted screen must be drawable
    }
  } else {
    std::string problems;
    w32mm::LoopbackSettings s = w32mm::ParseLoopbackSettings(text, &problems);
    for (double v : {s.delayMs, s.gainDb, s.eqHz, s.eqDb, s.eqQ, s.noiseDb, s.sourceDb}) {
      if (!std::isfinite(v)) __builtin_trap();  // nan or inf never reaches the simulated system
    }
  }
  return 0;
}
