// One frame of the SPL history at 1920 x 1080: a new reading taken into the
// ring, its column drawn into the history's image and the plot copied to the
// graph's window, with the history just begun and with all of its 1,500
// readings held, as solid bars and as a line. A frame costs the same however
// many readings the history holds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "view_rig.h"

#include <katesting/ui_driver.h>
#include <spl_host.h>
#include <spl_meter.h>
#include <win32/mm.h>

namespace {

// The meter's surroundings: flat weighting, no read-out, no logs.
class QuietSplHost : public CSplHost {
public:
  const AnalysisSettings& Settings() override { return settings; }
  uint32_t TickCount() override { return 0; }
  int64_t NowSeconds() override { return 0; }
  LocalDateTime LocalTime() override { return {}; }
  bool SplDisplaySuppressed() override { return true; }
  void ShowSplLabel(const char*, bool) override {}
  void ShowSplValue(const char*, bool) override {}
  bool TimedLeqRunning() override { return false; }
  FILE* OpenAppend(const char*) override { return nullptr; }
  void ShowMessage(const char*) override {}
  AnalysisSettings settings;
};

constexpr int kFrames = 1500;
constexpr int kBins = 513;

struct Rig : ViewRig {
  explicit Rig(bool solid) {
    setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
    if (!StartView(WS_POPUP | WS_VISIBLE, RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080})) std::abort();
    splHost.settings.splType = 2;     // flat
    splHost.settings.splAveraged = 2;  // no time weighting: each reading is its frame's
    app.m_pSplMeter = std::make_unique<CSplMeter>(&splHost);
    app.m_engDB = 120.0f;
    app.m_splHistoryMinDb = 40.0;
    app.m_splHistoryMaxDb = 120.0;
    app.m_splHistoryFrames = kFrames;
    app.m_bSolidSplHistory = solid ? 1 : 0;
    app.m_specPane[0] = 3;
    app.m_specPane[1] = 0;
    view->newRunMode();
    katesting::PumpPending();
  }
  ~Rig() { StopView(); }

  // A new frame at a level between 60 and 100 dB, as the meter takes it.
  void Measure() {
    const double level = std::uniform_real_distribution<double>(60.0, 100.0)(random);
    power.assign(kBins, std::pow(10.0, level / 10.0) / (kBins - 1));
    app.m_pSplMeter->UpdateSpl(power.data(), kBins, 48000.0, false, true);
  }

  QuietSplHost splHost;
  std::mt19937 random{7};
  std::vector<double> power;
};

enum Fill { kEmpty, kFull };

void SplHistoryFrame(benchmark::State& state) {
  const bool solid = state.range(0) != 0;
  const bool full = state.range(1) == kFull;
  Rig rig(solid);
  CKaView& view = *rig.view;
  SplHistoryImage& h = view.history.spl;
  if (h.ring.size() != static_cast<size_t>(kFrames) || !h.bitmap) {
    state.SkipWithError("the SPL history has no image of 1,500 columns");
    return;
  }
  // A full history: every column holds a reading before the first timed frame.
  if (full) {
    for (int i = 0; i < kFrames; ++i) {
      rig.Measure();
      view.plotLiveSPLHist(1);
    }
  }
  int drawn = 0;
  for (auto _ : state) {
    // An empty history starts again now and then, before it holds more than a tenth of its length.
    if (!full && ++drawn == kFrames / 10) {
      state.PauseTiming();
      view.allocSplHistory();
      drawn = 0;
      state.ResumeTiming();
    }
    rig.Measure();
    view.plotLiveSPLHist(1);
  }
  if (full && h.filled != kFrames) state.SkipWithError("the history was not kept full");
  state.SetLabel(std::string(solid ? "solid" : "line") + (full ? ", full history" : ", empty history"));
}

}  // namespace

// Five repetitions: the median stands for a frame on a machine others use too.
BENCHMARK(SplHistoryFrame)
    ->ArgsProduct({{1, 0}, {kEmpty, kFull}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
