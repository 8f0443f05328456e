// The Sabine device object against simulated units on a pseudo-terminal:
// configuration string, state read, bands, FBX filters and edges, edits as
// the unit receives them, the command queue with one-channel mirroring,
// reply checks, refusals, loss and return, front-panel mode and discovery.
#include <gtest/gtest.h>

#include <algorithm>

#include <katesting/dialog_driver.h>

#include "sabine_dialog_ids.h"
#include "sabine_rig.h"
#include "sabine_scales.h"

namespace {

using namespace sabine;

class SabineDevice : public ::testing::Test {
protected:
  void SetUp() override {
    // These values go into the simulated unit, not into the device object, which learns them only
    // by reading. Filters 0 and 3 share 500 Hz to test the order of equal frequencies, and slot 1
    // is left free for the first added filter.
    SabineChannel& a = rig.unit.Setup().channel[0];
    a.bands[0] = 96;
    a.highCutFreq = 12000;
    a.fbx[0] = {500, 20, 70, 'P', 0};
    a.fbx[2] = {100, 10, 60, 'D', 0};
    a.fbx[3] = {500, 10, 60, 'F', 0};
    a.maxFbxDepth = 30;
    rig.device->SetNoLoadTime(true);
  }
  CMyeq& dev() { return *rig.device; }
  // Takes the getter as a member pointer, so one helper serves filters and edges. The handles are
  // copied out, so a later getter call cannot alter a list a test still holds.
  std::vector<EqFilterHandle> Handles(HRESULT (CMyeq::*get)(EqFilterHandle**, DWORD*)) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    EXPECT_EQ((dev().*get)(&handles, &count), S_OK);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  std::vector<int> Codes() const { return rig.unit.ReceivedCodes(); }
  SabineRig rig;
};

TEST_F(SabineDevice, PortDescriptionIsReadAtFixedPositions) {
  struct Case { const char* text; bool parsed; int port, channels, unit; };
  // The cases run in order on one device. A refused string must leave the values of the case
  // before it, which is why both refused rows expect port 7, one channel and unit 4. In the last
  // row 70000 - 65536 gives 4464.
  const Case cases[] = {
      {"COM 3, CHANNELS 2, ID 17", true, 3, 2, 17},
      {"COM 7, CHANNELS 1, ID 4", true, 7, 1, 4},
      {"COM 12, CHANNELS 1, ID 4", false, 7, 1, 4},
      {"COM 1, CHANNEL 1, ID 4", false, 7, 1, 4},
      {"COM 2, CHANNELS 1, ID 70000", true, 2, 1, 4464},  // kept as a signed 16-bit value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dev().ParsePortDescription(c.text), c.parsed) << c.text;
    EXPECT_EQ(dev().PortNumber(), c.port) << c.text;
    EXPECT_EQ(dev().ChannelCount(), c.channels) << c.text;
    EXPECT_EQ(dev().UnitId(), c.unit) << c.text;
  }
  // The configured unit is listed for its port before any discovery; not for port 7.
  ASSERT_EQ(dev().UnitsOn(3).size(), 1u);
  EXPECT_EQ(dev().UnitsOn(3)[0].unitId, 17);
  EXPECT_EQ(dev().UnitsOn(3)[0].channels, 2);
  char text[27];
  // The text has 26 characters, so 26 bytes lack room for the terminating zero and 27 are just
  // enough.
  EXPECT_EQ(dev().GetPortDescription(text, 26), -1);
  EXPECT_EQ(dev().GetPortDescription(text, 27), S_OK);
  EXPECT_STREQ(text, "COM 2, CHANNELS 1, ID 4464");
}

TEST_F(SabineDevice, ReadsBothChannelsAndShowsBandsFbxFiltersAndEdges) {
  EXPECT_EQ(dev().IsActive(), -1);
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(dev().IsDetected(), S_OK);
  EXPECT_GT(rig.host.statusUpdates, 0);

  EXPECT_EQ(Handles(&CMyeq::GetFilters).size(), 31u);
  // Only the high cut was set in the unit. The low cut is off and is therefore missing from the
  // edges.
  EXPECT_EQ(Handles(&CMyeq::GetEdges), (std::vector<EqFilterHandle>{32}));
  EXPECT_EQ(Handles(&CMyeq::GetUpperEdge), (std::vector<EqFilterHandle>{32}));
  EXPECT_TRUE(Handles(&CMyeq::GetLowerEdge).empty());
  float v = 0;
  EXPECT_EQ(dev().GetGain(&v, 0), S_OK);
  // Band value 96 is 32 steps above 0 dB, and 32 x 0.1904762 is about 6.1 dB.
  EXPECT_NEAR(v, 6.1, 0.01);
  EXPECT_EQ(dev().GetBandwidth(&v, 0), S_OK);
  EXPECT_FLOAT_EQ(v, 0.5f);
  // Edges have neither gain nor bandwidth, so both getters refuse them.
  EXPECT_EQ(dev().GetGain(&v, 32), -1);
  EXPECT_EQ(dev().GetBandwidth(&v, 31), -1);
  EXPECT_EQ(dev().SetFreq(5, 10.0f), -1);  // bands keep their centres

  // FBX mode: the filters in use by frequency, equal ones in handle order.
  dev().SetEqMode(1);
  // Filter 2 is at 100 Hz; 0 and 3 are both at 500 Hz.
  EXPECT_EQ(Handles(&CMyeq::GetFilters), (std::vector<EqFilterHandle>{2, 0, 3}));
  EqFilterHandle next = 0;
  dev().GetNextFilter(3, &next);
  // After the last filter the walk goes on to the edge that is in use.
  EXPECT_EQ(next, 32);
  EXPECT_EQ(dev().GetBandwidth(&v, 2), S_OK);  // a dynamic filter shows the FBX width
  EXPECT_FLOAT_EQ(v, 0.01f);
  EXPECT_EQ(dev().SetBandwidth(2, 0.5f), -1);
  EXPECT_EQ(dev().GetGain(&v, 0), S_OK);
  // The stored depth of 70 less 84 is -14 dB.
  EXPECT_FLOAT_EQ(v, -14.0f);
  char name[24];
  ASSERT_EQ(dev().GetProgramName(name, sizeof name, nullptr), S_OK);
  // Three of the twelve FBX filters are in use.
  EXPECT_EQ(dev().FilterName(0), "EQ 1 (9 free)");
  EXPECT_EQ(dev().FilterName(31), "Low Cut");

  // Channel B: reset, pending and read again.
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetMinorDevice(1), S_OK);
  EXPECT_EQ(dev().IsProgramPending(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(dev().IsProgramPending(), -1);
  EXPECT_EQ(Codes().front(), kGetEq);
  // Still in FBX mode, and channel B was given no filters.
  EXPECT_TRUE(Handles(&CMyeq::GetFilters).empty());
  EXPECT_EQ(dev().SetMinorDevice(2), -1);
  rig.unit.ClearReceived();
  // Selecting the whole device is accepted but sends nothing and keeps channel B current, as the
  // rest of the test confirms.
  EXPECT_EQ(dev().SetMinorDevice(255), S_OK);
  rig.Run(200);
  EXPECT_TRUE(Codes().empty());
  BYTE channel = 0;
  dev().GetMinorDevice(&channel);
  EXPECT_EQ(channel, 1);
}

TEST_F(SabineDevice, EditsReachTheUnitInItsSteps) {
  ASSERT_TRUE(rig.OpenAndRead());
  // A reference into the simulated unit, so the checks below see what has arrived there by then.
  // Each needs a Settle after the edits.
  const SabineChannel& a = rig.unit.Setup().channel[0];
  // 20 dB would be 20 x 5.25 + 64 = 169 and is limited to 127. The two cut frequencies are
  // likewise moved to the nearest end of their ranges, 1000 and 3000 Hz.
  ASSERT_EQ(dev().SetGain(3, 20.0f), S_OK);
  ASSERT_EQ(dev().SetFreq(31, 5000.0f), S_OK);
  ASSERT_EQ(dev().SetFreq(32, 100.0f), S_OK);
  ASSERT_EQ(dev().StepGain(4, 1), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(a.bands[3], 127);
  EXPECT_EQ(a.bands[4], 65);
  EXPECT_EQ(a.lowCutFreq, 1000);
  EXPECT_EQ(a.highCutFreq, 3000);

  // The host's step never turns a cut off; the panels' step does.
  dev().SetFreq(31, 21.0f);
  EXPECT_EQ(dev().StepFreq(31, 0), S_OK);
  EXPECT_EQ(dev().Current().lowCutFreq, 21);
  dev().StepFilterFreq(0, kLowCut, false, true);
  EXPECT_EQ(dev().Current().lowCutFreq, 0);
  dev().SetFreq(32, 19800.0f);
  // Off lies beyond the top of the High Cut's range, so a step up from 19800 turns it off and a
  // step down from there returns to 19800.
  dev().StepFilterFreq(0, kHighCut, true, true);
  EXPECT_EQ(dev().Current().highCutFreq, 0);
  dev().StepFilterFreq(0, kHighCut, false, true);
  EXPECT_EQ(dev().Current().highCutFreq, 19800);
  EXPECT_EQ(dev().StepFreq(5, 1), -1);  // a band in EQ mode
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(a.highCutFreq, 19800);

  // FBX filters: new ones until all twelve are in use, depths within the type's range.
  dev().SetEqMode(1);
  EXPECT_EQ(dev().SetGain(3, 5.0f), S_OK);  // a fixed filter never boosts
  // 5 + 84 = 89 is above the ceiling of 84, which is 0 dB.
  EXPECT_EQ(dev().Current().fbx[3].depth, 84);
  EXPECT_EQ(dev().SetGain(3, -70.0f), S_OK);
  // -70 + 84 = 14 is below the floor, which is the channel's maximum depth of 30 plus 4.
  EXPECT_EQ(dev().Current().fbx[3].depth, 34);
  int added = 0;
  while (dev().AddFilter(1000.0f, 15.0f, 0.1f) == S_OK) ++added;
  // Three of twelve were in use. The loop relies on AddFilter failing once none is free.
  EXPECT_EQ(added, 9);
  // Added filters are parametric and may boost: 15 + 84 = 99 is limited to 96. The width of 0.1
  // octave is stored as 10 hundredths.
  EXPECT_EQ(dev().Current().fbx[1].depth, 96);
  EXPECT_EQ(dev().Current().fbx[1].width, 10);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Setup().channel[0].fbx[11].frequency, 1000);
  dev().SetEqMode(0);
  // In EQ mode the bands are fixed, so there is nothing to add.
  EXPECT_EQ(dev().AddFilter(1000.0f, 0.0f, 0.1f), -1);
}

TEST_F(SabineDevice, FlatteningAllSpreadsTheFbxFiltersInOneCommand) {
  ASSERT_TRUE(rig.OpenAndRead());
  dev().SetEqMode(1);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  const std::vector<int> codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kSetFbx), 1);
  // Each frequency is about 1.5 times the one before. The depth of 84 checked below is 0 dB, so
  // the filters are placed but have no effect yet.
  const int spread[] = {32, 47, 71, 106, 159, 238, 356, 533, 799, 1197, 1792, 2685};
  for (int i = 0; i < kFbxFilters; ++i) {
    EXPECT_EQ(rig.unit.Setup().channel[0].fbx[i].frequency, spread[i]) << i;
    EXPECT_EQ(rig.unit.Setup().channel[0].fbx[i].depth, 84) << i;
  }
  dev().SetEqMode(0);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  // In EQ mode the flattening needs just one command for all bands, and 64 is 0 dB.
  EXPECT_EQ(Codes(), (std::vector<int>{kSetEq}));
  EXPECT_EQ(rig.unit.Setup().channel[0].bands[0], 64);
}

TEST_F(SabineDevice, OneChannelUnitGetsEachChangeOnBothChannelsOtherChannelFirst) {
  ASSERT_TRUE(rig.OpenAndRead("COM 3, CHANNELS 1, ID 5"));
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(10, 3.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.unit.Received().size(), 2u);
  // Offset 5 is the first data byte, after STX, three bytes of device number and the command. For
  // this command it holds the channel.
  EXPECT_EQ(rig.unit.Received()[0][5], 1);  // channel B's copy first
  EXPECT_EQ(rig.unit.Received()[1][5], 0);
  // 3 x 5.25 + 64 = 79.75, rounded to 80.
  EXPECT_EQ(rig.unit.Setup().channel[1].bands[10], 80);

  // Settings wait behind the one in flight; a waiting copy is sent once, with the newest values.
  ASSERT_TRUE(rig.OpenAndRead("COM 3, CHANNELS 2, ID 5"));
  rig.unit.ClearReceived();
  dev().SetGain(1, 1.0f);
  dev().SetGain(2, 2.0f);
  dev().SetGain(3, 3.0f);
  // The first edit is in flight, and the other two share one waiting command. Its data is built
  // when it is sent, so it carries band 3 as well.
  ASSERT_EQ(dev().Queue().size(), 2u);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(Codes(), (std::vector<int>{kSetEq, kSetEq}));
  EXPECT_EQ(rig.unit.Setup().channel[0].bands[3], BandToDevice(3, 0));
  // A unit run as two channels gets no copy, so channel B's band stays at 0 dB.
  EXPECT_EQ(rig.unit.Setup().channel[1].bands[3], 64);
}

// A request already sent cannot be recalled, but it gives up the head of the queue to a setting
// and is repeated later. The unit therefore receives Get EQ twice, with the setting between.
TEST_F(SabineDevice, SettingGoesAheadOfARequestInFlight) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().RequestProgram(), S_OK);  // Get EQ now in flight
  ASSERT_EQ(dev().Queue().front().code, kGetEq);
  dev().SetFreq(31, 50.0f);
  EXPECT_EQ(dev().Queue().front().code, kSetHighPass);
  ASSERT_TRUE(rig.Settle());
  const std::vector<int> codes = Codes();
  // Must stop the test here, as the checks below index the first three codes.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes[0], kGetEq);
  EXPECT_EQ(codes[1], kSetHighPass);
  EXPECT_EQ(codes[2], kGetEq);  // asked again after the setting
  EXPECT_EQ(dev().Current().lowCutFreq, 50);
}

// Feeds hand-made frames while Get EQ waits for its answer. The rig is not run after the request,
// so the simulated unit's own reply does not disturb the queue. ProcessMessage returns 0 for a
// damaged or unusable frame and 1 for a sound one, even if that frame does not concern the command
// in flight.
TEST_F(SabineDevice, RepliesAreCheckedAgainstTheHeadAndTheUnit) {
  ASSERT_TRUE(rig.OpenAndRead());
  dev().RequestProgram();
  ASSERT_EQ(dev().Queue().front().code, kGetEq);
  // A complete reply in size: the channel, one byte for each band and 13 more. With a zero for
  // each band, taking it by mistake would show in the last check on the bands.
  std::vector<uint8_t> eq = {0};
  for (int b = 0; b < kBands; ++b) eq.push_back(0);
  for (int i = 0; i < 13; ++i) eq.push_back(0);
  // Well formed, but from device 6 while the plug-in talks to device 5.
  const std::vector<uint8_t> otherUnit = BuildFrame(kInfoEq, 6, eq);
  EXPECT_EQ(dev().ProcessMessage(otherUnit.data(), otherUnit.size()), 1);
  std::vector<uint8_t> badChannel = eq;
  // Channels are 0 and 1, so 2 must be refused before it is used as an index.
  badChannel[0] = 2;
  const std::vector<uint8_t> bad = BuildFrame(kInfoEq, 5, badChannel);
  EXPECT_EQ(dev().ProcessMessage(bad.data(), bad.size()), 0);
  const std::vector<uint8_t> cut = BuildFrame(kInfoEq, 5, {0, 1, 2});
  EXPECT_EQ(dev().ProcessMessage(cut.data(), cut.size()), 0);
  // Acknowledges a command other than the one at the head, so it must not complete that one.
  const std::vector<uint8_t> otherAck = BuildFrame(kAck, 5, {kSetEq});
  EXPECT_EQ(dev().ProcessMessage(otherAck.data(), otherAck.size()), 1);
  std::vector<uint8_t> corrupt = BuildFrame(kAck, 5, {kGetEq});
  // Changes a data byte after the check byte was computed, so the checksum no longer fits.
  corrupt[5] ^= 1;
  EXPECT_EQ(dev().ProcessMessage(corrupt.data(), corrupt.size()), 0);
  EXPECT_EQ(dev().Queue().front().code, kGetEq);  // still in flight
  // The value read from the unit is still there: none of the frames reached the model.
  EXPECT_EQ(dev().Current().bands[0], 96);
  EXPECT_EQ(dev().ProcessExclusive(nullptr), -1);
}

TEST_F(SabineDevice, RefusedOrUnansweredCommandsAreGivenUpAfterFiveTries) {
  ASSERT_TRUE(rig.OpenAndRead());
  const int updates = rig.host.statusUpdates;
  // Refusing means that the unit answers, but with a refusal; the silent mode used later gives no
  // answer at all. Both must end in the same lost state.
  rig.unit.SetRefusing(true);
  rig.unit.ClearReceived();
  dev().SetGain(0, 0.0f);
  // Each refusal brings the next try at once; one the line delays past the
  // response time-out counts as unanswered, so the five tries may take longer.
  for (int t = 0; t < 60 && dev().IsDetected() == S_OK; t += 1) rig.Run(100);
  std::vector<int> codes = Codes();
  // Exactly five, so giving up also ends the retries. After that the device counts as lost and its
  // program as pending, because the model can no longer be relied on to match the unit.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kSetEq), 5);
  EXPECT_EQ(dev().IsDetected(), -1);
  EXPECT_EQ(dev().IsProgramPending(), S_OK);
  EXPECT_GT(rig.host.statusUpdates, updates);

  rig.unit.SetRefusing(false);
  rig.unit.SetSilent(true);
  rig.unit.ClearReceived();
  rig.Run(12000);  // the poll after 10 s goes unanswered too
  codes = Codes();
  EXPECT_GE(std::count(codes.begin(), codes.end(), kGetEq), 2);
  EXPECT_EQ(dev().IsDetected(), -1);
  rig.unit.SetSilent(false);
  // Long enough for the next poll to find the unit and for the state to be read again. No call
  // from the host is needed.
  rig.Run(15000);
  EXPECT_EQ(dev().IsDetected(), S_OK);
  EXPECT_EQ(dev().IsProgramPending(), -1);
}

TEST_F(SabineDevice, FrontPanelModeAsksForAMemoryToRecall) {
  rig.unit.SetLastLoaded(1);
  // A delay that marks memory 4, so the checks at the end can tell that this memory was recalled.
  rig.unit.Memory(4).setup.channel[1].delay = 500;
  katesting::ModalHandlers dialogs;
  // Registered before the port is opened, because the recall dialog comes up during the first
  // read.
  dialogs.on(IDD_SABINE_RECALL, [](HWND recall) {
    katesting::SetItemText(recall, IDC_SABINE_MEM_NUMBER, "4");
    katesting::PressButton(recall, IDC_SABINE_RECALL_DEVICE);
  });
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages[0].rfind("The Graphi-Q is in Front Panel mode.", 0), 0u);
  EXPECT_EQ(dialogs.seen(), (std::vector<UINT>{IDD_SABINE_RECALL}));
  // The host's busy state has been released again, although a dialog interrupted the read.
  EXPECT_EQ(rig.host.busy, 0);
  rig.Run(8000);
  // Checked on both sides: the unit has loaded the memory, and the plug-in has read the new state
  // back.
  EXPECT_EQ(rig.unit.Setup().channel[1].delay, 500);
  EXPECT_EQ(dev().Image().channel[1].delay, 500);
  EXPECT_EQ(dev().IsDetected(), S_OK);
}

TEST_F(SabineDevice, DiscoveryListsTheUnitsAnsweringOnAPort) {
  rig.AnswerWhileSleeping();
  ASSERT_TRUE(rig.OpenAndRead());
  dev().Discover(3, nullptr);
  ASSERT_EQ(dev().UnitsOn(3).size(), 2u);
  // The units are 5 and 9; the sum leaves open which one answered first.
  EXPECT_EQ(dev().UnitsOn(3)[0].unitId + dev().UnitsOn(3)[1].unitId, 14);
  const auto& units = dev().UnitsOn(3);
  const auto nine = std::find_if(units.begin(), units.end(), [](const DiscoveredUnit& u) { return u.unitId == 9; });
  ASSERT_NE(nine, units.end());
  EXPECT_EQ(nine->channels, 1);
  // The configured port is back in use afterwards.
  EXPECT_EQ(dev().PortNumber(), 3);
  // Discovery used the same port, so normal traffic has to start again before the unit counts as
  // detected.
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(dev().IsDetected(), S_OK);

  // A port that cannot be opened keeps its list and says so.
  dev().Discover(4, nullptr);
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages.back(), "Discovery failed because the serial port is busy.\n");
}

TEST_F(SabineDevice, OneHelloPerUnitAndAtMostSixtyFourPerPort) {
  ASSERT_TRUE(rig.OpenAndRead());
  for (uint32_t unit = 100; unit < 200; ++unit) {
    // Ten data bytes and seven of framing give the 17 bytes that a hello must have.
    const std::vector<uint8_t> hello = BuildFrame(kIAmHere, unit, {1, 0, 0, 5, 0, 0, 1, 0, 26, 10});
    EXPECT_EQ(dev().ProcessMessage(hello.data(), hello.size()), 1);
    // The same hello again is accepted but must not add a second entry.
    EXPECT_EQ(dev().ProcessMessage(hello.data(), hello.size()), 1);
  }
  // A hundred units have answered, but the list stops at 64. The surplus ones are still accepted
  // as messages.
  EXPECT_EQ(dev().UnitsOn(3).size(), 64u);
  // One more data byte makes 18, which ReadHello does not take as a hello.
  const std::vector<uint8_t> longer = BuildFrame(kIAmHere, 300, {1, 0, 0, 5, 0, 0, 1, 0, 26, 10, 0});
  dev().ProcessMessage(longer.data(), longer.size());
  EXPECT_EQ(dev().UnitsOn(3).size(), 64u);
}

}  // namespace
