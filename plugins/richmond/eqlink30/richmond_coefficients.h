// The matrix takes every EQ band as the five coefficients of a second-order
// section in 24-bit fixed point, designed here at 48 kHz. The setters move a
// band's parameter only as far as its coefficients stay representable.
#pragma once

#include <cstdint>

#include "richmond_model.h"

namespace richmond {

// The five coefficients in the order they are sent ("a2", "a1", "a0", "b1", "b0").
struct Coefficients {
  int32_t c[5] = {};
  bool operator==(const Coefficients&) const = default;
};

constexpr int32_t kUnity = 8388607;  // 2^23 - 1

// True (and out written) when every coefficient of the band lies within +-2.
// A band type without a design (other than 1, 2, 3) is never representable.
bool ComputeCoefficients(int type, double frequency, double width, double gain, Coefficients* out);
inline bool ComputeCoefficients(const RichmondFilter& f, Coefficients* out) {
  return ComputeCoefficients(f.type, f.frequency, f.width, f.gain, out);
}

// Setters of one parameter. With search the stored value is the
// representable value nearest to the target on the way from the current one
// (the current one itself when none is); without, the target is stored.
void SetFilterFreq(RichmondFilter* f, double hz, bool search);
void SetFilterWidth(RichmondFilter* f, double width, bool search);
void SetFilterGain(RichmondFilter* f, double db, bool search);
void SetFilterOctaves(RichmondFilter* f, double octaves, bool search);
// The type; with recheck the gain is set again with the search.
void SetFilterType(RichmondFilter* f, int type, bool recheck);

// The parametric band a set of coefficients amounts to (for the protocol log).
struct FilterGuess {
  double frequency = 0, width = 0, gain = 0;
};
FilterGuess CoefficientsToFilter(const Coefficients& k);

}  // namespace richmond
