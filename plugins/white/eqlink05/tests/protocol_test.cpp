// Request frames, reply checks and their application, the queue rule and the
// discovery framing of the White equalizer's protocol.
#include <gtest/gtest.h>

#include <white_protocol.h>

#include <cstring>

using namespace white;

namespace {

WhiteMessage Message(uint16_t command, uint16_t access, int index = 0, int subIndex = 0) {
  WhiteMessage m;
  m.command = command;
  m.access = access;
  m.index = index;
  m.subIndex = subIndex;
  return m;
}

std::vector<uint8_t> ReadReply(int unit, uint8_t command, std::vector<uint8_t> value) {
  std::vector<uint8_t> f = {static_cast<uint8_t>(unit), 0xF0, 0x06, 0x01, static_cast<uint8_t>(2 + value.size()), command, 12};
  f.insert(f.end(), value.begin(), value.end());
  f.push_back(Checksum(f.data(), static_cast<int>(f.size())));
  return f;
}

WhiteModel FreshModel() {
  WhiteModel model;
  ClearModel(model.image);
  return model;
}

}  // namespace

TEST(WhiteProtocol, RequestFrames) {
  WhiteModel model = FreshModel();
  model.image.masterGain = 1.0f;
  EXPECT_EQ(BuildRequest(Message(kMasterGain, kWrite), model, 3),
            (std::vector<uint8_t>{0x03, 0xF0, 0x06, 0x06, 0x36, 0x09, 0x3F, 0x80, 0x00, 0x00, 0xFD}));
  EXPECT_EQ(BuildRequest(Message(kChannelDelay, kRead, 4), model, 0),
            (std::vector<uint8_t>{0x00, 0xF0, 0x06, 0x03, 0x1F, 0x0A, 0x04, 0x26}));
  // Delete all sends 1, the selected object 0; select always goes as a write.
  EXPECT_EQ(BuildRequest(Message(kDeleteObject, kWrite, -1), model, 0)[6], 1);
  EXPECT_EQ(BuildRequest(Message(kDeleteObject, kWrite, 7), model, 0)[6], 0);
  EXPECT_EQ(BuildRequest(Message(kSelectObject, kRead, 7), model, 0)[5], kWrite);
  // A name is cut to 12 characters and ends with a zero byte.
  WhiteMessage name = Message(kMemoryName, kWrite, 2);
  name.text = "MAIN HALL 14CH";
  const std::vector<uint8_t> frame = BuildRequest(name, model, 0);
  ASSERT_EQ(frame.size(), 21u);
  EXPECT_EQ(frame[3], 16);
  EXPECT_EQ(frame[6], 2);
  EXPECT_EQ(std::string(frame.begin() + 7, frame.begin() + 19), "MAIN HALL 14");
  EXPECT_EQ(frame[19], 0);
  // Polarity carries the output number; reads without data are just the command.
  EXPECT_EQ(BuildRequest(Message(kOutputPolarity, kRead, 5), model, 0)[6], 3);
  EXPECT_EQ(BuildRequest(Message(kMasterMute, kRead), model, 0).size(), 7u);
  // No frame for an unknown command or an index outside the model.
  EXPECT_TRUE(BuildRequest(Message(99, kWrite), model, 0).empty());
  EXPECT_TRUE(BuildRequest(Message(kObjectParam, kWrite, 100, 0), model, 0).empty());
  model.channelCount = 2;
  EXPECT_TRUE(BuildRequest(Message(kOutputMute, kWrite, 4), model, 0).empty());
}

TEST(WhiteProtocol, WritesOvertakeReadsButNotTheHead) {
  std::list<WhiteMessage> queue;
  QueueByUrgency(queue, Message(kChannelGain, kRead, 0));  // in flight
  QueueByUrgency(queue, Message(kChannelGain, kRead, 1));
  QueueByUrgency(queue, Message(kChannelGain, kRead, 2));
  QueueByUrgency(queue, Message(kChannelGain, kWrite, 5));
  QueueByUrgency(queue, Message(kCreateObject, kRead, 6));
  QueueByUrgency(queue, Message(kChannelGain, kRead, 3));
  std::vector<int> order;
  for (const WhiteMessage& m : queue) order.push_back(m.index);
  EXPECT_EQ(order, (std::vector<int>{0, 5, 6, 1, 2, 3}));
}

// Object reads act on the unit's selected object: writes to another object
// that overtake the rest of a read leave it selecting its object again.
TEST(WhiteProtocol, ObjectWritesInTheMidstOfAReadLeaveItReselectingItsObject) {
  std::list<WhiteMessage> queue;
  QueueByUrgency(queue, Message(kSelectObject, kRead, 8));  // in flight
  QueueByUrgency(queue, Message(kObjectChannel, kRead, 8));
  QueueByUrgency(queue, Message(kObjectType, kRead, 8));
  QueueByUrgency(queue, Message(kSelectObject, kRead, 9));
  QueueByUrgency(queue, Message(kRecreateObject, kRead, 2));
  QueueByUrgency(queue, Message(kObjectChannel, kWrite, 2));
  QueueByUrgency(queue, Message(kChannelGain, kWrite, 1));
  std::vector<std::pair<int, int>> order;
  for (const WhiteMessage& m : queue) order.emplace_back(m.command, m.index);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{kSelectObject, 8},
                                                     {kRecreateObject, 2},
                                                     {kObjectChannel, 2},
                                                     {kChannelGain, 1},
                                                     {kSelectObject, 8},
                                                     {kObjectChannel, 8},
                                                     {kObjectType, 8},
                                                     {kSelectObject, 9}}));
  // Between two objects' reads, or before reads of no object, nothing is added.
  std::list<WhiteMessage> between;
  QueueByUrgency(between, Message(kObjectOut, kRead, 8));  // in flight
  QueueByUrgency(between, Message(kSelectObject, kRead, 9));
  QueueByUrgency(between, Message(kChannelGain, kRead, 0));
  QueueByUrgency(between, Message(kObjectParam, kWrite, 2, 0));
  EXPECT_EQ(between.size(), 4u);
  std::list<WhiteMessage> plain;
  QueueByUrgency(plain, Message(kObjectType, kRead, 8));  // in flight
  QueueByUrgency(plain, Message(kChannelGain, kRead, 0));
  QueueByUrgency(plain, Message(kObjectParam, kWrite, 2, 0));
  EXPECT_EQ(plain.size(), 3u);
}

TEST(WhiteProtocol, ReplyChecks) {
  const uint8_t ack[] = {0x00, 0xF0, 0x06, 0x01, 0x00, 0xF7};
  EXPECT_EQ(CheckReply(ack, 6), ReplyCheck::kOk);
  EXPECT_EQ(CheckReply(ack, 5), ReplyCheck::kTooShort);
  uint8_t bad[6];
  std::memcpy(bad, ack, 6);
  bad[5] = 0xF6;
  EXPECT_EQ(CheckReply(bad, 6), ReplyCheck::kBadChecksum);
  bad[3] = 2;
  EXPECT_EQ(CheckReply(bad, 6), ReplyCheck::kNotAcknowledgement);
  const std::vector<uint8_t> reply = ReadReply(0, kMasterMute, {1});
  EXPECT_EQ(CheckReply(reply.data(), reply.size() - 1), ReplyCheck::kBadLength);
}

TEST(WhiteProtocol, RepliesFillTheModel) {
  WhiteModel model = FreshModel();
  model.channelCount = 2;
  auto apply = [&](WhiteMessage m, std::vector<uint8_t> value) {
    const std::vector<uint8_t> f = ReadReply(0, static_cast<uint8_t>(m.command), value);
    return ApplyReply(f.data(), f.size(), m, model);
  };
  apply(Message(kObjectChannel, kRead, 4), {3});
  apply(Message(kObjectType, kRead, 4), {kCrossHighPass});
  apply(Message(kObjectChannel, kRead, 5), {1});
  apply(Message(kObjectType, kRead, 5), {kParametric});
  apply(Message(kObjectType, kRead, 5), {kParametric});  // listed once
  apply(Message(kObjectParam, kRead, 5, 0), {0, 0, 0x03, 0xE8});
  apply(Message(kRoute, kRead, 3, 1), {0x3F, 0x80, 0, 0});
  apply(Message(kMemoryName, kRead, 14), {'V', 'O', 'C', 'A', 'L', 0});
  EXPECT_EQ(model.image.outputs[1].hasLowEdge, 1u);
  EXPECT_EQ(model.image.outputs[1].lowEdgeObject, 4u);
  EXPECT_EQ(model.image.channels[1].filterCount, 1);
  EXPECT_EQ(model.image.channels[1].filters[0], 5u);
  EXPECT_EQ(model.image.objects[5].params[0], 1000u);
  EXPECT_EQ(model.image.outputs[1].routing, 2u);
  EXPECT_EQ(model.memoryNames[14], "VOCAL");

  // What the unit may not name: an edge on an input or on an output it does not have,
  // a channel outside the eight, a value that is no number; none of them enter the model.
  apply(Message(kObjectChannel, kRead, 6), {0});
  apply(Message(kObjectType, kRead, 6), {kCrossLowPass});
  apply(Message(kObjectChannel, kRead, 7), {5});
  apply(Message(kObjectType, kRead, 7), {kCrossLowPass});
  apply(Message(kObjectChannel, kRead, 8), {200});
  apply(Message(kObjectType, kRead, 8), {kParametric});
  apply(Message(kChannelGain, kRead, 2), {0x7F, 0xC0, 0, 0});
  EXPECT_FALSE(model.image.objects[6].inUse || model.image.objects[7].inUse || model.image.objects[8].inUse);
  EXPECT_EQ(model.image.outputs[3].hasHighEdge, 0u);
  EXPECT_FLOAT_EQ(model.image.channels[2].gain, 1.0f);
  // A write's acknowledgement changes nothing.
  const std::vector<uint8_t> f = ReadReply(0, kMasterMute, {0});
  EXPECT_FALSE(ApplyReply(f.data(), f.size(), Message(kMasterMute, kWrite), model).applied);
}

TEST(WhiteProtocol, CreatedObjectMovesToTheUnitsIndex) {
  WhiteModel model = FreshModel();
  model.image.objects[2] = {1, 3, kParametric, 0, {500, 14, 0}};
  model.image.objects[7] = {1, 2, kCrossHighPass, 0, {80, 2, 3}};
  model.image.channels[3].filters[0] = 2;
  model.image.channels[3].filterCount = 1;
  model.image.outputs[0].hasLowEdge = 1;
  model.image.outputs[0].lowEdgeObject = 7;
  const std::vector<uint8_t> f = ReadReply(0, kCreateObject, {7});
  const ReplyEffect effect = ApplyReply(f.data(), f.size(), Message(kCreateObject, kRead, 2), model);
  EXPECT_EQ(effect.movedFrom, 2);
  EXPECT_EQ(effect.movedTo, 7);
  EXPECT_EQ(model.image.objects[7].params[0], 500u);
  EXPECT_EQ(model.image.objects[2].params[0], 80u);
  EXPECT_EQ(model.image.channels[3].filters[0], 7u);
  EXPECT_EQ(model.image.outputs[0].lowEdgeObject, 2u);

  // An index outside the pool is refused and moves nothing.
  const std::vector<uint8_t> wild = ReadReply(0, kCreateObject, {130});
  const ReplyEffect refused = ApplyReply(wild.data(), wild.size(), Message(kCreateObject, kRead, 2), model);
  EXPECT_TRUE(refused.refusedIndex);
  EXPECT_EQ(model.image.objects[7].params[0], 500u);
}

TEST(WhiteProtocol, DiscoveryFraming) {
  auto feed = [](DiscoveryFramer& framer, std::vector<uint8_t> bytes, std::vector<DiscoveredUnit>* found) {
    std::vector<uint8_t> answer, all;
    for (uint8_t b : bytes) {
      answer.clear();
      framer.Take(b, found, &answer);
      all.insert(all.end(), answer.begin(), answer.end());
    }
    return all;
  };
  auto unitAnswer = [](uint8_t id, uint8_t outputs, int checkOffset) {
    std::vector<uint8_t> a = {0xFC, 0xF9, 0xF8, 0x01, 0x0A, id, 0xF0, 0x06, outputs, 1, 2, 3, 4, 5, 6, 7};
    std::vector<uint8_t> summed = a;
    summed[4] = 0x0B;
    a.push_back(static_cast<uint8_t>(Checksum(summed.data(), 16) + checkOffset));
    return a;
  };
  DiscoveryFramer framer;
  std::vector<DiscoveredUnit> found;
  // The unit's own sum (one lower) and the exact sum are taken; repeated 0xFC collapse.
  std::vector<uint8_t> line = {0xFC, 0xFC, 0xFC};
  const std::vector<uint8_t> first = unitAnswer(9, '4', -1);
  line.insert(line.end(), first.begin() + 1, first.end());
  EXPECT_EQ(feed(framer, line, &found), (std::vector<uint8_t>{9, 0xF0, 0x06, 0x02, 0x82, 0x7F, 0x02}));
  feed(framer, unitAnswer(12, '6', 0), &found);
  feed(framer, unitAnswer(13, '6', 5), &found);  // a wrong sum
  feed(framer, unitAnswer(14, '9', 0), &found);  // more outputs than a unit has
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].unitId, 9);
  EXPECT_EQ(found[0].channels, 4);
  EXPECT_EQ(found[1].unitId, 12);
  // A greeting is answered.
  EXPECT_EQ(feed(framer, {0xFC, 0xF9, 0xF8, 0x01, 0x00, 0xEE}, &found),
            (std::vector<uint8_t>{0xFC, 0xF8, 0xF8, 0x02, 0x81, 0x7F, 0xEE}));
}
