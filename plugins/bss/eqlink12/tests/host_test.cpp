// The eqlink12 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device, talking through the host's MIDI ports to a simulated
// DMS 1 on a virtual MIDI port, ticked by the host's timer on the manual
// clock.
#include <gtest/gtest.h>

#include "CTqeqHost.h"
#include "dms_install.h"
#include "fake_services.h"
#include "message_window.h"

#include <katesting/ui_driver.h>
#include <kaunits/bss_unit.h>

#include <filesystem>
#include <memory>

namespace {

constexpr unsigned kPort = 1;
constexpr BYTE kDmsType = 0x3C;
constexpr BYTE kStart = 0x11, kStep = 0x03;  // the eqlink12 build's running offset

class HostEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    CoInitialize(nullptr);
    services.mainWindow = mmtest::MakeMessageWindow();
    services.midiPort = kPort;
    // The program folder: the description and the library beside it.
    ASSERT_TRUE(dms_install::InstallPlugin(services.ProgramFolder(), EQLINK12_PATH));
    dms_install::ConfigureRack(services.Config());

    kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(1, {120, 60}, "STAGE");
    program.image[32] = 1;  // stereo link on
    program.image[64 + 24 + 15] = 150;  // output 2: low-pass
    unit.EditBuffer() = program;
    unit.Memory(3) = kaunits::BssUnit::MakeProgram(1, {90}, "SPEECH");

    eq = std::make_unique<CTqeqHost>(services);
    ASSERT_EQ(eq->Init(), 1);
    eq->LoadCfg();
  }
  void TearDown() override {
    eq->Term();
    eq.reset();
    DestroyWindow(services.mainWindow);
    CoUninitialize();
  }
  // The main frame's part: MIDI input to the host, the timer tick to the device.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      for (const MSG& m : mmtest::TakeMessages(services.mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA))
        eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam));
      W32ClockAdvance(50);
      eq->TickDevice(50);
    }
  }
  IEqDevice* Device() { return eq->m_pCurrentType ? eq->m_pCurrentType->device : nullptr; }

  katesting::ManualClock clock;
  FakeServices services;
  kaunits::BssUnit unit{kDmsType, kStart, kStep};
  kaunits::BssMidiUnit wire{unit, kPort};
  std::unique_ptr<CTqeqHost> eq;
};

TEST_F(HostEndToEnd, ConfiguredDeviceIsIdentifiedReadEditedRecalledLostAndFound) {
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  Run(1000);
  ASSERT_EQ(device->IsDetected(), S_OK);
  ASSERT_NE(device->IsProgramPending(), S_OK);
  EXPECT_NE(std::string(eq->GetTitleText()).find("STAGE"), std::string::npos) << eq->GetTitleText();

  // Filters of this channel and the linked channel's edge, as the view asks.
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ((std::vector<EqFilterHandle>(handles, handles + count)), (std::vector<EqFilterHandle>{1, 0}));
  device->GetLinkedEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 43);
  float hz = 0;
  EXPECT_EQ(device->GetFreq(&hz, 43), S_OK);

  // An edit from the host's graph goes out as the exact message.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0],
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 0x6D, 0x00, 0x12, 0x02, 0xF7}));
  ASSERT_EQ(device->StepFreq(1, 1), S_OK);
  Run(4000);
  EXPECT_EQ(unit.EditBuffer().image[208 + 7], 18);
  EXPECT_EQ(unit.EditBuffer().image[208 + 16 + 6], 61);
  float gain = 0;
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, -6.0f);

  // A program change from the host's preset recall reaches the processor.
  unit.ClearReceived();
  ASSERT_EQ(eq->SendProgramChange(0, 3), 1);
  ASSERT_EQ(unit.Received().size(), 1u);
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xC0, 0x02}));
  Run(4000);
  EXPECT_NE(std::string(eq->GetTitleText()).find("SPEECH"), std::string::npos) << eq->GetTitleText();

  // The processor goes silent: lost after three missed polls, found when back.
  unit.SetSilent(true);
  Run(16000);
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  unit.SetSilent(false);
  Run(6000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_NE(device->IsProgramPending(), S_OK);

  eq->Close();
  EXPECT_EQ(device->IsProgramPending(), -1);  // the model stays after Close
}

}  // namespace
