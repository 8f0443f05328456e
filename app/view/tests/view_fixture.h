// The view in a plain frame window on the headless display, with the live
// input on the loopback sound card under the manual clock and the 17 display
// traces in the application's table.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Graphs.h"
#include "KaApp.h"
#include "KaView.h"
#include "Page1.h"
#include "fake_trace_host.h"
#include "ka_trace.h"
#include "live_rig.h"
#include "temp_registry.h"

// The traces' host answers the mode from the application.
class AppTraceHost : public FakeTraceHost {
public:
  explicit AppTraceHost(CKaApp& app) : app(app) {}
  bool IsTransferMode() override { return app.IsTransferMode() != 0; }
  CKaApp& app;
};

class ViewFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the live input at rate and FFT size in the given input mode.
  void OpenLive(int mode, unsigned rate = 48000, int fft = 4096);
  // Lets ms of audio arrive (the frame's wave-in pump), then one timer refresh.
  void Tick(int ms);
  Graphs* G1() { return view->GetGraph1(); }
  Graphs* G2() { return view->GetGraph2(); }
  CKaTrace* T(int slot) { return traces[slot].get(); }

  CKaApp app;
  LiveRig rig;
  CMMInput live{&rig.host};
  AppTraceHost traceHost{app};
  std::unique_ptr<CKaTrace> traces[kDisplaySlots];
  CWnd frame;
  CKaView* view = nullptr;
};
