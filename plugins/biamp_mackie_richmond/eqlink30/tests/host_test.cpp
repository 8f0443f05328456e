// The eqlink30 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device, talking through the host's MIDI ports to a simulated
// matrix on a virtual MIDI port, ticked by the host's timer on the manual
// clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/richmond_unit.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

using namespace richmond;

class RichmondHost : public katesting::PluginHostTest<> {
protected:
  void Start() {
    ASSERT_TRUE(kHeadless);
    services.midiPort = kPort;
    ASSERT_TRUE(katesting::InstallPlugin(services.ProgramFolder(), EQLINK30_PATH, "eqlink30",
                                         "{A4AC9A64-5C5F-11d3-9D4C-0050046ED4E6}"));
    katesting::ConfigureDevice(services.Config(), "Richmond Sound Design eqlink30", "ID 3",
                               {{"Matrix", 255, 0}, {"In 01", 0, 1}, {"Out 02", 17, 1}});
    RichmondChannel& out = unit.State().Output(1);
    out.count = 3;
    out.filters[0] = {kParametric, {}, 2000.0f, 14.0f, 3.0f};
    out.filters[1] = {kLowShelf, {}, 100.0f, 14.0f, -4.0f};
    out.filters[2] = {kHighShelf, {}, 8000.0f, 14.0f, 2.5f};
    out.level = 90;
    // The firmware note comes up once; ticking its box keeps it away.
    modals.on(136, [](HWND note) {
      katesting::ClickButton(note, 1028);
      katesting::PressButton(note, 1);
    });
    StartHost();
  }
  std::vector<EqFilterHandle> Filters() {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    Device()->GetFilters(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }

  katesting::ModalHandlers modals;
  kaunits::RichmondUnit unit{3};
  kaunits::RichmondMidiUnit wire{unit, kPort};
};

TEST_F(RichmondHost, ReadsEditsAndLosesTheMatrix) {
  Start();
  ASSERT_EQ(eq->Open("Matrix", "Out 02"), 1);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{136}));
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  Run(3000);  // the whole first burst: a band of every channel, the current one's all
  ASSERT_EQ(device->IsDetected(), S_OK);
  ASSERT_NE(device->IsProgramPending(), S_OK);
  EXPECT_NE(std::string(eq->GetTitleText()).find("<No Program>"), std::string::npos) << eq->GetTitleText();
  BYTE minor = 0;
  ASSERT_EQ(device->GetMinorDevice(&minor), S_OK);
  EXPECT_EQ(minor, 17);

  // Output 2's bands, in order of frequency, as the view asks for them.
  EXPECT_EQ(Filters(), (std::vector<EqFilterHandle>{1, 0, 2}));
  float hz = 0, db = 0, octaves = 0;
  ASSERT_EQ(device->GetFreq(&hz, 2), S_OK);
  EXPECT_FLOAT_EQ(hz, 8000.0f);
  ASSERT_EQ(device->GetGain(&db, 1), S_OK);
  EXPECT_FLOAT_EQ(db, -4.0f);
  ASSERT_EQ(device->GetBandwidth(&octaves, 0), S_OK);
  EXPECT_NEAR(octaves, 0.2, 0.005);
  EXPECT_EQ(device->GetFreq(&hz, 3), -1);

  // Edits from the plot go out as coefficients the unit loads.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  ASSERT_EQ(device->StepFreq(2, 1), S_OK);
  Run(1500);
  EXPECT_FLOAT_EQ(unit.State().Output(1).filters[0].gain, -6.0f);
  EXPECT_FLOAT_EQ(unit.State().Output(1).filters[2].frequency, 8001.0f);
  Coefficients expected;
  ASSERT_TRUE(ComputeCoefficients(kParametric, 2000, 14, -6.0, &expected));
  EXPECT_EQ(unit.Loaded(17, 0), expected);
  EXPECT_NE(std::string(eq->GetTitleText()).find("*"), std::string::npos) << eq->GetTitleText();

  // A new band, then all flat: spread from 31 Hz up.
  ASSERT_EQ(device->AddFilter(1000.0f, 4.0f, 0.5f), S_OK);
  Run(1000);
  EXPECT_EQ(unit.State().Output(1).count, 4);
  ASSERT_EQ(device->FlattenAll(), S_OK);
  Run(1000);
  const float spread[] = {31, 44, 63, 88};
  for (int b = 0; b < 4; ++b) {
    EXPECT_FLOAT_EQ(unit.State().Output(1).filters[b].frequency, spread[b]) << b;
    EXPECT_FLOAT_EQ(unit.State().Output(1).filters[b].gain, 0.0f) << b;
  }

  // Another channel through the host's channel list.
  ASSERT_EQ(device->SetMinorDevice(0), S_OK);
  Run(1000);
  EXPECT_EQ(Filters(), (std::vector<EqFilterHandle>{0}));

  // Silent: a query goes out five times, then the unit counts as lost; found when back.
  unit.SetSilent(true);
  const int before = unit.Queries();
  Run(4000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  Run(1000);
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  EXPECT_EQ(unit.Queries() - before, 6);  // the query five times, then the next one
  unit.SetSilent(false);
  Run(5000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_NE(device->IsProgramPending(), S_OK);
  eq->Close();
}

}  // namespace
