// The delay presets a start reads back from the settings, in the built
// program: whatever time is stored, the graphs come up without a box of the
// plot library, and a time no preset can hold comes back as the built-in one.
#include "program_process.h"

#include <gtest/gtest.h>
#include <katesting/scoped_env.h>

#include <cstdlib>
#include <string>

namespace {

using programtest::Program;

struct StoredDelay {
  const char* name;
  const char* stored;  // "F10x" as the registry holds it
  double readBack;     // the time the program keeps, and saves at its exit
};

void PrintTo(const StoredDelay& c, std::ostream* os) { *os << c.name; }

class DelayPresetsInProgram : public Program, public ::testing::WithParamInterface<StoredDelay> {};

// 0 ms is a preset's time (the locked cursor at the impulse's start) that
// cannot stand on the logarithmic frequency axis the program starts with.
TEST_P(DelayPresetsInProgram, StartWithoutAChartBox) {
  const StoredDelay& c = GetParam();
  StoreSettings({{"delay", "F10x", c.stored}});
  katesting::ScopedEnv debugLines("KA_DEBUG_OUTPUT", "1");
  errorsFile = dir + "/errors.txt";
  const pid_t pid = Start({"/jump", "/nosplash"}, 2);  // headless: a box would answer itself
  ASSERT_EQ(WaitFor(pid, 60), 0) << Read("errors.txt");
  const std::string errors = Read("errors.txt");
  EXPECT_EQ(errors.find("Chart"), std::string::npos) << errors;
  EXPECT_DOUBLE_EQ(std::atof(StoredValue("delay", "F10x").c_str()), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, DelayPresetsInProgram,
    ::testing::Values(StoredDelay{"ZeroIsKept", "0", 0}, StoredDelay{"LongestIsKept", "750", 750},
                      StoredDelay{"NegativeIsTheBuiltInTime", "-2.5", 500},
                      StoredDelay{"TooLongIsTheBuiltInTime", "750.5", 500},
                      StoredDelay{"NotANumberIsTheBuiltInTime", "nan", 500}),
    [](const ::testing::TestParamInfo<StoredDelay>& info) { return std::string(info.param.name); });

}  // namespace
