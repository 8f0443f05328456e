// The White device object against the simulated unit: configuration string,
// the full read, the host's filter slots and edits reaching the unit, device
// loss, discovery and the DSP capacity.
#include <gtest/gtest.h>

#include <white_convert.h>

#include <cstring>

#include "white_rig.h"

using namespace white;

namespace {

class WhiteDevice : public ::testing::Test {
protected:
  void SetUp() override {
    // Output B (channel 3): a parametric, a low shelf and a low-pass filter, and both crossover edges.
    parametric = rig.unit.AddObject(3, kParametric, 2000, 14, Bits(GainToDevice(6.0, kKindParametric)));
    rig.unit.AddObject(3, kLowShelf, 100, Bits(2.0f), 0);
    rig.unit.AddObject(3, kLowPass, 8000, 4, 0);
    lowEdge = rig.unit.AddObject(3, kCrossHighPass, 80, 4, 3);
    rig.unit.AddObject(3, kCrossLowPass, 12000, 2, 1);
    rig.unit.Model().memoryNames[0] = "SPEECH";
    rig.unit.Model().image.channels[3].gain = 2.0f;
  }
  static uint32_t Bits(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
  }
  std::vector<EqFilterHandle> Handles(bool edges) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    edges ? rig.device->GetEdges(&handles, &count) : rig.device->GetFilters(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  float Value(HRESULT (CMyeq::*get)(float*, LONG), LONG handle) {
    float value = -999;
    EXPECT_EQ((rig.device->*get)(&value, handle), S_OK) << handle;
    return value;
  }
  // The unit's object behind a handle as the plug-in numbers it (the indices agree once all went through).
  const DspObject& UnitObject(int channel, int handle) {
    return rig.unit.Model().image.objects[HandleObject(rig.device->Model().image, channel, handle)];
  }

  WhiteRig rig;
  int parametric = -1, lowEdge = -1;
};

TEST_F(WhiteDevice, ReadsTheUnitAndShowsItsFilters) {
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_GT(rig.host.statusUpdates, 0);
  // Every object is read, one message at a time.
  EXPECT_EQ(rig.FramesOf(kSelectObject).size(), 100u);
  EXPECT_EQ(rig.FramesOf(kObjectParam).size(), 300u);
  EXPECT_EQ(rig.FramesOf(kLimiterKnee).size(), 4u);  // the outputs this unit has
  EXPECT_EQ(rig.device->Model().memoryNames[0], "SPEECH");

  // By frequency: the shelf at 100 Hz, the parametric at 2 kHz, the low pass at 8 kHz.
  EXPECT_EQ(Handles(false), (std::vector<EqFilterHandle>{1, 0, 2}));
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{kLowEdge, kHighEdge}));
  EXPECT_FLOAT_EQ(Value(&CMyeq::GetFreq, kLowEdge), 80.0f);
  EXPECT_FLOAT_EQ(Value(&CMyeq::GetFreq, kHighEdge), 12000.0f);
  EXPECT_FLOAT_EQ(Value(&CMyeq::GetGain, 0), 6.0f);
  EXPECT_FLOAT_EQ(Value(&CMyeq::GetGain, 1), 6.0f);
  EXPECT_FLOAT_EQ(Value(&CMyeq::GetGain, 2), 0.0f);
  EXPECT_NEAR(Value(&CMyeq::GetBandwidth, 0), 1.0098f, 1e-4);
  float value = 0;
  EXPECT_EQ(rig.device->GetBandwidth(&value, 2), -1);
  EXPECT_EQ(rig.device->GetGain(&value, kLowEdge), -1);
  EXPECT_EQ(rig.device->GetFreq(&value, 3), -1);
  EXPECT_NEAR(ChannelGainToDb(rig.device->Model().image.channels[3].gain, 3), 6.0, 1e-9);
  EXPECT_EQ(rig.device->GetFilterName(0), "EQ 1 (91 free)");

  // An input has no edges.
  ASSERT_EQ(rig.device->SetMinorDevice(0), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(Handles(true).empty());
  EXPECT_EQ(rig.device->GetFreq(&value, kLowEdge), -1);
  EqFilterHandle* handles = nullptr;
  DWORD count = 9;
  rig.device->GetLowerEdge(&handles, &count);
  EXPECT_EQ(count, 0u);
}

TEST_F(WhiteDevice, EditsReachTheUnit) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.SetCreateFromTop(true);  // the unit places the new filter at 99, the plug-in at 5
  EXPECT_EQ(rig.device->AddFilter(500.4f, -3.0f, 1.0f), S_OK);
  EXPECT_EQ(rig.device->SetGain(0, 3.0f), 1);
  EXPECT_EQ(rig.device->StepFreq(kLowEdge, 1), 1);
  EXPECT_EQ(rig.device->SetBandwidth(2, 36.0f), 1);  // 36 dB per octave: order 6
  EXPECT_EQ(rig.device->StepGain(1, 0), 1);
  ASSERT_TRUE(rig.Settle());

  const WhiteImage& unitImage = rig.unit.Model().image;
  ASSERT_EQ(unitImage.channels[3].filterCount, 4);
  EXPECT_EQ(unitImage.channels[3].filters[3], 99u);
  EXPECT_EQ(unitImage.objects[99].params[0], 500u);
  EXPECT_EQ(unitImage.objects[99].params[1], 14u);
  EXPECT_NEAR(unitImage.objects[99].ParamFloat(2), GainToDevice(-3.0, kKindParametric), 1e-7);
  EXPECT_EQ(rig.device->Model().image.channels[3].filters[3], 99u);
  EXPECT_FALSE(rig.device->Model().image.objects[5].inUse);
  EXPECT_NEAR(UnitObject(3, 0).ParamFloat(2), GainToDevice(3.0, kKindParametric), 1e-7);
  EXPECT_EQ(UnitObject(3, kLowEdge).params[0], 82u);
  EXPECT_EQ(UnitObject(3, 2).params[1], 6u);
  EXPECT_EQ(rig.unit.CountOf(kRecreateObject), 1);
  EXPECT_NEAR(GainFromDevice(UnitObject(3, 1).ParamFloat(1), kKindLowShelf), 5.9, 1e-6);

  // Flattening zeroes every gain; what is read back is what the unit holds.
  EXPECT_EQ(rig.device->FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->RequestProgram(), S_OK);
  ASSERT_TRUE(rig.Settle());
  float gain = 1;
  for (int h = 0; h < 4; ++h) {
    ASSERT_EQ(rig.device->GetGain(&gain, h), S_OK);
    EXPECT_FLOAT_EQ(gain, 0.0f) << h;
  }
  EXPECT_EQ(rig.device->FlattenFilter(kLowEdge), -1);
}

TEST_F(WhiteDevice, PortDescriptionIsReadStrictly) {
  struct Case {
    const char* text;
    bool parses;
    int port, channels, unit;
  } cases[] = {
      {"COM 2, CHANNELS 4, ID 17", true, 2, 4, 17},
      {"COM 2,CHANNELS 4, ID 17", false, 1, 6, 0},
      {"COM 12, CHANNELS 4, ID 17", false, 1, 6, 0},
      {"COM 1, CHANNELS 9, ID 3", false, 1, 6, 0},   // more outputs than the model holds
      {"COM 1, CHANNELS 2, ID 300", false, 1, 6, 0}, // a unit id beyond one byte
      {"COM 1, CHANNELS 2, ID ", false, 1, 6, 0},
      {"COM 4", false, 1, 6, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(rig.device->ParsePortDescription("COM 1, CHANNELS 6, ID 0"));
    EXPECT_EQ(rig.device->ParsePortDescription(c.text), c.parses) << c.text;
    EXPECT_EQ(rig.device->PortNumber(), c.port) << c.text;
    EXPECT_EQ(rig.device->ChannelCount(), c.channels) << c.text;
    EXPECT_EQ(rig.device->UnitId(), c.unit) << c.text;
  }
  // The configured unit stands for its port until one is discovered.
  ASSERT_EQ(rig.device->UnitsOn(2).size(), 1u);
  EXPECT_EQ(rig.device->UnitsOn(2)[0].unitId, 17);
  char text[24];
  EXPECT_EQ(rig.device->GetDefaultPortDescription(text, 10), -1);
  EXPECT_EQ(rig.device->GetDefaultPortDescription(text, 23), -1);  // no room for the terminator
  ASSERT_EQ(rig.device->GetDefaultPortDescription(text, 24), S_OK);
  EXPECT_STREQ(text, "COM 1, CHANNELS 6, ID 0");
  EXPECT_EQ(rig.device->Open("COM 3, CHANNELS 4, ID 5", 8, nullptr), -1);
  EXPECT_EQ(rig.device->SetMinorDevice(255), S_OK);
  EXPECT_EQ(rig.device->SetMinorDevice(8), -1);
}

TEST_F(WhiteDevice, LostUnitIsNoticedAndFoundAgain) {
  ASSERT_TRUE(rig.OpenAndRead());
  const int updates = rig.host.titleUpdates;
  rig.unit.SetSilent(true);
  rig.device->SetChannelGain(2.0);
  rig.Run(4900);
  EXPECT_EQ(rig.device->IsDetected(), S_OK);  // four time-outs: still trying
  rig.Run(200);
  EXPECT_EQ(rig.device->IsDetected(), -1);
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  // Retitled as lost, and once more as the gain the unit never took goes and the program is weighed again.
  EXPECT_EQ(rig.host.titleUpdates, updates + 2);
  EXPECT_EQ(rig.unit.CountOf(kChannelGain) - 8, 5);  // the write went out five times
  // Back on the line: its answer to the identify poll finds it and starts a whole read; the program
  // counts as pending until that is in.
  rig.unit.SetSilent(false);
  rig.Run(12000);
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  EXPECT_GT(rig.device->Queue().size(), 1u);
  for (int t = 0; t < 600000 && !rig.device->Queue().empty(); t += 1000) rig.Run(1000);
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_EQ(rig.device->IsProgramPending(), -1);

  // A reply from another unit leaves the message in flight.
  rig.device->SetChannelGain(4.0);
  ASSERT_EQ(rig.device->Queue().size(), 1u);
  const uint8_t other[] = {0x06, 0xF0, 0x06, 0x01, 0x00, 0xFD};
  EXPECT_EQ(rig.device->ProcessMessage(other, sizeof other), 1);
  EXPECT_EQ(rig.device->Queue().size(), 1u);
  const uint8_t ack[] = {0x05, 0xF0, 0x06, 0x01, 0x00, 0xFC};
  EXPECT_EQ(rig.device->ProcessMessage(ack, sizeof ack), 1);
  EXPECT_TRUE(rig.device->Queue().empty());
}

TEST_F(WhiteDevice, ClosedDeviceKeepsItsQueue) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.SetSilent(true);
  rig.device->SetChannelGain(2.0);
  rig.device->Close();
  EXPECT_EQ(rig.device->ResponseTimer(), 0);
  EXPECT_EQ(rig.device->Queue().size(), 1u);
  rig.unit.SetSilent(false);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->Open("COM 3, CHANNELS 4, ID 5", 255, nullptr), S_OK);
  ASSERT_EQ(rig.device->RequestId(), S_OK);
  ASSERT_TRUE(rig.Settle());
  // The message kept goes out first, ahead of the read.
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0][4], kChannelGain);
  EXPECT_EQ(rig.unit.Received()[0][6], 3);
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
}

// The host reopens the device on another channel while the first read is still going (cancelling what is in
// flight): the read goes on to its end.
TEST_F(WhiteDevice, ReadCancelledHalfwayByAChannelSwitchGoesOn) {
  ASSERT_EQ(rig.device->Open("COM 3, CHANNELS 4, ID 5", 2, nullptr), S_OK);
  ASSERT_EQ(rig.device->RequestId(), S_OK);
  for (int t = 0; t < 120000 && rig.unit.Received().size() < 20; t += 20) rig.Run(20);
  ASSERT_GE(rig.unit.Received().size(), 20u);
  rig.device->CancelRequests();
  rig.device->Close();
  ASSERT_EQ(rig.device->Open("COM 3, CHANNELS 4, ID 5", 3, nullptr), S_OK);
  ASSERT_EQ(rig.device->RequestId(), S_OK);
  EXPECT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_NE(rig.device->IsProgramPending(), S_OK);
}

TEST_F(WhiteDevice, DiscoveryListsTheUnitsOnAPort) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.AnswerWhileSleeping();
  rig.device->Discover(WhiteRig::kPort, nullptr);
  ASSERT_EQ(rig.device->UnitsOn(3).size(), 1u);
  EXPECT_EQ(rig.device->UnitsOn(3)[0].unitId, 5);
  EXPECT_EQ(rig.device->UnitsOn(3)[0].channels, 4);
  EXPECT_EQ(rig.device->PortNumber(), 3);

  // A port that does not open keeps its list and says so; the unit list is never empty.
  rig.device->Discover(2, nullptr);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "Discovery failed because the serial port is busy.\n");
  ASSERT_EQ(rig.device->UnitsOn(2).size(), 1u);
  EXPECT_EQ(rig.device->UnitsOn(2)[0].unitId, 5);
  // The configured port works again afterwards.
  ASSERT_EQ(rig.device->RequestId(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
}

TEST_F(WhiteDevice, CapacityRefusesWhatDoesNotFit) {
  for (int i = 0; i < 70; ++i) rig.unit.AddObject(2, kParametric, 1000, 14, 0);
  rig.unit.Model().image.outputs[0].limiterOn = 1;  // 75 objects (78.25 units) and the limiter (34)
  ASSERT_TRUE(rig.OpenAndRead());
  // More than the unit can hold is shown, without a message on every look.
  EXPECT_EQ(rig.device->GetFilterName(0), "EQ 1 (0 free)");
  EXPECT_TRUE(rig.host.messages.empty());
  EXPECT_EQ(rig.device->AddFilter(1000, 0, 1), -1);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "Insufficient DSP Capacity.");
  // A higher order does not fit and is undone; a lower one is taken.
  EXPECT_EQ(rig.device->StepBandwidth(2, 1), 1);
  EXPECT_EQ(rig.device->Model().image.objects[2].params[1], 4u);
  EXPECT_EQ(rig.host.messages.size(), 2u);
  EXPECT_EQ(rig.device->StepBandwidth(2, 0), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(UnitObject(3, 2).params[1], 3u);
}

TEST_F(WhiteDevice, ManyFiltersAreCutForTheHostWithOneWarning) {
  for (int i = 0; i < 55; ++i) rig.unit.AddObject(3, kParametric, 20000 - 100 * i, 14, 0);
  ASSERT_TRUE(rig.OpenAndRead());
  const std::vector<EqFilterHandle> handles = Handles(false);
  ASSERT_EQ(handles.size(), 50u);
  float previous = 0, f = 0;
  for (EqFilterHandle h : handles) {
    ASSERT_EQ(rig.device->GetFreq(&f, h), S_OK);
    EXPECT_GE(f, previous);
    previous = f;
  }
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "This channel is configured with more than 50 filters.  Tessra will display only 50.");
  rig.device->RequestProgram();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.host.messages.size(), 1u);
}

}  // namespace
