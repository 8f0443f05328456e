// One full refresh of the view at 1920 x 1080: both graphs redrawn off screen
// and copied to their windows, in spectrum mode (RTA over the control graph)
// and in transfer mode (magnitude over phase), with live data of the loopback
// card in every trace.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Graphs.h"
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

struct Rig {
  explicit Rig(bool transfer) {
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

  CKaApp app;
  LiveRig rig;
  CMMInput live{&rig.host};
  AppTraceHost traceHost{app};
  std::unique_ptr<CKaTrace> traces[kDisplaySlots];
  CWnd frame;
  CKaView* view = nullptr;
};

void FullRefresh(benchmark::State& state) {
  Rig rig(state.range(0) != 0);
  for (auto _ : state) {
    rig.view->InvalidateExtent();
    rig.view->Update(1);
  }
  state.SetLabel(state.range(0) ? "transfer: magnitude and phase" : "spectrum: RTA and control");
}

}  // namespace

BENCHMARK(FullRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
