/*
 * Computes the four value tables by formula instead of storing them, and turns a value back into
 * an index by searching the same formula between the table's first and last index.
 */
#include "value_tables.h"

#include <nearest_index.h>

#include <cmath>

namespace varicurve {

// The exponent is index + 1, so entry 0 is already one step above 20 Hz, at 20.67 Hz.
float FreqOf(int index) { return static_cast<float>(20.0 * std::pow(1.033445, index + 1)); }
float BandwidthOf(int index) { return static_cast<float>((index + 1) * 0.1); }
float GainOf(int index) { return index == 0 ? kNotchValue : static_cast<float>((index - 31) * 0.5); }
float OutputGainOf(int index) { return index == 0 ? kMuteValue : static_cast<float>((index - 25) * 0.5); }

int FreqToIndex(float hz) { return plugin::NearestIndex(hz, 0, kFreqSteps - 1, FreqOf); }
int BandwidthToIndex(float octaves) { return plugin::NearestIndex(octaves, 0, kBandwidthSteps - 1, BandwidthOf); }

// Below the lowest real step the gain is the notch (index 0), the output muted.
int GainToIndex(float db) { return db < GainOf(1) ? 0 : plugin::NearestIndex(db, 1, kGainSteps - 1, GainOf); }
// Entry 0 holds a marker, not a level, so the search starts at 1: -12.25 dB mutes, -12 dB gives
// index 1.
int OutputGainToIndex(float db) {
  return db < OutputGainOf(1) ? 0 : plugin::NearestIndex(db, 1, kOutputSteps - 1, OutputGainOf);
}

}  // namespace varicurve
