// The eqlink05 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated White equalizer behind it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <katesting/unit_refusals.h>
#include <kaunits/serial_registry.h>
#include <kaunits/white_unit.h>
#include <white_convert.h>
#include <white_protocol.h>

#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class WhiteHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<katesting::AccelServices> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(4, wire);
    Install({EQLINK05_PATH, "eqlink05", "{A4AC9A69-5C5F-11d3-9D4C-0050046ED4E6}", "White eqlink05"},
            "COM 4, CHANNELS 4, ID 7", {{"Rack", 255, 0}, {"Input 1", 0, 1}, {"Sub", 3, 1}});
    float gain = white::GainToDevice(-4.0, white::kKindParametric);
    uint32_t bits;
    std::memcpy(&bits, &gain, 4);
    unit.AddObject(3, white::kParametric, 63, 28, bits);
    unit.AddObject(3, white::kCrossLowPass, 120, 4, 3);
    StartHost();
  }
  // The unit answers what reached it between the host's timer ticks.

  kaunits::WhiteUnit unit{7, 4};
  kaunits::WhiteSerialUnit wire{unit};
};

TEST_F(WhiteHostEndToEnd, ConfiguredUnitIsReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  for (int t = 0; t < 120000 && device->IsProgramPending() == S_OK; t += 1000) Run(1000);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 2000));
  // "Program pending" ends at the unit's first answer: the sub's filter and edge come with the rest of the read.
  ASSERT_TRUE(RunUntil([&] {
    float freq = 0, gain = 0;
    return device->GetFreq(&freq, white::kHighEdge) == S_OK && freq == 120.0f && device->GetGain(&gain, 0) == S_OK &&
           gain == -4.0f;
  }, 120000));
  char description[40];
  ASSERT_EQ(device->GetPortDescription(description, sizeof description), S_OK);
  EXPECT_STREQ(description, "COM 4, CHANNELS 4, ID 7");
  BYTE channel = 0;
  device->GetMinorDevice(&channel);
  EXPECT_EQ(channel, 3);

  // The sub's filter and its low-pass edge, as the view asks for them.
  EXPECT_EQ(Handles(false), (std::vector<EqFilterHandle>{0}));
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{white::kHighEdge}));
  float value = 0;
  ASSERT_EQ(device->GetFreq(&value, white::kHighEdge), S_OK);
  EXPECT_FLOAT_EQ(value, 120.0f);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, -4.0f);

  // Edits from the plot reach the unit.
  device->SetGain(0, 2.5f);
  device->StepFreq(white::kHighEdge, 0);
  ASSERT_EQ(device->AddFilter(40.0f, -6.0f, 0.5f), S_OK);
  const white::WhiteImage& image = unit.Model().image;
  EXPECT_TRUE(RunUntil([&] {
    return image.channels[3].filterCount == 2 && image.objects[image.outputs[1].highEdgeObject].params[0] == 117u;
  }, 20000, 3000));
  ASSERT_EQ(image.channels[3].filterCount, 2);
  EXPECT_NEAR(white::GainFromDevice(image.objects[image.channels[3].filters[0]].ParamFloat(2), 0), 2.5, 1e-6);
  EXPECT_EQ(image.objects[image.channels[3].filters[1]].params[0], 40u);
  EXPECT_EQ(image.objects[image.outputs[1].highEdgeObject].params[0], 117u);
  EXPECT_EQ(Handles(false), (std::vector<EqFilterHandle>{1, 0}));
  // The program name gets no "*" from them: the modified state weighs the
  // channel records, not the filters' objects, and only recalls, stores and
  // flattening weigh it again.
  char program[80];
  WORD modified = 1;
  device->GetProgramName(program, sizeof program, &modified);
  EXPECT_STREQ(program, "<No Memory>");
  EXPECT_EQ(modified, 0);

  // The host's device bar from the plug-in's template: filled for the selection, its buttons reach the unit.
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  ASSERT_EQ(device->SelectFilter(white::kHighEdge), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4402), "117");
  EXPECT_EQ(katesting::ItemText(bar, 4410), "High Edge");
  EXPECT_EQ(katesting::ItemText(bar, 4414), "Output B");
  Notify(bar, 34403, BN_CLICKED);  // "New"
  EXPECT_EQ(barHandled, 1u);
  Notify(bar, 4412, BN_CLICKED);  // "Delete" the edge
  EXPECT_TRUE(RunUntil([&] { return image.channels[3].filterCount == 3 && image.outputs[1].hasHighEdge == 0u; }, 20000, 3000));
  EXPECT_EQ(image.channels[3].filterCount, 3);
  EXPECT_EQ(image.outputs[1].hasHighEdge, 0u);
  EXPECT_TRUE(Handles(true).empty());
  DestroyWindow(bar);

  // The unit goes silent: lost after five unanswered tries; found when back, once it is read whole again.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 20000));
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 120000, 12000));
  EXPECT_EQ(device->Close(), S_OK);
  eq->Close();
}

// A unit stopped and started afresh is found at its next poll and read whole: the filter it no longer
// holds is not shown.
TEST_F(WhiteHostEndToEnd, AUnitStartedAfreshIsReadWholeWhenItAnswersAgain) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] {
    float gain = 0;
    return device->IsDetected() == S_OK && device->GetGain(&gain, 0) == S_OK && gain == -4.0f;
  }, 120000));
  unit.SetSilent(true);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  unit.Model() = kaunits::WhiteUnit(7, 4).Model();
  unit.SetSilent(false);
  const DWORD start = GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 120000));
  EXPECT_LE(GetTickCount() - start, 16000u);  // a poll 10 s after the last send, tried for 5 s
  EXPECT_EQ(std::string(eq->GetTitleText()).find("[No Device Found]"), std::string::npos) << eq->GetTitleText();
  EXPECT_TRUE(Handles(false).empty());
  EXPECT_TRUE(Handles(true).empty());
  Run(12000);  // a poll, and what may follow it
  EXPECT_TRUE(Handles(false).empty());
  eq->Close();
}

// A unit that stops answering: an edit and a store it never acknowledged go back when it is found
// gone (the store refused aloud, its name taken back). While it is gone a filter edit and a gain
// applied in System Control stay in the model and nothing goes out for them, also ticks later; a
// store on it is refused and names nothing. Answering again it is read whole.
TEST_F(WhiteHostEndToEnd, EditsAndAStoreForAStoppedUnitAreNotShownAsDone) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  float gain = 0;
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->GetGain(&gain, 0) == S_OK && gain == -4.0f; },
                       120000));
  ASSERT_TRUE(RunUntil([&] { return unit.CountOf(white::kMemoryName) >= white::kMemories; }, 120000));
  Run(2000);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  Notify(bar, 4427, BN_CLICKED);
  HWND control = katesting::WindowWith(nullptr, 1044);
  ASSERT_NE(control, nullptr);
  HWND general = katesting::WindowWith(control, 1133);
  ASSERT_NE(general, nullptr);
  const std::string channelGain = katesting::ItemText(general, 1133);

  // Stopped: a gain and a store sent before it is found gone, which it never answers.
  unit.SetSilent(true);
  device->SetGain(0, 2.5f);
  {
    katesting::ModalHandlers modals;
    modals.on(351, [](HWND dialog) {
      katesting::SetItemText(dialog, 1402, "5");
      katesting::SetItemText(dialog, 1405, "STAGE");
      katesting::PressButton(dialog, 1408);
    });
    Notify(bar, 34406, BN_CLICKED);
    EXPECT_EQ(modals.seen(), (std::vector<UINT>{351}));
  }
  EXPECT_NE(std::string(eq->GetTitleText()).find("STAGE"), std::string::npos) << eq->GetTitleText();
  ASSERT_LE(katesting::MsUntilLost(device, [&](int ms) { Run(ms); }), 20000u);
  Run(500);
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, -4.0f);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 5 could not be stored: the White does not answer."),
            services.messages.end());
  EXPECT_EQ(std::string(eq->GetTitleText()).find("STAGE"), std::string::npos) << eq->GetTitleText();

  device->SetGain(0, 1.5f);
  katesting::SetItemText(general, 1133, "-3");
  katesting::PressButton(control, 3);
  Run(5000);
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, 1.5f);
  EXPECT_NE(katesting::ItemText(general, 1133), channelGain);
  device->CloseSystemControl();

  EXPECT_EQ(katesting::StoreOnUnitRefused(bar, 34406, {1402, 1405, 1408}, "4", "HALL"), (std::vector<UINT>{351}));
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 4 could not be stored: the White does not answer."),
            services.messages.end());
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("HALL"), std::string::npos) << eq->GetTitleText();
  DestroyWindow(bar);
  unit.SetSilent(false);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 120000));
  EXPECT_EQ(unit.CountOf(white::kStoreMemory), 0);
  EXPECT_NE(unit.Model().memoryNames[3], "HALL");
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, -4.0f);
  eq->Close();
}

// What the user reaches from the host's bar: a typed gain, the memory
// dialogs, System Control with a typed value applied, and the EQ window.
TEST_F(WhiteHostEndToEnd, BarMemoriesSystemControlAndEqWindowReachTheUnit) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  for (int t = 0; t < 120000 && device->IsProgramPending() == S_OK; t += 1000) Run(1000);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 2000));
  const white::WhiteImage& image = unit.Model().image;
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  ASSERT_EQ(device->SelectFilter(0), S_OK);
  Type(bar, 4407, "-2.5");
  auto filterGain = [&] { return white::GainFromDevice(image.objects[image.channels[3].filters[0]].ParamFloat(2), 0); };
  EXPECT_TRUE(RunUntil([&] { return std::fabs(filterGain() + 2.5) < 1e-6; }, 20000, 3000));
  EXPECT_NEAR(filterGain(), -2.5, 1e-6);

  // Store into memory 4 under a name, then recall memory 4.
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) {
    katesting::SetItemText(dialog, 1402, "4");
    katesting::SetItemText(dialog, 1405, "HALL");
    katesting::PressButton(dialog, 1408);
  });
  Notify(bar, 34406, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.CountOf(white::kStoreMemory) > 0 && unit.Model().memoryNames[3] == "HALL"; }, 20000, 3000));
  EXPECT_EQ(unit.Model().memoryNames[3], "HALL");
  EXPECT_EQ(unit.CountOf(white::kStoreMemory), 1);
  modals.on(350, [](HWND dialog) {
    katesting::SetItemText(dialog, 1402, "4");
    katesting::PressButton(dialog, 1406);
  });
  modals.on(136, [](HWND note) {  // a recall takes a while: said once, then declined
    katesting::ClickButton(note, 1028);
    katesting::PressButton(note, IDOK);
  });
  Notify(bar, 34405, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return unit.CountOf(white::kRecallMemory) > 0; }, 20000, 3000));
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{351, 350, 136}));
  EXPECT_EQ(unit.CountOf(white::kRecallMemory), 1);

  // System Control from the bar: the sub's gain typed and applied.
  Notify(bar, 4427, BN_CLICKED);
  ASSERT_EQ(device->IsSystemControlOpen(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1044);
  ASSERT_NE(control, nullptr);
  HWND general = katesting::WindowWith(control, 1133);
  ASSERT_NE(general, nullptr);
  katesting::SetItemText(general, 1133, "-3");
  katesting::PressButton(control, 3);
  EXPECT_TRUE(RunUntil([&] { return std::fabs(white::ChannelGainToDb(image.channels[3].gain, 3) + 3.0) < 1e-9; }, 20000, 3000));
  EXPECT_NEAR(white::ChannelGainToDb(image.channels[3].gain, 3), -3.0, 1e-9);
  device->CloseSystemControl();
  DestroyWindow(bar);

  // The EQ window, titled with the host's name of the channel.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4414);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Sub");
  panel->Release();
  eq->Close();
}

// The program makes every plug-in's EQ window when its main window comes up,
// before any device is opened: opening a channel gives the window that
// channel's name, and opening another one renames it.
TEST_F(WhiteHostEndToEnd, EqWindowMadeBeforeOpeningTakesTheOpenedChannelsName) {
  IEqPanel* panel = eq->m_types.empty() ? nullptr : eq->m_types.front().panel.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4414);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  EXPECT_EQ(katesting::WindowText(window), "Sub");
  ASSERT_EQ(eq->Open("Rack", "Input 1"), 1);
  EXPECT_EQ(katesting::WindowText(window), "Input 1");
  eq->Close();
}

// A memory recalled from the bar is the program once the unit's settings have been read back: a
// filter flattened afterwards weighs the channels against the memory's, not against those the
// channels had before the recall.
TEST_F(WhiteHostEndToEnd, RecalledMemoryIsWeighedAgainstItsReadBack) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return unit.CountOf(white::kMemoryName) >= white::kMemories; }, 120000, 3000));
  // Memory 3 is the unit as it stands with the sub 6 dB down and delayed.
  unit.Memory(3) = unit.Model().image;
  unit.Memory(3).channels[3].gain = 0.5f;
  unit.Memory(3).channels[3].delay = 480;
  // Nothing stored yet: a flatten weighs the channels against nothing and marks the program.
  ASSERT_EQ(device->FlattenFilter(0), S_OK);
  EXPECT_TRUE(ProgramMarked());
  HWND bar = MakeBar();
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  const int namesRead = unit.CountOf(white::kMemoryName) + white::kMemories;  // and again after the recall
  RecallFromBar(bar, 34405, 1402, 1406, "3");
  EXPECT_FALSE(ProgramMarked());
  EXPECT_TRUE(RunUntil([&] { return unit.CountOf(white::kMemoryName) >= namesRead; }, 120000));
  Run(1000);  // the last names' answers
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, -4.0f);  // the memory's filter, flattened on the unit before the recall
  ASSERT_EQ(device->FlattenFilter(0), S_OK);
  EXPECT_FALSE(ProgramMarked());
  DestroyWindow(bar);
  eq->Close();
}

}  // namespace
