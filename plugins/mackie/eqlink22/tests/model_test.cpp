// The DX8's scales, image, frames and program file, without a device object.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <mackie_file.h>
#include <mackie_image.h>
#include <mackie_protocol.h>
#include <mackie_tables.h>

#include <string>
#include <vector>

using namespace mackie;

namespace {

// Each row pairs a read function with an index and the value expected there, so one loop can check
// scales of quite different shapes.
TEST(MackieScales, IndicesReadAsTheMixerShowsThem) {
  struct Case {
    const char* what;
    float (*read)(int);
    int index;
    float value;
  };
  // Gain spends 127 steps on its lower 15 dB, about 0.118 dB each: index 1 lies near -14.88 and is
  // cut to -14.8. Threshold climbs 0.25 dB a step, so index 1 lies at -59.75 and rounds up to
  // -59.7. Indices past either end of the gain scale, such as 300 and -4, are held to the nearest
  // end.
  const Case cases[] = {
      {"gain bottom", GainFromIndex, 0, -15.0f},        {"gain 127", GainFromIndex, 127, 0.0f},
      {"gain 128", GainFromIndex, 128, 0.0f},           {"gain 1 cut toward zero", GainFromIndex, 1, -14.8f},
      {"gain top", GainFromIndex, 255, 15.0f},          {"gain past the end", GainFromIndex, 300, 15.0f},
      {"gain below", GainFromIndex, -4, -15.0f},        {"level off", LevelFromIndex, 0, -120.0f},
      {"level unity", LevelFromIndex, 193, 0.0f},       {"level top", LevelFromIndex, 255, 10.0f},
      {"width 0", BandwidthFromIndex, 0, 0.1f},         {"width 64", BandwidthFromIndex, 64, 0.33f},
      {"width top", BandwidthFromIndex, 255, 6.0f},     {"low shelf bottom", LowShelfFreqFromIndex, 0, 20.0f},
      {"low shelf top", LowShelfFreqFromIndex, 255, 500.0f}, {"high shelf top", HighShelfFreqFromIndex, 255, 20000.0f},
      {"threshold half step up", ThresholdFromIndex, 1, -59.7f}, {"threshold top", ThresholdFromIndex, 236, -1.0f},
      {"ratio 0", RatioFromIndex, 0, 1.0f},             {"ratio 70", RatioFromIndex, 70, 8.0f},
      {"ratio 71", RatioFromIndex, 71, 8.5f},           {"ratio top", RatioFromIndex, 87, 20.0f},
      {"attack 0", AttackFromIndex, 0, 0.1f},           {"attack 60", AttackFromIndex, 60, 6.2f},
      {"attack 132 is 75", AttackFromIndex, 132, 75.0f}, {"attack 144", AttackFromIndex, 144, 100.0f},
      {"attack top", AttackFromIndex, 172, 2500.0f},    {"release 0", ReleaseFromIndex, 0, 10.0f},
      {"release 91", ReleaseFromIndex, 91, 102.0f},     {"release top", ReleaseFromIndex, 118, 2500.0f},
      {"make-up top", MakeupGainFromIndex, 200, 20.0f},
  };
  // The row's name is streamed into the failure message, since the line number is the same for all
  // rows.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.read(c.index), c.value) << c.what;
  EXPECT_NEAR(ParametricFreqFromIndex(0), 20.0f, 1e-3f);
  EXPECT_NEAR(ParametricFreqFromIndex(255), 20000.0f, 0.1f);
}

TEST(MackieScales, ValuesTakeTheNearestIndexTiesGoingUp) {
  // Indices 127 and 128 both read 0 dB, so the way back has to settle on one of them; kGainFlat is
  // that choice.
  EXPECT_EQ(GainToIndex(0.0f), kGainFlat);
  EXPECT_EQ(GainToIndex(-40.0f), 0);
  EXPECT_EQ(GainToIndex(40.0f), 255);
  EXPECT_EQ(LevelToIndex(-120.0f), 0);
  EXPECT_EQ(LevelToIndex(0.0f), kLevelUnity);
  EXPECT_EQ(LevelToIndex(-200.0f), 0);
  // Compared by value after a round trip, so the test does not fix which index stands for 0.33.
  EXPECT_FLOAT_EQ(BandwidthFromIndex(BandwidthToIndex(0.33f)), 0.33f);
  EXPECT_EQ(BandwidthToIndex(0.05f), 0);
  EXPECT_EQ(AttackToIndex(75.0f), 132);
  EXPECT_EQ(ReleaseToIndex(2500.0f), kReleaseTop);
  EXPECT_EQ(ThresholdToIndex(-59.7f), 1);
  // Make-up gain moves 0.1 dB a step (index 200 is 20 dB), which puts 0.05 midway between indices
  // 0 and 1.
  EXPECT_EQ(MakeupGainToIndex(0.05f), 1);  // half-way goes up
  // Every scale reads back to its own index.
  for (int i = 0; i <= 255; ++i) {
    // The loop covers the three frequency scales. It demands that no two indices share a value;
    // gain could not pass it, because 127 and 128 read the same.
    EXPECT_EQ(LowShelfFreqToIndex(LowShelfFreqFromIndex(i)), i);
    EXPECT_EQ(HighShelfFreqToIndex(HighShelfFreqFromIndex(i)), i);
    EXPECT_EQ(ParametricFreqToIndex(ParametricFreqFromIndex(i)), i);
  }
}

// A reset image is not all zeros: faders are off, output gains at unity, equalizer gains in the
// middle and mutes on. Later tests rely on this starting state to see a change.
TEST(MackieImage, ResetChannelsAsAFreshMixer) {
  Image image;
  image.Reset();
  EXPECT_EQ(image.At(FaderOffset(3, 1)), kLevelOff);
  EXPECT_EQ(image.At(OutputOffset(1, field::kGain)), kLevelUnity);
  EXPECT_EQ(image.At(OutputOffset(0, field::kGraphicBands + 30)), kGainMiddle);
  // The arguments count from zero: output 2, band 5, and part 2 of the band, which is its width.
  EXPECT_EQ(image.At(BandOffset(1, 4, 2)), kWidthDefault);
  EXPECT_EQ(image.At(RecordOffset(9, field::kNumber)), 9);
  EXPECT_TRUE(image.Flag(RecordOffset(4, field::kMute)));
  // Reads the flag's first byte directly, so a mute that is on must be stored as exactly 1, not
  // just as something nonzero.
  EXPECT_EQ(image.At(RecordOffset(9, field::kMute)), 1);
  EXPECT_EQ(image.At(RecordOffset(9, field::kHighFreq)), kGainMiddle);
}

TEST(MackieFrames, UnitIdsAndFramesAreLaidOutAsTheLineWants) {
  EXPECT_EQ(EncodeUnitId(0), (std::vector<uint8_t>{0}));
  EXPECT_EQ(EncodeUnitId(254), (std::vector<uint8_t>{254}));
  EXPECT_EQ(EncodeUnitId(255), (std::vector<uint8_t>{0xFF, 0}));
  // An ID of 255 or more is a run of 0xFF bytes, each worth 255, closed by a smaller byte: 300 =
  // 255 + 0x2D (45). That is why 255 itself needs a closing 0, and why 0xFF 0xFF 3 reads as 255 +
  // 255 + 3 = 513.
  EXPECT_EQ(EncodeUnitId(300), (std::vector<uint8_t>{0xFF, 0x2D}));
  size_t length = 0;
  const uint8_t bytes[] = {0xFF, 0xFF, 3};
  EXPECT_EQ(DecodeUnitId(bytes, 3, &length), 513);
  EXPECT_EQ(length, 3u);
  // With two bytes the run of 0xFF has no closing byte, so there is no ID to return.
  EXPECT_FALSE(DecodeUnitId(bytes, 2, &length));
  // A parameter edit carries its four data bytes straight after the message id, without a length
  // byte.
  EXPECT_EQ(BuildFrame(300, kParmEdit, {5, 1, 1, 193}),
            (std::vector<uint8_t>{0xA5, 0xFF, 0x2D, 0x78, 5, 1, 1, 193}));
  // A string message varies in size, so a count of its data bytes, here 4, goes in after the
  // message id.
  EXPECT_EQ(BuildFrame(1, kReceiveString, {3, 2, 'A', 'b'}),
            (std::vector<uint8_t>{0xA5, 1, 0x8B, 4, 3, 2, 'A', 'b'}));
}

// The line holds two noise bytes, then two frames back to back. The first has a two-byte unit ID
// and the second a length byte, so the assembler must work out both ends from the contents.
TEST(MackieFrames, AssemblerFindsFramesInNoise) {
  FrameAssembler assembler;
  const std::vector<uint8_t> line = {0x00, 0x13, 0xA5, 0xFF, 0x2D, 0x78, 5, 1, 1, 200,
                                     0xA5, 7, 0x8B, 3, 3, 1, 'X'};
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> frame;
  for (uint8_t b : line)
    if (assembler.Take(b, &frame)) frames.push_back(frame);
  ASSERT_EQ(frames.size(), 2u);
  // One sync byte, two for the unit ID, one message id and four data bytes make 8.
  EXPECT_EQ(frames[0].size(), 8u);
  EXPECT_EQ(frames[1], (std::vector<uint8_t>{0xA5, 7, 0x8B, 3, 3, 1, 'X'}));
  // A unit ID that never ends does not stop the listening for good.
  for (size_t i = 0; i < kMaxFrame + 10; ++i) assembler.Take(i == 0 ? 0xA5 : 0xFF, &frame);
  // Without a limit all kMaxFrame + 10 bytes would still be held as one unfinished unit ID; the
  // low count shows that the assembler let go of them.
  EXPECT_LT(assembler.Count(), 20u);
}

TEST(MackieFrames, RepliesFillTheImageAndTheMemoryNames) {
  Image image;
  image.Reset();
  MemoryNames names;
  // Replies are applied as unit 5, so a frame built for another unit has to be turned away.
  auto apply = [&](const std::vector<uint8_t>& frame) { return ApplyReply(frame.data(), frame.size(), 5, image, names); };
  EXPECT_EQ(apply(BuildFrame(5, kParmEdit, {kFader, 2, 3, 200})), ReplyCheck::kApplied);
  // On the line the output comes first and both numbers count from one; FaderOffset takes the
  // input first and counts from zero. Output 2, input 3 therefore becomes (2, 1).
  EXPECT_EQ(image.At(FaderOffset(2, 1)), 200);
  EXPECT_EQ(apply(BuildFrame(5, kParmEdit, {kParametricEq, 1, 7, 99})), ReplyCheck::kApplied);  // band 2 width
  EXPECT_EQ(image.At(BandOffset(0, 1, 2)), 99);
  EXPECT_EQ(apply(BuildFrame(5, kParmEdit, {kGlobal, 0, 3, 0})), ReplyCheck::kApplied);
  // Reset leaves the mutes on, so sending 0 is what makes a change visible. Parameter 3 reaches
  // record 9, Output B.
  EXPECT_FALSE(image.Flag(RecordOffset(9, field::kMute)));
  EXPECT_EQ(apply(BuildFrame(5, kParmEdit, {kGlobal, 0, 2, 0})), ReplyCheck::kApplied);  // any other: Output A
  EXPECT_FALSE(image.Flag(RecordOffset(8, field::kMute)));
  // kApplied says that the frame was well formed and meant for this unit, not that it changed
  // something. An unknown output or data type is accepted and leaves the image as it was.
  const Image before = image;
  EXPECT_EQ(apply(BuildFrame(5, kParmEdit, {kCompressor, 3, 2, 9})), ReplyCheck::kApplied);  // no output 3
  EXPECT_EQ(apply(BuildFrame(5, kParmEdit, {9, 1, 1, 9})), ReplyCheck::kApplied);
  EXPECT_EQ(image, before);

  std::vector<uint8_t> named = {kPresetNameType, 16};
  const std::string text = "Evening Show   ";
  named.insert(named.end(), text.begin(), text.end());
  EXPECT_EQ(apply(BuildFrame(5, kReceiveString, named)), ReplyCheck::kApplied);
  // Preset numbers count from one, so 16 lands in names[15]. The padding at the end is removed
  // while the space inside the name stays.
  EXPECT_EQ(names[15], "Evening Show");
  named[1] = 17;
  EXPECT_EQ(apply(BuildFrame(5, kReceiveString, named)), ReplyCheck::kApplied);
  std::vector<uint8_t> tooLong = {kPresetNameType, 1};
  tooLong.insert(tooLong.end(), 40, 'x');
  apply(BuildFrame(5, kReceiveString, tooLong));
  // A name longer than 32 characters is cut to 32 and not refused.
  EXPECT_EQ(names[0], std::string(32, 'x'));
  // Slots 0 and 15 were written above; those between must still be empty, which also shows that
  // preset 17 did not spill into them.
  for (size_t n = 1; n < 15; ++n) EXPECT_TRUE(names[n].empty());

  EXPECT_EQ(apply({0x5A, 5, 0x78, 1, 1, 1, 1}), ReplyCheck::kSync);
  EXPECT_EQ(apply(BuildFrame(6, kParmEdit, {kFader, 1, 1, 1})), ReplyCheck::kUnit);
  // A unit ID that never closes counts as a wrong unit, not as a wrong length, because no ID could
  // be compared.
  EXPECT_EQ(apply({0xA5, 0xFF}), ReplyCheck::kUnit);
  // The unit matches, but a parameter edit for a one-byte ID needs 3 + 4 = 7 bytes and only 5 are
  // there.
  EXPECT_EQ(apply({0xA5, 5, 0x78, 1, 1}), ReplyCheck::kLength);
}

TEST(MackieFrames, TheLogReadsEveryField) {
  auto decoded = [](const std::vector<uint8_t>& frame) {
    std::string text;
    // The lines are joined so that the searches below do not depend on where the log breaks them.
    for (const std::string& line : DecodeFrame(frame.data(), frame.size())) text += line;
    return text;
  };
  const std::string edit = decoded(BuildFrame(0, kParmEdit, {kParametricEq, 2, 6, 128}));
  EXPECT_NE(edit.find("Parm Edit"), std::string::npos);
  EXPECT_NE(edit.find("Data Type:  Parametric EQ"), std::string::npos);
  EXPECT_NE(edit.find("Output Channel 2"), std::string::npos);
  EXPECT_NE(edit.find("Parameter Number:  Band 2 Frequency"), std::string::npos);
  EXPECT_NE(edit.find("(Hz)"), std::string::npos);
  // The first data byte of a request is the id of the message it asks for, and the log describes
  // the rest in that message's terms.
  const std::string request = decoded(BuildFrame(0, kDataRequest, {kReceiveString, 0, 3, 4}));
  EXPECT_NE(request.find("Requested Message Id (Command):  Receive String"), std::string::npos);
  EXPECT_NE(request.find("String Type:  Preset Name"), std::string::npos);
  EXPECT_NE(decoded(BuildFrame(0, 0x80, {1})).find("Ping (Unsupported, No Decode)"), std::string::npos);
  // An id without a decoder still gives a log line: 0x80 at least has a name, while 0x42 is shown
  // as unknown.
  EXPECT_NE(decoded({0xA5, 0, 0x42, 1, 2, 3, 4}).find("UNKNOWN (Unsupported, No Decode)"), std::string::npos);
  EXPECT_NE(decoded({0xA5, 0, 0x78, 1, 1}).find("Packet Overflow!  7 bytes expected, 5 received"), std::string::npos);
  EXPECT_NE(decoded(BuildFrame(0, kReceiveString, {3, 1, 'H', 'i'})).find("String (Hi)"), std::string::npos);
}

TEST(MackieProgramFile, WritesAndReadsTheImageBehindTheHeader) {
  Image image;
  image.Reset();
  image.At(FaderOffset(7, 1)) = 222;
  image.SetFlag(OutputOffset(1, field::kCompressorOn), true);
  const std::vector<uint8_t> file = WriteMackieFile(image, "Main room");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(plugin::EqpTag(file.data()), "Mackie");
  // The image starts at byte 104 and keeps two fader bytes for each input, so input 8 to output 2
  // is 7 * 2 + 1 = 15.
  EXPECT_EQ(file[104 + 15], 222);
  // Output B starts 88 bytes into the image, at 104 + 88 = 192, and its compressor switch is 60
  // bytes further on.
  EXPECT_EQ(file[192 + 60], 1);
  EXPECT_EQ(file[103], 0);

  Image read;
  std::string comment;
  ASSERT_TRUE(ReadMackieFile(file.data(), file.size(), &read, &comment));
  EXPECT_EQ(read, image);
  EXPECT_EQ(comment, "Main room");

  std::vector<uint8_t> other = file;
  other[4] = 'm';  // "mackie": another case is another device
  EXPECT_FALSE(ReadMackieFile(other.data(), other.size(), &read, &comment));
  // A file one byte short is refused outright; there is no partial read.
  EXPECT_FALSE(ReadMackieFile(file.data(), kFileSize - 1, &read, &comment));
  // Values past their scales are held to them.
  other = file;
  other[104 + 88 + 65] = 200;  // Output B ratio
  // The channel records start 160 bytes into the image and the mute is at 4 in its record; one
  // more byte reaches the second byte of the flag.
  other[104 + 160 + 4 + 1] = 7; // a mute's upper byte
  ASSERT_TRUE(ReadMackieFile(other.data(), other.size(), &read, &comment));
  EXPECT_EQ(read.At(OutputOffset(1, field::kRatio)), kRatioTop);
  // Flags are brought back to plain 0 or 1 on reading, so the stray 7 disappears and the mute
  // stays on.
  EXPECT_EQ(read.At(RecordOffset(0, field::kMute)), 1);
  EXPECT_EQ(read.At(RecordOffset(0, field::kMute) + 1), 0);
}

}  // namespace
