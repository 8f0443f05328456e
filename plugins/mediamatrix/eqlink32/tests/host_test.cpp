// The eqlink32 library as the program drives it (reading the block-type file
// shipped beside it in the program folder): found by the device host in its
// Devices folder, created through its
// COM registration, opened as a channel (a block) of the configured device on
// a serial port that is a pseudo-terminal with the simulated system behind
// it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/mm_unit.h>
#include <kaunits/serial_registry.h>
#include <mm_model.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class MmHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    types = mm::LoadBlockTypes(MM_TYPES_FILE, nullptr, nullptr);
    unit.AddBlock(*mm::FindBlockType(types, 'a'), '3');
    unit.AddBlock(*mm::FindBlockType(types, 'g'), '4');
    ASSERT_TRUE(kaunits::RegisterSerialPort(2, wire.DevicePath()));
    wire.Start();
    Install({EQLINK32_PATH, "eqlink32", "{690C1069-8765-11d1-B2E4-444553540000}", "MediaMatrix"},
            "COM 2,BAUD 38400,2,Stage,a,3,Balcony,g,4", {{"Matrix", 255, 0}, {"Stage", 1, 1}, {"Balcony", 2, 1}});
    StartHost();
  }
  void TearDown() override {
    PluginHostTest::TearDown();
    wire.Stop();
  }

  std::vector<mm::BlockType> types;
  kaunits::MediaMatrixUnit unit;
  kaunits::MediaMatrixSerialUnit wire{unit};
};

TEST_F(MmHostEndToEnd, ABlockIsReadEditedFromThePlotAndTheBarAndFollowedThroughLoss) {
  ASSERT_EQ(eq->Open("Matrix", "Stage"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  // The open reads the system at once; a read it answered too late is made again at the next poll.
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 60000));
  char text[96];
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 2,BAUD 38400,2,Stage,a,3,Balcony,g,4");
  BYTE minor = 0;
  device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 1);
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  ASSERT_EQ(count, 4u);
  float value = 0;
  ASSERT_EQ(device->GetFreq(&value, handles[3]), S_OK);
  EXPECT_NEAR(value, 1000.0f, 0.1f);

  // An edit from the plot reaches the block as its four sets.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(2, 6.0f), S_OK);
  EXPECT_EQ(unit.Received().size(), 4u);
  EXPECT_EQ(unit.Value('b', '3', 'm'), mm::LevelToCode(6.0, *mm::FindBlockType(types, 'a')));
  WORD modified = 0;
  device->GetProgramName(text, sizeof text, &modified);
  EXPECT_STREQ(text, "<No Program>");
  EXPECT_EQ(modified, 1);

  // The host's bar: the device list, the selected filter, the block's switches.
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 353u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4409), "No Filter Selected");
  EXPECT_EQ(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 2);
  device->SelectFilter(2);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4409), "Filter 3");
  EXPECT_EQ(katesting::ItemText(bar, 4400), "500");
  EXPECT_EQ(katesting::ItemText(bar, 4404), "6.0");
  EXPECT_EQ(katesting::ItemText(bar, 4402), "0.33");
  Notify(bar, 4422, BN_CLICKED);  // Mute
  EXPECT_EQ(barHandled, 1u);
  EXPECT_EQ(unit.Value('a', '3', '1'), 32767);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4422), BST_CHECKED);
  Notify(bar, 34401, BN_CLICKED);  // Flat
  EXPECT_EQ(unit.Value('b', '3', 'm'), 16383);

  // Config in the bar: discovery over the line finds a third block, which joins the device's channels.
  unit.AddBlock(*mm::FindBlockType(types, 'g'), '5');
  katesting::ModalHandlers modals;
  std::string offered;
  modals.on(407, [&](HWND found) {
    offered = katesting::ItemText(found, 1483);
    katesting::PressButton(found, IDOK);
  });
  modals.on(354, [&](HWND config) {
    katesting::PressButton(config, 1470);
    katesting::PressButton(config, IDOK);
  });
  Notify(bar, 4420, BN_CLICKED);
  EXPECT_EQ(offered, "GEQ31 #5");
  EXPECT_EQ(services.messages, std::vector<std::string>{"1 device added."});
  device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 2,BAUD 38400,3,Stage,a,3,Balcony,g,4,GEQ31 #5,g,5");
  EXPECT_EQ(device->IsDetected(), S_OK);
  DestroyWindow(bar);

  // The system goes silent: the next read finds it gone; it comes back at a later one.
  unit.SetSilent(true);
  Run(10100);
  EXPECT_NE(device->IsDetected(), S_OK);
  unit.SetSilent(false);
  unit.SetValue('b', '3', 'k', static_cast<uint16_t>(mm::LevelToCode(-3.0, *mm::FindBlockType(types, 'a'))));
  // The system answers from a thread of its own: a read it answered too late is made again at the next poll.
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->GetGain(&value, 0) == S_OK && std::abs(value + 3.0f) < 0.001f; },
                       60000, 10100));
  EXPECT_EQ(device->IsDetected(), S_OK);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_NEAR(value, -3.0f, 0.001f);

  // The other block of the device, as the host opens it.
  ASSERT_EQ(eq->Open("Matrix", "Balcony"), 1);
  device = Device();
  device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 31u);
  ASSERT_EQ(device->GetFreq(&value, 30), S_OK);
  EXPECT_FLOAT_EQ(value, 16000.0f);
  eq->Close();
}

// Edits to a system that stopped answering: one sent before the poll found it gone is not taken and the
// plot and the bar show the block's values again; it is shown gone within seconds, and an edit made then
// is the user's: kept and shown (the plot's edit answers -1), nothing sent.
TEST_F(MmHostEndToEnd, AnEditNotTakenGoesBackOneWhileTheSystemIsGoneIsKeptUnsent) {
  ASSERT_EQ(eq->Open("Matrix", "Stage"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 60000));
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  device->SelectFilter(2);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  const std::string gain = katesting::ItemText(bar, 4407), level = katesting::ItemText(bar, 4404);
  float before = 0, after = 0;
  ASSERT_EQ(device->GetGain(&before, 2), S_OK);
  unit.SetSilent(true);
  for (const bool gone : {false, true}) {
    EXPECT_NE(device->SetGain(2, before + 6.0f), S_OK) << gone;
    ASSERT_EQ(device->GetGain(&after, 2), S_OK);
    EXPECT_NEAR(after, gone ? before + 6.0f : before, gone ? 0.5f : 0.0f) << gone;
    Notify(bar, 4422, BN_CLICKED);  // Mute
    katesting::StepUpDown(bar, 4406, -1);
    Run(500);
    EXPECT_EQ(IsDlgButtonChecked(bar, 4422), gone ? BST_CHECKED : BST_UNCHECKED) << gone;
    EXPECT_EQ(katesting::ItemText(bar, 4407) == gain, !gone) << gone;
    EXPECT_EQ(katesting::ItemText(bar, 4404) == level, !gone) << gone;
    EXPECT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 20000)) << gone;
  }
  EXPECT_EQ(unit.Value('a', '3', '1'), 0);
  DestroyWindow(bar);
  eq->Close();
}

}  // namespace
