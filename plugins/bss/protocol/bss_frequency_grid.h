// The 1/20-octave frequency grid of the BSS-family processors: index 5 to
// 200 runs from 18.58 Hz to 16000 Hz, each octave the base table 4141..16000
// divided by a power of two (the divisions kept exact).
#pragma once

namespace bss {

// Frequency of grid index 5..200 (other indexes are the caller's to handle).
float GridFrequency(int index);

}  // namespace bss
