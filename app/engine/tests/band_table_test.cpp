// Band tables from the program's band files, and the checks on those files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "octave_tables.h"
#include "window_share.h"

namespace {

// Keeps the reports in order, so that a test can check how many came and which file each one
// names.
struct Reporter : CFileErrorReporter {
  void ReportFileError(const char* path, const char* reason) override { reports.push_back({path, reason}); }
  std::vector<std::pair<std::string, std::string>> reports;
};

// A program folder with its own band files.
class BandFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("ka_bands_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "System");
    // Three small valid files, so that a test overwrites just the one it is about; the last has CR
    // LF line ends.
    Write("octave1.frq", "3\n250 500 1000\n");
    Write("octave3.frq", "3 800 1000 1250");
    Write("octave6.frq", "2\r\n1000\r\n1122.46\r\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const char* name, const std::string& text) { std::ofstream(dir / "System" / name) << text; }
  int Init() { return tables.initializeoctaves((dir.string() + "/").c_str(), &reporter); }

  std::filesystem::path dir;
  COctaveTables tables;
  Reporter reporter;
};

}  // namespace

TEST(BandTables, InstalledFilesGiveAllFiveTables) {
  const char* bin = std::getenv("KA_BIN_DIR");
  // The test fails, and is not skipped, when the environment does not name the program folder.
  ASSERT_NE(bin, nullptr);
  COctaveTables t;
  Reporter r;
  ASSERT_EQ(t.initializeoctaves((std::string(bin) + "/").c_str(), &r), 1);
  EXPECT_TRUE(r.reports.empty());
  const int fractions[5] = {1, 3, 6, 12, 24};
  // The last two tables come from interpolation: 2 * 61 - 1 = 121 and 2 * 121 - 1 = 241.
  const int counts[5] = {11, 31, 61, 121, 241};
  for (int i = 0; i < 5; ++i) {
    const BandTable& b = t.bands[i];
    EXPECT_EQ(b.fraction, fractions[i]);
    EXPECT_EQ(b.count, counts[i]);
    for (int k = 1; k < b.count; ++k) ASSERT_GT(b.centre[k], b.centre[k - 1]) << i << " " << k;
  }
  // The octave band on 1000 Hz.
  EXPECT_NEAR(t.bands[0].low[6], 707.1, 0.05);
  // The edges lie half an octave either side of the centre: 1000 / sqrt(2) = 707.1 and 1000 *
  // sqrt(2) = 1414.2.
  EXPECT_NEAR(t.bands[0].high[6], 1414.2, 0.05);
  // 1/12: the 1/6 centres with their geometric means in between.
  const BandTable& six = t.bands[2];
  const BandTable& twelve = t.bands[3];
  // The last centre has no right-hand neighbour to form a mean with, so the loop stops before it
  // and it is compared on its own below.
  for (int k = 0; k + 1 < six.count; ++k) {
    EXPECT_DOUBLE_EQ(twelve.centre[2 * k], six.centre[k]);
    EXPECT_NEAR(twelve.centre[2 * k + 1], std::sqrt(six.centre[k] * six.centre[k + 1]), 1e-9);
  }
  EXPECT_DOUBLE_EQ(twelve.centre[twelve.count - 1], six.centre[six.count - 1]);
  // The old 16-points-per-octave axis.
  EXPECT_DOUBLE_EQ(t.axis16[0], 21.533203125);
  // Entry 64 lies 96 steps, or six octaves, below entry 160: 22050 / 64 = 344.53125. Entry 0 lies
  // ten octaves below: 22050 / 1024.
  EXPECT_DOUBLE_EQ(t.axis16[64], 344.53125);
  EXPECT_DOUBLE_EQ(t.axis16[160], 22050.0);
  EXPECT_NEAR(t.axis16[16], 22050.0 / 512.0, 1e-9);
}

TEST_F(BandFolder, SixthOctaveCountsDoubleTwice) {
  std::string text = "31";
  // Sixth-octave steps from 100 Hz: k = 6 gives 200 Hz and k = 30 gives 3200 Hz.
  for (int k = 0; k < 31; ++k) text += " " + std::to_string(100.0 * std::pow(2.0, k / 6.0));
  Write("octave6.frq", text);
  ASSERT_EQ(Init(), 1);
  // Each doubling puts one centre into every gap: 31 have 30 gaps and become 61, which have 60 and
  // become 121.
  EXPECT_EQ(tables.bands[3].count, 61);
  EXPECT_EQ(tables.bands[4].count, 121);
  EXPECT_EQ(tables.bands[0].count, 3);  // CR LF and plain white space both read
  EXPECT_EQ(tables.bands[1].count, 3);
}

// One centre has no gap to fill, so both finer tables stay at a count of 1.
TEST_F(BandFolder, SingleBandIsNotInterpolated) {
  Write("octave6.frq", "1 1000");
  ASSERT_EQ(Init(), 1);
  EXPECT_EQ(tables.bands[3].count, 1);
  EXPECT_EQ(tables.bands[4].count, 1);
  EXPECT_DOUBLE_EQ(tables.bands[4].centre[0], 1000.0);
}

TEST_F(BandFolder, UnusableFilesAreReportedAndFail) {
  // Counts on both sides of the limits. 75 sixth-octave centres grow to 149 and then 297, while 76
  // would grow to 151 and then 301; a table read directly may hold 300 but not 301.
  std::string full75 = "75", over = "76", full300 = "300";
  for (int k = 0; k < 76; ++k) {
    const std::string f = " " + std::to_string(20.0 * std::pow(2.0, k / 6.0));
    if (k < 75) full75 += f;
    over += f;
  }
  for (int k = 0; k < 300; ++k) full300 += " " + std::to_string(10.0 + k);
  struct Case {
    const char* file;
    std::string text;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"octave6.frq", full75, true},       {"octave1.frq", full300, true},
      {"octave6.frq", over, false},        {"octave1.frq", "301 " + full300.substr(4) + " 1", false},
      {"octave3.frq", "0", false},         {"octave3.frq", "-4 100", false},
      {"octave1.frq", "many", false},      {"octave1.frq", "", false},
      {"octave3.frq", "3 100 200", false},  // fewer centres than its count
      // centres that would reach the banding as nonsense bin positions
      {"octave3.frq", "3 100 nan 400", false},  {"octave3.frq", "3 100 200 inf", false},
      {"octave3.frq", "3 -100 200 400", false}, {"octave3.frq", "3 0 200 400", false},
      {"octave3.frq", "3 100 200 1e30", false}, {"octave3.frq", "3 100 400 200", false},
      {"octave3.frq", "3 100 200 200", false},  {"octave3.frq", "3 100 200 1000000", true},
  };
  for (const Case& c : cases) {
    // Puts the three valid files back, so that the case's own file is the only one that can fail.
    SetUp();
    reporter.reports.clear();
    Write(c.file, c.text);
    EXPECT_EQ(Init(), c.ok ? 1 : 0) << c.file << " " << c.text.substr(0, 20);
    // A refused file must give exactly one report, and an accepted one none.
    ASSERT_EQ(reporter.reports.size(), c.ok ? 0u : 1u) << c.text.substr(0, 20);
    if (!c.ok) {
      EXPECT_NE(reporter.reports[0].first.find(c.file), std::string::npos);
    }
  }
  SetUp();
  std::filesystem::remove(dir / "System" / "octave3.frq");
  reporter.reports.clear();
  EXPECT_EQ(Init(), 0);
  ASSERT_EQ(reporter.reports.size(), 1u);
  EXPECT_NE(reporter.reports[0].first.find("octave3.frq"), std::string::npos);
  EXPECT_FALSE(reporter.reports[0].second.empty());
}

TEST(WindowShare, CellsCoverTheResponseOnce) {
  EXPECT_NEAR(windowShare(-12, 12), 1.0, 1e-6);  // the outermost half cells are left out
  // Splitting the range at 0 neither drops nor doubles anything.
  EXPECT_NEAR(windowShare(-12, 0) + windowShare(0, 12), windowShare(-12, 12), 1e-12);
  // Cell 60 covers 0 .. 0.2 bin and holds 0.1375; half of it is half the share.
  EXPECT_NEAR(windowShare(0.0, 0.2), 0.1375, 1e-12);
  // The middle 0.1 of a cell 0.2 wide: within a cell the share grows in proportion to the width
  // covered.
  EXPECT_NEAR(windowShare(0.05, 0.15), 0.1375 / 2, 1e-12);
  // The cell on the other side of 0 holds a different share, so the response must not be mirrored.
  EXPECT_NEAR(windowShare(-0.2, 0.0), 0.13014, 1e-12);
  EXPECT_LT(windowShare(3, 12), 1e-3);
}
