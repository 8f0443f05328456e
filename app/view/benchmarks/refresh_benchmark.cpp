// One full refresh of the view at 1920 x 1080: both graphs redrawn off screen
// and copied to their windows, in spectrum mode (RTA over the control graph,
// in fine resolution and in third-octave bars) and in transfer mode
// (magnitude over phase), with live data of the loopback card in every trace.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "band_table.h"
#include <katesting/process_registry.h>
#include "third_octave_bands.h"
#include "view_rig.h"

#include <katesting/ui_driver.h>
#include <win32/mm.h>

namespace {

enum Display { kSpectrum, kTransfer, kBands };

struct Rig : ViewRig {
  explicit Rig(int display) {
    const bool transfer = display == kTransfer;
    if (display == kBands) traceHost.band = &bands;
    setenv(W32_LOOPBACK_ENV, "gain_db=-6,noise_db=-90", 1);
    if (!StartView(WS_POPUP | WS_VISIBLE, RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080})) std::abort();
    app.m_average0rta = app.m_average1rta = app.m_averageT = 1;
    rig.Play(noiseFrames(48000 * 4, 8192, 12000), 48000);
    live.SetMode(transfer ? CKaInput::kModeTransfer : CKaInput::kModeSpectrum);
    live.setFFT(48000, 8192, 4096);
    app.m_bRunning = 1;
    if (transfer) {
      app.m_programMode = 2;
      app.m_xferPane[0] = 5;
      app.m_xferPane[1] = 0;
      view->newRunMode();
      view->togglePhase();  // magnitude over phase, live phase bound
    } else {
      app.m_specPane[0] = 1;
      app.m_specPane[1] = 4;
      view->newRunMode();
    }
    katesting::PumpPending();
    for (int i = 0; i < 6; ++i) {
      rig.Run(live, 200, false);
      view->Update(0);
    }
  }
  ~Rig() { StopView(); }

  BandTable bands = ThirdOctaves();
};

void FullRefresh(benchmark::State& state) {
  const int display = static_cast<int>(state.range(0));
  const bool transfer = display == kTransfer;
  Rig rig(display);
  // Every live curve of the mode is bound and has data.
  Graphs* g1 = rig.view->GetGraph1();
  Graphs* g2 = rig.view->GetGraph2();
  const bool bound = transfer ? g1->TraceSet(1) && g2->TraceSet(10) : g1->TraceSet(0) && g1->TraceSet(1);
  const bool bars = WGGetPlotType(g1->Desc(), g1->TracePlot(0)) == 6;
  if (!bound || !rig.live.HasNewData() || bars != (display == kBands)) {
    state.SkipWithError("the live traces are not bound");
    return;
  }
  for (auto _ : state) {
    rig.view->InvalidateExtent();
    rig.view->Update(1);
  }
  state.SetLabel(transfer ? "transfer: magnitude and phase"
                           : display == kBands ? "spectrum: RTA in third-octave bars and control"
                                               : "spectrum: RTA and control");
}

}  // namespace

// Five repetitions: the median stands for a refresh on a machine others use too.
BENCHMARK(FullRefresh)
    ->Arg(kSpectrum)
    ->Arg(kTransfer)
    ->Arg(kBands)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
