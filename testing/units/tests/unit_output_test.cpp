// What a serial unit's program prints of each change it receives, as a person
// compares it with the EQ window: the parameter and its new value, a memory's
// number and name, every filter of a program dump.
#include "unit_process.h"

#include <symetrix_protocol.h>
#include <bss_frequency_grid.h>
#include <kaunits/change_log.h>
#include <program_layout.h>

#include <gtest/gtest.h>
#include <katesting/wait.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes SymetrixFrame(uint8_t code, int parameter, const std::string& text = {}) {
  symetrix::Model model;
  model.Reset();
  const auto frame = symetrix::BuildRequest(1, code, static_cast<uint8_t>(parameter), text, model);
  return frame ? symetrix::EscapeFrame(*frame) : Bytes{};
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(UnitOutput, EachChangeIsPrintedWithItsValueOrName) {
  const struct {
    const char* program;
    Bytes sent;
    std::vector<std::string> printed;
  } cases[] = {
      // Parameter 40: the frequency of parametric filter 6 of EQ A, 191 the output gain of output 1 (0 dB).
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kParameterWrite, 40), {"parameter 40: EQ A: filter 6: frequency = "}},
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kParameterWrite, 191), {"parameter 191: output 1: gain = 0.0 dB"}},
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kParameterWrite, 218, "Cut 1k -6"), {"name (parameter 218): \"Cut 1k -6\""}},
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kMemoryRecall, 3), {"memory 3 recalled: \"Memory 3\""}},
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kParameterWrite, 255), {"every setting:", "parameters 192-193:"}},
      // Filter 2 of output 1 to frequency index 100, the whole dump of a program with its three filters.
      {BSS_UNIT, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 108 & 0x7F, 108 >> 7, 100, 4, 0xF7},
       {"filter #2 on channel 60: frequency index = 100 ("}},
      // The commit the plug-in sends around a new filter, named rather than shown as a bare number.
      {BSS_UNIT, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 154 & 0x7F, 154 >> 7, 0xF7},
       {"filter edits committed on channel 60"}},
      // Input 1 into channel 1 at 0 dB, as the plug-in sends it to unit 1: the value as the window shows it.
      {BIAMP_UNIT, Text("000001003;008001!"), {"channel 1: matrix 1: gain = 0 (0.0 dB)"}},
  };
  for (const auto& c : cases) {
    katesting::UnitProcess unit(c.program, {});
    ASSERT_TRUE(unit.Started()) << unit.Output();
    unit.Send(c.sent);
    for (const std::string& line : c.printed)
      EXPECT_TRUE(katesting::WaitUntil([&] { return unit.Output().find(line) != std::string::npos; }))
          << line << "\n" << unit.Output();
    EXPECT_EQ(unit.Stop(), 0);
  }
}

// The DMS 1's System Control changes as its window shows them: each parameter message as the plug-in sends
// it (output 1 is channel 60, output 2 channel 61; values in 7-bit groups, least significant first).
TEST(UnitOutput, SystemControlChangesArePrintedInTheWindowsUnits) {
  const auto parameter = [](uint8_t code, int number, uint32_t value) {
    return Bytes{0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, code, static_cast<uint8_t>(number & 0x7F),
                 static_cast<uint8_t>(number >> 7), static_cast<uint8_t>(value & 0x7F),
                 static_cast<uint8_t>((value >> 7) & 0x7F), 0xF7};
  };
  const dms::Layout& l = dms::kDmsLayout;
  const struct {
    Bytes sent;
    std::string printed;
  } cases[] = {
      {parameter(0x60, 100, 360), "output 1: delay = 7.500 ms"},
      {parameter(0x20, 32, 48), "In A: delay = 1.000 ms"},
      {parameter(0x60, 99, 100), "output 1: limiter = 0.0 dBu"},
      {parameter(0x60, 98, 44), "output 1: gain = -3.0 dB"},
      {parameter(0x60, 102, 1), "output 1: polarity inverted"},
      {parameter(0x61, 111, 1), "output 2: mute on"},
      {parameter(0x61, 111, 0), "output 2: mute off"},
      {parameter(0x60, 97, 2), "output 1: source = In A+B"},
      {parameter(0x60, 104, 124), "output 1: low edge = " + kaunits::Hz(bss::GridFrequency(124))},
      {parameter(0x60, 106, static_cast<uint32_t>(l.upperOff)), "output 1: high edge = Out"},
      {parameter(0x60, 103, 0), std::string("output 1: low edge shape = ") + l.shape[0].label},
  };
  katesting::UnitProcess unit(BSS_UNIT, {});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  for (const auto& c : cases) {
    unit.Send(c.sent);
    EXPECT_TRUE(katesting::WaitUntil([&] { return unit.Output().find(c.printed) != std::string::npos; }))
        << c.printed << "\n" << unit.Output();
  }
  EXPECT_EQ(unit.Output().find("parameter 100 on channel"), std::string::npos);
  EXPECT_EQ(unit.Stop(), 0);
}

// The BSS unit's own edit buffer ("DEMO", three filters on output 1) read and sent back to it as a program dump:
// every filter and output of it is printed.
TEST(UnitOutput, AProgramDumpIsPrintedWhole) {
  katesting::UnitProcess unit(BSS_UNIT, {});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  unit.Send({0xF0, 0x00, 0x20, 0x18, 0x00, 0x02, 0x00, 0xF7});
  const Bytes dump = unit.Answer();
  ASSERT_GT(dump.size(), 100u);
  unit.Send(dump);
  for (const char* line : {"program \"DEMO\" taken, 3 filters", "filter 1: channel 60", "filter 3: channel 60", "output 1:"})
    EXPECT_TRUE(katesting::WaitUntil([&] { return unit.Output().find(line) != std::string::npos; })) << line << "\n"
                                                                                                        << unit.Output();
  EXPECT_EQ(unit.Stop(), 0);
}

}  // namespace
