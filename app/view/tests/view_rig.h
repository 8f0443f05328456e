// The view in a plain frame window on the headless display, with the live
// input on the loopback sound card and the display traces in the
// application's table: what the view's tests and its benchmark start from.
#pragma once

#include <memory>

#include "Graphs.h"
#include "KaApp.h"
#include "KaView.h"
#include "fake_trace_host.h"
#include "ka_trace.h"
#include "live_rig.h"

// The traces' host answers the mode from the application.
class AppTraceHost : public FakeTraceHost {
public:
  explicit AppTraceHost(CKaApp& app) : app(app) {}
  bool IsTransferMode() override { return app.IsTransferMode() != 0; }
  CKaApp& app;
};

struct ViewRig {
  // Default settings in narrow band, the traces in the table, then the frame
  // (at `frameRect` with `frameStyle`) and the view in it, initialised; false
  // when a window could not be made.
  bool StartView(DWORD frameStyle, const RECT& frameRect, const RECT& viewRect);
  // Destroys the windows and empties the application's tables again.
  void StopView();

  CKaApp app;
  LiveRig rig;
  CMMInput live{&rig.host};
  AppTraceHost traceHost{app};
  std::unique_ptr<CKaTrace> traces[kDisplaySlots];
  CWnd frame;
  CKaView* view = nullptr;
};
