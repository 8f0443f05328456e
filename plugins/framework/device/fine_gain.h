// The 0.2 dB fine-gain grid of the later plug-ins: index 0..150 is
// (index - 75) x 0.2 dB, -15.0 to +15.0 dB; a gain takes the nearest index,
// half-way between two steps the upper one.
#pragma once

#include "nearest_index.h"

namespace plugin {

constexpr int kFineGainHi = 150, kFineGainZero = 75;

inline float IndexToFineGain(int index) { return static_cast<float>((index - kFineGainZero) * 0.2); }
inline int FineGainToIndex(float db) { return NearestIndex(db, 0, kFineGainHi, IndexToFineGain); }

}  // namespace plugin
