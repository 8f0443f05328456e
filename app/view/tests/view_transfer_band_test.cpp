// In transfer mode a data tick draws again only the rows the magnitude and
// phase traces reach, now and last time, and leaves the picture a full
// refresh draws.
#include "view_fixture.h"

#include <katesting/ui_driver.h>
#include <win32/mm.h>

#include <cstdlib>
#include <vector>

namespace {

class ViewTransferBandTest : public ViewFixture {
 protected:
  // The system under test 6 dB down with noise on its output: the traces
  // move from one tick to the next.
  void StartTransfer(const char* loopback, bool spline) {
    setenv(W32_LOOPBACK_ENV, loopback, 1);
    constexpr int kFft = 4096;
    ASSERT_TRUE(rig.Play(noiseFrames(48000 * 4, kFft, 12000), 48000));
    rig.host.settings.smoothingType = 0;
    app.m_averageT = 1;
    app.m_xferPane[0] = 5;
    app.m_xferPane[1] = 6;
    OpenLive(CKaInput::kModeTransfer, 48000, kFft);
    app.m_programMode = 2;
    view->newRunMode();
    view->togglePhase();
    view->togglePhase();  // the phase pane closes and opens again: live phase bound
    for (Graphs* g : {G1(), G2()})
      for (int slot : {1, 10})
        if (g->TraceSet(slot)) WGToggleSpline(g->Desc(), g->TracePlot(slot), spline ? 1 : 0);
    for (int i = 0; i < 4; ++i) Tick(100);
  }
};

TEST_F(ViewTransferBandTest, ADataTickLeavesThePictureOfAFullRefresh) {
  struct Case {
    const char* name;
    const char* loopback;
    bool spline;
  };
  const Case cases[] = {
      {"noisy lines", "gain_db=-6,noise_db=-12", false},
      {"noisy splines", "gain_db=-6,noise_db=-12", true},
      {"a resonance", "gain_db=-6,noise_db=-30,eq_db=12,eq_hz=1000,eq_q=4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTransfer(c.loopback, c.spline);
    ASSERT_TRUE(app.IsTransferMode());
    ASSERT_TRUE(G1()->IsMagnitude() && G2()->IsPhase());
    for (int round = 0; round < 4; ++round) {
      Tick(100);
      const std::vector<COLORREF> magnitude = PlotPicture(G1()), phase = PlotPicture(G2());
      view->InvalidateExtent();
      view->Update(1);
      EXPECT_TRUE(magnitude == PlotPicture(G1())) << "round " << round;
      EXPECT_TRUE(phase == PlotPicture(G2())) << "round " << round;
    }
  }
}

// A pixel near the top of each plot, far from the traces, is left alone by a
// data tick; a forced refresh draws it again.
TEST_F(ViewTransferBandTest, ADataTickLeavesRowsTheTracesDoNotReach) {
  StartTransfer("gain_db=-6,noise_db=-40", false);
  const COLORREF marker = RGB(1, 2, 3);
  for (Graphs* g : {G1(), G2()}) {
    SCOPED_TRACE(g->IsPhase() ? "phase" : "magnitude");
    Tick(100);
    RECT plot{};
    PlotPicture(g, &plot);
    HWND window = WGGetGraphWindow(g->Desc());
    const POINT mark{plot.left + 5, plot.top + 3};
    const COLORREF plotColour = katesting::WindowPixel(window, mark.x, mark.y);
    HDC dc = GetDC(window);
    SetPixel(dc, mark.x, mark.y, marker);
    ReleaseDC(window, dc);
    Tick(100);
    EXPECT_EQ(katesting::WindowPixel(window, mark.x, mark.y), marker);
    view->InvalidateExtent();
    view->Update(1);
    EXPECT_EQ(katesting::WindowPixel(window, mark.x, mark.y), plotColour);
  }
}

}  // namespace
