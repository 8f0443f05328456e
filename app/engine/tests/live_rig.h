// The loopback sound card under the manual clock with a live input on it: a
// window for the driver messages, a player on the card's output, and the
// frame's pump that hands every wave-in message to the input.
#pragma once

#include <cstdint>
#include <vector>

#include <katesting/ui_driver.h>

#include "fake_live_host.h"
#include "mm_input.h"

class LiveRig {
 public:
  LiveRig();
  ~LiveRig();

  // Plays interleaved 16-bit stereo frames at rate on the card's output, in
  // one buffer (the card plays it once).
  bool Play(const std::vector<int16_t>& frames, unsigned rate);
  // Moves the clock by ms in steps of stepMs, pumping after each step; with
  // process set, runs the input's Process after each step. Returns the frames
  // processed.
  int Run(CMMInput& input, int ms, bool process, int stepMs = 5);
  // Hands every waiting wave-in message to the input; other messages are dropped.
  void Pump(CMMInput& input);

  FakeLiveHost host;

 private:
  katesting::ManualClock clock{0};  // the rig's recordings start at time 0
  HWND window = nullptr;
  HWAVEOUT out = nullptr;
  WAVEHDR outHeader{};
  std::vector<int16_t> outData;
};

// Signals, interleaved stereo with the same samples on both channels.
std::vector<int16_t> toneFrames(int frames, double cyclesPerSample, double amplitude);
// White noise repeating every period frames (period 0: never repeats).
std::vector<int16_t> noiseFrames(int frames, int period, double amplitude);
