// The Hardware wizard in the running program.
#include "wizard_fixture.h"

#include <afx/CListCtrl.h>
#include <win32/mm.h>

namespace {

constexpr UINT kBack = 12000, kNext = 12001, kYes = 12002, kSkip = 12007, kNo = 12008;
constexpr UINT kFinish = 12002;
constexpr UINT kAnalyzerOnOff = 32771, kRtaMode = 33017;

// A wave-in device that accepts only the given rate (any rate when 0) and bit depths up to maxBits.
struct QueryDevice {
  DWORD rate;
  WORD maxBits;
};
BOOL Accepts(void* context, const W32WaveFormatInfo* format) {
  auto* device = static_cast<QueryDevice*>(context);
  return (device->rate == 0 || format->rate == device->rate) && format->validBits <= device->maxBits;
}

int WaveInId(const char* name) {
  for (UINT id = 0; id < waveInGetNumDevs(); ++id) {
    WAVEINCAPSA caps{};
    if (waveInGetDevCaps(id, &caps, sizeof caps) == MMSYSERR_NOERROR && std::string(caps.szPname) == name)
      return static_cast<int>(id);
  }
  return -1;
}

class HardwareWizard : public WizardFixture {
protected:
  void SetUp() override {
    WizardFixture::SetUp();
    W32WaveAddQueryDevice(TRUE, "Only 44k1", &Accepts, &only44k);
    W32WaveAddQueryDevice(TRUE, "Deaf", &Accepts, &deaf);
  }
  void TearDown() override {
    WizardFixture::TearDown();
    W32WaveRemoveQueryDevices();
  }
  // The configured wave-in device becomes the named one.
  void Configure(const char* name) {
    app.m_waveInDevice.id = WaveInId(name);
    app.m_waveInDevice.SetName(name);
  }
  // From the start to the drivers page, skipping the requirements and the slow-computer mode.
  void WalkToDrivers() {
    ASSERT_EQ(app.wizardHost->RunWizard("Hardware"), 0);
    Press(kSkip);
    Press(kNo);
    ASSERT_TRUE(HasItem(1466));
  }
  std::vector<std::vector<std::string>> DriverRows() {
    CListCtrl list;
    list.Attach(::GetDlgItem(Page(), 1466));
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
      rows.push_back({static_cast<LPCTSTR>(list.GetItemText(i, 0)), static_cast<LPCTSTR>(list.GetItemText(i, 1)),
                      static_cast<LPCTSTR>(list.GetItemText(i, 2))});
    list.Detach();
    return rows;
  }

  QueryDevice only44k{44100, 16};
  QueryDevice deaf{1, 0};
};

TEST_F(HardwareWizard, WalksFromTheRequirementsThroughSlowModeAndRatesIntoRtaRunning) {
  StartProgram();
  Configure("Only 44k1");
  app.m_bSlowComputer = 0;
  const int cohTrace = app.m_bCohTrace;
  ASSERT_TRUE(StartFromMenu("Hardware"));
  EXPECT_EQ(Caption(), "Hardware Wizard");
  EXPECT_EQ(Text(12015), "\"Welcome to the Quentro Hardware Wizard.\"");
  Press(kYes);
  EXPECT_EQ(Text(12015), "Quentro Minimum System Requirements");
  Press(kNext);
  EXPECT_EQ(Text(12015), "Quentro Recommended System Specifications");
  Press(kNext);
  EXPECT_EQ(Text(12015), "Slow Machine?");
  Press(kBack);
  EXPECT_TRUE(HasItem(kSkip));  // back at the welcome page
  Press(kSkip);
  Press(kYes);
  EXPECT_EQ(Text(12015), "Slow Computer Mode");
  Press(kYes);
  EXPECT_EQ(Text(12015), "Slow Computer Mode Set");
  EXPECT_EQ(app.m_bSlowComputer, 1);
  EXPECT_EQ(TakeCommands({33039}), std::vector<UINT>{33039});
  Press(kNext);

  // The drivers, with the configured one's settings kept up to date.
  auto rows = DriverRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Loopback sound card", "48000", "24"}));
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::vector<std::string>{"Only 44k1", "44100", "16"}), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::vector<std::string>{"Deaf", "11025", "8"}), rows.end());
  EXPECT_EQ(Text(12005), "Only 44k1,  16 Bits/Sample");
  app.m_bits = 24;
  Tick();
  EXPECT_EQ(Text(12005), "Only 44k1,  24 Bits/Sample");
  app.m_bits = 16;
  app.m_srRta = app.m_srTransfer = app.m_srImpulse = app.m_largeSR = app.m_smallSR = app.m_samplerate0 = 48000;
  Press(kNext);

  // The rates: all six set to the device's highest.
  EXPECT_EQ(Text(12014), "44100");
  EXPECT_EQ(Text(12009), "Would you like to set your Sample Rates to 44100?");
  Press(kYes);
  for (LONG rate : {app.m_samplerate0, app.m_srRta, app.m_srTransfer, app.m_srImpulse, app.m_largeSR, app.m_smallSR})
    EXPECT_EQ(rate, 44100);
  EXPECT_EQ(TakeCommands({33039}), std::vector<UINT>{33039});
  // The wizard toggles the coherence option before the command, and the view's
  // rebuild toggles it back.
  EXPECT_EQ(app.m_bCohTrace, cohTrace);
  EXPECT_EQ(Text(12015), "Save Configuration");
  Press(kNext);
  EXPECT_EQ(Text(12015), "Mixer Application");
  Press(kNext);
  EXPECT_EQ(Text(12015), "Bring Up Mixer Application");
  Press(kNext);
  EXPECT_EQ(Text(12015), "Congratulations!");

  // Next leads to the ON button (RTA mode holds already), which the user presses.
  ASSERT_EQ(app.m_programMode, 1);
  ASSERT_FALSE(app.m_bRunning);
  Press(kNext);
  EXPECT_TRUE(ShowsText("Click on the \"ON\" button to get Quentro running."));
  EXPECT_EQ(Caption(), "");
  ExpectBesideControl(kAnalyzerOnOff);
  ExpectRefused(kNext, "You must start Quentro running to continue.");
  EXPECT_TRUE(Running());
  app.m_bRunning = 1;  // the user pressed ON (the analyzer's start is the view's own)
  Tick();
  ExpectEnded();
  app.m_bRunning = 0;
}

TEST_F(HardwareWizard, RatesAlreadyAtTheHighestSkipTheirPageAndFinishGoesByRtaModeOnly) {
  StartProgram();
  Configure("Only 44k1");
  app.m_srRta = app.m_srTransfer = app.m_srImpulse = app.m_largeSR = app.m_smallSR = app.m_samplerate0 = 44100;
  WalkToDrivers();
  Press(kNext);
  EXPECT_EQ(Text(12015), "Mixer Application");
  Press(kNext);
  Press(kNext);
  // In impulse mode but running: the RTA page alone, beside the RTA Mode button.
  app.m_bImpulse = 1;
  app.m_bRunning = 1;
  Press(kNext);
  EXPECT_TRUE(ShowsText("Click on the \"RTA\" button to enter RTA mode."));
  ExpectBesideControl(kRtaMode);
  ExpectRefused(kNext, "You must enter RTA mode to continue.");
  EXPECT_TRUE(ShowsText("Click on the \"RTA\" button to enter RTA mode."));
  app.m_bImpulse = 0;
  Tick();
  ExpectEnded();
  app.m_bRunning = 0;
}

TEST_F(HardwareWizard, NextOnTheLastPageInRtaModeRunningEndsAtOnceAndFinishEndsToo) {
  StartProgram();
  app.m_bRunning = 1;
  for (UINT finishWith : {kNext, kFinish}) {
    ASSERT_EQ(app.wizardHost->RunWizard("Hardware"), 0);
    Press(kSkip);
    Press(kNo);
    Press(kNext);
    if (HasItem(12014)) Press(kNo);  // the rate page, unless the rates are at the highest already
    Press(kNext);
    Press(kNext);
    ASSERT_EQ(Text(12015), "Congratulations!");
    Press(finishWith);
    ExpectEnded();
  }
  app.m_bRunning = 0;
}

TEST_F(HardwareWizard, DeviceRefusingEveryRateIsOfferedTheLowest) {
  StartProgram();
  Configure("Deaf");
  WalkToDrivers();
  Press(kNext);
  EXPECT_EQ(Text(12014), "11025");
  Press(kNo);
  EXPECT_EQ(Text(12015), "Mixer Application");
}

// The sequencer and the host: one start at a time, Cancel ends the wizard,
// ordinary pages open where the previous one was closed.
TEST_F(HardwareWizard, StartsOnceCancelsAndOpensPagesWhereTheLastWasLeft) {
  StartProgram();
  ASSERT_EQ(app.wizardHost->RunWizard("Hardware"), 0);
  IWizard* wizard = app.wizardHost->m_pRunning->wizard.get();
  EXPECT_EQ(wizard->Start(), -1);
  // The first page is centred over the frame.
  RECT page, main;
  ::GetWindowRect(Page(), &page);
  frame->GetWindowRect(&main);
  EXPECT_LE(std::abs((page.left + page.right) - (main.left + main.right)), 1);
  ::MoveWindow(Page(), 40, 30, page.right - page.left, page.bottom - page.top, TRUE);
  Press(kYes);
  ::GetWindowRect(Page(), &page);
  EXPECT_EQ(page.left, 40);
  EXPECT_EQ(page.top, 30);
  Press(IDCANCEL);
  ExpectEnded();
  ASSERT_EQ(app.wizardHost->RunWizard("Hardware"), 0);
  EXPECT_TRUE(HasItem(kSkip));
  ::GetWindowRect(Page(), &page);
  EXPECT_EQ(page.left, 40);
}

}  // namespace
