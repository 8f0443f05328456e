// The readouts of the bars: the texts and colours the frame writes.
#include "frame_fixture.h"

#include "SchemeSlots.h"

#include <CBarButton.h>
#include <CBarLevel.h>
#include <ka_trace.h>
#include <ref_input.h>
#include <afx/DispatchMap.h>

#include <cstring>

namespace {

// Sets fields of the application object by hand, calls the frame's update methods and compares the
// text and colour the bars' controls then hold. The frame tests begin with MakeFrame(), since the
// controls they read belong to the made frame. Text() and Scheme() are the shared readers: one
// fetches a control's window text, the other the expected colour from the scheme in use, so no
// colour values are written into the tests. The comment list test needs no frame and works on a
// plain array of strings.
class FrameReadouts : public FrameFixture {
protected:
  // An absent control reads as "<missing>", so a wrong id fails with a telling value, also where
  // an empty text is expected.
  std::string Text(int bar, UINT id) {
    CBarButton* control = frame->Control(bar, id);
    if (!control) return "<missing>";
    CString text;
    control->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  COLORREF Scheme(int slot) { return app.m_pCurrentScheme->m_colors[slot]; }
};

TEST_F(FrameReadouts, DelayInFeetOrMetres) {
  MakeFrame();
  // 10 ms at 343.6 m/s is 3.436 m, shown as 3.44; divided by 0.3048 it is 11.273 ft, shown as
  // 11.27. The speed stays in metres per second for both units.
  app.m_delayTime = 10.0f;
  app.m_speedOfSound = 343.6f;
  app.m_bUnitsInFeet = TRUE;
  app.m_delayChannel = 1;
  frame->UpdateDelayReadout();
  EXPECT_EQ(Text(kRightBar, 1542), "10.00 ms\n11.27 ft");
  // Black Marble shows the colour as text on the plot colour.
  EXPECT_EQ(frame->Control(kRightBar, 1542)->m_textColor, Scheme(scheme_slot::kTrace1));
  // Only the unit flag and the channel change here; the colour moves from the second trace's to
  // the first's with the channel.
  app.m_bUnitsInFeet = FALSE;
  app.m_delayChannel = 0;
  frame->UpdateDelayReadout();
  EXPECT_EQ(Text(kRightBar, 1542), "10.00 ms\n3.44 m");
  EXPECT_EQ(frame->Control(kRightBar, 1542)->m_textColor, Scheme(scheme_slot::kTrace0));
}

TEST_F(FrameReadouts, GeneratorLevelOfTheSignalType) {
  MakeFrame();
  struct {
    int type;
    // Points at the field of the application object that belongs to the type, so the loop can set
    // that one level without a switch.
    double* level;
  } cases[] = {{0, &app.m_pinkLevel}, {4, &app.m_pinkSyncLevel}, {5, &app.m_pinkSweepLevel},
               {6, &app.m_redSyncLevel}, {7, &app.m_redSweepLevel}, {2, &app.m_toneLevel}};
  for (auto& c : cases) {
    // All six levels go back to -1 before each case. If the frame picked the wrong field the text
    // would be "-1 dB", not a -12.9 left by an earlier case.
    app.m_pinkLevel = app.m_pinkSyncLevel = app.m_pinkSweepLevel = -1;
    app.m_redSyncLevel = app.m_redSweepLevel = app.m_toneLevel = -1;
    *c.level = -12.9;  // shown towards zero
    // The type is set before the update because it selects the level to print. Cutting -12.9
    // towards zero gives -12, where rounding would give -13.
    app.m_genType = c.type;
    frame->UpdateGeneratorLevelText();
    EXPECT_EQ(Text(kRightBar, 1432), "-12 dB") << c.type;
  }
}

TEST_F(FrameReadouts, LevelReadoutAndItsFloor) {
  MakeFrame();
  app.m_fullScaleDb = 96.0f;
  // Without peak hold the readout is the level just passed in; with it, the held peak would be
  // shown instead.
  app.m_bMeterPeakHold = FALSE;
  // -20.25 is exact in binary, so one decimal is a true tie, and it goes to the even digit: -20.2,
  // not -20.3.
  frame->UpdateLevelMeters(-20.25, -30.0);
  EXPECT_EQ(Text(kRightBar, 1497), "-20.2 dB");
  EXPECT_EQ(Text(kRightBar, 1499), "Full Scale");
  // The live channel chooses which of the two arguments is printed, so the same call now shows
  // -30.0.
  app.m_liveChannel = 1;
  frame->UpdateLevelMeters(-20.25, -30.0);
  EXPECT_EQ(Text(kRightBar, 1497), "-30.0 dB");
  // At the floor (minus the full-scale range minus 1 dB) both texts go.
  EXPECT_DOUBLE_EQ(frame->MeterFloor(), -97.0);
  // A level equal to the floor already counts as being at it: with 96 dB full scale that is -(96 +
  // 1) = -97.
  frame->UpdateLevelMeters(-97.0, -97.0);
  EXPECT_EQ(Text(kRightBar, 1497), "");
  EXPECT_EQ(Text(kRightBar, 1499), "");
}

TEST_F(FrameReadouts, BarTextIsForcedOrChangedOnly) {
  MakeFrame();
  frame->SetBarText(kTopBar, 1536, "Project", FALSE);
  EXPECT_EQ(Text(kTopBar, 1536), "Project");
  // The same text once more, now with the force flag: the forced path must end with the same text
  // as the one that writes changes only.
  frame->SetBarText(kTopBar, 1536, "Project", TRUE);
  EXPECT_EQ(Text(kTopBar, 1536), "Project");
  frame->SetBarText(kTopBar, 9999, "nowhere", TRUE);  // no such control: nothing happens
  // A null text is accepted and clears the control.
  frame->SetBarText(kTopBar, 1536, nullptr, FALSE);
  EXPECT_EQ(Text(kTopBar, 1536), "");
}

TEST_F(FrameReadouts, ReferenceLabelAndWeighting) {
  MakeFrame();
  // Group and register both count from zero: group 1 gives the letter B and register 2 the digit
  // 3, hence "B3". The colour slot is kRefA plus the group.
  app.m_refGroup = 1;
  app.m_refSelected[1] = 2;
  frame->SetRefLabel("my comment");
  EXPECT_EQ(Text(kBottomBar, 32846), "B3");
  EXPECT_EQ(Text(kBottomBar, 32794), "my comment");
  EXPECT_EQ(frame->Control(kBottomBar, 32846)->m_textColor, Scheme(scheme_slot::kRefA + 1));
  frame->SetWeightingLabel("A-Weighting");
  EXPECT_EQ(Text(kBottomBar, 32848), "Wt: A-Weighting");

  // Only history displays shown: no register label, grid colour.
  app.m_specPane[0] = 2;
  app.m_specPane[1] = 3;
  // The label is worked out again inside this call, so it has to follow the change of panes.
  frame->SetRefLabel("other");
  EXPECT_EQ(Text(kBottomBar, 32846), "");
  EXPECT_EQ(frame->Control(kBottomBar, 32846)->m_textColor, Scheme(scheme_slot::kGrid));
}

// The bottom bar's register label and comment keep the active group's colour
// whatever trace is active: a usable trace of reference C in front, then the
// live trace again.
TEST_F(FrameReadouts, RegisterLabelKeepsTheActiveGroupsColour) {
  MakeFrame();
  app.m_refGroup = 2;
  CRefInput reference(&app.m_engineHost);
  // The trace and its input are locals, and the application gets only a pointer to the trace. That
  // pointer must be taken out again before the test body ends.
  CKaTrace trace(&app.m_engineHost);
  trace.flags = 1;
  trace.graphs = 1;
  trace.input = &reference;
  app.m_pTraces[scheme_slot::kRefA + 2] = &trace;
  // No label method is called in this test; the colours checked below must be right after
  // SetActiveRef() alone.
  app.SetActiveRef(scheme_slot::kRefA + 2);
  EXPECT_EQ(app.GetActiveRef(), scheme_slot::kRefA + 2);
  for (UINT id : {32846u, 32794u})
    EXPECT_EQ(frame->Control(kBottomBar, id)->m_textColor, Scheme(scheme_slot::kRefA + 2)) << id;
  trace.graphs = 0;  // in no graph: not usable, the live trace is active again
  app.SetActiveRef(0);
  EXPECT_NE(app.GetActiveRef(), scheme_slot::kRefA + 2);
  for (UINT id : {32846u, 32794u})
    EXPECT_EQ(frame->Control(kBottomBar, id)->m_textColor, Scheme(scheme_slot::kRefA + 2)) << id;
  // The fixture's teardown runs after the local trace is destroyed, so the table must not keep its
  // address.
  app.m_pTraces[scheme_slot::kRefA + 2] = nullptr;
  app.m_refGroup = -1;
}

TEST_F(FrameReadouts, LocatorStatusProgressAndButton) {
  MakeFrame();
  frame->SetDelayStatusText("Recording...");
  EXPECT_EQ(Text(kRightBar, 1564), "Recording...");
  // Tests the control's own style bit. IsWindowVisible() would also require every parent window to
  // be visible.
  EXPECT_TRUE(frame->Control(kRightBar, 1564)->GetStyle() & WS_VISIBLE);
  // An empty status hides the control as well as clearing it.
  frame->SetDelayStatusText("");
  EXPECT_FALSE(frame->Control(kRightBar, 1564)->GetStyle() & WS_VISIBLE);

  frame->SetDelayProgress(40, TRUE);
  // The cast gives null for a missing control and for one of another class, and the assertion then
  // stops the test before m_level is read.
  auto* level = dynamic_cast<CBarLevel*>(frame->Control(kRightBar, 1028));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->m_level, 40);
  EXPECT_TRUE(level->GetStyle() & WS_VISIBLE);
  frame->SetDelayProgress(0, FALSE);
  EXPECT_FALSE(level->GetStyle() & WS_VISIBLE);

  // The flag is the opposite of m_on: FALSE gives "Stop" with the button on, TRUE gives "Start"
  // with it off.
  frame->SetLocatorButtonText(FALSE);
  EXPECT_EQ(Text(kRightBar, 217), "Stop");
  EXPECT_EQ(frame->Control(kRightBar, 217)->m_on, 1);
  frame->SetLocatorButtonText(TRUE);
  EXPECT_EQ(Text(kRightBar, 217), "Start");
  EXPECT_EQ(frame->Control(kRightBar, 217)->m_on, 0);
}

TEST_F(FrameReadouts, ScaleAndAverageColoursFollowModeAndChannel) {
  MakeFrame();
  frame->SetSelectedChannel(1);
  EXPECT_EQ(app.m_liveChannel, 1);
  EXPECT_EQ(frame->Control(kRightBar, 1551)->m_textColor, Scheme(scheme_slot::kTrace1));
  EXPECT_EQ(frame->Control(kRightBar, 1543)->m_textColor, Scheme(scheme_slot::kTrace1));
  app.m_programMode = 2;
  // The channel is the same as before, yet the call must still recolour, because the mode has
  // changed. In mode 2 the two colours come from the low coherence and transfer slots instead of
  // the channel's trace slot.
  frame->SetSelectedChannel(1);
  EXPECT_EQ(frame->Control(kRightBar, 1551)->m_textColor, Scheme(scheme_slot::kLowCoherence));
  EXPECT_EQ(frame->Control(kRightBar, 1543)->m_textColor, Scheme(scheme_slot::kTransfer));
}

TEST(RefCommentList, NewTextsGoToTheFront) {
  // Unused places are empty strings. The function returns 1 when it takes a text and 0 when it
  // ignores it.
  CString list[5];
  EXPECT_EQ(AddCommentToList(list, 5, "one"), 1);
  EXPECT_EQ(AddCommentToList(list, 5, "two"), 1);
  EXPECT_EQ(AddCommentToList(list, 5, "three"), 1);
  EXPECT_STREQ(list[0], "three");
  EXPECT_STREQ(list[2], "one");
  EXPECT_STREQ(list[3], "");
  // Already third: moves to the front, the first two move down.
  AddCommentToList(list, 5, "one");
  EXPECT_STREQ(list[0], "one");
  EXPECT_STREQ(list[1], "three");
  EXPECT_STREQ(list[2], "two");
  EXPECT_STREQ(list[3], "");
  // A full list drops its last entry.
  for (const char* t : {"a", "b", "c"}) AddCommentToList(list, 5, t);
  // From one, three, two, the three inserts give c, b, a, one, three; "two" is pushed off the end.
  EXPECT_STREQ(list[0], "c");
  EXPECT_STREQ(list[4], "three");
  // Empty text and the label's own placeholder texts are not user comments, so they must not push
  // a real one out.
  for (const char* ignored : {"", "<No Comment>", "< No reference register selected >", "< No reference trace stored >"})
    EXPECT_EQ(AddCommentToList(list, 5, ignored), 0);
  EXPECT_STREQ(list[0], "c");
}

}  // namespace

namespace {

// Adds no members; it reuses the readers above under a suite name for the tests of the meter and
// the lights.
class FrameMeter : public FrameReadouts {};

TEST_F(FrameMeter, TheBarsHoldTheDisplayControls) {
  MakeFrame();
  ASSERT_TRUE(frame->Meter().m_hWnd) << "the level meter was not made";
  EXPECT_EQ(::GetParent(frame->Meter().m_hWnd), frame->Bar(kRightBar).m_hWnd);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(frame->RefLight(i).m_hWnd) << i;
    // The ids run on from 1236, four to a group, so a light's id is 1236 + 4 * group + register,
    // up to 1255.
    EXPECT_EQ(::GetDlgCtrlID(frame->RefLight(i).m_hWnd), 1236 + i);
  }
}

TEST_F(FrameMeter, HeldPeakIsTheReadoutWithPeakHold) {
  MakeFrame();
  ASSERT_TRUE(frame->Meter().m_hWnd);
  app.m_fullScaleDb = 96.0f;
  app.m_bMeterPeakHold = TRUE;
  // The peaks are whole numbers, so the readout has no decimal here. The expected text is built
  // from the meter's own peak, which checks that the two agree.
  frame->UpdateLevelMeters(-20.0, -40.0);
  short left = 0, right = 0;
  ASSERT_TRUE(frame->Meter().GetPeaks(&left, &right));
  EXPECT_EQ(Text(kRightBar, 1497), std::to_string(left) + " dB");
  // A held peak of 0 dB is clipping.
  frame->UpdateLevelMeters(0.0, -40.0);
  ASSERT_TRUE(frame->Meter().GetPeaks(&left, &right));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(Text(kRightBar, 1497), "Clip");
  // The floor clears the held peaks.
  frame->UpdateLevelMeters(-97.0, -97.0);
  ASSERT_TRUE(frame->Meter().GetPeaks(&left, &right));
  // A peak left at 0 would still read as clipping, so clearing has to bring it below 0.
  EXPECT_LT(left, 0);
  EXPECT_EQ(Text(kRightBar, 1497), "");
}

TEST_F(FrameMeter, LightClickMakesTheRegisterCurrent) {
  MakeFrame();
  ASSERT_TRUE(frame->RefLight(9).m_hWnd);
  // B2 (group 1, register 1) through the light's own click event.
  frame->Bar(kBottomBar).SelectRefSlot(1236 + 4 * 1 + 1);
  EXPECT_EQ(app.m_refSelected[1], 1);
  // A disabled light changes nothing.
  frame->RefLight(4 * 1 + 2).SetProperty(DISPID_ENABLED, VT_BOOL, FALSE);
  frame->Bar(kBottomBar).SelectRefSlot(1236 + 4 * 1 + 2);
  EXPECT_EQ(app.m_refSelected[1], 1);
}

// Clicked as a user clicks: the lamp control fires its event from its own
// window, and the bar's handler finds the program's application object.
TEST_F(FrameMeter, LightsClickedOneAfterAnotherMakeEachRegisterCurrent) {
  MakeFrame();
  // Ends on slot 0 again, so that register is also selected coming from another one, not just
  // found selected at the start.
  for (int slot : {0, 1, 3, 0}) {
    CWnd& light = frame->RefLight(slot);  // group A
    ASSERT_TRUE(light.m_hWnd);
    CRect client;
    light.GetClientRect(&client);
    katesting::Click(light.m_hWnd, client.Width() / 2, client.Height() / 2);
    EXPECT_EQ(app.m_refSelected[0], slot);
  }
}

}  // namespace
