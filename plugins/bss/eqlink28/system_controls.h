// What the System Control dialog shows of one side of the processor, in the
// dialog's own units: delays in ms, phase in degrees, crossover frequencies
// as text (a number or "Out"), combo indexes, limit in dBu, gain in dB.
#pragma once

#include <array>
#include <string>

namespace jbl {

struct OutputControls {
  double delayMs = 0;
  int phaseDegrees = 0;  // outputs A to C only
  std::string loFreq, hiFreq;
  int loSlope = 0, hiSlope = 0;
  int polarity = 0;  // 0 "Inv", 1 "Norm"
  double limitDbu = 0;
  double gainDb = 0;
  bool mute = false;
  bool operator==(const OutputControls&) const = default;
};

struct SideControls {
  bool linked = false;
  bool monoLo = false;
  double mainDelayMs = 0;
  std::array<OutputControls, 4> outputs;
  bool operator==(const SideControls&) const = default;
};

}  // namespace jbl
