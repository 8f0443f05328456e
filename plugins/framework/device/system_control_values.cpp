#include "system_control_values.h"

#include <typed_number.h>

#include <cstdio>

namespace plugin {

float MsOfSamples(uint32_t samples, int rate) {
  // What the field shows: the value read back from its three decimals.
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", samples * 1000.0 / rate);
  return static_cast<float>(TypedNumber(text));
}

uint32_t SamplesOfMs(float ms, int rate) {
  if (!(ms > 0)) return 0;
  return static_cast<uint32_t>(ms * 0.001 * rate + 0.5);
}

}  // namespace plugin
