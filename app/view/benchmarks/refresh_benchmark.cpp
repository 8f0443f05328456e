// One full refresh of the view at 1920 x 1080: both graphs redrawn off screen
// and copied to their windows, in spectrum mode (RTA over the control graph,
// in fine resolution and in third-octave bars) and in transfer mode
// (magnitude over phase), with live data of the loopback card in every trace.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Graphs.h"
#include "band_table.h"
#include "third_octave_bands.h"
#include "KaApp.h"
#include "KaView.h"
#include "fake_trace_host.h"
#include "ka_trace.h"
#include "live_rig.h"
#include "temp_registry.h"

#include <katesting/ui_driver.h>
#include <win32/mm.h>

namespace {

class AppTraceHost : public FakeTraceHost {
public:
  explicit AppTraceHost(CKaApp& app) : app(app) {}
  bool IsTransferMode() override { return app.IsTransferMode() != 0; }
  CKaApp& app;
};

enum Display { kSpectrum, kTransfer, kBands };

struct Rig {
  explicit Rig(int display) {
    const bool transfer = display == kTransfer;
    if (display == kBands) traceHost.band = &bands;
    setenv(W32_LOOPBACK_ENV, "gain_db=-6,noise_db=-90", 1);
    app.SelectConfig(nullptr);
    app.m_config.RemoveSubKey(nullptr, "DuriRova");
    app.InitSettings();
    app.m_bStarted = 1;
    app.m_xScale = app.m_xScaleT = 0;
    app.m_average0rta = app.m_average1rta = app.m_averageT = 1;
    traceHost.live = &live;
    for (int i = 0; i < kDisplaySlots; ++i) {
      traces[i] = std::make_unique<CKaTrace>(&traceHost);
      traces[i]->colour = static_cast<int32_t>(app.m_pCurrentScheme->m_colors[CKaView::traceColorIndex(i)]);
      app.m_pTraces[i] = traces[i].get();
    }
    app.m_pInputs[0] = &live;
    frame.CreateEx(0, CWnd::GetDefaultClassName(), "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr);
    view = new CKaView;
    view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1920, 1080}, &frame, 0xE900);
    view->OnInitialUpdate();
    katesting::PumpPending();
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
  ~Rig() {
    view->DestroyWindow();
    frame.DestroyWindow();
    live.reset();
    for (CKaTrace*& t : app.m_pTraces) t = nullptr;
    app.m_pInputs[0] = nullptr;
  }

  BandTable bands = ThirdOctaves();
  CKaApp app;
  LiveRig rig;
  CMMInput live{&rig.host};
  AppTraceHost traceHost{app};
  std::unique_ptr<CKaTrace> traces[kDisplaySlots];
  CWnd frame;
  CKaView* view = nullptr;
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

BENCHMARK(FullRefresh)->Arg(kSpectrum)->Arg(kTransfer)->Arg(kBands)->Unit(benchmark::kMillisecond);
