// The grammar of plug-in description files.
#include "plugin_description.h"

#include <gtest/gtest.h>

namespace {
constexpr char kClsid[] = "{6200D2A0-8038-11D1-B2E3-444553540000}";

// Feeds the lines in order to one description, as ReadPluginDescription does, so a later line
// meets what earlier ones left.
PluginDescription Parse(std::initializer_list<std::string> lines) {
  PluginDescription d;
  for (const std::string& line : lines) ApplyDescriptionLine(line.c_str(), d);
  return d;
}
}  // namespace

TEST(PluginDescription, KeywordsIgnoreCaseAndTakeTheFirstWord) {
  // The keyword takes one of the three blanks after CLSID; FirstWord skips the other two and stops
  // before "trailing". REGISTER counts because only its first three letters are compared.
  PluginDescription d = Parse({"; a comment", std::string("CLSID   ") + kClsid + " trailing\r\n", "File eqlink07.dll x\n",
                               "REGISTER please\n"});
  EXPECT_TRUE(d.IsUsable());
  EXPECT_EQ(d.file, "eqlink07.dll");
  EXPECT_TRUE(d.reg);
  // Data1 holds the first eight hex digits of kClsid, so this shows the id was really parsed.
  EXPECT_EQ(d.clsid.Data1, 0x6200D2A0u);
}

TEST(PluginDescription, UnusableDescriptions) {
  struct Case {
    const char* what;
    std::initializer_list<std::string> lines;
  };
  // Without its blank "clsid" matches no keyword and hasClsid stays false; a later bad class id
  // sets it back to false after a good one.
  const Case cases[] = {
      {"comments only", {";clsid x\n", "; file a.dll\n"}},
      {"file keyword without a word", {std::string("clsid ") + kClsid + "\n", "file \n"}},
      {"class id without the blank after the keyword", {std::string("clsid") + kClsid + "\n", "file a.dll\n"}},
      {"class id that does not parse", {"clsid {nonsense}\n", "file a.dll\n"}},
      {"a later bad class id line counts", {std::string("clsid ") + kClsid + "\n", "clsid {x}\n", "file a.dll\n"}},
  };
  for (const Case& c : cases) EXPECT_FALSE(Parse(c.lines).IsUsable()) << c.what;
}

TEST(PluginDescription, TheLastFileLineCounts) {
  PluginDescription d = Parse({std::string("clsid ") + kClsid + "\n", "file first.dll\n", "file second.dll\n"});
  EXPECT_EQ(d.file, "second.dll");
  EXPECT_FALSE(d.reg);
}

TEST(PluginDescription, MissingFileCannotBeRead) {
  PluginDescription d;
  EXPECT_FALSE(ReadPluginDescription("/nonexistent/folder/x.tdv", d));
}
