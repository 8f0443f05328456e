// The device model: chain walks (also over links that loop), sections,
// filters and edges of the current channel, edits and the commands they
// queue, and EQ program files taken only whole.
#include <gtest/gtest.h>

#include <new>
#include <utility>
#include <vector>

#include "dbx_model.h"
#include "dbx_program_file.h"

using namespace dbx;

namespace {

struct Recorder : CommandSink {
  std::vector<std::vector<int>> commands;
  void QueueCommand(int command, int first, int second) override { commands.push_back({command, first, second}); }
};

void Block(ProgramImage& image, int index, uint8_t type, uint8_t in, uint8_t out, uint8_t previous, uint8_t next,
           int words) {
  const uint8_t header[6] = {type, in, out, previous, next, 0};
  image.SetHeader(index, header);
  std::vector<uint8_t> zero(static_cast<size_t>(words) * 2, 0);
  image.SetWords(index, zero.data(), words);
}

}  // namespace

TEST(DbxModel, ChainsThatLoopOrEndAtThemselvesStopTheWalk) {
  Recorder sink;
  DeviceModel model(k240, sink);
  ProgramImage& image = model.Image();
  // Input block 0 -> graphic 1 -> parametric 2 -> 1 -> 2 ... (a loop without an end).
  Block(image, 0, 123, 0, 0, 0, 1, 3);
  Block(image, 1, 124, 0, 0, 0, 2, 34);
  Block(image, 2, 126, 0, 0, 1, 1, 29);
  // Output 1 ends at a block naming itself as previous.
  Block(image, 3, 115, 0, 0, 3, 3, 4);
  model.Rebuild();
  EXPECT_EQ(model.Input(0).graphic, 1);
  EXPECT_EQ(model.Input(0).parametric, 2);
  EXPECT_EQ(model.Input(0).delay, kNoBlock);
  EXPECT_EQ(model.Output(0).output, 3);
  EXPECT_EQ(model.Output(0).parametric, kNoBlock);
  EXPECT_EQ(model.SectionCode(), 3);  // Parametric chosen for the current input
}

TEST(DbxModel, LaterCandidateWinsAndTheUsersSectionSticksOn480) {
  Recorder sink;
  DeviceModel model(k480, sink);
  ProgramImage& image = model.Image();
  model.SetCurrentChannel(1);
  // Input 1's block 0 names 1 as next; block 2 names 0 as previous with input channel 1.
  Block(image, 0, 1, 1, 0, 0, 1, 2);
  Block(image, 1, 4, 0, 0, 0, 1, 37);
  Block(image, 2, 8, 1, 0, 0, 2, 30);
  model.Rebuild();
  EXPECT_EQ(model.Input(1).parametric, 2);
  EXPECT_EQ(model.Input(1).graphic, kNoBlock);
  EXPECT_EQ(model.Input(1).source, 2);
  EXPECT_EQ(model.SectionCode(), 5);
  image.SetHeader(2, std::vector<uint8_t>{8, 1, 0, 1, 2, 0}.data());
  image.SetHeader(1, std::vector<uint8_t>{4, 0, 0, 0, 2, 0}.data());
  model.Rebuild();
  EXPECT_EQ(model.Input(1).graphic, 1);
  EXPECT_EQ(model.SectionCode(), 5);
  model.ChooseSection(2);
  model.Rebuild();
  EXPECT_EQ(model.SectionCode(), 2);
  EXPECT_EQ(model.FilterCount(), 31);
  EXPECT_EQ(model.FilterName(4), "Graphic EQ 5");
}

TEST(DbxModel, SharedPointEdgesByPositionAndLimits) {
  Recorder sink;
  DeviceModel model(k480, sink);
  ProgramImage& image = model.Image();
  // One crossover of type 39 (two points) feeding outputs 0, 1 and 2.
  Block(image, 0, 39, 0, 0, 0, 0, 12);
  for (int n = 0; n < 3; ++n) Block(image, 1 + n, static_cast<uint8_t>(115 + n), 0, static_cast<uint8_t>(n), 0,
                                    static_cast<uint8_t>(1 + n), 4);
  image.SetWord(0, 0, 50);  // point 1 low-pass
  image.SetWord(0, 2, 50);  // point 1 high-pass
  image.SetWord(0, 6, 90);  // point 2 low-pass
  image.SetWord(0, 8, 90);  // point 2 high-pass
  model.Rebuild();
  EXPECT_EQ(model.Output(2).position, 2);
  const std::vector<std::pair<bool, bool>> expected = {{true, false}, {true, true}, {false, true}};
  for (int n = 0; n < 3; ++n) {
    model.SetCurrentChannel(4 + n);
    EXPECT_EQ(model.HasEdge(kLowerEdge), expected[n].first) << n;
    EXPECT_EQ(model.HasEdge(kUpperEdge), expected[n].second) << n;
  }
  // Output 1's upper edge is point 2's low-pass: not below point 1's low-pass.
  model.SetCurrentChannel(5);
  ASSERT_TRUE(model.SetFreq(kUpperEdge, "100"));
  EXPECT_EQ(image.Word(0, 6), 50);
  EXPECT_EQ(sink.commands, (std::vector<std::vector<int>>{{148, 0, 6}, {149, 0, 2}}));
}

TEST(DbxModel, BandPassEdgesOn240SwitchOutAndStayInsideTheBand) {
  Recorder sink;
  DeviceModel model(k240, sink);
  ProgramImage& image = model.Image();
  Block(image, 0, 135, 0, 0, 0, 1, 7);
  Block(image, 1, 115, 0, 0, 0, 1, 4);
  image.SetWord(0, 0, 3);
  image.SetWord(0, 2, 100);  // low-pass 10 kHz
  image.SetWord(0, 5, 29);   // high-pass 100 Hz
  model.SetCurrentChannel(2);
  model.Rebuild();
  float hz = 0;
  ASSERT_TRUE(model.GetFreq(kLowerEdge, &hz));
  EXPECT_FLOAT_EQ(hz, 100.0f);
  ASSERT_TRUE(model.SetFreq(kUpperEdge, "Out"));
  EXPECT_EQ(image.Word(0, 2), 121);
  EXPECT_EQ(model.FrequencyText(kUpperEdge), "Out");
  EXPECT_FALSE(model.GetFreq(kUpperEdge, &hz));
  image.SetWord(0, 2, 100);
  ASSERT_TRUE(model.SetFreq(kUpperEdge, "0"));
  EXPECT_EQ(image.Word(0, 2), 28);  // the high-pass's frequency index
}

TEST(DbxModel, EditsWriteTableIndicesAndQueueTheirWords) {
  Recorder sink;
  DeviceModel model(k240, sink);
  ProgramImage& image = model.Image();
  Block(image, 0, 123, 0, 0, 0, 1, 3);
  Block(image, 1, 126, 0, 0, 0, 1, 29);
  model.Rebuild();
  ASSERT_EQ(model.FilterCount(), 9);
  ASSERT_TRUE(model.SetFreq(2, "1030"));
  EXPECT_EQ(image.Word(1, 8), 69);
  ASSERT_TRUE(model.SetGain(2, "-6"));
  EXPECT_EQ(image.Word(1, 9), 12);
  EXPECT_FALSE(model.StepBandwidth(2, true));  // wider means one Q index down: not below 0
  image.SetWord(1, 10, 5);
  ASSERT_TRUE(model.StepBandwidth(2, true));
  EXPECT_EQ(image.Word(1, 10), 4);
  EXPECT_EQ(sink.commands.front(), (std::vector<int>{148, 1, 8}));
  EXPECT_FALSE(model.SetGain(9, "0"));
  EXPECT_EQ(model.FilterName(0), "Low Shelf (EQ 1)");
  EXPECT_EQ(model.FilterName(8), "High Shelf (EQ 9)");
  sink.commands.clear();
  ASSERT_TRUE(model.FlattenAll());
  EXPECT_EQ(image.Word(1, 9), 24);
  EXPECT_EQ(image.Word(1, 8), 32);  // band 2 back to 12e+8
  EXPECT_EQ(sink.commands, (std::vector<std::vector<int>>{{145, 1, 0}}));
}

TEST(DbxProgramFile, OnlyWholeFilesOfThisDeviceWithPossibleWordCountsAreTaken) {
  ProgramImage image;
  const uint8_t header[6] = {124, 0, 0, 0, 0, 0};
  image.SetHeader(3, header);
  std::vector<uint8_t> words(68, 1);
  image.SetWords(3, words.data(), 34);
  std::vector<uint8_t> file = WriteProgramFile(image, "dbx eqlink01 240", "Stage");
  ASSERT_EQ(file.size(), 5006u);
  ProgramImage read;
  std::string comment;
  ASSERT_EQ(ReadProgramFile(file.data(), file.size(), "dbx eqlink01 240", &read, &comment), FileCheck::kOk);
  EXPECT_EQ(comment, "Stage");
  EXPECT_EQ(read.WordCount(3), 34);
  EXPECT_EQ(ReadProgramFile(file.data(), file.size(), "dbx", &read, &comment), FileCheck::kNotThisDevice);
  ProgramImage untouched;
  EXPECT_EQ(ReadProgramFile(file.data(), file.size() - 1, "dbx eqlink01 240", &untouched, &comment),
            FileCheck::kDamaged);
  file[104 + 3 * kBlockSize + 6] = 40;  // more words than a block holds
  EXPECT_EQ(ReadProgramFile(file.data(), file.size(), "dbx eqlink01 240", &untouched, &comment),
            FileCheck::kDamaged);
  EXPECT_EQ(untouched.Type(3), kUnusedType);
}

// A new image holds nothing but what it was made with: its spare bytes are 0, in memory that held other
// bytes before, and a program saved from it says so.
TEST(DbxProgramFile, ANewImageSavesItsSpareBytesAsZero) {
  alignas(ProgramImage) unsigned char storage[sizeof(ProgramImage)];
  volatile unsigned char* used = storage;
  for (size_t i = 0; i < sizeof storage; ++i) used[i] = 0xA5;
  ProgramImage* image = new (storage) ProgramImage;
  std::vector<uint8_t> file = WriteProgramFile(*image, "dbx eqlink01 240", "");
  ASSERT_EQ(file.size(), kProgramFileSize);
  for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(file[104 + static_cast<size_t>(b) * kBlockSize + 7], 0) << "block " << b;
}

TEST(DbxModel, OutputSettingsTextsDefaultsAndWrites) {
  Recorder sink;
  DeviceModel model(k240, sink);
  ProgramImage& image = model.Image();
  // Output 1: dynamics 0 -> output block 1 (physical output 3); output 2 has no blocks.
  Block(image, 0, 150, 0, 0, 0, 1, 7);
  Block(image, 1, 117, 0, 0, 0, 1, 4);
  model.Rebuild();
  using O = DeviceModel::OutputValue;
  using S = DeviceModel::OutputSwitch;
  std::string text;
  // Missing blocks: the defaults, and nothing written.
  const std::pair<O, const char*> defaults[] = {{O::kDelay, "0.00"}, {O::kOverEasy, "5"}, {O::kThreshold, "-10"},
                                                {O::kRatio, "2.4:1"}, {O::kMakeUp, "0.0"}, {O::kPeakstop, "0.0"},
                                                {O::kLevel, "0.0"}, {O::kShift, "0"}};
  for (const auto& [what, shown] : defaults) {
    EXPECT_FALSE(model.GetOutputText(1, what, &text));
    EXPECT_EQ(text, shown);
    EXPECT_FALSE(model.SetOutputText(1, what, "3"));
  }
  EXPECT_FALSE(model.SetOutputSwitch(1, S::kInvert, 1));
  EXPECT_TRUE(sink.commands.empty());
  // Peakstop: 2 stores 1 and shows 2, 1 also stores 1, "OFF" stores 0 and shows "Off".
  const std::pair<const char*, int> peakstops[] = {{"2", 1}, {"1", 1}, {"OFF", 0}, {"6", 5}};
  for (const auto& [typed, index] : peakstops) {
    ASSERT_TRUE(model.SetOutputText(0, O::kPeakstop, typed));
    EXPECT_EQ(image.Word(0, 6), index) << typed;
  }
  ASSERT_TRUE(model.GetOutputText(0, O::kPeakstop, &text));
  EXPECT_EQ(text, "6");
  // A shift shows 180 degrees less while the output is inverted, and a typed one is taken the same way.
  ASSERT_TRUE(model.SetOutputText(0, O::kShift, "-90"));
  EXPECT_EQ(image.Word(1, 2), 18);
  ASSERT_TRUE(model.SetOutputSwitch(0, S::kInvert, 1));
  ASSERT_TRUE(model.GetOutputText(0, O::kShift, &text));
  EXPECT_EQ(text, "-270");
  ASSERT_TRUE(model.SetOutputText(0, O::kShift, "-270"));
  EXPECT_EQ(image.Word(1, 2), 18);
  // The ratio only steps, and stops at its ends.
  EXPECT_FALSE(model.SetOutputText(0, O::kRatio, "4:1"));
  EXPECT_FALSE(model.StepOutput(0, O::kRatio, false));
  EXPECT_TRUE(model.StepOutput(0, O::kRatio, true));
  ASSERT_TRUE(model.GetOutputText(0, O::kRatio, &text));
  EXPECT_EQ(text, "1.1:1");
  // A row's mute is that of the physical output it is routed to.
  EXPECT_EQ(model.MuteTarget(0), 2);
  EXPECT_EQ(model.MuteTarget(1), 1);
  sink.commands.clear();
  ASSERT_TRUE(model.SetMuted(2, 0));
  EXPECT_EQ(sink.commands, (std::vector<std::vector<int>>{{184, 0, 0}}));
}

TEST(DbxModel, EdgeShapesConvertTheirOrdersAndBandTypesReadTheBlockBack) {
  Recorder sink;
  DeviceModel model(k480, sink);
  ProgramImage& image = model.Image();
  // Output 1 at position 0 of shared-point type 38 (one point: its lower edge), output 2 of band-pass type 37.
  Block(image, 0, 38, 0, 0, 0, 1, 6);
  Block(image, 1, 115, 0, 0, 0, 1, 4);
  Block(image, 2, 37, 0, 1, 2, 3, 5);
  Block(image, 3, 116, 0, 1, 2, 3, 4);
  image.SetWord(0, 3, 1);  // Butterworth, orders 1 and 3
  image.SetWord(0, 4, 1);
  image.SetWord(0, 5, 3);
  image.SetWord(2, 0, 3);  // band 1: both filters on
  model.Rebuild();
  int entry = -1;
  DeviceModel::TypeList list = DeviceModel::TypeList::kNone;
  ASSERT_TRUE(model.GetEdgeType(0, kLowerEdge, &entry, &list));
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(list, DeviceModel::TypeList::kShapes);
  EXPECT_FALSE(model.GetEdgeType(0, kUpperEdge, &entry, &list));
  ASSERT_TRUE(model.SetEdgeType(0, kLowerEdge, 2));
  EXPECT_EQ(image.Word(0, 4), 0);
  EXPECT_EQ(image.Word(0, 5), 1);
  ASSERT_TRUE(model.SetEdgeType(0, kLowerEdge, 1));
  EXPECT_EQ(image.Word(0, 4), 1);
  EXPECT_EQ(image.Word(0, 5), 3);
  // A band-pass band's edges list the band types; a new type is written and the block read back.
  ASSERT_TRUE(model.GetEdgeType(1, kUpperEdge, &entry, &list));
  EXPECT_EQ(entry, 3);
  EXPECT_EQ(list, DeviceModel::TypeList::kBandTypes);
  sink.commands.clear();
  ASSERT_TRUE(model.SetEdgeType(1, kUpperEdge, 1));
  EXPECT_EQ(sink.commands, (std::vector<std::vector<int>>{{148, 2, 0}, {146, 2, 0}}));
  EXPECT_FALSE(model.SetEdgeType(1, kUpperEdge, -1));  // a combo without a selection
}
