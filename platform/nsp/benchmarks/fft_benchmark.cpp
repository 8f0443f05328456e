// Times the kit's forward real transform at orders 10 to 17 and, when the
// comparison library is present, the same transform done by it.
#include <benchmark/benchmark.h>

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

// The kit's transform as the engine calls it: tables built and released every time.
void BM_KitRealForwardWithTableRelease(benchmark::State &state) {
  const int order = int(state.range(0));
  const size_t n = size_t(1) << order;
  std::vector<double> x = TestSignal(n);
  for (auto _ : state) {
    nspdRealFftl(x.data(), order, NSP_Forw | NSP_OutRCPack);
    nspdRealFftl(nullptr, order, NSP_Free);
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_KitRealForwardWithTableRelease)->Arg(16)->Unit(benchmark::kMicrosecond);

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
#endif

}  // namespace
