// The values of the System Control windows as they show them and take them:
// a delay's sample count at the window's rate in ms (three decimals), the
// limiter's index in dBu (0.2 dB steps above the window's floor), and the
// outputs' sources. The windows and the simulated units that print what
// they are sent share them.
#pragma once

#include <cstdint>

namespace plugin {

// The limiter's dBu at index 0 unless a device's window says otherwise.
constexpr float kLimiterFloorDbu = -20.0f;
// The sources of an output, by index (a fourth, In C, where the processor has that input).
inline constexpr const char* kOutputSources[4] = {"In A", "In B", "In A+B", "In C"};

float MsOfSamples(uint32_t samples, int rate = 48000);
uint32_t SamplesOfMs(float ms, int rate = 48000);
inline float DbuOfLimiter(int limiter, float floorDbu = kLimiterFloorDbu) { return limiter * 0.2f + floorDbu; }
inline int LimiterOfDbu(float dbu, float floorDbu = kLimiterFloorDbu) {
  return static_cast<int>((dbu - floorDbu + 0.1f) * 5.0f);
}

}  // namespace plugin
