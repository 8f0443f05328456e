/*
 * Checks that settings written through CConfig survive a trip through a REGEDIT4 text file, and
 * that import keeps to the program's own part of the registry. The tests store values, export
 * them, delete the tree and import the file again, or write a file by hand and look at what the
 * import left behind. Export and import work from the root given to Init, while SetCfgStr and
 * GetCfgStr work below the section, so some tests call Init again to move to another section. The
 * fixture clears its trees before each test, since they share one root.
 */
#include <CConfig.h>

#include <katesting/process_registry.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The root is also the border of the store for imports: the tests place keys below it, beside it
// and under a name that merely begins like it.
const char kRoot[] = "Software\\VEL\\VEL-Tessra\\Quentro5";

// Binary mode keeps the line ends as they are on disk, so the export is compared byte for byte.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class ConfigRegedit : public ::testing::Test {
protected:
  // Init only sets the section; the null key makes RemoveSubKey work from the root, so all of
  // DuriRova goes and not just its Export part. The results are ignored because the trees may not
  // be there yet.
  void SetUp() override {
    config.Init("DuriRova\\Export", kRoot);
    config.RemoveSubKey(nullptr, "DuriRova");
    config.RemoveSubKey(nullptr, "Imported");
  }
  std::string file(const char* name) { return test_registry::folder() + "/" + name; }
  CConfig config;
};

TEST_F(ConfigRegedit, ExportWritesHeaderValuesAndSubKeysDepthFirst) {
  // Moves the section to Layout, so the empty key in the calls below means Layout itself.
  config.Init("DuriRova\\Layout", kRoot);
  config.SetCfgStr("", "one", "1");
  config.SetCfgStr("", "path", "C:\\Data");
  config.SetCfgStr("", "three", "3");
  config.SetCfgStr("first", "a", "x");
  config.SetCfgStr("second", "b", "y");
  ASSERT_EQ(config.ExportConfig("DuriRova\\Layout", file("layout.reg").c_str()), 1);
  const std::string top = std::string("[HKEY_CURRENT_USER\\") + kRoot + "\\DuriRova\\Layout";
  // The key's own values come before its sub-keys, a blank line ends each key's block, and the
  // backslash in C:\Data is doubled in the file.
  EXPECT_EQ(readFile(file("layout.reg")),
            "REGEDIT4\n\n" + top + "]\n\"one\"=\"1\"\n\"path\"=\"C:\\\\Data\"\n\"three\"=\"3\"\n\n" + top +
                "\\first]\n\"a\"=\"x\"\n\n" + top + "\\second]\n\"b\"=\"y\"\n\n");
  EXPECT_EQ(config.ExportConfig("DuriRova", (test_registry::folder() + "/no/such/dir/x.reg").c_str()), 0);
  EXPECT_EQ(config.ExportConfig("DuriRova", "/dev/full"), 0);  // a file that cannot be written is no export
}

TEST_F(ConfigRegedit, RoundTripKeepsQuotesEqualsBackslashesAndChinese) {
  // The odd entries aim at the parser: quotes and backslashes need escapes, an equals sign also
  // stands between name and value, and line breaks would otherwise end the entry. One entry has
  // such characters in its name.
  const char* values[][2] = {
      {"title1", "<Your \"Title\" Here>"}, {"expr", "a=b==c"},        {"path", "C:\\Data\\\\share\\"},
      {"name", "频谱分析 配置"},           {"notes", "line1\nline2\r"}, {"a\"b=c\\d", "odd name"},
      {"empty", ""},
  };
  for (auto& v : values) config.SetCfgStr("print", v[0], v[1]);
  // Escaping makes this line longer than 1023 characters.
  const std::string wide = std::string(300, '\\') + std::string(300, '"') + "end";
  // The value has 603 characters, 600 of them backslashes or quotes that take an escape, so it
  // fills 1203 characters in the file.
  config.SetCfgStr("print", "wide", wide.c_str());
  config.SetCfgStr("print\\nested", "x", "\\\"=");
  ASSERT_EQ(config.ExportConfig("DuriRova", file("round.reg").c_str()), 1);
  // With the tree gone, the values read below can only have come from the file.
  ASSERT_EQ(config.RemoveSubKey(nullptr, "DuriRova"), 1);
  ASSERT_EQ(config.ImportConfig(file("round.reg").c_str()), 1);
  char buffer[256];
  for (auto& v : values) {
    // The marker default tells a lost value from the stored empty one, which must read back as an
    // empty string.
    config.GetCfgStr("print", v[0], "<default>", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, v[1]) << v[0];
  }
  char large[1024];
  config.GetCfgStr("print", "wide", "<default>", large, sizeof large);
  EXPECT_EQ(std::string(large), wide);
  config.GetCfgStr("print\\nested", "x", "<default>", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "\\\"=");
}

// Values longer than the old 1024-byte read, the default value and key names
// holding "]" come back whole; a key name with a line break fails the export.
TEST_F(ConfigRegedit, RoundTripKeepsLongValuesDefaultValuesAndBracketedKeys) {
  // 5003 characters in all; the end mark shows that the tail was not cut off.
  const std::string longText = std::string(5000, 'L') + "end";
  config.SetCfgStr("big", "a", "before");
  config.SetCfgStr("big", "long", longText.c_str());
  config.SetCfgStr("big", "z", "after");
  // An empty name addresses the key's default value, which has no name of its own in the registry.
  config.SetCfgStr("big", "", "default");
  config.SetCfgStr("Hall [A] ]", "x", "1");
  ASSERT_EQ(config.ExportConfig("DuriRova", file("long.reg").c_str()), 1);
  ASSERT_EQ(config.RemoveSubKey(nullptr, "DuriRova"), 1);
  ASSERT_EQ(config.ImportConfig(file("long.reg").c_str()), 1);
  std::vector<char> buffer(8000);
  config.GetCfgStr("big", "long", "<default>", buffer.data(), int(buffer.size()));
  EXPECT_EQ(std::string(buffer.data()), longText);
  // The values stored around the long one must be there too, so reading it may not upset its
  // neighbours.
  for (const char* name : {"a", "z", ""}) {
    config.GetCfgStr("big", name, "<default>", buffer.data(), int(buffer.size()));
    EXPECT_STRNE(buffer.data(), "<default>") << name;
  }
  config.GetCfgStr("Hall [A] ]", "x", "<default>", buffer.data(), int(buffer.size()));
  EXPECT_STREQ(buffer.data(), "1");

  // Stored last, because this key would make the export above fail as well.
  config.SetCfgStr("two\nlines", "x", "1");
  EXPECT_EQ(config.ExportConfig("DuriRova", file("broken.reg").c_str()), 0);
}

TEST_F(ConfigRegedit, ImportsWindowsMadeFilesWithCrLf) {
  const std::string key = std::string("[HKEY_CURRENT_USER\\") + kRoot + "\\DuriRova\\Win]";
  // Besides the CR LF line ends, the file holds a value that is not a quoted string and a line
  // that starts with blanks.
  writeFile(file("win.reg"), "REGEDIT4\r\n\r\n" + key + "\r\n\"dir\"=\"C:\\\\Program Files\\\\VEL\"\r\n"
                             "\"count\"=dword:00000010\r\n  \"label\"=\"Hall A\"\r\n\r\n");
  ASSERT_EQ(config.ImportConfig(file("win.reg").c_str()), 1);
  // The import took its path from the file; this moves the section there so that the empty key
  // reads it.
  config.Init("DuriRova\\Win", kRoot);
  char buffer[64];
  config.GetCfgStr("", "dir", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "C:\\Program Files\\VEL");
  config.GetCfgStr("", "count", "", buffer, sizeof buffer);
  // The text after the equals sign is kept as it stands and not turned into the number 16.
  EXPECT_STREQ(buffer, "dword:00000010");
  config.GetCfgStr("", "label", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Hall A");
}

// A refused file changes nothing, not even the keys and values before the
// line that refuses it.
TEST_F(ConfigRegedit, RefusedFilesChangeNothing) {
  const std::string own = std::string("[HKEY_CURRENT_USER\\") + kRoot + "\\DuriRova\\Bad]\n";
  struct Case { const char* name; std::string text; };
  // The cases cover the header, the order of the lines, the line syntax and the names. The two
  // long names are one past the registry's limits of 255 characters for a key and 16383 for a
  // value name.
  const Case cases[] = {
      {"other version", "REGEDIT5\n\n" + own + "\"v\"=\"1\"\n"},
      {"lower case header", "regedit4\n\n" + own + "\"v\"=\"1\"\n"},
      {"trailing blank", "REGEDIT4 \n\n" + own + "\"v\"=\"1\"\n"},
      {"value before key", "REGEDIT4\n\n\"v\"=\"1\"\n" + own + "\"w\"=\"2\"\n"},
      {"comment line", "REGEDIT4\n\n" + own + "\"v\"=\"1\"\n; note\n\"w\"=\"2\"\n"},
      {"empty key", "REGEDIT4\n\n[HKEY_CURRENT_USER\\]\n\"v\"=\"1\"\n"},
      {"empty name", "REGEDIT4\n\n" + own + "\"\"=\"1\"\n"},
      // Names the registry refuses, after a key and value it takes.
      {"empty key name", "REGEDIT4\n\n" + own + "\"v\"=\"1\"\n" + "[HKEY_CURRENT_USER\\" + kRoot + "\\\\W]\n"},
      {"key name too long", "REGEDIT4\n\n" + own + "\"v\"=\"1\"\n" + "[HKEY_CURRENT_USER\\" + kRoot + "\\" +
                                std::string(256, 'k') + "]\n"},
      {"value name too long", "REGEDIT4\n\n" + own + "\"v\"=\"1\"\n\"" + std::string(16384, 'n') + "\"=\"2\"\n"},
  };
  for (const Case& c : cases) {
    // Clears what an earlier case may have left, so that a key found below belongs to this case.
    config.RemoveSubKey(nullptr, "DuriRova");
    writeFile(file("bad.reg"), c.text);
    // The check without import has to give the same verdict as the import itself.
    EXPECT_EQ(config.IsImportable(file("bad.reg").c_str()), 0) << c.name;
    EXPECT_EQ(config.ImportConfig(file("bad.reg").c_str()), 0) << c.name;
    EXPECT_FALSE(test_registry::keyExists(std::string(kRoot) + "\\DuriRova\\Bad")) << c.name;
    EXPECT_FALSE(test_registry::keyExists("Software\\Other")) << c.name;
    EXPECT_FALSE(test_registry::keyExists("Software\\VEL\\VEL-Tessra\\Quentro5Evil")) << c.name;
    EXPECT_FALSE(test_registry::keyExists("Software\\Microsoft\\Windows\\CurrentVersion\\Run")) << c.name;
  }
  EXPECT_EQ(config.ImportConfig(file("does-not-exist.reg").c_str()), 0);
}

// Keys outside the program's store are skipped with their values, counted and
// logged; the import goes on with the keys after them.
TEST_F(ConfigRegedit, KeysOutsideTheStoreAreSkippedAndTheImportGoesOn) {
  const std::string own = std::string("[HKEY_CURRENT_USER\\") + kRoot + "\\DuriRova\\Good]\n";
  // Two accepted keys stand among three foreign ones. Quentro5Evil starts with the same characters
  // as the root, so comparing the beginning of the path alone would let it in. The comment line,
  // which refuses a file when it stands under an accepted key, does no harm under a skipped one.
  const std::string text =
      "REGEDIT4\n\n" + own + "\"v\"=\"1\"\n\n"
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n\"x\"=\"evil\"\n; a comment\n\n"
      "[HKEY_CURRENT_USER\\Software\\VEL\\VEL-Tessra\\Quentro5Evil]\n\"v\"=\"1\"\n" +
      std::string("[HKEY_CURRENT_USER\\") + kRoot + "\\DuriRova\\Good\\Later]\n\"w\"=\"2\"\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\n\"y\"=\"3\"\n";
  writeFile(file("mixed.reg"), text);
  // Starts at a value no count can have, so the import must set it.
  int skipped = -1;
  EXPECT_EQ(config.ImportConfig(file("mixed.reg").c_str(), &skipped), 1);
  // Run, Quentro5Evil and Other are counted by key, not by value.
  EXPECT_EQ(skipped, 3);
  EXPECT_EQ(test_registry::rawValue(std::string(kRoot) + "\\DuriRova\\Good", "v"), "1");
  EXPECT_EQ(test_registry::rawValue(std::string(kRoot) + "\\DuriRova\\Good\\Later", "w"), "2");
  // The values of a skipped key must not land in the accepted key before it.
  EXPECT_EQ(test_registry::rawValue(std::string(kRoot) + "\\DuriRova\\Good", "x"), "<missing>");
  EXPECT_EQ(test_registry::rawValue(std::string(kRoot) + "\\DuriRova\\Good\\Later", "y"), "<missing>");
  EXPECT_FALSE(test_registry::keyExists("Software\\Other"));
  EXPECT_FALSE(test_registry::keyExists("Software\\VEL\\VEL-Tessra\\Quentro5Evil"));
  EXPECT_FALSE(test_registry::keyExists("Software\\Microsoft\\Windows\\CurrentVersion\\Run"));

  writeFile(file("none.reg"), "REGEDIT4\n\n" + own + "\"v\"=\"1\"\n");
  // skipped still holds 3 here, so a file without foreign keys must set it back to 0.
  EXPECT_EQ(config.ImportConfig(file("none.reg").c_str(), &skipped), 1);
  EXPECT_EQ(skipped, 0);
}

// A failed export names its real cause.
TEST_F(ConfigRegedit, FailedExportsNameTheirCause) {
  config.SetCfgStr("", "v", "1");
  CString failure;
  // The device /dev/full opens normally and refuses the data with "no space left", so this reaches
  // the write error and not the open error.
  EXPECT_EQ(config.ExportConfig("DuriRova", "/dev/full", &failure), 0);
  EXPECT_STREQ(failure, "The file could not be written: No space left on device.");
  EXPECT_EQ(config.ExportConfig("DuriRova", (test_registry::folder() + "/no/such/dir/x.reg").c_str(), &failure), 0);
  EXPECT_STREQ(failure, "Error opening file: No such file or directory.");

  config.SetCfgStr("two\nlines", "v", "1");
  EXPECT_EQ(config.ExportConfig("DuriRova", file("broken.reg").c_str(), &failure), 0);
  EXPECT_NE(std::string(failure).find("has a line break in its name"), std::string::npos) << failure;
  // The message shows the line break as a backslash and an n, which keeps it on one line.
  EXPECT_NE(std::string(failure).find("two\\nlines"), std::string::npos) << failure;
  EXPECT_EQ(config.ExportConfig("DuriRova", "/dev/full", &failure), 0);  // the first cause is told
  EXPECT_NE(std::string(failure).find("line break"), std::string::npos) << failure;
}

}  // namespace
