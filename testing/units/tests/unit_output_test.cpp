// What a serial unit's program prints of each change it receives, as a person
// compares it with the EQ window: the parameter and its new value, a memory's
// number and name, every filter of a program dump.
#include "unit_process.h"

#include <symetrix_protocol.h>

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

TEST(UnitOutput, EachChangeIsPrintedWithItsValueOrName) {
  symetrix::Model model;
  model.Reset();
  const std::string gain40 = std::to_string(model.EncodeImage()[40]);
  const struct {
    const char* program;
    Bytes sent;
    std::vector<std::string> printed;
  } cases[] = {
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kParameterWrite, 40), {"parameter 40 = " + gain40}},
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kParameterWrite, 218, "Cut 1k -6"), {"name (parameter 218): \"Cut 1k -6\""}},
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kMemoryRecall, 3), {"memory 3 recalled: \"Memory 3\""}},
      {SYMETRIX_UNIT, SymetrixFrame(symetrix::kParameterWrite, 255), {"every setting:", "parameters 192-193:"}},
      // Filter 2 of output 1 to frequency index 100, the whole dump of a program with its three filters.
      {BSS_UNIT, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 108 & 0x7F, 108 >> 7, 100, 4, 0xF7},
       {"filter #2 on channel 60: frequency index = 100 ("}},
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
