/*
 * Checks how CConfig lists, counts and deletes sub-keys, both directly and through its colour
 * scheme calls. Each test builds a small tree with SetCfgStr, which creates the keys on the way,
 * and then looks at the results or asks the registry itself what is left. Paths start at the
 * section, except where a null key or EnumSectionNames makes them start at the root.
 */
#include <CConfig.h>

#include <katesting/process_registry.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\KaTest\\Tree";
// Full path below HKEY_CURRENT_USER, for looking past CConfig at the registry.
const std::string kBase = std::string(kRoot) + "\\Section\\";

class ConfigTree : public ::testing::Test {
protected:
  void SetUp() override { config.Init("Section", kRoot); }
  CConfig config;
};

TEST_F(ConfigTree, ListsCountsAndNamesSubKeys) {
  config.SetCfgStr("colorSchemes\\Alpha", "x", "1");
  config.SetCfgStr("colorSchemes\\A much longer name", "x", "1");
  config.SetCfgStr("colorSchemes\\Beta", "x", "1");
  int longest = -1;
  ASSERT_EQ(config.GetNumColorSchemes(&longest), 3);
  // The length of "A much longer name" without its terminator, hence the extra 1 in the slot width
  // below.
  EXPECT_EQ(longest, 18);
  // Filled with X, so a name without a terminator would run on and not match.
  std::vector<char> slots(3 * (longest + 1), 'X');
  EXPECT_EQ(config.GetColorSchemeNames(slots.data(), longest + 1, 3), 0);
  // A set, so the test does not depend on the order of the listing.
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) names.insert(&slots[i * (longest + 1)]);
  EXPECT_EQ(names, (std::set<std::string>{"Alpha", "A much longer name", "Beta"}));
  EXPECT_EQ(config.GetNumSubKeys("nothing here", &longest), 0);
  EXPECT_EQ(longest, 0);

  // EnumSectionNames lists below the root, not the base path.
  char name[80];
  std::set<std::string> sections;
  for (int i = 0; config.EnumSectionNames(nullptr, i, name, sizeof name); ++i) sections.insert(name);
  EXPECT_EQ(sections, (std::set<std::string>{"Section"}));
  EXPECT_EQ(config.EnumSectionNames("missing", 0, name, sizeof name), 0);
}

TEST_F(ConfigTree, RemovesWholeTreesButNeverTheParentOfAnEmptyName) {
  // Three levels, so removing Preset1 needs RemoveKeyTree to call itself.
  config.SetCfgStr("Presets\\Preset1\\deeper\\deepest", "v", "1");
  config.SetCfgStr("Presets\\Preset1", "v", "1");
  config.SetCfgStr("Presets\\Preset2", "v", "1");
  EXPECT_EQ(config.RemoveSubKey("Presets", "Preset1"), 1);
  EXPECT_FALSE(test_registry::keyExists(kBase + "Presets\\Preset1"));
  EXPECT_TRUE(test_registry::keyExists(kBase + "Presets\\Preset2"));
  EXPECT_EQ(config.RemoveSubKey("Presets", "Preset1"), 0);  // gone already
  EXPECT_EQ(config.RemoveSubKey("Presets", ""), 0);
  EXPECT_EQ(config.RemoveSubKey(nullptr, ""), 0);
  EXPECT_TRUE(test_registry::keyExists(kBase + "Presets\\Preset2"));
  // 1010 is ERROR_BADKEY; the empty name is refused before HKEY_CURRENT_USER is touched.
  EXPECT_EQ(config.RemoveKeyTree(HKEY_CURRENT_USER, ""), 1010);
  EXPECT_EQ(config.RemoveKeyTree(HKEY_CURRENT_USER, nullptr), 1010);

  config.SetCfgStr("colorSchemes\\Gone", "x", "1");
  EXPECT_EQ(config.RemoveColorScheme("Gone"), 1);
  EXPECT_FALSE(test_registry::keyExists(kBase + "colorSchemes\\Gone"));
  // Without a key the name is taken below the root.
  EXPECT_EQ(config.RemoveSubKey(nullptr, "Section"), 1);
  EXPECT_FALSE(test_registry::keyExists(kBase));
}

}  // namespace
