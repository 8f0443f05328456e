// The commands' exact bytes, the replies the plug-in accepts, and the order of a full read.
#include <gtest/gtest.h>

#include <mm_wire.h>

namespace {

TEST(Wire, CommandsAreExactAscii) {
  // The value is four lower-case hex digits, padded with zeros: 16383 is 3fff, and 0xABC below
  // becomes 0abc.
  EXPECT_EQ(mm::SetCommand('a', '3', '0', 16383), "Z#a303fff.");
  EXPECT_EQ(mm::SetCommand('b', 'Z', 'y', 0xABC), "Z#bZy0abc.");
  EXPECT_EQ(mm::QueryCommand('a', '3', '0'), "I#a30.");
}

// Feeds the bytes one at a time, as a port would, and returns the state after the last one; with
// no bytes that is kMore.
mm::ReplyReader::State Read(const std::string& bytes, std::string* kept = nullptr) {
  mm::ReplyReader reader;
  mm::ReplyReader::State state = mm::ReplyReader::kMore;
  for (char c : bytes) state = reader.Take(static_cast<uint8_t>(c));
  if (kept) *kept = reader.Bytes();
  return state;
}

TEST(Wire, RepliesAreAcceptedOnlyWhole) {
  struct Case {
    const char* bytes;
    mm::ReplyReader::State state;
    bool accepted;
  } cases[] = {
      {"J#a300abc.", mm::ReplyReader::kComplete, true},
      {"J#a303fff.", mm::ReplyReader::kComplete, true},
      {"?", mm::ReplyReader::kRefused, false},
      {"J#a?", mm::ReplyReader::kRefused, false},
      {"J#a300abcde", mm::ReplyReader::kOverlong, false},
      {"K#a300abc.", mm::ReplyReader::kComplete, false},
      {"J#a30.", mm::ReplyReader::kComplete, false},
      {"J#a30", mm::ReplyReader::kMore, false},
  };
  // Complete means just that the closing point came. Acceptance also needs the right first byte
  // and the full ten bytes, so "K#a300abc." and "J#a30." complete but are not accepted.
  for (const Case& c : cases) {
    std::string kept;
    EXPECT_EQ(Read(c.bytes, &kept), c.state) << c.bytes;
    EXPECT_EQ(c.state == mm::ReplyReader::kComplete && mm::IsAccepted(kept), c.accepted) << c.bytes;
  }
  uint16_t value = 0;
  ASSERT_TRUE(mm::ReplyValue("J#a300abc.", &value));
  EXPECT_EQ(value, 2748);
  ASSERT_TRUE(mm::ReplyValue("J####FFFF.", &value));
  // FFFF is 65535 and is limited to the highest code, 32767. The upper-case digits and the # signs
  // in place of the address do not matter to ReplyValue.
  EXPECT_EQ(value, 32767);
  EXPECT_FALSE(mm::ReplyValue("J#a30 xyz.", &value));
}

TEST(Wire, ReadAllOrderAndPresence) {
  mm::BlockType t;
  t.typeChar = 'a';
  t.eqTypeChar = 'b';
  t.bypassTypeChar = 'c';
  t.hasGain = 1;
  t.gainControl = '0';
  t.filterCount = 2;
  t.filterFlags = mm::kFlagLevel;
  t.firstLevel = '5';
  // The filters' ids follow from firstLevel: '5' for filter 0 gives '6' for filter 1.
  t.DeriveFilterIds();
  const auto order = mm::ReadAllOrder(t);
  // Six block controls come first, then four for each of the two filters. Absent controls keep
  // their places, so filter k's level is at 6 + 4k + 2: 8 and 12.
  ASSERT_EQ(order.size(), 6u + 8u);
  EXPECT_TRUE(order[0].present);
  EXPECT_EQ(order[0].type, 'a');
  EXPECT_EQ(order[0].id, '0');
  for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(order[i].present) << i;
  // The filters' level controls only: 5 and 6 on the EQ type byte.
  EXPECT_TRUE(order[8].present);
  EXPECT_EQ(order[8].type, 'b');
  EXPECT_EQ(order[8].id, '5');
  EXPECT_EQ(order[12].id, '6');
  EXPECT_FALSE(order[6].present);
  EXPECT_EQ(order[9].type, 'c');
  mm::ModelImage model;
  // In gives a reference into the model, so a reply's value can be stored straight through the
  // entry.
  order[12].In(model) = 99;
  EXPECT_EQ(model.filters[1][mm::kLevel], 99);
  order[0].In(model) = 7;
  EXPECT_EQ(model.gain, 7);
}

}  // namespace
