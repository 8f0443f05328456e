// One transfer-mode frame of the analysis at FFT size 65536: the transform of
// both channels, the transfer function with a 16-frame moving average,
// coherence, smoothed, unwrapped phase and group delay.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "fake_analysis_host.h"

namespace {

void TransferProcess(benchmark::State& state) {
  constexpr int kSize = 65536;
  FakeAnalysisHost host;
  host.fft.figureMaxFftDb(16);
  host.timeWindowing = state.range(0) != 0;
  AnalysisSettings& s = host.settings;
  s.averageT = 16;
  s.averageTypeT = 1;
  s.smoothingType = 2;
  s.unwrap = true;
  s.groupDelay = true;
  SignalInput input(&host);
  input.SetMode(CKaInput::kModeTransfer);
  input.Open(48000, kSize);
  input.SetWindowType(2);
  input.NewAverage(&s.averageT, 0, s.expFactorT, s.averageTypeT);
  input.NewAverage(&s.averageT, 1, s.expFactorT, s.averageTypeT);

  std::mt19937 gen(1);
  std::normal_distribution<double> noise(0.0, 3000.0);
  std::vector<double> x(kSize), y(kSize);
  for (int i = 0; i < kSize; ++i) x[i] = noise(gen);
  for (int i = 0; i < kSize; ++i) y[i] = 0.5 * x[i] + 0.3 * x[(i + kSize - 7) % kSize] + 0.1 * noise(gen);
  for (int f = 0; f < 16; ++f) {  // fill the averages and the coherence ring
    input.Feed(y, x);
    input.Process();
    host.ms += 300;
  }
  for (auto _ : state) {
    input.Feed(y, x);
    benchmark::DoNotOptimize(input.Process());
    host.ms += 300;
  }
  state.SetLabel(host.timeWindowing ? "with time windowing" : "");
}

}  // namespace

BENCHMARK(TransferProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
