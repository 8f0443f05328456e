// One pass of the delay locator at FFT size 131072: a two-channel recording of
// one frame read, tapered, transformed, divided, transformed back and scaled.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "impulse_response.h"
#include "wave_file_writer.h"

namespace {

// Times computeImpulseResponse alone; making the noise and writing the file happen before the
// loop.
void LocatorPass(benchmark::State& state) {
  constexpr int kSize = 131072;
  constexpr int kDelay = 600;
  // The process id in the name keeps simultaneous runs from overwriting each other's recording.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("locator_bench_" + std::to_string(getpid()) + ".wav")).string();
  // The fixed seed gives the same noise on every run, so timings stay comparable.
  std::mt19937 gen(1);
  std::uniform_int_distribution<int> noise(-8000, 8000);
  std::vector<int16_t> ref(kSize + kDelay), frames(size_t(kSize) * 2);
  for (auto& v : ref) v = int16_t(noise(gen));
  // Channel 1 runs 600 samples ahead of channel 0, which is 12.5 ms at 48000 Hz; the extra kDelay
  // samples in ref keep i + kDelay in range.
  for (int i = 0; i < kSize; ++i) {
    frames[2 * size_t(i)] = ref[size_t(i)];
    frames[2 * size_t(i) + 1] = ref[size_t(i + kDelay)];
  }
  if (!WriteWaveFile(path, 2, 48000, frames)) {
    state.SkipWithError("cannot write the recording");
    return;
  }
  LocatorParams p;
  p.fftSize = kSize;
  p.frames = 1;
  ImpulseArrays impulse;
  for (auto _ : state) {
    // A failed pass leaves by break, not return, so that the recording is still removed below.
    if (computeImpulseResponse(path.c_str(), p, &impulse, nullptr) != ImpulseStatus::kOk) {
      state.SkipWithError("locator pass failed");
      break;
    }
    benchmark::DoNotOptimize(impulse.raw.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(LocatorPass)->Unit(benchmark::kMillisecond);

}  // namespace
