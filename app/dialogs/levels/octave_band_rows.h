// Which bands of the 1/24-octave table the power comparator's octave choice
// lists: those whose centre lies in the octave its label names, "(1) 16 Hz -
// 31.5 Hz" up to "(11) 16 kHz - 20.1 kHz" (the last one open upwards).
#pragma once

#include <vector>

namespace octave_rows {

constexpr int kOctaves = 11;
constexpr int kRows = 24;

// The band numbers (indices into centres) of octave 0 .. kOctaves - 1, rising,
// at most kRows of them.
std::vector<int> BandsOfOctave(const std::vector<double>& centres, int octave);

}  // namespace octave_rows
