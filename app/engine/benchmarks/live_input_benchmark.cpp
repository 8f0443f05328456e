// One frame of the live input on the loopback card, from the completed
// wave-in buffers to the averaged transfer function: the buffers taken from
// the driver, the held window converted to samples, the input levels, the
// channel spectra and the transfer analysis. Narrow band at FFT 65536, and
// fixed points per octave. The card's own work (moving the clock) is not timed.
#include <benchmark/benchmark.h>

#include <string>

#include "data_window.h"
#include "live_rig.h"

namespace {

void LiveTransferFrame(benchmark::State& state) {
  const int fft = int(state.range(0));
  constexpr unsigned kRate = 48000;
  LiveRig rig;
  rig.host.octaves.initializeoctaves((std::string(KA_PROGRAM_DIR) + "/").c_str(), nullptr);
  AnalysisSettings& s = rig.host.settings;
  s.averageT = 16;
  s.unwrap = s.groupDelay = true;
  rig.Play(noiseFrames(120 * int(kRate), 0, 6000), kRate);
  CMMInput input(&rig.host);
  input.SetMode(CKaInput::kModeTransferInverted);
  input.SetWindowType(kWindowHanning);
  if (input.setFFT(kRate, fft, uint16_t(fft == 0xFFFF ? 0 : fft / 2)) != 0) {
    state.SkipWithError("setFFT failed");
    return;
  }
  input.NewAverage(&s.averageT, 0, s.expFactorT, 1);
  input.NewAverage(&s.averageT, 1, s.expFactorT, 1);
  // Until the first frame is held.
  while (!input.HasNewData()) rig.Run(input, 10, true, 10);
  // Each frame waits for four new buffers of 2048 samples.
  const int frameMs = int(4 * 2048 * 1000 / kRate) + 1;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    W32ClockAdvance(uint64_t(frameMs));
    state.ResumeTiming();
    rig.Pump(input);
    frames += input.Process();
  }
  state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(LiveTransferFrame)->Arg(65536)->Arg(0xFFFF)->Unit(benchmark::kMillisecond);
