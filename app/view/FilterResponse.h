// The response in dB of one external-device filter or crossover edge over a
// frequency grid, computed by the analyzer when the device's plug-in leaves
// it to the host. Type codes are the plug-ins' (bell, shelves, edges).
#pragma once

namespace filter_response {

constexpr int kBell = 0x10000;
constexpr int kHighShelf = 0x20000;
constexpr int kLowShelf = 0x40000;
constexpr int kHighPassEdge = 0x100000;
constexpr int kLowPassEdge = 0x200000;

// Fills out[0..points-1] for the frequencies grid[]; false (out untouched)
// for a type code without a known response.
bool Compute(double frequency, double gain, double bandwidth, int typeCode, const double* grid, int points,
             double* out);

}  // namespace filter_response
