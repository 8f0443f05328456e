#pragma once

// The engine's no-data marker: a bin holding exactly this value has no value.
constexpr double kNoData = 100000.0;

// log10 x, with an exact zero replaced by 0.0000316 so that a zero power gives a
// finite level (about -45 dB in 10·log10, -90 dB in 20·log10). Negative
// arguments are not guarded.
double safeLog10(double x);
