// In transfer mode a data tick draws again only the rows the magnitude and
// phase traces reach, now and last time, and leaves the picture a full
// refresh draws.
#include "view_fixture.h"

#include <win32/mm.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Case {
  const char* name;
  const char* loopback;    // the system under test as the loopback card simulates it
  bool spline;             // the traces drawn as splines
  double low, high;        // where the transfer function lies at 1 kHz (dB)
};

class ViewTransferBandTest : public ViewFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // The source 24 dB down every other 250 ms: against the noise on the
  // system's output the traces are smooth one tick and rough the next, and
  // a tick's band must take away what the one before drew.
  void StartTransfer(const char* loopback, bool spline) {
    setenv(W32_LOOPBACK_ENV, loopback, 1);  // taken when the input opens
    std::vector<int16_t> frames = noiseFrames(48000 * 4, 4096, 12000);
    for (size_t i = 0; i < frames.size(); ++i)
      if (i / 2 / 12000 % 2) frames[i] = static_cast<int16_t>(frames[i] / 16);
    ASSERT_TRUE(rig.Play(frames, 48000));
    OpenTransfer();
    ASSERT_TRUE(G1()->IsMagnitude() && G2()->IsPhase());
    for (Graphs* g : {G1(), G2()})
      for (int slot : {1, 10})
        if (g->TraceSet(slot)) WGToggleSpline(g->Desc(), g->TracePlot(slot), spline ? 1 : 0);
    for (int i = 0; i < 6; ++i) Tick(100);  // into a loud stretch
  }
  // The live transfer function at 1 kHz (dB).
  double At1k() {
    size_t nearest = 0;
    for (size_t k = 1; k < T(1)->numPoints; ++k)
      if (std::abs(T(1)->x[k] - 1000) < std::abs(T(1)->x[nearest] - 1000)) nearest = k;
    return T(1)->y[nearest];
  }
};

TEST_P(ViewTransferBandTest, ADataTickLeavesThePictureOfAFullRefresh) {
  const Case& c = GetParam();
  StartTransfer(c.loopback, c.spline);
  ASSERT_GT(At1k(), c.low);
  ASSERT_LT(At1k(), c.high);
  for (int round = 0; round < 6; ++round) {
    Tick(100);
    const std::vector<COLORREF> magnitude = PlotPicture(G1()), phase = PlotPicture(G2());
    view->InvalidateExtent();
    view->Update(1);
    EXPECT_TRUE(magnitude == PlotPicture(G1())) << "round " << round;
    EXPECT_TRUE(phase == PlotPicture(G2())) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, ViewTransferBandTest,
                         ::testing::Values(Case{"lines", "gain_db=-6,noise_db=-50", false, -9, -3},
                                           Case{"splines", "gain_db=-6,noise_db=-50", true, -9, -3},
                                           Case{"resonance", "gain_db=-6,noise_db=-30,eq_db=12,eq_hz=1000,eq_q=4",
                                                false, 1, 14}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(ViewFixture, ATransferDataTickLeavesRowsTheTracesDoNotReach) {
  setenv(W32_LOOPBACK_ENV, "gain_db=-6,noise_db=-40", 1);
  ASSERT_TRUE(rig.Play(noiseFrames(48000 * 2, 4096, 12000), 48000));
  OpenTransfer();
  for (int i = 0; i < 4; ++i) Tick(100);
  for (Graphs* g : {G1(), G2()}) {
    SCOPED_TRACE(g->IsPhase() ? "phase" : "magnitude");
    ExpectADataTickLeavesTheTopRow(g);
  }
}

}  // namespace
