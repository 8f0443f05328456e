// Times the kit's forward real transform at orders 10 to 17 and, when the
// comparison library is present, the same transform done by it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "tqnsp.h"

#ifdef KA_HAVE_FFTW3
#include <fftw3.h>
#endif

namespace {

std::vector<double> TestSignal(size_t n) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = std::sin(0.001 * double(i * i % 7919)) + 0.25;
  return x;
}

void BM_KitRealForward(benchmark::State &state) {
  const int order = int(state.range(0));
  const size_t n = size_t(1) << order;
  const std::vector<double> signal = TestSignal(n);
  std::vector<double> x(n);
  nspdRealFftl(nullptr, order, NSP_Init);
  for (auto _ : state) {
    state.PauseTiming();
    x = signal;
    state.ResumeTiming();
    nspdRealFftl(x.data(), order, NSP_Forw | NSP_OutRCPack);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_KitRealForward)->DenseRange(10, 17)->Unit(benchmark::kMicrosecond);

#ifdef KA_HAVE_FFTW3
// The comparison: an out-of-place real-to-complex plan measured for the size.
void BM_ComparisonRealForward(benchmark::State &state) {
  const int order = int(state.range(0));
  const size_t n = size_t(1) << order;
  double *in = fftw_alloc_real(n);
  fftw_complex *out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(int(n), in, out, FFTW_MEASURE);
  const std::vector<double> signal = TestSignal(n);
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(signal.begin(), signal.end(), in);
    state.ResumeTiming();
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
BENCHMARK(BM_ComparisonRealForward)->DenseRange(10, 17)->Unit(benchmark::kMicrosecond);

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The kit's time over the comparison's at one size, from interleaved pairs in
// this thread: each pair times one comparison transform and one kit transform,
// each on a freshly copied input; one round adds up kRoundPairs pairs and gives
// one ratio. The counter "ratio" is the median over the rounds, so that a burst
// of other load on the machine moves only a few of them. The kit must hold
// "ratio" at or under 1.0 at every size. Both results are checked to agree.
// Pinning the benchmark to one core (taskset) steadies the figures further.
void BM_KitOverComparison(benchmark::State &state) {
  constexpr int kRoundPairs = 16;
  const int order = int(state.range(0));
  const size_t n = size_t(1) << order;
  double *in = fftw_alloc_real(n);
  fftw_complex *out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(int(n), in, out, FFTW_MEASURE);
  const std::vector<double> signal = TestSignal(n);
  std::vector<double> x(n);
  nspdRealFftl(nullptr, order, NSP_Init);
  std::vector<double> ratios;
  for (auto _ : state) {
    double kit = 0.0, comparison = 0.0;
    for (int pair = 0; pair < kRoundPairs; ++pair) {
      std::copy(signal.begin(), signal.end(), in);
      double start = Seconds();
      fftw_execute(plan);
      comparison += Seconds() - start;
      std::copy(signal.begin(), signal.end(), x.begin());
      start = Seconds();
      nspdRealFftl(x.data(), order, NSP_Forw | NSP_OutRCPack);
      kit += Seconds() - start;
    }
    benchmark::DoNotOptimize(x.data());
    if (comparison > 0.0) ratios.push_back(kit / comparison);
  }
  // RCPack: [R0, R1, I1, ..., R(n/2)]; the comparison gives bins 0..n/2 as pairs.
  double worst = std::fabs(x[0] - out[0][0]) + std::fabs(x[n - 1] - out[n / 2][0]);
  for (size_t k = 1; k < n / 2; ++k)
    worst = std::max(worst, std::fabs(x[2 * k - 1] - out[k][0]) + std::fabs(x[2 * k] - out[k][1]));
  if (worst > 1e-9 * double(n)) state.SkipWithError("the transforms disagree");
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
  }
  state.counters["rounds"] = double(ratios.size());
  // The machine's load beside the figure: other work on the machine moves it.
  double load[1] = {0.0};
  if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
BENCHMARK(BM_KitOverComparison)->DenseRange(10, 17)->MinTime(1.0)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
