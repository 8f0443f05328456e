/*
 * Drives a live input without real time or a running message loop. Play queues samples on the
 * card, then Run repeatedly moves the manual clock, pumps the wave-in messages into the input and
 * optionally lets it process. The tone and noise makers supply samples for Play.
 */
#include "live_rig.h"

#include <katesting/message_window.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

LiveRig::LiveRig() {
  window = katesting::MakeMessageWindow();
  host.window = window;
  host.fft.maxFftDb = host.fft.figureMaxFftDb(16);
  const char* bin = std::getenv("KA_BIN_DIR");
  if (bin) host.octaves.initializeoctaves((std::string(bin) + "/").c_str(), nullptr);
}

LiveRig::~LiveRig() {
  // The reset hands the queued buffer back first; a header still playing can be neither unprepared
  // nor left behind by a successful close.
  if (out) {
    waveOutReset(out);
    waveOutUnprepareHeader(out, &outHeader, sizeof outHeader);
    waveOutClose(out);
  }
  MSG m;
  // Leftover messages are dropped unread, because the input that owns their headers may already be
  // destroyed, as in a fixture that declares it after the rig.
  while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
  }
  DestroyWindow(window);
}

bool LiveRig::Play(const std::vector<int16_t>& frames, unsigned rate) {
  WAVEFORMATEX fmt{};
  fmt.wFormatTag = WAVE_FORMAT_PCM;
  fmt.nChannels = 2;
  fmt.nSamplesPerSec = rate;
  fmt.wBitsPerSample = 16;
  fmt.nBlockAlign = 4;
  fmt.nAvgBytesPerSec = rate * 4;
  if (waveOutOpen(&out, 0, &fmt, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
  // The driver reads the samples after this call returns, so they are copied into a member that
  // outlives playback.
  outData = frames;
  outHeader.lpData = reinterpret_cast<LPSTR>(outData.data());
  outHeader.dwBufferLength = DWORD(outData.size() * sizeof(int16_t));
  return waveOutPrepareHeader(out, &outHeader, sizeof outHeader) == MMSYSERR_NOERROR &&
         waveOutWrite(out, &outHeader, sizeof outHeader) == MMSYSERR_NOERROR;
}

void LiveRig::Pump(CMMInput& input) {
  MSG m;
  while (PeekMessageA(&m, window, 0, 0, PM_REMOVE))
    if (m.message == MM_WIM_DATA) input.OnWimData(reinterpret_cast<HWAVEIN>(m.wParam), reinterpret_cast<WAVEHDR*>(m.lParam));
}

int LiveRig::Run(CMMInput& input, int ms, bool process, int stepMs) {
  int frames = 0;
  for (int t = 0; t < ms; t += stepMs) {
    // The last step is cut to what remains: 12 ms in steps of 5 moves the clock by 5, 5 and 2.
    W32ClockAdvance(uint64_t(std::min(stepMs, ms - t)));
    Pump(input);
    if (process) frames += input.Process();
  }
  return frames;
}

// Nothing clamps the samples, so amplitude must stay within 32767 to fit 16 bits.
std::vector<int16_t> toneFrames(int frames, double cyclesPerSample, double amplitude) {
  std::vector<int16_t> x(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i)
    x[2 * i] = x[2 * i + 1] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * cyclesPerSample * i)));
  return x;
}

std::vector<int16_t> noiseFrames(int frames, int period, double amplitude) {
  // The fixed seed gives the same noise on every run.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-amplitude, amplitude);
  std::vector<int16_t> x(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    if (period > 0 && i >= period)
      x[2 * i] = x[2 * (i - period)];
    else
      x[2 * i] = int16_t(std::lround(u(rng)));
    x[2 * i + 1] = x[2 * i];
  }
  return x;
}
