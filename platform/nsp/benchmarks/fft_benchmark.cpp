// Times the kit's forward real transform at orders 10 to 17 and, when the
// comparison library is present, the same transform done by it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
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

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The kit's time over the comparison's, both timed in turns in this thread (its
// processor time, which other load on the machine disturbs least); the counter
// "ratio" is the figure to hold under 1.3. Both results are checked to agree.
void BM_KitOverComparison(benchmark::State &state) {
  const int order = int(state.range(0));
  const size_t n = size_t(1) << order;
  double *in = fftw_alloc_real(n);
  fftw_complex *out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(int(n), in, out, FFTW_MEASURE);
  const std::vector<double> signal = TestSignal(n);
  std::vector<double> x(n);
  nspdRealFftl(nullptr, order, NSP_Init);
  double kit = 0.0, comparison = 0.0;
  for (auto _ : state) {
    for (int round = 0; round < 8; ++round) {
      std::copy(signal.begin(), signal.end(), in);
      double start = ThreadSeconds();
      fftw_execute(plan);
      comparison += ThreadSeconds() - start;
      x = signal;
      start = ThreadSeconds();
      nspdRealFftl(x.data(), order, NSP_Forw | NSP_OutRCPack);
      kit += ThreadSeconds() - start;
    }
    benchmark::DoNotOptimize(x.data());
  }
  // RCPack: [R0, R1, I1, ..., R(n/2)]; the comparison gives bins 0..n/2 as pairs.
  double worst = std::fabs(x[0] - out[0][0]) + std::fabs(x[n - 1] - out[n / 2][0]);
  for (size_t k = 1; k < n / 2; ++k)
    worst = std::max(worst, std::fabs(x[2 * k - 1] - out[k][0]) + std::fabs(x[2 * k] - out[k][1]));
  if (worst > 1e-9 * double(n)) state.SkipWithError("the transforms disagree");
  state.counters["ratio"] = comparison > 0.0 ? kit / comparison : 0.0;
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
BENCHMARK(BM_KitOverComparison)->Arg(16)->Arg(17)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
