// The messages the plug-in builds, the dumps it decodes and the order of its queue.
#include <gtest/gtest.h>
#include <climits>

#include <eaw_protocol.h>

using namespace eaw;

namespace {

EawModel Defaults() {
  EawModel model;
  SetDefaults(&model);
  return model;
}

}  // namespace

TEST(EawMessages, HeaderLengthAndAddressOfEveryKind) {
  const EawModel model = Defaults();
  struct Case {
    int kind, first, second;
    size_t length;
    uint8_t type;
    int address;  // -1: none
  } cases[] = {
      {kGroupWrite, 1, 0, 243, 0x01, 1},         // the group byte
      {kBandWrite, 2, 0, 15, 0x02, 21},          // output 1, band 0
      {kBandWrite, 5, 4, 15, 0x02, 10},          // output 4, band 4
      {kBandWrite, 6, 0, 15, 0x02, 85},          // output 5, band 0
      {kBandWrite, 1, 5, 15, 0x02, 69},          // input B, band 5
      {kDelayWrite, 0, 0, 12, 0x03, 0},
      {kDelayWrite, 9, 0, 12, 0x03, 65},         // output 8: position 0
      {kProgramRequest, 0, 0, 8, 0x05, -1},
      {kSwitchWrite, 0, 0, 28, 0x07, -1},
      {kCrossoverWrite, 2, kLowPass, 12, 0x08, 7},
      {kCrossoverWrite, 9, kHighPass, 12, 0x08, 64},
      {kGainWrite, 3, 0, 11, 0x0A, 3},           // output 2: position 2
      {kMuteWrite, 2, 0, 10, 0x0C, 3},
      {kMuteWrite, 6, 0, 10, 0x0C, 67},
      {kThresholdWrite, 5, 0, 10, 0x0C, 4},
      {kReleaseWrite, 2, 0, 10, 0x0C, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " (" << c.first << ", " << c.second << ")");
    const std::vector<uint8_t> m = BuildMessage(c.kind, c.first, c.second, model, 1);
    ASSERT_EQ(m.size(), c.length);
    EXPECT_EQ(std::vector<uint8_t>(m.begin(), m.begin() + 6), (std::vector<uint8_t>{0xF0, 0x00, 0x01, 0x2A, 0x7F, 0x00}));
    EXPECT_EQ(m[6], c.type);
    EXPECT_EQ(m.back(), 0xF7);
    if (c.address >= 0) {
      EXPECT_EQ(m[7], c.address);
    }
    for (size_t i = 1; i + 1 < m.size(); ++i) EXPECT_LT(m[i], 0x80) << "byte " << i;
  }
  // Kinds and arguments that make no message.
  EXPECT_TRUE(BuildMessage(4, 0, 0, model, 1).empty());
  EXPECT_TRUE(BuildMessage(kMuteWrite, 1, 0, model, 1).empty());
  EXPECT_TRUE(BuildMessage(kBandWrite, 2, 5, model, 1).empty());
  EXPECT_TRUE(BuildMessage(kCrossoverWrite, 2, 5, model, 1).empty());
}

TEST(EawMessages, DeviceNumbersAndValueEncodings) {
  EXPECT_EQ(DeviceNumber(1), 0);
  EXPECT_EQ(DeviceNumber(16), 15);
  EXPECT_EQ(DeviceNumber(17), 0);
  EXPECT_EQ(DeviceNumber(INT_MIN), 15);  // no overflow at the ends of an int
  EXPECT_EQ(DeviceNumber(INT_MAX), 14);
  EawModel model = Defaults();
  model.outputs[0].delay = 14400;
  model.outputs[0].bands[0].gain = 8192;
  const std::vector<uint8_t> delay = BuildMessage(kDelayWrite, 2, 0, model, 16);
  EXPECT_EQ(delay[5], 15);
  EXPECT_EQ(std::vector<uint8_t>(delay.begin() + 8, delay.begin() + 11), (std::vector<uint8_t>{0x00, 0x70, 0x40}));
  const std::vector<uint8_t> band = BuildMessage(kBandWrite, 2, 0, model, 1);
  // Frequency 147 as 0x49 0x40, bandwidth 42, gain 8192 as 0x40 0x00, type 0.
  EXPECT_EQ(std::vector<uint8_t>(band.begin() + 8, band.begin() + 14), (std::vector<uint8_t>{0x49, 0x40, 42, 0x40, 0x00, 0}));
  model.outputs[2].mute = 1;
  EXPECT_EQ(BuildMessage(kMuteWrite, 4, 0, model, 1)[8], 0x7F);
}

TEST(EawMessages, DumpsAndWritesCarryTheWholeProgram) {
  EawModel model = Defaults();
  model.inputs[1].eqActive = 0;
  model.inputs[0].field2 = 2;  // sent, never read back
  model.inputs[0].bands[3] = {200, 10, 8300, 2, 0};
  model.outputs[0].sources = 3;
  model.outputs[3].sources = 2;
  model.outputs[5].polarity = 1;
  model.outputs[6].mute = 1;
  model.outputs[7].limiterActive = 1;
  model.outputs[7].ratio = 98;
  model.outputs[1].delay = 961;
  model.outputs[2].hpFreq = 60;
  model.outputs[2].hpShape = 2;
  model.outputs[4].bands[2] = {100, 78, 7892, 0, 0};
  model.limiterLink = 1;
  model.secondGlobal = 3;

  const std::vector<uint8_t> dump = BuildDump(model, 3);
  ASSERT_EQ(dump.size(), kDumpSize);
  EawModel read = Defaults();
  ASSERT_TRUE(DecodeDump(dump.data(), dump.size(), &read));
  EawModel expected = model;
  expected.inputs[0].field2 = 0;
  EXPECT_EQ(read, expected);
  EXPECT_FALSE(DecodeDump(dump.data(), dump.size() - 1, &read));

  // The group writes and the switch write rebuild the same program in a processor.
  EawModel unit = Defaults();
  for (auto m : {BuildMessage(kGroupWrite, 0, 0, model, 1), BuildMessage(kGroupWrite, 1, 0, model, 1),
                 BuildMessage(kSwitchWrite, 0, 0, model, 1)})
    ASSERT_TRUE(ApplyWrite(m.data(), m.size(), &unit));
  EXPECT_EQ(unit, expected);
}

TEST(EawMessages, SingleWritesReachTheirField) {
  EawModel model = Defaults();
  model.inputs[1].bands[5].gain = 8000;
  model.outputs[3].delay = 100;
  model.outputs[4].lpFreq = 200;
  model.outputs[4].lpShape = 4;
  model.outputs[7].gain = 8300;
  model.outputs[0].release = 86;
  model.outputs[5].threshold = 50;
  EawModel unit = Defaults();
  for (auto m : {BuildMessage(kBandWrite, 1, 5, model, 1), BuildMessage(kDelayWrite, 5, 0, model, 1),
                 BuildMessage(kCrossoverWrite, 6, kLowPass, model, 1), BuildMessage(kGainWrite, 9, 0, model, 1),
                 BuildMessage(kReleaseWrite, 2, 0, model, 1), BuildMessage(kThresholdWrite, 7, 0, model, 1)})
    ASSERT_TRUE(ApplyWrite(m.data(), m.size(), &unit));
  EXPECT_EQ(unit, model);
}

TEST(EawMessages, HeaderCheckNamesTheFirstWrongByte) {
  const uint8_t good[] = {0xF0, 0x00, 0x01, 0x2A, 0x7F, 0x05, 0x7E, 0xF7};
  EXPECT_EQ(BadHeaderByte(good, sizeof good), -1);
  const uint8_t control[] = {0xB0, 0x07, 0x40, 0x00};
  EXPECT_EQ(BadHeaderByte(control, sizeof control), 0);
  const uint8_t model[] = {0xF0, 0x00, 0x01, 0x2A, 0x7E, 0x00, 0x0B, 0xF7};
  EXPECT_EQ(BadHeaderByte(model, sizeof model), 4);
  EXPECT_EQ(BadHeaderByte(good, 3), 3);
}

TEST(EawQueue, PriorityOrderDuplicatesAndTheMessageInFlight) {
  MessageQueue queue;
  auto kinds = [&] {
    std::vector<int> k;
    for (const QueuedMessage& r : queue.Records()) k.push_back(r.kind);
    return k;
  };
  queue.Add(kProgramRequest, 0, 0, false);
  queue.Add(kBandWrite, 2, 0, true);  // the request is in flight
  queue.Add(kBandWrite, 2, 1, true);
  queue.Add(kBandWrite, 2, 0, true);  // waits already
  queue.Add(kGroupWrite, 0, 0, true);
  queue.Add(kMuteWrite, 4, 0, true);  // before all but the head
  EXPECT_EQ(kinds(), (std::vector<int>{kProgramRequest, kMuteWrite, kBandWrite, kBandWrite, kGroupWrite}));
  EXPECT_TRUE(queue.WritesWaiting());

  // The head in flight does not absorb a new record like it.
  MessageQueue single;
  single.Add(kBandWrite, 2, 0, false);
  single.Add(kBandWrite, 2, 0, true);
  EXPECT_EQ(single.Records().size(), 2u);

  // Nothing in flight: a higher priority goes to the very front.
  MessageQueue idle;
  idle.Add(kBandWrite, 2, 0, false);
  idle.Add(kMuteWrite, 2, 0, false);
  EXPECT_EQ(idle.Head().kind, kMuteWrite);
}

TEST(EawQueue, ProgramRequestMovesAheadWhileTheProcessorHasNotAnswered) {
  MessageQueue queue;
  queue.Add(kBandWrite, 2, 0, false);
  queue.Add(kSwitchWrite, 0, 0, false);
  queue.ProgramRequestFirst();  // none queued: one is made
  EXPECT_EQ(queue.Head().kind, kProgramRequest);
  EXPECT_EQ(queue.Records().size(), 3u);
  queue.PopHead();
  queue.Add(kProgramRequest, 0, 0, false);
  queue.ProgramRequestFirst();
  EXPECT_EQ(queue.Head().kind, kProgramRequest);
  EXPECT_EQ(queue.Records().size(), 3u);
}
