// The block-type file: sections, keys and the derived control ids, and what a
// foreign or hostile file is cut to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mm_block_types.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const std::vector<mm::BlockType>& types) {
  std::vector<std::string> names;
  for (const mm::BlockType& t : types) names.push_back(t.name);
  return names;
}

TEST(BlockTypes, SectionsAreListedLastFirstBeforeNoDevice) {
  std::vector<std::string> problems;
  // Covers text before the first section, which is ignored, spaces inside the brackets, and both
  // kinds of line end. Names come out in lower case.
  const auto types = mm::ParseBlockTypes(
      "junk before\n[Alpha]\nc_type a\n\n[ Four Band PEQ ]\r\nc_type f\r\n\n[Beta]\nc_type b\n", &problems);
  EXPECT_EQ(Names(types), (std::vector<std::string>{"beta", "four band peq", "alpha", "No Device"}));
  EXPECT_EQ(types.back().typeChar, '?');
  EXPECT_EQ(types[1].typeChar, 'f');
  EXPECT_TRUE(problems.empty());
}

TEST(BlockTypes, KeysAreReadByTheirForms) {
  // Keys count in either case and may be indented, and ShortName keeps only its first word. The
  // comment line leaves the section open, but the empty line closes it, so hasmute is lost.
  const auto types = mm::ParseBlockTypes(
      "[Eight Band]\n"
      "  ShortName PEQ8 extra\n"
      "c_type a\nc_eqtype b\nc_eqbypasstype c\n"
      "NUMEQS 8\n; a comment inside\neqflags f\nhasgain 1\nmaximumgain 6.5\nhasdelay 1\nmaximumdelay 500\n"
      "c_gain 0\nc_delay 1\nc_firsteqfrequency 2\nc_firsteqwidth a\nc_firsteqlevel y\nc_firsteqbypass X\n"
      "numeqs 6\n"
      "\n"
      "hasmute 1\n",
      nullptr);
  ASSERT_EQ(types.size(), 2u);
  const mm::BlockType& t = types[0];
  EXPECT_EQ(t.shortName, "PEQ8");
  EXPECT_EQ(t.typeChar, 'a');
  EXPECT_EQ(t.eqTypeChar, 'b');
  EXPECT_EQ(t.bypassTypeChar, 'c');
  EXPECT_EQ(t.filterCount, 6);  // the later value wins
  // The flags are read as hexadecimal: f is 15, the four lowest bits.
  EXPECT_EQ(t.filterFlags, 0x0F);
  EXPECT_EQ(t.hasGain, 1);
  EXPECT_FLOAT_EQ(t.maximumGain, 6.5f);
  EXPECT_EQ(t.maximumDelay, 500);
  EXPECT_EQ(t.hasMute, 0);  // after the empty line
  // Ids count up from the first one given: 2, 3, 4 here, and a, b for the widths. The levels start
  // at y and run out of alphabet after z, so the rest are "?".
  EXPECT_EQ(std::string(t.frequencyIds.begin(), t.frequencyIds.begin() + 3), "234");
  EXPECT_EQ(std::string(t.widthIds.begin(), t.widthIds.begin() + 2), "ab");
  EXPECT_EQ(std::string(t.levelIds.begin(), t.levelIds.begin() + 6), "yz????");
  EXPECT_EQ(t.bypassIds[0], '?');  // capitals are not in the alphabet
}

TEST(BlockTypes, FindTakesTheLaterSectionOfACharacter) {
  const auto types = mm::ParseBlockTypes("[First]\nc_type a\n\n[Second]\nc_type a\n", nullptr);
  // A null result must stop the test here, since the next line dereferences it.
  ASSERT_NE(mm::FindBlockType(types, 'a'), nullptr);
  EXPECT_EQ(mm::FindBlockType(types, 'a')->name, "second");
  EXPECT_EQ(mm::FindBlockType(types, 'q'), nullptr);
}

TEST(BlockTypes, HostileFilesAreCutAndSaySo) {
  std::vector<std::string> problems;
  const std::string longName(300, 'N');
  auto types = mm::ParseBlockTypes("[" + longName + "]\nnumeqs 9999\nc_firsteqlevel 0\n", &problems);
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].name.size(), mm::kMaxTypeName);
  EXPECT_EQ(types[0].filterCount, mm::kMaxFilters);
  // Counting from 0, ten digits fill places 0 to 9 and a is place 10, so place 30 is u.
  EXPECT_EQ(types[0].levelIds[30], 'u');
  EXPECT_GE(problems.size(), 2u);

  problems.clear();
  types = mm::ParseBlockTypes("[Neg]\nnumeqs -4\nmaximumgain nan\n", &problems);
  // A negative count becomes 0 and a gain that is no number becomes 12 dB, with one problem
  // reported for each.
  EXPECT_EQ(types[0].filterCount, 0);
  EXPECT_FLOAT_EQ(types[0].maximumGain, 12.0f);
  EXPECT_EQ(problems.size(), 2u);

  std::string many;
  for (int i = 0; i < 150; ++i) many += "[t" + std::to_string(i) + "]\n\n";
  problems.clear();
  types = mm::ParseBlockTypes(many, &problems);
  EXPECT_EQ(types.size(), mm::kMaxBlockTypes + 1);
  // All the sections over the limit share a single report; the extra entry in the size above is No
  // Device.
  EXPECT_EQ(problems.size(), 1u);

  // Binary bytes and a missing file give only No Device.
  types = mm::ParseBlockTypes(std::string("\0\xff[\0]\n", 6), nullptr);
  EXPECT_EQ(types.back().name, "No Device");
  // Starts as true, so that the false expected below must have been written by the call.
  bool found = true;
  EXPECT_EQ(mm::LoadBlockTypes("/nonexistent/mmtypes.txt", &found, nullptr).size(), 1u);
  EXPECT_FALSE(found);
}

// A FIFO in the type file's place once held the start for good (no writer
// ever comes); it, and a folder, count as no file, at once.
TEST(BlockTypes, ATypeFileThatIsNoRegularFileIsNotWaitedOn) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char folder[] = "/tmp/mm-types-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string fifo = std::string(folder) + "/mmtypes.txt", sub = std::string(folder) + "/sub";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  // Opening a FIFO for reading normally blocks until a writer opens it, so a loader that simply
  // opened the path would hang here rather than fail.
  for (const std::string& path : {fifo, sub}) {
    bool found = true;
    EXPECT_EQ(mm::LoadBlockTypes(path, &found, nullptr).size(), 1u) << path;
    EXPECT_FALSE(found) << path;
  }
  // The folder goes last because rmdir removes only empty ones.
  unlink(fifo.c_str());
  rmdir(sub.c_str());
  rmdir(folder);
}

TEST(BlockTypes, UnitIdsAreTheAlphabetInEitherCase) {
  for (char c : std::string("09azAZyY")) EXPECT_TRUE(mm::IsValidUnitId(c)) << c;
  // The length is given so that the zero character is tested too; without it the string would end
  // before it.
  for (char c : std::string("xX?.\0", 5)) EXPECT_FALSE(mm::IsValidUnitId(c)) << static_cast<int>(c);
  // Ten digits and the 25 letters other than x make 35 ids, so 34 is the last valid index.
  EXPECT_EQ(mm::GetIdChar(34), 'z');
  EXPECT_EQ(mm::GetIdChar(35), '?');
}

}  // namespace
