// Playing and recording on the loopback card under the manual clock, for the tests.
#pragma once

#include <vector>

#include <katesting/message_window.h>

namespace mmtest {

struct Capture {
  std::vector<double> left, right;  // recorded samples, full scale 1.0
  std::vector<MSG> messages;        // the driver messages of the run, in queue order
  HWAVEIN in = nullptr;
  HWAVEOUT out = nullptr;
  std::vector<WAVEHDR> inHeaders;   // the recording buffers (their data is gone)
};

// Opens both directions of the loopback card with 24-bit stereo at `rate`
// and window callbacks, plays `played` (interleaved stereo, full scale 1.0;
// may be empty) in one buffer, records `ms` in buffers of `bufferMs`, moving
// the manual clock in steps of `stepMs`, then closes both devices.
Capture PlayAndRecord(const std::vector<double> &played, DWORD rate, int ms, int bufferMs, int stepMs);

// Pink noise (the sum of octave-spaced random steps), interleaved stereo, same on both channels.
std::vector<double> PinkNoise(size_t frames, double peak);
std::vector<double> Sine(size_t frames, double hz, DWORD rate, double peak);

double Rms(const std::vector<double> &x, size_t from);

}  // namespace mmtest
