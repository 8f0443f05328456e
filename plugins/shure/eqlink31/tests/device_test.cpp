// The device object against the simulated unit: identification and the
// full read, edits written to the unit, a lost and found unit, the replies
// that change nothing, and the slots' answers.
#include <gtest/gtest.h>

#include <dfr_coefficients.h>

#include <cmath>

#include "dfr_rig.h"

namespace {

using namespace dfr;

// The order in which a model-7 unit is asked: identity, versions, mode, scene, then every setting.
std::vector<std::pair<int, int>> Requests(const kaunits::DfrUnit& unit) {
  std::vector<std::pair<int, int>> requests;
  for (const auto& m : unit.Received())
    requests.emplace_back(m[1] == 0x7E ? 0x7E : m[6], m[1] == 0x7E ? 0 : m[7]);
  return requests;
}

double BandGainOnUnit(kaunits::DfrUnit& unit, int band) { return GainFromByte(unit.Data(band + 13)[6]); }

TEST(DfrDevice, Model7UnitIsIdentifiedAndReadInOrder) {
  DfrRig rig(7);
  rig.unit.Scene() = 4;
  rig.unit.Data(13 + 16)[6] = GainByte(-4.5);  // band 17 (1 kHz) cut on the unit
  ASSERT_TRUE(rig.OpenAndRead());
  const auto requests = Requests(rig.unit);
  ASSERT_GE(requests.size(), 8u);
  const std::vector<std::pair<int, int>> start = {{0x7E, 0}, {kVersion, 0}, {kVersion, 1}, {kVersion, 2},
                                                  {kRead, kModeCode},   {kSceneQuery, 0}};
  const std::vector<std::pair<int, int>> first(requests.begin(), requests.begin() + 6);
  EXPECT_EQ(first, start);
  // Then every band and edge, the output, the threshold and the times.
  std::vector<int> reads;
  for (size_t i = 6; i < requests.size(); ++i)
    if (requests[i].first == kRead) reads.push_back(requests[i].second);
  ASSERT_GE(reads.size(), 35u);
  EXPECT_EQ(reads.front(), 11);
  EXPECT_EQ(reads[31], 42);
  const std::vector<int> sections(reads.begin() + 32, reads.begin() + 35);
  EXPECT_EQ(sections, (std::vector<int>{43, 51, 52}));

  EXPECT_TRUE(rig.device->Model7());
  EXPECT_EQ(rig.device->Scene(), 4);
  EXPECT_EQ(rig.device->Version(0), "1.2.0.3");
  EXPECT_EQ(rig.device->Version(2), "1.0.0.9");
  float gain = 0, bandwidth = 0, hz = 0;
  ASSERT_EQ(rig.device->GetGain(&gain, 16), S_OK);
  EXPECT_FLOAT_EQ(gain, -4.5f);
  ASSERT_EQ(rig.device->GetFreq(&hz, 16), S_OK);
  EXPECT_FLOAT_EQ(hz, 1000.0f);
  ASSERT_EQ(rig.device->GetBandwidth(&bandwidth, 16), S_OK);
  EXPECT_NEAR(bandwidth, 0.65, 0.0125);
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  rig.device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 30u);
  rig.device->GetEdges(&handles, &count);
  EXPECT_EQ(count, 0u);  // both roll-offs off
}

TEST(DfrDevice, EditsReachTheUnitWithinTheirLimits) {
  DfrRig rig(7);
  EXPECT_EQ(rig.device->SendFilter(5), -1);  // nothing goes out before the unit is found
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->SetGain(5, 3.0f), S_OK);
  EXPECT_EQ(rig.device->SetFreq(5, 90.0f), -1);  // a graphic band keeps its frequency
  EXPECT_EQ(rig.device->SetFreq(30, 600.0f), S_OK);
  rig.Run(500);
  EXPECT_DOUBLE_EQ(BandGainOnUnit(rig.unit, 5), 3.0);
  float hz = 0;
  rig.device->GetFreq(&hz, 30);
  EXPECT_NEAR(hz, 500.0f, 0.01);
  const CFilterSection low = FromLowEdgeCoefficient(GetFixed24(rig.unit.Data(kGraphicLowEdgeCode).data() + 3), 0);
  EXPECT_NEAR(low.frequency, 500.0, 0.5);

  // A common bandwidth: all 30 bands go out.
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->SetBandwidth(0, 0.5f), S_OK);
  rig.Run(3000);
  EXPECT_EQ(rig.unit.WrittenCodes().size(), 30u);
  const CFilterSection band = FromBellCoefficients(GetFixed24(rig.unit.Data(20).data()),
                                                   GetFixed24(rig.unit.Data(20).data() + 3), 0);
  EXPECT_NEAR(band.bandwidth, 0.32, 0.0125);
  // ... and back to the wide one, by value and by the step.
  float bandwidth = 0;
  for (const bool byStep : {false, true}) {
    EXPECT_EQ(rig.device->SetBandwidth(0, 0.32f), S_OK);
    EXPECT_EQ(byStep ? rig.device->StepBandwidth(3, 1) : rig.device->SetBandwidth(3, 0.65f), S_OK);
    ASSERT_EQ(rig.device->GetBandwidth(&bandwidth, 29), S_OK);
    EXPECT_FLOAT_EQ(bandwidth, 0.65f) << (byStep ? "step" : "value");
  }
  rig.Run(6000);

  // The output section: muted from the panel's step, then the flags on the unit.
  rig.device->SetOutputGain(-12);
  rig.device->StepOutputGain(false);
  rig.Run(300);
  EXPECT_EQ(rig.unit.Data(kOutputCode)[6] & 0x02, 0x02);
  EXPECT_EQ(rig.device->Model().OutputGain(), kMuted);

  // Locally the plug-in changes its model only.
  rig.device->SetLocal(1);
  EXPECT_EQ(rig.device->SendFilter(5), -1);
  rig.device->SetLocal(0);
}

TEST(DfrDevice, SilentUnitIsLostAfterThreePollsAndFoundAgain) {
  DfrRig rig(2);
  ASSERT_TRUE(rig.OpenAndRead());
  const int statusBefore = rig.host.titleUpdates;
  rig.unit.SetSilent(true);
  rig.Run(20000);
  EXPECT_EQ(rig.device->IsDetected(), -1);
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  EXPECT_GT(rig.host.titleUpdates, statusBefore);
  EXPECT_EQ(rig.device->SetGain(3, 1.0f), -1);  // writes are refused meanwhile
  rig.unit.SetSilent(false);
  rig.Run(8000);
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
}

TEST(DfrDevice, IdentityRepliesSetTheModeAndUnknownModelsAreIgnored) {
  DfrRig rig(3);
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_FALSE(rig.device->Model().Graphic());
  EXPECT_EQ(rig.device->Model().count, 10);
  float hz = 0;
  rig.device->GetFreq(&hz, 7);
  EXPECT_FLOAT_EQ(hz, 3150.0f);  // the unit's flat filter back at its nominal frequency after the read
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  rig.device->GetEdges(&handles, &count);
  EXPECT_EQ(count, 2u);

  const uint8_t graphicUnit[] = {0xF0, 0x7E, 1, 6, 2, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0xF7};
  rig.device->ProcessSerial(graphicUnit, sizeof graphicUnit);
  EXPECT_TRUE(rig.device->Model().Graphic());
  EXPECT_EQ(rig.device->Model().count, 30);

  // Model byte 5 is no DFR11EQ: nothing changes and the request in flight times out.
  rig.unit.SetModel(5);
  rig.device->RequestProgram();
  ASSERT_TRUE(rig.device->Awaiting());
  rig.Run(900);
  EXPECT_TRUE(rig.device->Awaiting());
  EXPECT_TRUE(rig.device->Model().Graphic());
  rig.Run(200);
  EXPECT_FALSE(rig.device->Awaiting() && rig.device->ResponseTimer() > 900);
}

TEST(DfrDevice, RepliesThatChangeNothing) {
  DfrRig rig(2);
  ASSERT_TRUE(rig.OpenAndRead());
  const float before = rig.device->Model().filter[3].gain;
  // A reply of code 0: the request in flight goes out again.
  rig.device->RequestProgram();
  rig.unit.ClearReceived();
  const uint8_t refused[] = {0xF0, 0, 1, 0, 1, 2, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0xF7};
  rig.device->ProcessSerial(refused, sizeof refused);
  EXPECT_FALSE(rig.device->Awaiting());
  EXPECT_EQ(rig.device->Line().Head()->command, kIdentityRequest);
  // A unit that keeps refusing it does not keep the plug-in asking forever.
  rig.device->ProcessSerial(refused, sizeof refused);
  EXPECT_FALSE(rig.device->Line().IsEmpty());
  rig.device->ProcessSerial(refused, sizeof refused);
  EXPECT_TRUE(rig.device->Line().IsEmpty());
  // A short data reply (no data bytes) is no reply at all; a damaged check byte is a reply that changes nothing.
  const uint8_t shortReply[] = {0xF0, 0, 1, 0, 1, 2, 0x10, 16, 0xF7};
  rig.device->ProcessSerial(shortReply, sizeof shortReply);
  uint8_t damaged[] = {0xF0, 0, 1, 0, 1, 2, 0x10, 16, 0, 0x10, 0, 0, 0, 0, 0, 0x20, 0, 0xF7};
  damaged[16] = 0x55;
  rig.device->ProcessSerial(damaged, sizeof damaged);
  EXPECT_EQ(rig.device->Model().filter[3].gain, before);
}

struct PortCase {
  const char* text;
  bool parses;
  int port, id;
};

TEST(DfrDevice, ConfigurationStringAndFixedAnswers) {
  DfrRig rig(7);
  const PortCase cases[] = {{"COM 3, ID 7", true, 3, 7},
                            {"COM3, ID 9", false, 3, 7},
                            {"COM 4 ID 9", false, 3, 7},
                            {"COM 2, ID 0", true, 2, 0}};
  for (const PortCase& c : cases) {
    EXPECT_EQ(rig.device->ParsePort(c.text), c.parses) << c.text;
    EXPECT_EQ(rig.device->PortNumber(), c.port) << c.text;
    EXPECT_EQ(rig.device->UnitId(), c.id) << c.text;
  }
  char text[32];
  ASSERT_EQ(rig.device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 2, ID 0");
  EXPECT_EQ(rig.device->GetPortDescription(text, 5), -1);
  EXPECT_EQ(rig.device->SetMinorDevice(255), S_OK);
  EXPECT_EQ(rig.device->SetMinorDevice(0), -1);
  BYTE minor = 0;
  rig.device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 255);
  rig.device->LoadSettings("Software\\Tessra", "Devices", 2);
  EXPECT_EQ(rig.device->StorePreset(1), S_OK);
  EXPECT_EQ(rig.device->StorePreset(2), -1);
  IUnknown* second = nullptr;
  EXPECT_EQ(rig.device->QueryInterface(IID_IEqDevice2, reinterpret_cast<void**>(&second)), E_NOINTERFACE);
  EXPECT_EQ(rig.device->AddFilter(1000, 0, 1), -1);
  EXPECT_EQ(rig.device->OpenSystemControl(), -1);
}

}  // namespace
