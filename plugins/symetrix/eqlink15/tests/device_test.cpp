// The Symetrix device object against the simulated unit on a pseudo-terminal:
// configuration string, settings read and routing, filters and edges, edits
// as exact writes, the command queue, the stereo link, loss and return.
#include <gtest/gtest.h>

#include <symetrix_tables.h>

#include <algorithm>
#include <cstring>

#include "symetrix_rig.h"

namespace {

using namespace symetrix;

class Device : public ::testing::Test {
protected:
  CMyeq& dev() { return *rig.device; }
  std::vector<EqFilterHandle> Handles(HRESULT (CMyeq::*get)(EqFilterHandle**, DWORD*)) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    EXPECT_EQ((dev().*get)(&handles, &count), S_OK);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  std::vector<uint8_t>& image() { return rig.unit.Image(); }
  SymetrixRig rig;
};

TEST_F(Device, TakesOnlyWellFormedPortDescriptions) {
  struct Case {
    const char* text;
    bool parses;
    int port, speed, unit;
  };
  const Case cases[] = {
      {"COM 3, SPEED 19200, ID 5", true, 3, 19200, 5},
      {"COM 1, SPEED 38400, ID 12", true, 1, 38400, 12},
      {"COM 10, SPEED 19200, ID 5", false, 1, 38400, 12},
      {"COM 3, SPEED 19200, UNIT 5", false, 1, 38400, 12},
      {"COM 3", false, 1, 38400, 12},
      {"", false, 1, 38400, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dev().ParsePortDescription(c.text), c.parses) << c.text;
    EXPECT_EQ(dev().PortNumber(), c.port) << c.text;
    EXPECT_EQ(dev().Speed(), c.speed) << c.text;
    EXPECT_EQ(dev().UnitId(), c.unit) << c.text;
  }
  char text[32];
  ASSERT_EQ(dev().GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1, SPEED 38400, ID 12");
  EXPECT_EQ(dev().GetPortDescription(text, 10), -1);
  ASSERT_EQ(dev().GetDefaultPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1, SPEED 38400, ID 1");
  EXPECT_EQ(dev().Open("COM 3, SPEED 38400, ID 1", 2, nullptr), -1);
}

TEST_F(Device, ReadsTheSettingsAndShowsWhatIsRoutedToTheOutput) {
  // Output 1: EQ A (graphic), then EQ B (parametric), then high-pass A; output 2: low-pass B only.
  Model m;
  m.Reset();
  m.DecodeImage(image().data(), image().size());
  m.chainStart[0] = 3, m.eq[0].flags = 4, m.eq[1].flags = 15, m.highPass[0].flags = 0;
  m.chainStart[1] = 14, m.lowPass[1].flags = 0;
  m.eq[1].graphic = 0;
  m.eq[1].freq[0] = 56;  // 1000 Hz, among the graphic bands
  m.highPass[0].freq = 23;
  image() = m.EncodeImage();
  rig.unit.Bypass() = 2;

  char name[32];
  WORD modified = 9;
  ASSERT_EQ(dev().GetProgramName(name, sizeof name, &modified), S_OK);
  EXPECT_STREQ(name, "<No Memory>");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(dev().IsDetected(), -1);
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(dev().IsDetected(), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_GE(rig.Commands().size(), 2u);
  EXPECT_EQ(rig.Commands()[0], kBlockRead);
  EXPECT_EQ(rig.Commands()[1], kStatusRequest);
  EXPECT_EQ(dev().Model().bypass[1], 1);

  const std::vector<EqFilterHandle> filters = Handles(&CMyeq::GetFilters);
  ASSERT_EQ(filters.size(), 41u);
  const auto b0 = std::find(filters.begin(), filters.end(), 31);
  ASSERT_NE(b0, filters.end());
  EXPECT_EQ(*(b0 - 1), 17);  // graphic band 18 (1000 Hz) of A first: it stood first in the list
  EXPECT_TRUE(std::is_sorted(filters.begin(), filters.end(), [&](EqFilterHandle a, EqFilterHandle b) {
    float fa = 0, fb = 0;
    dev().GetFreq(&fa, a);
    dev().GetFreq(&fb, b);
    return fa < fb;
  }));
  EXPECT_EQ(Handles(&CMyeq::GetEdges), (std::vector<EqFilterHandle>{62}));
  EXPECT_EQ(Handles(&CMyeq::GetLowerEdge), (std::vector<EqFilterHandle>{62}));
  EXPECT_TRUE(Handles(&CMyeq::GetUpperEdge).empty());
  EqFilterHandle next = 0;
  ASSERT_EQ(dev().GetPrevFilter(-1, &next), S_OK);
  EXPECT_EQ(next, 62);

  // Output 2 shows its low-pass only; the show flags hide routed blocks.
  ASSERT_EQ(dev().SetMinorDevice(1), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(Handles(&CMyeq::GetFilters).empty());
  EXPECT_EQ(Handles(&CMyeq::GetUpperEdge), (std::vector<EqFilterHandle>{65}));
  dev().SetShown(CMyeq::kShowLowPass, 1, false);
  EXPECT_TRUE(Handles(&CMyeq::GetEdges).empty());
  EXPECT_EQ(dev().SetMinorDevice(2), -1);
}

TEST_F(Device, FilterValuesAndEditsGoOutAsParameterWrites) {
  std::memset(image().data() + 65, 1, 1);  // EQ B parametric (unit default routes B to output 2)
  ASSERT_TRUE(rig.OpenAndRead());
  float v = 0;
  ASSERT_EQ(dev().GetFreq(&v, 17), S_OK);
  EXPECT_FLOAT_EQ(v, 1000.0f);
  ASSERT_EQ(dev().GetBandwidth(&v, 17), S_OK);
  EXPECT_NEAR(v, OctavesOfQ(7.0f), 1e-6);
  EXPECT_EQ(dev().GetGain(&v, 62), -1);
  EXPECT_EQ(dev().GetBandwidth(&v, 64), -1);
  ASSERT_EQ(dev().GetFreq(&v, 64), S_OK);
  EXPECT_FLOAT_EQ(v, 20000.0f);
  EXPECT_EQ(dev().GetFreq(&v, 41), -1);  // parametric B has ten bands
  EXPECT_EQ(dev().GetFreq(&v, 66), -1);

  rig.unit.ClearReceived();
  EXPECT_EQ(dev().SetGain(0, 0.3f), S_OK);      // index 31
  EXPECT_EQ(dev().SetBandwidth(5, 1.0f), S_OK);  // Q 1.414: the lowest index
  EXPECT_EQ(dev().SetFreq(5, 100.0f), -1);       // a graphic band's frequency is fixed
  EXPECT_EQ(dev().SetGain(31, 12.0f), S_OK);     // parametric B band 1 at the top
  EXPECT_EQ(dev().StepGain(31, 1), S_OK);        // stays at the top and still goes out
  EXPECT_EQ(dev().SetFreq(64, 10000.0f), S_OK);
  EXPECT_EQ(dev().StepSlope(64, false), S_OK);
  EXPECT_EQ(dev().StepDelay(1, true), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.WrittenParameters(), (std::vector<int>{4, 3, 120, 131, 132, 149}));
  EXPECT_EQ(image()[4], 31);
  EXPECT_EQ(image()[3], kQLow);
  EXPECT_EQ(image()[120], kParametricGainTop);
  EXPECT_EQ(image()[131], 89);
  EXPECT_EQ(image()[132], 0);
  EXPECT_EQ(image()[151], 1);

  // While the host drags, the model changes but nothing goes out.
  dev().SetLocal(1);
  rig.unit.ClearReceived();
  EXPECT_EQ(dev().SetGain(0, -6.0f), -1);
  EXPECT_EQ(dev().SendFilter(0), -1);
  rig.Run(1500);
  EXPECT_TRUE(rig.unit.Received().empty());
  ASSERT_EQ(dev().GetGain(&v, 0), S_OK);
  EXPECT_FLOAT_EQ(v, -6.0f);
  dev().SetLocal(0);
  EXPECT_EQ(dev().SendFilter(0), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(image()[4], 18);
  WORD modified = 0;
  char name[32];
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);
}

TEST_F(Device, QueueCoalescesWritesAndKeepsPriorities) {
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  rig.Run(1100);
  rig.unit.SetSilent(true);
  dev().QueueWrite(41);  // goes out at once and stays in flight
  dev().QueueProgramRead();
  dev().QueueProgramRead();  // both wait already
  dev().QueueCommand(kMemoryRecall, 3);
  dev().QueueWrite(40);
  dev().QueueWrite(40);
  std::vector<std::pair<int, int>> queue;
  for (const SymetrixCommand& c : dev().Queue()) queue.emplace_back(c.code, c.parameter);
  EXPECT_EQ(queue, (std::vector<std::pair<int, int>>{{kParameterWrite, 41}, {kParameterWrite, 40},
                                                      {kMemoryRecall, 3}, {kBlockRead, 0}, {kStatusRequest, 0}}));
  // A write goes out with the value of the moment it is sent.
  dev().EditModel().eq[0].freq[5] = 60;
  rig.unit.SetSilent(false);
  rig.unit.ClearReceived();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Commands(), (std::vector<int>{kParameterWrite, kParameterWrite, kMemoryRecall, kBlockRead,
                                              kStatusRequest}));
  ASSERT_GE(rig.unit.Received().size(), 2u);
  EXPECT_EQ(rig.unit.Received()[1][6], 40);
  EXPECT_EQ(rig.unit.Received()[1][7], 60);

  // With the settings read in flight a second one is queued behind it.
  rig.unit.SetSilent(true);
  dev().QueueProgramRead();
  dev().QueueProgramRead();
  queue.clear();
  for (const SymetrixCommand& c : dev().Queue()) queue.emplace_back(c.code, c.parameter);
  EXPECT_EQ(queue, (std::vector<std::pair<int, int>>{{kBlockRead, 0}, {kStatusRequest, 0}, {kBlockRead, 0}}));
}

TEST_F(Device, AnEditMadeWhileTheSettingsAreReadIsNotLost) {
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  rig.Run(1100);
  rig.unit.SetSilent(true);
  dev().QueueProgramRead();  // the read is in flight
  ASSERT_EQ(dev().SetGain(0, 6.0f), S_OK);
  rig.unit.SetSilent(false);
  rig.Run(1200);  // the read is sent again and answered with the unit's old value
  ASSERT_TRUE(rig.Settle());
  float gain = 0;
  ASSERT_EQ(dev().GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, 6.0f);
  EXPECT_EQ(image()[4], 42);
}

TEST_F(Device, LinkedBlocksAreWrittenAsAPair) {
  image()[1] |= kMasterBit;  // EQ A is master
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(6, 3.0f), S_OK);  // band 7 of A: parameter 10
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.WrittenParameters(), (std::vector<int>{75, 10}));
  EXPECT_EQ(image()[75], 36);
  EXPECT_EQ(image()[10], 36);
  EXPECT_EQ(image()[66] & kMasterBit, 0);  // B keeps its own flags
}

TEST_F(Device, FlattenAllSpreadsTheParametricBandsAndSendsTheWholeImage) {
  image()[0] = 1;  // EQ A parametric
  image()[55 + 2] = 80;
  image()[35 + 2] = 3;
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.WrittenParameters(), (std::vector<int>{35, 255}));
  EXPECT_EQ(image()[55 + 2], kParametricGainFlat);
  EXPECT_EQ(image()[35 + 2], 25);  // band 3's default frequency
  EXPECT_EQ(dev().FlattenFilter(10), -1);  // a parametric handle beyond band 10
}

TEST_F(Device, LostAfterFiveUnansweredSendsAndFoundAgain) {
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  rig.Run(1100);  // the drained queue's response time has passed: a write goes out at once
  const int updates = rig.host.titleUpdates;
  rig.unit.SetSilent(true);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(0, 1.0f), S_OK);
  rig.Run(4900);
  EXPECT_EQ(dev().IsDetected(), S_OK);
  rig.Run(200);
  EXPECT_EQ(dev().IsDetected(), -1);
  EXPECT_EQ(dev().IsProgramPending(), S_OK);
  EXPECT_GT(rig.host.titleUpdates, updates);
  EXPECT_EQ(rig.WrittenParameters(), (std::vector<int>(5, 4)));  // sent five times, then dropped
  rig.unit.SetSilent(false);
  rig.Run(12000);
  EXPECT_EQ(dev().IsDetected(), S_OK);
  EXPECT_NE(dev().IsProgramPending(), S_OK);
}

TEST_F(Device, RepliesOfTheWrongLengthOrUnitAreNotTaken) {
  rig.unit.SetShortStatus(true);
  ASSERT_TRUE(rig.OpenAndRead());  // the settings read is answered
  rig.unit.Bypass() = 3;
  rig.Run(3900);
  ASSERT_FALSE(dev().Queue().empty());
  EXPECT_EQ(dev().Queue().front().code, kStatusRequest);  // still in flight, four time-outs on
  rig.Run(1200);
  const std::vector<int> commands = rig.Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), kStatusRequest), 5);  // then dropped
  EXPECT_EQ(dev().Model().bypass[0], 0);

  rig.unit.SetSilent(true);
  dev().QueueProgramRead();
  const uint8_t otherUnit[] = {2, 0x22, 0x38, 0, 2, 0};
  EXPECT_FALSE(dev().ProcessMessage(otherUnit, sizeof otherUnit));
  MIDIHDR header{};
  header.lpData = reinterpret_cast<char*>(const_cast<uint8_t*>(otherUnit));
  header.dwBufferLength = header.dwBytesRecorded = sizeof otherUnit;
  EXPECT_EQ(dev().ProcessExclusive(&header), -1);
  EXPECT_EQ(dev().Queue().size(), 2u);
}

}  // namespace
