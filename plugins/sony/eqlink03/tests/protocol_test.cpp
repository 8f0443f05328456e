// Frames, the receiver, reply checks, the image payload and the program file.
#include <gtest/gtest.h>

#include <sony_file.h>
#include <sony_protocol.h>

#include <cstring>

namespace {

using namespace sony;

// Checks the wire and file formats on plain strings and images, with no device or window involved.
// Outgoing, BuildFrame turns a command into text and takes the values from the image, so a command
// names only what to send. Incoming, SonyReceiver cuts the byte stream into replies, CheckReply
// judges one against the expected command letter and unit, and the decoders then read its content.
// The program file holds the same image behind a header. The helper here narrows plain ints to the
// command's field widths, which keeps the case tables short.
SonyCommand Command(char letter, int parameter = 0, int channel = 0, int index = 0, std::string text = {}) {
  SonyCommand c;
  c.command = letter;
  c.parameter = static_cast<uint8_t>(parameter);
  c.channel = static_cast<uint16_t>(channel);
  c.index = static_cast<uint16_t>(index);
  c.text = std::move(text);
  return c;
}

TEST(SonyFrames, CarryTheUnitTheCommandAndValuesFromTheImage) {
  SonyImage image;
  image.SetDefaults();
  image[OutputAt(1) + kOutputGain] = 181;
  image[GeqGainAt(5, 1)] = 30;
  image.SetU32(OutputAt(2) + kOutputDelay, 9600);
  const struct {
    SonyCommand command;
    int unit;
    std::string frame;
  } cases[] = {
      {Command(kHello), 1, "(01hello"},
      {Command(kBye), 7, "(07bye"},
      {Command('$', 49, 1), 1, "(01$0491181"},
      {Command('$', 12, 1, 5), 1, "(01$012205030"},
      {Command('$', 11), 1, "(01$0111001"},
      {Command('$', 45, 0, 2), 1, "(01$045002000069024046"},
      {Command('$', 51, 2), 1, "(01$0512009600"},
      {Command('$', 54), 1, "(01$054032016008004002"},
      {Command('$', 8), 1, "(01$008"},
      {Command('I', 4), 12, "(12I005"},
      {Command('J', 5, 0, 0, "Vocal"), 1, "(01J0052Vocal                "},
      {Command('L', 5, 0, 1), 1, "(01L005D"},
      {Command('W', 5, 0, 0), 1, "(01W005E"},
      {Command('R', 50), 1, "(01R050"},
      {Command('S', 2), 1, "(01S002"},
      {Command('Q'), 99, "(99Q000"},
      {Command('X'), 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildFrame(c.command, c.unit, image), c.frame);
  image[kGeqLinked] = 0;
  EXPECT_EQ(BuildFrame(Command('$', 11), 1, image), "(01$0110000");
  const std::string p = BuildFrame(Command('P'), 1, image);
  // Seven characters of head and 1015 of payload; the payload is the 1019 characters of a Q reply
  // without the first four.
  EXPECT_EQ(p.size(), 1022u);
  EXPECT_EQ(p.substr(0, 7), "(01P000");
}

TEST(SonyPayload, CarriesEveryFieldInOrderAndReadsBack) {
  SonyImage image;
  // A varying pattern makes a swapped or skipped field show up in the comparison. Name and comment
  // get letters because they travel as raw text, not as hexadecimal digits.
  for (size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  std::memset(image.bytes + kMemoryName, 'N', kMemoryNameSize);
  std::memset(image.bytes + kMemoryComment, 'c', kMemoryCommentSize);
  // The delays are overwritten with small values, since the pattern could exceed kMaxDelay;
  // decoding would then limit them and the image read back would differ.
  image.SetU32(kInputDelay, 0x1234);
  image.SetU32(kInputDelay + 4, 0);
  for (int k = 0; k < kOutputs; ++k) {
    image.SetU32(OutputAt(k) + kOutputDelay, 96u * k);
    image[OutputAt(k) + 26] = image[OutputAt(k) + 27] = 0;  // padding, not on the wire
  }
  const std::string q = EncodePayload(image, false);
  ASSERT_EQ(q.size(), kQPayloadSize);
  EXPECT_EQ(q.substr(0, 2), "03");                      // memoryNumber
  EXPECT_EQ(q.substr(20, 3), "NNN");                    // the name, raw
  // Ten bytes as 20 digits, the 21 letters of the name, 256 of the comment and 394 digits for the
  // fields between put the first delay at offset 691.
  EXPECT_EQ(q.substr(20 + 21 + 256 + 394, 8), "00001234");  // input 1 delay
  EXPECT_EQ(EncodePayload(image, true), q.substr(4));

  SonyImage read;
  ASSERT_TRUE(DecodeQPayload(q.data(), q.size(), &read));
  EXPECT_TRUE(read == image);

  // Hostile payloads: a non-hexadecimal digit leaves the image alone; a delay
  // beyond the unit's range is limited to it.
  std::string bad = q;
  bad[5] = 'g';
  SonyImage untouched;
  EXPECT_FALSE(DecodeQPayload(bad.data(), bad.size(), &untouched));
  EXPECT_TRUE(untouched == SonyImage());
  // One character too few is refused as well; the length must match exactly.
  EXPECT_FALSE(DecodeQPayload(q.data(), q.size() - 1, &untouched));
  std::string far = q;
  far.replace(20 + 21 + 256 + 394, 8, "FFFFFFFF");
  ASSERT_TRUE(DecodeQPayload(far.data(), far.size(), &read));
  EXPECT_EQ(read.U32(kInputDelay), kMaxDelay);
}

// Bytes go in one at a time, as from a serial line, and Take returns true when a byte completes a
// reply. The expected length comes from the caller, because the stream has no end mark.
TEST(SonyReceiver, CutsRepliesByLengthByTheNextStartAndAsErrors) {
  SonyReceiver receiver;
  std::vector<std::string> replies;
  auto feed = [&](const std::string& bytes, size_t expected) {
    for (char b : bytes) {
      std::string reply;
      if (receiver.Take(static_cast<uint8_t>(b), expected, &reply)) replies.push_back(reply);
    }
  };
  feed("xx(01$047", 7);  // garbage before "(" is dropped
  // The second "(" hands out the five characters collected so far and starts the next reply, which
  // is complete at the expected eight.
  feed("(01he(01hello", 8);  // a "(" cuts the reply short
  feed("(01e11", 0);  // an error reply with nothing queued
  EXPECT_EQ(replies, (std::vector<std::string>{"(01$047", "(01he", "(01hello", "(01e11"}));
  EXPECT_EQ(receiver.Collected(), 0u);
}

TEST(SonyReplies, AreCheckedForLengthUnitAndContent) {
  // The four digits after the head state the payload length, 1019. badQ claims 1018 over the same
  // payload and must be refused, although its total length is right.
  const std::string q = "(01Q0001019" + std::string(kQPayloadSize, '0');
  const std::string badQ = "(01Q0001018" + std::string(kQPayloadSize, '0');
  const struct {
    std::string reply;
    char head;
    ReplyKind kind;
    int error;
  } cases[] = {
      {"(01hello", kHello, ReplyKind::kAccepted, -1},
      {"(01hellx", kHello, ReplyKind::kMalformed, -1},
      {"(01", '$', ReplyKind::kMalformed, -1},
      {")01$047", '$', ReplyKind::kMalformed, -1},
      {"(01$04", '$', ReplyKind::kWrongLength, -1},
      {"(02$047", '$', ReplyKind::kOtherUnit, -1},
      {"(01e11", 'I', ReplyKind::kError, 11},
      {"(02e05", '$', ReplyKind::kOtherUnit, 5},
      {"(01Q000", '$', ReplyKind::kMalformed, -1},  // a "Q" reply cut to another command's length
      {q, 'Q', ReplyKind::kAccepted, -1},
      {badQ, 'Q', ReplyKind::kMalformed, -1},
      {"(01L", 'L', ReplyKind::kAccepted, -1},
  };
  for (const auto& c : cases) {
    const ReplyCheck check = CheckReply(c.reply.data(), c.reply.size(), c.head, 1);
    EXPECT_EQ(check.kind, c.kind) << c.reply.substr(0, 12);
    EXPECT_EQ(check.errorCode, c.error) << c.reply.substr(0, 12);
  }
  // The stated length 0297 covers 8 digits of number and flags, 12 zeros, 21 letters of name and
  // 256 of comment: 8 + 12 + 21 + 256 = 297. The third pair, 01, is the recall lock.
  const std::string name = "(01I0050297" "05" "00" "01" "00" + std::string(12, '0') + "Front Fill           " +
                           std::string(256, ' ');
  MemoryNameReply names;
  ASSERT_TRUE(DecodeNameReply(name.data(), name.size(), &names));
  EXPECT_EQ(names.memory, 5);
  EXPECT_EQ(names.recallLock, 1);
  EXPECT_EQ(names.writeEnabled, 0);
  EXPECT_EQ(names.name, "Front Fill           ");
}

// The header takes 104 bytes, with the device name at offset 4 and a zero as its last byte; the
// image follows as it is in memory. A wrong size and a wrong device name give the same answer.
TEST(SonyFile, HoldsHeaderAndImageAndRefusesOthers) {
  SonyImage image;
  image.SetDefaults();
  image.SetU32(kInputDelay, 500);
  const std::vector<uint8_t> file = WriteSonyFile(image, "Main hang");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(std::memcmp(file.data(), "TEQP", 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 4), "Sony");
  EXPECT_EQ(file[103], 0);
  SonyImage read;
  std::string comment;
  ASSERT_EQ(ReadSonyFile(file.data(), file.size(), &read, &comment), FileCheck::kOk);
  EXPECT_TRUE(read == image);
  EXPECT_EQ(comment, "Main hang");
  EXPECT_EQ(ReadSonyFile(file.data(), file.size() - 1, &read, &comment), FileCheck::kNotThisDevice);
  std::vector<uint8_t> other = file;
  other[4] = 'X';
  EXPECT_EQ(ReadSonyFile(other.data(), other.size(), &read, &comment), FileCheck::kNotThisDevice);
  std::vector<uint8_t> far = file;
  // An excessive delay does not make the file unreadable: it is limited to kMaxDelay, just as in a
  // payload from the unit.
  std::memset(far.data() + 104 + kInputDelay, 0xFF, 4);
  ASSERT_EQ(ReadSonyFile(far.data(), far.size(), &read, &comment), FileCheck::kOk);
  EXPECT_EQ(read.U32(kInputDelay), kMaxDelay);
}

}  // namespace
