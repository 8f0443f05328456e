// The jump state handed over by the last run, applied by the start-up message
// when the command line held the jump switch.
#include "view_fixture.h"

#include <win32/mm.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "Graphs.h"
#include "ViewState.h"
#include "data_window.h"

namespace {

class JumpStateFixture : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The card's left input (the system) 6 dB below the right (the reference).
    setenv(W32_LOOPBACK_ENV, "gain_db=-6,noise_db=-200", 1);
    rig.host.running = false;  // the input records only when the view starts it
    rig.host.settings.smoothingType = 0;
    live.SetWindowType(kWindowNone);
    app.m_averageT = 1;
    app.m_average0rta = app.m_average1rta = 1;
    // Spectrum mode with the analyzer stopped, before start-up ends.
    OpenLive(CKaInput::kModeSpectrum, 48000, kFft);
    app.m_bRunning = 0;
    view->newRunMode();
    app.m_bStarted = 0;
  }

  // Stores the jump state the way the last run saved it and reads it back as
  // the settings load does.
  void StoreJumpState(const std::vector<std::pair<const char*, BOOL>>& values) {
    for (const auto& [name, on] : values) app.m_config.SetCfgBool("jumpState", name, on);
    app.LoadJumpState();
  }

  void StartUp(int jump) {
    app.m_cmdInfo.m_bJump = jump;
    ::SendMessage(view->GetSafeHwnd(), WM_KA_STARTUP, 0, 0);
  }

  static constexpr int kFft = 4096;
};

}  // namespace

TEST_F(JumpStateFixture, CapturingTransferWithPhaseComesUpRunning) {
  ASSERT_TRUE(rig.Play(noiseFrames(48000 * 3, kFft, 12000), 48000));
  StoreJumpState({{"capturing", 1}, {"transfer", 1}, {"phase", 1}, {"1rta20011227", 1}});
  StartUp(1);

  EXPECT_EQ(app.m_bStarted, 1);
  EXPECT_TRUE(app.IsTransferMode());
  EXPECT_EQ(app.m_xferPane[0], 5);
  EXPECT_EQ(app.m_xferPane[1], 6);
  EXPECT_EQ(app.m_specPane[0], 1);
  EXPECT_EQ(app.m_specPane[1], 0);
  EXPECT_EQ(view->busy, 0);
  ASSERT_EQ(app.m_bRunning, 1);
  EXPECT_TRUE(live.IsRecording());
  EXPECT_EQ(live.GetMode(), CKaInput::kModeTransfer);

  for (int i = 0; i < 8; ++i) Tick(100);
  ASSERT_GT(T(1)->numPoints, 1700);
  double *x = nullptr, *y = nullptr;
  int n = 0, format = 0;
  ASSERT_TRUE(WGGetDataSetArraysPtr(G1()->TraceSet(1), &x, &y, &n, &format));
  EXPECT_EQ(y, T(1)->y.data());
  ASSERT_TRUE(WGGetDataSetArraysPtr(G2()->TraceSet(10), &x, &y, &n, &format));
  EXPECT_EQ(y, T(10)->y.data());
  // The measured system: the reference 6 dB down, no phase shift.
  for (int k = 20; k < 1700; k += 37) ASSERT_NEAR(T(1)->y[k], -6.0, 0.1) << k;
  for (int k = 20; k < 1700; k += 37) ASSERT_NEAR(T(10)->y[k], 0.0, 1.0) << k;
}

TEST_F(JumpStateFixture, WithoutTheJumpSwitchNothingIsApplied) {
  StoreJumpState({{"capturing", 1}, {"transfer", 1}, {"phase", 1}, {"paused", 1}, {"swapped", 1}});
  StartUp(0);

  EXPECT_EQ(app.m_bStarted, 1);
  EXPECT_TRUE(app.IsSpectrumMode());
  EXPECT_EQ(app.m_xferPane[1], 0);
  EXPECT_EQ(app.m_bRunning, 0);
  EXPECT_EQ(app.m_bPaused, 0);
  EXPECT_EQ(ViewState().flipTransferInputs, 0);
  EXPECT_FALSE(live.IsRecording());
}

TEST_F(JumpStateFixture, PauseSwapAndPanesAreApplied) {
  StoreJumpState({{"capturing", 1},
                  {"transfer", 1},
                  {"paused", 1},
                  {"swapped", 1},
                  {"1rta20011227", 1},
                  {"1Control20020913", 1},
                  {"2rta20011227", 1},
                  {"2spl20011227", 1}});
  StartUp(1);

  EXPECT_EQ(app.m_bPaused, 1);
  EXPECT_EQ(ViewState().flipTransferInputs, 1);
  EXPECT_EQ(live.GetMode(), CKaInput::kModeTransferInverted);
  // The highest pane type whose flag is set.
  EXPECT_EQ(app.m_specPane[0], 4);
  EXPECT_EQ(app.m_specPane[1], 3);
  EXPECT_EQ(app.m_xferPane[1], 0);
  EXPECT_EQ(app.m_bRunning, 1);
  EXPECT_EQ(view->busy, 0);
}

TEST_F(JumpStateFixture, StoppedSpectrumStateStaysStopped) {
  OpenLive(CKaInput::kModeSpectrum, 48000, kFft);
  app.m_bRunning = 0;
  StoreJumpState({{"capturing", 0}, {"transfer", 0}, {"2rta20011227", 1}});
  StartUp(1);

  EXPECT_TRUE(app.IsSpectrumMode());
  // Only a lower pane was saved: it shows as the only pane.
  EXPECT_EQ(app.m_specPane[0], 1);
  EXPECT_EQ(app.m_specPane[1], 0);
  EXPECT_EQ(app.m_bRunning, 0);
  EXPECT_FALSE(live.IsRecording());
}

// The locked cursor comes back on both graphs at the level of the mode the
// jump returns to, without harmonic markers even when they were shown; a
// damaged position puts no cursor anywhere.
TEST_F(JumpStateFixture, LockedCursorComesBackWithoutItsHarmonics) {
  struct Case {
    BOOL transfer, harmonic;
    float x;
    double y;
  };
  for (const Case& c : {Case{1, 0, 250.0f, -6.0}, Case{0, 1, 1000.0f, -20.0},
                        Case{0, 1, std::numeric_limits<float>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(testing::Message() << "transfer=" << c.transfer << " x=" << c.x);
    OpenLive(CKaInput::kModeSpectrum, 48000, kFft);
    app.m_bRunning = 0;
    view->newRunMode();
    for (Graphs* g : {G1(), G2()}) g->RemoveLockedCursor(0);
    app.m_bStarted = 0;
    app.m_config.SetCfgFloat("jumpState", "lockedx", c.x);
    app.m_config.SetCfgFloat("jumpState", "lockednormaly", -20.0f);
    app.m_config.SetCfgFloat("jumpState", "lockedtransfery", -6.0f);
    StoreJumpState({{"capturing", 0}, {"transfer", c.transfer}, {"1rta20011227", 1}, {"2rta20011227", 1},
                    {"locked", 1}, {"harmonic", c.harmonic}});
    StartUp(1);

    ASSERT_EQ(app.IsTransferMode() != 0, c.transfer != 0);
    if (std::isnan(c.x)) {
      EXPECT_FALSE(ViewState().lockedShown);
      EXPECT_EQ(G1()->LockedX(), TQ_NO_DATA);
      continue;
    }
    EXPECT_TRUE(ViewState().lockedShown);
    for (Graphs* g : {G1(), G2()}) {
      EXPECT_DOUBLE_EQ(g->LockedX(), c.x);
      EXPECT_DOUBLE_EQ(g->LockedY(), c.y);
      EXPECT_EQ(g->Harmonics().count, 0);
    }
    EXPECT_FALSE(app.m_bHarmonicsShown);
  }
}
