// The Restore Defaults wizard in the running program.
#include "wizard_fixture.h"

#include <CConfig.h>
#include <KaApp.h>

namespace {

constexpr UINT kSetAllDefaults = 32853;
constexpr UINT kNext = 12001, kYes = 12005, kNo = 12006, kFinish = 12007, kBack = 12008, kSubtitle = 12010;

class DefaultsWizard : public WizardFixture {};

TEST_F(DefaultsWizard, OffersToSaveFirstThenWaitsForTheMenuReset) {
  StartProgram();
  app.m_bDefaultsRestored = 0;
  ASSERT_TRUE(StartFromMenu("Restore Defaults"));
  EXPECT_EQ(Caption(), "Restore Defaults Wizard");
  EXPECT_TRUE(ShowsText("\"Feeling a bit lost?\"\n\n\"I can help you restore Quentro to its Default Configuration.\""));
  // Its bottom-right corner 10 pixels inside the frame's.
  RECT page = PageRect(), main;
  frame->GetWindowRect(&main);
  EXPECT_EQ(page.right, main.right - 10);
  EXPECT_EQ(page.bottom, main.bottom - 10);
  Press(kNext);
  EXPECT_EQ(Text(kSubtitle), "Would you like to restore Quentro to its Default Configuration?");
  Press(kYes);
  EXPECT_EQ(Text(kSubtitle), "Do you want to save Quentro's current configuration?");
  Press(kYes);
  EXPECT_EQ(Text(kSubtitle), "To save the current configuration:");
  Press(kBack);
  Press(kYes);
  Press(kNext);
  EXPECT_EQ(Text(kSubtitle), "\tConfiguration\n\t\tLoad...");
  Press(kNext);
  EXPECT_EQ(Text(kSubtitle), "To restore the default configuration:");
  ExpectRefused(kNext, "You must use the Menu to set all values to default in order to continue.");
  // The menu's "set all values to default": the view resets every setting and says so.
  app.m_bPiano = 0;
  frame->SendMessage(WM_COMMAND, kSetAllDefaults, 0);
  katesting::PumpPending();
  EXPECT_EQ(app.m_bDefaultsRestored, 1);
  EXPECT_EQ(app.m_bPiano, 1);  // its default
  Tick();
  EXPECT_EQ(Text(kSubtitle), "To restore the default configuration:");  // waits for Next
  Press(kNext);
  EXPECT_TRUE(ShowsText("Welcome Home.\n\nMost of Quentro's configuration values have been set back to default."));
  EXPECT_EQ(app.m_bDefaultsRestored, 0);
  Press(kFinish);
  ExpectEnded();
}

TEST_F(DefaultsWizard, NoEndsAtOnceAndAnEarlierResetCountsOnlyUntilAWizardClearsIt) {
  StartProgram();
  ASSERT_EQ(app.wizardHost->RunWizard("Restore Defaults"), 0);
  Press(kNext);
  Press(kNo);
  ExpectEnded();

  app.m_bDefaultsRestored = 1;
  ASSERT_EQ(app.wizardHost->RunWizard("Restore Defaults"), 0);
  Press(kNext);
  Press(kYes);
  Press(kNo);
  Press(kNext);
  EXPECT_TRUE(ShowsText("Welcome Home.\n\nMost of Quentro's configuration values have been set back to default."));
  EXPECT_EQ(app.m_bDefaultsRestored, 0);
  // Esc on the last page: the program hands the key to the wizard's page, which ends the wizard.
  MSG key{::GetDlgItem(Page(), kFinish), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(app.PreTranslateMessage(&key));
  katesting::PumpPending();
  ExpectEnded();
}

// The wizard has the user save the set-up under a new name, then reset from the menu: the defaults go into the
// configuration that was current when the wizard started, which stays current; the one saved keeps the set-up and
// no other configuration changes.
TEST_F(DefaultsWizard, TheResetGoesIntoTheConfigurationTheWizardStartedIn) {
  StartProgram();
  auto timerOf = [](const char* name) {
    CConfig stored;
    stored.Init((std::string("DuriRova\\") + name).c_str(), kProductKey);
    return stored.GetCfgInt("control", "timer", -1);
  };
  app.m_timer = 100;
  app.SaveSettings();  // "Quentro1"
  app.SelectConfig("Tour");
  app.m_timer = 90;
  app.SaveSettings();
  ASSERT_EQ(app.wizardHost->RunWizard("Restore Defaults"), 0);
  Press(kNext);
  Press(kYes);
  Press(kYes);
  {
    katesting::ModalHandlers modals;
    modals.on(173, [](HWND dialog) {
      katesting::SetItemText(dialog, 1044, "MyRig");
      katesting::PressButton(dialog, IDOK);
    });
    frame->SendMessage(WM_COMMAND, 32825, 0);  // File > Configuration > Save As...
    katesting::PumpPending();
  }
  ASSERT_STREQ(app.GetConfigName(), "MyRig");
  Press(kNext);
  Press(kNext);
  frame->SendMessage(WM_COMMAND, kSetAllDefaults, 0);
  katesting::PumpPending();
  EXPECT_STREQ(app.GetConfigName(), "Tour");
  EXPECT_EQ(app.m_timer, 250);
  app.SaveSettings();
  EXPECT_EQ(timerOf("Tour"), 250);
  EXPECT_EQ(timerOf("MyRig"), 90);
  EXPECT_EQ(timerOf("Quentro1"), 100);
  Press(kNext);
  Press(kFinish);
  ExpectEnded();

  // Once the wizard has ended, a reset stays in the configuration in use.
  app.SelectConfig("MyRig");
  frame->SendMessage(WM_COMMAND, kSetAllDefaults, 0);
  katesting::PumpPending();
  EXPECT_STREQ(app.GetConfigName(), "MyRig");
}

}  // namespace
