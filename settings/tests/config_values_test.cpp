/*
 * Checks how CConfig stores and reads single values: the paths set by Init, the conversions
 * between numbers and text, defaults for missing values and reads into small buffers. Most tests
 * write through one side and read through the other; where the stored form itself matters, they
 * use the test registry to read or plant raw data. Each test starts with Init, and one uses a bare
 * CConfig to show what happens without a usable base path.
 */
#include <CConfig.h>

#include <katesting/process_registry.h>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

const char kRoot[] = "Software\\KaTest\\Values";
const std::string kBase = std::string(kRoot) + "\\Section\\";

class ConfigValues : public ::testing::Test {
protected:
  void SetUp() override { config.Init("Section", kRoot); }
  CConfig config;
};

TEST_F(ConfigValues, InitSetsBasePathAndModuleFolder) {
  EXPECT_STREQ(config.GetBasePath(), kBase.c_str());
  char exe[1024];
  // readlink adds no terminator, so one byte is kept back for the one set below.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = '\0';
  *(std::strrchr(exe, '/') + 1) = '\0';
  EXPECT_STREQ(config.GetModuleDir(), exe);
}

TEST_F(ConfigValues, AStoreWithoutBasePathWritesNothing) {
  CConfig bare;
  // Without a base path the key would be taken directly below HKEY_CURRENT_USER, which is where
  // the next line looks.
  bare.SetCfgStr("devices", "x", "1");
  EXPECT_FALSE(test_registry::keyExists("devices"));
  // A section too long for Init leaves the base path empty, and the store then behaves like one
  // that was never set up.
  const std::string longSection(600, 's');
  bare.Init(longSection.c_str(), kRoot);
  EXPECT_STREQ(bare.GetBasePath(), "");
  bare.SetCfgStr("devices", "x", "1");
  EXPECT_FALSE(test_registry::keyExists("devices"));
  char buffer[8];
  bare.GetCfgStr("devices", "x", "d", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "d");
}

TEST_F(ConfigValues, NumbersReadLikeStrtoulInBaseZero) {
  struct Case { const char* stored; int asInt; LONG asLong; int asBool; };
  // The prefix picks the base: 0x10 is 16 and 010 is octal, so 8. Reading stops at the first
  // character that doesn't fit, which makes 12abc 12.
  const Case cases[] = {
      {"0x10", 16, 16, 1}, {"010", 8, 8, 1}, {"-1", -1, -1, 1}, {"5", 5, 5, 1}, {"0", 0, 0, 0}, {"12abc", 12, 12, 1},
  };
  for (const Case& c : cases) {
    config.SetCfgVal("numbers", "v", c.stored);
    EXPECT_EQ(config.GetCfgInt("numbers", "v", 99), c.asInt) << c.stored;
    EXPECT_EQ(config.GetCfgLong("numbers", "v", 99), c.asLong) << c.stored;
    EXPECT_EQ(config.GetCfgBool("numbers", "v", 0), c.asBool) << c.stored;
  }
  // The default goes through the same reduction to 0 or 1 as a stored value, so 7 comes back as 1.
  EXPECT_EQ(config.GetCfgBool("numbers", "missing", 7), 1);
  EXPECT_EQ(config.GetCfgBool("numbers", "missing", 0), 0);
  EXPECT_EQ(config.GetCfgInt("numbers", "missing", -36), -36);
  EXPECT_EQ(config.GetCfgLong("numbers", "missing", 131072), 131072);
}

TEST_F(ConfigValues, WrittenFormsAreDecimalText) {
  config.SetCfgFloat("forms", "f", 0.02f);
  config.SetCfgInt("forms", "i", -96);
  config.SetCfgLong("forms", "l", 16711680);
  config.SetCfgBool("forms", "b", 5);
  // 0x00FF00 is 65280, the decimal text expected below.
  config.SetCfgColor("Mine", "trace0", 0x00FF00);
  EXPECT_EQ(test_registry::rawValue(kBase + "forms", "f"), "0.020000");
  EXPECT_EQ(test_registry::rawValue(kBase + "forms", "i"), "-96");
  EXPECT_EQ(test_registry::rawValue(kBase + "forms", "l"), "16711680");
  EXPECT_EQ(test_registry::rawValue(kBase + "forms", "B"), "1");  // names match without case
  EXPECT_EQ(test_registry::rawValue(kBase + "colorSchemes\\Mine", "trace0"), "65280");
  EXPECT_FLOAT_EQ(static_cast<float>(config.GetCfgFloat("forms", "f", 1.0f)), 0.02f);
  EXPECT_EQ(config.GetCfgColor("Mine", "trace0", 7), 65280);
  EXPECT_EQ(config.GetCfgColor("Mine", "missing", 0x123456), 0x123456);
  EXPECT_EQ(config.GetCfgColor("NoScheme", "trace0", -5), -5);
}

TEST_F(ConfigValues, MissingReadsCreateNothingAndWritesCreateTheChain) {
  char buffer[32];
  config.GetCfgStr("absent\\deeper", "name", "fallback", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "fallback");
  // Reading must not create the key it looks for.
  EXPECT_FALSE(test_registry::keyExists(kBase + "absent"));
  config.SetCfgStr("a\\b\\c", "name", "text");
  EXPECT_TRUE(test_registry::keyExists(kBase + "a\\b"));
  config.GetCfgStr("a\\b\\c", "NAME", "fallback", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "text");
}

TEST_F(ConfigValues, ReadsAreAlwaysTerminatedAndTooLongReadsGiveTheDefault) {
  const std::string key = kBase + "raw";
  const DWORD number = 0x34333231;  // the bytes "1234" without a terminator
  // In little-endian order the low byte 0x31, the character 1, comes first. The four bytes leave
  // room for a terminator in the buffer of eight.
  test_registry::setRaw(key, "dword", REG_DWORD, &number, sizeof number);
  // Eight letters fill the buffer and leave no room for a terminator, so the default is given.
  test_registry::setRaw(key, "unterminated", REG_SZ, "abcdefgh", 8);
  // Seven letters and the literal's own terminator make exactly eight bytes, the longest text that
  // fits.
  test_registry::setRaw(key, "exact", REG_SZ, "abcdefg", 8);
  char buffer[8];
  // The X filling shows whether the terminator after 1234 was really written.
  std::memset(buffer, 'X', sizeof buffer);
  config.GetCfgStr("raw", "dword", "d", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "1234");
  EXPECT_EQ(config.GetCfgInt("raw", "dword", 0), 1234);
  config.GetCfgStr("raw", "unterminated", "d", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "d");
  config.GetCfgStr("raw", "exact", "d", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "abcdefg");
  config.SetCfgStr("raw", "long", "a text longer than eight bytes");
  config.GetCfgStr("raw", "long", "d", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "d");
}

}  // namespace
