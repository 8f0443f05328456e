// The raw MIDI byte stream cut into the messages a virtual port would hand over.
#include <kaunits/midi_line.h>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Messages = std::vector<Bytes>;

TEST(MidiStreamSplitter, CutsTheStreamIntoWholeMessages) {
  const struct {
    const char* what;
    Bytes stream;
    Messages messages;
  } kCases[] = {
      {"system exclusive and a control change", {0xF0, 0x33, 0x00, 0x15, 0xF7, 0xB1, 98, 5},
       {{0xF0, 0x33, 0x00, 0x15, 0xF7}, {0xB1, 98, 5}}},
      {"running status", {0xB0, 98, 1, 99, 0, 6, 64}, {{0xB0, 98, 1}, {0xB0, 99, 0}, {0xB0, 6, 64}}},
      {"program change of two bytes", {0xC2, 7, 8}, {{0xC2, 7}, {0xC2, 8}}},
      {"real time inside system exclusive", {0xF0, 0x01, 0xF8, 0x02, 0xF7}, {{0xF8}, {0xF0, 0x01, 0x02, 0xF7}}},
      {"stray data and a lone end dropped", {0x12, 0x34, 0xF7, 0x90, 60, 100}, {{0x90, 60, 100}}},
      {"a status cuts an unfinished message", {0xF0, 0x01, 0x90, 60, 1}, {{0x90, 60, 1}}},
      {"system common keeps no running status", {0xF3, 5, 6, 0xF6}, {{0xF3, 5}, {0xF6}}},
  };
  for (const auto& c : kCases) {
    kaunits::MidiStreamSplitter splitter;
    EXPECT_EQ(splitter.Feed(c.stream.data(), c.stream.size()), c.messages) << c.what;
    // Byte by byte, as a slow line delivers them, the same messages.
    kaunits::MidiStreamSplitter slow;
    Messages pieces;
    for (uint8_t b : c.stream)
      for (Bytes& m : slow.Feed(&b, 1)) pieces.push_back(m);
    EXPECT_EQ(pieces, c.messages) << c.what << ", byte by byte";
  }
}

}  // namespace
