// The SPL Measurement wizard in the running program.
#include "wizard_fixture.h"

#include <ViewState.h>

namespace {

constexpr UINT kNext = 12031, kNo = 12033, kBack = 12034, kYes = 12036, kFinish = 12037;
constexpr UINT kTitle = 12041, kSubtitle = 12043;

// Both showInput flags are set to 1 on each side of a test, so it starts with both traces shown
// whatever was left behind, and a trace it hides does not stay hidden afterwards.
class SplWizard : public WizardFixture {
protected:
  void SetUp() override {
    WizardFixture::SetUp();
    ViewState().showInput[0] = ViewState().showInput[1] = 1;
  }
  void TearDown() override {
    ViewState().showInput[0] = ViewState().showInput[1] = 1;
    WizardFixture::TearDown();
  }
};

TEST_F(SplWizard, LeadsIntoRtaRunningOnTheMicrophoneChannelAndWaitsForTheCalibration) {
  StartProgram();
  app.m_engDB = 0;
  app.m_liveChannel = 0;
  ASSERT_TRUE(StartFromMenu("SPL Measurement"));
  EXPECT_EQ(Caption(), "SPL Measurement Wizard");
  EXPECT_TRUE(ShowsText("\"Calibrate!\"\n\n\"Calibrate!\"\n\n\"Dance to the mu-sic!\""));
  // Beside the Delay control, and every later ordinary page opens where it was.
  RECT welcome = PageRect(), delay = ControlRect(1534);
  // ControlRect gives an all-zero rectangle when it finds no visible control, so a right edge of 0
  // means the bar control is missing and the comparisons below would say nothing.
  ASSERT_NE(delay.right, 0);
  EXPECT_EQ(welcome.right, delay.right);
  EXPECT_EQ(welcome.top, delay.top);
  Press(kNext);
  EXPECT_EQ(Text(kTitle), "Important Note:");
  RECT page = PageRect();
  EXPECT_EQ(page.left, welcome.left);
  EXPECT_EQ(page.top, welcome.top);
  Press(kNext);
  EXPECT_TRUE(ShowsText("Remember, if your gain is set too high, your mic channel input will overload too soon and "
                        "you will have to decrease the input gain and re-calibrate."));
  Press(kNext);

  // Not running: the ON page first, then the question about the active channel.
  EXPECT_TRUE(ShowsText("Click on the \"ON\" button to get Quentro running."));
  ExpectBesideControl(32771);
  // The test plays the user by writing the program's state directly; the page is expected to
  // notice the change during the tick and move on without Next.
  app.m_bRunning = 1;
  Tick();
  EXPECT_EQ(Text(12039), "'Meas Sig' is currently selected as the 'Active' channel.");

  // No: the other channel must become active and be shown.
  ViewState().showInput[1] = 0;
  // Channel 0 is active, so No asks for channel 1. That trace was hidden just before, which leaves
  // two conditions to meet in turn: make it active, then display it. Each refusal below must name
  // the one still unmet.
  Press(kNo);
  EXPECT_TRUE(ShowsText("Click on the box below the meter to set the active trace to"));
  EXPECT_EQ(Text(12038), "'Ref Sig'");
  ExpectBesideControl(1503);
  ExpectRefused(kNext, "You must set the active trace to continue.");
  app.m_liveChannel = 1;
  Tick();
  EXPECT_TRUE(ShowsText("Click on the <trace name> button to display the trace."));
  ExpectBesideControl(305);
  ExpectRefused(kNext, "You must display the active trace to continue.");
  ViewState().showInput[1] = 1;
  Tick();
  EXPECT_EQ(Text(12039), "'Ref Sig' is currently selected as the 'Active' channel.");

  // No again: back to the first channel.
  Press(kNo);
  // The way back is shorter: showInput[0] is still 1, so making channel 0 active is enough and the
  // display step does not appear.
  EXPECT_EQ(Text(12038), "'Meas Sig'");
  ExpectBesideControl(1502);
  app.m_liveChannel = 0;
  Tick();
  EXPECT_EQ(Text(12039), "'Meas Sig' is currently selected as the 'Active' channel.");

  Press(kYes);
  EXPECT_EQ(Text(kSubtitle), "Generate a reference tone that is of a known amplitude level at the microphone capsule.");
  Press(kNext);
  EXPECT_EQ(Text(kSubtitle), "Double click anywhere on the RTA plot.");
  ExpectRefused(kNext, "You must calibrate to SPL in order to continue.");
  // m_engDB has been 0 since the start of the test, which the page refuses as uncalibrated. Unlike
  // the earlier conditions, meeting this one does not turn the page by itself.
  app.m_engDB = 94.0f;
  Tick();
  EXPECT_EQ(Text(kSubtitle), "Double click anywhere on the RTA plot.");  // waits for Next
  Press(kNext);
  EXPECT_EQ(Text(kTitle), "Congratulations!");
  Press(kBack);
  Press(kNext);  // calibrated already: straight on
  Press(kNext);
  EXPECT_TRUE(ShowsText("Happy metering!"));
  Press(kFinish);
  ExpectEnded();
  app.m_bRunning = 0;
}

// With m_bRunning set beforehand the ON page is passed over, so m_bImpulse alone holds the wizard
// at the RTA page. Once it is cleared, a tick brings up the page with item 12039, the question
// about the active channel.
TEST_F(SplWizard, ImpulseDisplayCountsAsOutsideRtaMode) {
  StartProgram();
  app.m_bImpulse = 1;
  app.m_bRunning = 1;
  ASSERT_EQ(app.wizardHost->RunWizard("SPL Measurement"), 0);
  Press(kNext);
  Press(kNext);
  Press(kNext);
  EXPECT_TRUE(ShowsText("Click on the \"RTA\" button to enter RTA mode."));
  ExpectBesideControl(33017);
  ExpectRefused(kNext, "You must enter RTA mode to continue.");
  app.m_bImpulse = 0;
  Tick();
  EXPECT_TRUE(HasItem(12039));
  app.m_bRunning = 0;
}

}  // namespace
