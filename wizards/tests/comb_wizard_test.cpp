// The Comb Filter wizard in the running program.
#include "wizard_fixture.h"

#include <katesting/dialog_driver.h>

namespace {

constexpr UINT kNext = 12001, kBack = 12002, kInfo = 12005, kComb = 12006, kFinish = 12007, kRedo = 12008;
constexpr UINT kOffset = 12011, kResult = 12013, kStep = 12014;
constexpr UINT kHarmonics = 32821, kRemoveLocked = 32983;

class CombWizard : public WizardFixture {
protected:
  // From the welcome page to the offset page in transfer mode.
  void OpenOffsetPage() {
    app.m_programMode = 2;
    ASSERT_EQ(app.wizardHost->RunWizard("Comb Filter"), 0);
    Press(kComb);
    ASSERT_TRUE(HasItem(kOffset));
  }
  void Enter(const char* offset) {
    katesting::SetItemText(Page(), kOffset, offset);
    Press(kNext);
  }
};

TEST_F(CombWizard, ExplainsThenShowsAdditionsAndCancellationsOnThePlot) {
  StartProgram();
  ASSERT_TRUE(StartFromMenu("Comb Filter"));
  EXPECT_EQ(Caption(), "Comb Filter Wizard");
  RECT welcome = PageRect(), delay = ControlRect(1534);
  EXPECT_EQ(welcome.right, delay.right);
  EXPECT_EQ(welcome.top, delay.top);
  Press(kInfo);
  Press(kNext);
  Press(kBack);
  Press(kNext);
  Press(kNext);
  EXPECT_TRUE(ShowsText("In the resulting comb filter we will see:\n\n- Signal addition (constructive interference) at F "
                        "and multiples of F.\n\n - Signal subtraction (destructive interference) at F/2 and half way "
                        "between subsequent additions."));
  Press(kNext);
  Press(kNext);

  // Spectrum mode: the Transfer button first.
  ASSERT_EQ(app.m_programMode, 1);
  EXPECT_TRUE(ShowsText("Click on the \"Transfer\" button to enter Transfer mode."));
  ExpectBesideControl(32805);
  ExpectRefused(kNext, "You must enter Transfer mode to continue.");
  app.m_programMode = 2;
  Tick();
  EXPECT_EQ(Text(kOffset), "1.00");

  Enter("3");
  EXPECT_EQ(Text(kResult), "The comb frequency for 3.00 ms of delay between signals is 333 Hz.");
  EXPECT_EQ(Text(kStep), "Given this time offset, you would expect to see signal addition at 333 Hz and every 333 Hz "
                         "thereafter.");
  EXPECT_EQ(TakeCursorMessages(), std::vector<WPARAM>{333});
  EXPECT_EQ(TakeCommands({kHarmonics, kRemoveLocked}), std::vector<UINT>{kHarmonics});
  EXPECT_EQ(app.m_bHarmonicsShown, 1);

  Press(kNext);
  EXPECT_EQ(Text(kResult), "On the Plot:\n\n- The locked cursor now indicates the frequency for the first cancellation "
                           "( 166.67 Hz = 1/2 the comb frequency of 333 Hz ).\n\n- The harmonic cursors indicate the "
                           "subsequent cancellations.");
  EXPECT_EQ(TakeCursorMessages(), std::vector<WPARAM>{166});
  EXPECT_EQ(TakeCommands({kHarmonics, kRemoveLocked}), std::vector<UINT>{kHarmonics});
  // The view's harmonic command turns the markers on again, on the odd multiples.
  EXPECT_EQ(app.m_bHarmonicsShown, 1);
  EXPECT_EQ(app.m_harmonicType, 2);

  // Redo shows the last offset again.
  Press(kRedo);
  EXPECT_EQ(Text(kOffset), "3.00");
  Enter("1");
  EXPECT_EQ(TakeCursorMessages(), std::vector<WPARAM>{1000});
  Press(kNext);
  EXPECT_EQ(TakeCursorMessages(), std::vector<WPARAM>{500});
  EXPECT_EQ(Text(kResult), "On the Plot:\n\n- The locked cursor now indicates the frequency for the first cancellation "
                           "( 500.00 Hz = 1/2 the comb frequency of 1000 Hz ).\n\n- The harmonic cursors indicate the "
                           "subsequent cancellations.");
  TakeCommands({});
  Press(kFinish);
  EXPECT_EQ(TakeCommands({kHarmonics, kRemoveLocked}), (std::vector<UINT>{kHarmonics, kRemoveLocked}));
  // From every multiple the command switches the markers off; the locked cursor goes.
  EXPECT_EQ(app.m_bHarmonicsShown, 0);
  EXPECT_EQ(app.m_harmonicType, 3);
  ExpectEnded();
}

// Return on each page does its forward action: the default button has the focus when a page opens, not the
// first button (Info, < Back); the offset page's field has its proposed value selected, so that what is typed
// replaces it, also after Redo.
TEST_F(CombWizard, ReturnGoesForwardAndTypingReplacesTheProposedOffset) {
  StartProgram();
  app.m_programMode = 2;
  ASSERT_TRUE(StartFromMenu("Comb Filter"));
  EXPECT_EQ(FocusId(), static_cast<int>(kComb));
  Press(kInfo);
  for (const char* page : {"cause", "formula", "pattern", "severity"}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(FocusId(), static_cast<int>(kNext));
    PressKey(VK_RETURN);
  }
  ASSERT_TRUE(HasItem(kOffset));
  EXPECT_EQ(FocusId(), static_cast<int>(kOffset));
  EXPECT_EQ(Text(kOffset), "1.00");
  TypeChar('3');
  EXPECT_EQ(Text(kOffset), "3");
  PressKey(VK_RETURN);
  EXPECT_EQ(Text(kResult), "The comb frequency for 3.00 ms of delay between signals is 333 Hz.");
  EXPECT_EQ(FocusId(), static_cast<int>(kNext));
  PressKey(VK_RETURN);
  EXPECT_EQ(FocusId(), static_cast<int>(kFinish));
  Press(kRedo);
  EXPECT_EQ(FocusId(), static_cast<int>(kOffset));
  EXPECT_EQ(Text(kOffset), "3.00");
  TypeChar('2');
  PressKey(VK_RETURN);
  EXPECT_EQ(Text(kResult), "The comb frequency for 2.00 ms of delay between signals is 500 Hz.");
}

// Another wizard chosen while this one runs is not started: the user is told, and this one goes on with the
// user's clicks; once it has ended the other starts.
TEST_F(CombWizard, AnotherWizardWaitsUntilThisOneEnds) {
  StartProgram();
  ASSERT_TRUE(StartFromMenu("Comb Filter"));
  Press(kComb);  // in spectrum mode: the Transfer button first
  ASSERT_TRUE(ShowsText("Click on the \"Transfer\" button to enter Transfer mode."));
  const HWND page = Page();
  const size_t shown = app.shown.size();
  ASSERT_TRUE(StartFromMenu("Hardware"));
  ASSERT_EQ(app.shown.size(), shown + 1);
  EXPECT_EQ(app.shown.back(), "The wizard \"Comb Filter\" is running. Finish it or cancel it before starting another.");
  EXPECT_EQ(Page(), page);
  app.m_programMode = 2;
  Tick();
  EXPECT_TRUE(HasItem(kOffset));
  Press(IDCANCEL);
  ExpectEnded();
  ASSERT_TRUE(StartFromMenu("Hardware"));
  EXPECT_EQ(Caption(), "Hardware Wizard");
}

TEST_F(CombWizard, TypedOffsetsAreKeptWithinTheirRange) {
  struct Case {
    const char* typed;
    WPARAM cursorHz;
    const char* result;
    const char* step;
  };
  const Case cases[] = {
      {"0.02", 50000, "The comb frequency for 0.02 ms of delay between signals is > 24000 Hz.",
       "Given this time offset, you would expect to see signal addition at > 24000 Hz and every integer multiple "
       "thereafter."},
      {"abc", 100000, "The comb frequency for 0.01 ms of delay between signals is > 24000 Hz.", nullptr},
      {"0", 100000, "The comb frequency for 0.01 ms of delay between signals is > 24000 Hz.", nullptr},
      {"nan", 100000, "The comb frequency for 0.01 ms of delay between signals is > 24000 Hz.", nullptr},
      {"-inf", 100000, "The comb frequency for 0.01 ms of delay between signals is > 24000 Hz.", nullptr},
      {"1000", 2, "The comb frequency for 500.00 ms of delay between signals is 2 Hz.", nullptr},
  };
  StartProgram();
  OpenOffsetPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Enter(c.typed);
    EXPECT_EQ(TakeCursorMessages(), std::vector<WPARAM>{c.cursorHz});
    EXPECT_EQ(Text(kResult), c.result);
    if (c.step) {
      EXPECT_EQ(Text(kStep), c.step);
    }
    Press(kBack);
  }
}

TEST_F(CombWizard, CancelLeavesTheCursorsOnThePlot) {
  StartProgram();
  OpenOffsetPage();
  Enter("2");
  EXPECT_EQ(TakeCursorMessages(), std::vector<WPARAM>{500});
  TakeCommands({});
  Press(IDCANCEL);
  EXPECT_TRUE(TakeCommands({kHarmonics, kRemoveLocked}).empty());
  EXPECT_FALSE(Running());
}

}  // namespace
