// The DFR11EQ's messages: the three forms, the packing with its check byte,
// the send ring with its replacement, the writes of the model and the
// replies taken apart.
#include <gtest/gtest.h>

#include <dfr_coefficients.h>
#include <dfr_wire.h>

namespace {

using namespace dfr;

TEST(DfrWire, MessagesOfTheThreeForms) {
  RequestLine line;
  line.SetUnitId(3);
  line.SetModel(7);
  EXPECT_EQ(line.Build(IdRequest()), (std::vector<uint8_t>{0xF0, 0x7E, 3, 0x06, 0x01, 0xF7}));
  EXPECT_EQ(line.Build(ReadRequest(43)), (std::vector<uint8_t>{0xF0, 0, 1, 0, 3, 7, 0x70, 43, 0xF7}));
  const std::vector<uint8_t> write = line.Build(WriteRequest(13, {0x80, 0, 0, 0, 0, 0, 0xFF}));
  EXPECT_EQ(write, (std::vector<uint8_t>{0xF0, 0, 1, 0, 3, 7, 0x00, 13, 0x41, 0, 0, 0, 0, 0, 0, 0x7F, 0x41, 0xF7}));
  std::array<uint8_t, 7> data{};
  EXPECT_TRUE(UnpackData(write.data() + 8, &data));
  EXPECT_EQ(data, (std::array<uint8_t, 7>{0x80, 0, 0, 0, 0, 0, 0xFF}));
}

TEST(DfrWire, RingReplacesWaitingRequestsButNotTheHead) {
  RequestLine line;
  line.SetUnitId(1);
  ASSERT_TRUE(line.Enqueue(IdRequest()));
  ASSERT_TRUE(line.Enqueue(WriteRequest(13, {1})));
  ASSERT_TRUE(line.Enqueue(ReadRequest(20)));
  ASSERT_TRUE(line.Enqueue(WriteRequest(13, {2})));
  EXPECT_EQ(line.Count(), 3);  // the second write took the first one's place
  line.Dequeue();
  EXPECT_EQ(line.Head()->data[0], 2);
  // The head may be on the wire: a new write of its code waits behind it.
  ASSERT_TRUE(line.Enqueue(WriteRequest(13, {3})));
  EXPECT_EQ(line.Count(), 3);
  EXPECT_FALSE(line.SetUnitId(1));
  EXPECT_EQ(line.Count(), 3);
  EXPECT_TRUE(line.SetUnitId(2));
  EXPECT_TRUE(line.IsEmpty());

  for (int i = 0; i < 99; ++i) ASSERT_TRUE(line.Enqueue(ReadRequest(static_cast<uint8_t>(i)))) << i;
  EXPECT_TRUE(line.IsFull());
  EXPECT_FALSE(line.Enqueue(ReadRequest(200)));
  EXPECT_TRUE(line.Enqueue(ReadRequest(50)));  // a waiting one replaced even when full
}

TEST(DfrWire, WritesOfTheModel) {
  Model m;
  m.Reset();
  m.filter[4].gain = 3;
  m.lowOn = 1;
  const std::vector<RequestEntry> band = FilterWrites(m, 4);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].parameter, 17);
  EXPECT_EQ(band[0].data[6], 6);
  const std::vector<RequestEntry> low = FilterWrites(m, kLowEdge);
  EXPECT_EQ(low[0].parameter, kGraphicLowEdgeCode);
  EXPECT_EQ(low[0].data[6], kEdgeOn);
  EXPECT_EQ(GetFixed24(low[0].data.data()), 0.0);
  EXPECT_EQ(FilterWrites(m, kHighEdge)[0].data[6], 0);

  m.graphic = 0;
  m.ResetFilters();
  m.filter[kHighEdge].bandwidth = kRollOff;
  m.filter[kHighEdge].gain = -18;
  const std::vector<RequestEntry> high = FilterWrites(m, kHighEdge);
  ASSERT_EQ(high.size(), 4u);
  EXPECT_EQ(high[0].parameter, 25);
  EXPECT_EQ(high[0].data[6], 0x7D);  // -3
  EXPECT_EQ(high[3].data[6], 0x7F);  // a pass stage
  EXPECT_EQ(OutputCode(m, false), kShortOutputCode);
  EXPECT_EQ(OutputCode(m, true), kOutputCode);
  m.mute = 1;
  m.eqBypass = 1;
  EXPECT_EQ(OutputFlags(m), 0x01 | 0x02 | 0x20);
  EXPECT_EQ(ModeWrite(m).data[6], 1);
  EXPECT_EQ(HandleOfCode(23, false), kLowEdge);
  EXPECT_EQ(HandleOfCode(29, true), 16);
  EXPECT_EQ(HandleOfCode(29, false), -1);
}

TEST(DfrWire, RepliesTakenApart) {
  const uint8_t identity[] = {0xF0, 0x7E, 1, 6, 2, 0, 1, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0xF7};
  EXPECT_EQ(ParseReply(identity, sizeof identity).kind, Reply::kIdentity);
  EXPECT_EQ(ParseReply(identity, sizeof identity).model, 7);
  EXPECT_EQ(ParseReply(identity, 16).kind, Reply::kUnknown);
  const uint8_t version[] = {0xF0, 0, 1, 0, 1, 7, 0x13, 1, 0x20, 0, 2, 0, 0x11, 5, 0, 0, 0, 0xF7};
  const Reply v = ParseReply(version, sizeof version);
  ASSERT_EQ(v.kind, Reply::kVersion);
  EXPECT_EQ(FormatVersion(v.data), "82.0.11.5");
  // A device message too short for its data is not taken as data.
  EXPECT_EQ(ParseReply(version, 12).kind, Reply::kUnknown);
  const uint8_t scene[] = {0xF0, 0, 1, 0, 1, 7, 0x64, 0x23, 0xF7};
  EXPECT_EQ(ParseReply(scene, sizeof scene).kind, Reply::kScene);
  EXPECT_EQ(ParseReply(scene, sizeof scene).parameter, 3);
  const uint8_t other[] = {0xF0, 0, 1, 0, 1, 7, 0x22, 4, 0xF7};
  EXPECT_EQ(ParseReply(other, sizeof other).kind, Reply::kOtherDevice);
}

}  // namespace
