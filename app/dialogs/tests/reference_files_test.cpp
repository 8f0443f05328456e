// What the reference file dialogs read and compute without a window: the
// previews of ".ref" and ".rgp" files (fields never read past their end), the
// trace difference with its STC rating, and the names and folders of saves.
#include <gtest/gtest.h>
#include <ref_previews.h>
#include <ref_saving.h>
#include <trace_difference.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The first bytes of a ".ref" file: generic header and reference header.
std::vector<uint8_t> RefBytes(uint16_t version, uint32_t rate, uint16_t fft, const std::string& comment) {
  std::vector<uint8_t> b(28 + 136, 0);
  std::memcpy(b.data() + 8, "VEL\0REF", 8);
  uint8_t* h = b.data() + 28;
  std::memcpy(h, "REFH", 4);
  h[8] = version & 0xFF, h[9] = version >> 8;
  for (int i = 0; i < 4; ++i) h[12 + i] = static_cast<uint8_t>(rate >> (8 * i));
  h[16] = fft & 0xFF, h[17] = fft >> 8;
  std::memcpy(h + 24, comment.data(), std::min<size_t>(comment.size(), 80));
  return b;
}

std::vector<uint8_t> GroupBytes(const char* tag, uint16_t version, const std::string& description) {
  std::vector<uint8_t> b(90, 0);
  std::memcpy(b.data(), tag, 4);
  b[4] = version & 0xFF, b[5] = version >> 8;
  std::memcpy(b.data() + 10, description.data(), std::min<size_t>(description.size(), 80));
  return b;
}

}  // namespace

TEST(ReferencePreviews, HeaderFieldsOfGoodFilesAndNothingOfOthers) {
  RefFilePreview p;
  auto good = RefBytes(0x500, 48000, 0xFFFF, "Kick drum");
  ASSERT_TRUE(PreviewRefBytes(good.data(), good.size(), &p));
  EXPECT_EQ(p.comment, "Kick drum");
  EXPECT_EQ(p.rate, "48000");
  EXPECT_EQ(p.fft, "FPPO");
  EXPECT_EQ(p.version, "5.00");
  auto plain = RefBytes(1, 44100, 8192, "");
  ASSERT_TRUE(PreviewRefBytes(plain.data(), plain.size(), &p));
  EXPECT_EQ(p.comment, "<No Comment>");
  EXPECT_EQ(p.fft, "8192");
  EXPECT_EQ(p.version, "1.0");
  // A comment that fills its field without an end is cut to 79 characters.
  auto full = RefBytes(0x500, 48000, 4096, std::string(80, 'x'));
  ASSERT_TRUE(PreviewRefBytes(full.data(), full.size(), &p));
  EXPECT_EQ(p.comment, std::string(79, 'x'));
  // Foreign and short files leave every field empty.
  auto foreign = good;
  foreign[12] = 'X';
  EXPECT_FALSE(PreviewRefBytes(foreign.data(), foreign.size(), &p));
  EXPECT_EQ(p.comment + p.rate + p.fft + p.version, "");
  EXPECT_FALSE(PreviewRefBytes(good.data(), 27, &p));
  EXPECT_FALSE(PreviewRefBytes(good.data(), 28 + 135, &p));
  auto noTag = good;
  noTag[28] = 'X';
  EXPECT_FALSE(PreviewRefBytes(noTag.data(), noTag.size(), &p));
}

TEST(ReferencePreviews, GroupDescriptionNeedsTagVersionAndSize) {
  std::string d;
  auto g = GroupBytes("4.5G", 0x500, "Main hall");
  ASSERT_TRUE(PreviewGroupBytes(g.data(), g.size(), &d));
  EXPECT_EQ(d, "Main hall");
  auto r = GroupBytes("REFG", 0x200, "");
  ASSERT_TRUE(PreviewGroupBytes(r.data(), r.size(), &d));
  EXPECT_EQ(d, "<No Comment>");
  auto full = GroupBytes("REFG", 0x500, std::string(80, 'y'));
  ASSERT_TRUE(PreviewGroupBytes(full.data(), full.size(), &d));
  EXPECT_EQ(d, std::string(79, 'y'));
  auto old = GroupBytes("4.5G", 0x1FF, "old");
  EXPECT_FALSE(PreviewGroupBytes(old.data(), old.size(), &d));
  EXPECT_EQ(d, "");
  EXPECT_FALSE(PreviewGroupBytes(g.data(), 89, &d));
  auto foreign = GroupBytes("RIFF", 0x500, "x");
  EXPECT_FALSE(PreviewGroupBytes(foreign.data(), foreign.size(), &d));
}

TEST(TraceDifference, RowsOfAKnownPairAndMissingValues) {
  const double x[3] = {125, 160, 200};
  const double a[3] = {60, 100000.0, 50.256};
  const double b[2] = {56.744, 40};
  const DifferenceTrace first{"Ref Sig", x, a, 3}, second{"Meas Sig", x, b, 2};
  const TraceDifference d = ComputeTraceDifference(first, second, 0);
  ASSERT_TRUE(d.filled);
  // The second trace ends early: its missing point reads as no value.
  EXPECT_EQ(d.table, "125.0\t+3.26\r\n160.0\t***\r\n200.0\t***\r\n");
  EXPECT_EQ(d.stc, "");
  const DifferenceTrace noY{"x", x, nullptr, 3};
  EXPECT_FALSE(ComputeTraceDifference(first, noY, 0).filled);

  char path[] = "/tmp/ka-diff-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* file = fdopen(fd, "w");
  const double b3[3] = {56.744, 40, 50.259};  // the last difference rounds to zero from below
  EXPECT_EQ(ComputeTraceDifference(first, {"Meas Sig", x, b3, 3}, 0).table,
            "125.0\t+3.26\r\n160.0\t***\r\n200.0\t+0.00\r\n");
  WriteTraceDifference(file, first, {"Meas Sig", x, b3, 3}, "hall", "STC = 46 dB", CTime(0));
  std::fclose(file);
  FILE* in = std::fopen(path, "r");
  std::string text;
  for (int c; (c = std::fgetc(in)) != EOF;) text += static_cast<char>(c);
  std::fclose(in);
  std::remove(path);
  const size_t created = text.find("; This File Created On ");
  ASSERT_NE(created, std::string::npos);
  const size_t after = text.find("\n;\n", created) + 3;
  EXPECT_EQ(text.substr(0, created), "; VEL Quentro Trace Difference\n");
  EXPECT_EQ(text.substr(after),
            "; Comment: hall\n;\n; Ref Sig - Meas Sig\n;\n;\n; STC = 46 dB\n;\n"
            "; Frequency (Hz)\tMagnitude (dB)\n125.0\t3.26\n160.0\t***\n200.0\t0.00\n");
}

TEST(TraceDifference, StcRatingFitsTheContourFromTheTop) {
  const double contour[16] = {0, 3, 6, 9, 12, 15, 16, 17, 18, 19, 20, 20, 20, 20, 20, 20};
  // 2 dB under the contour at e = 30 in every band: a deficiency sum of 32.
  std::vector<double> bands;
  double maximum = -1000;
  for (double c : contour) {
    bands.push_back(c + 28);
    maximum = std::max(maximum, c + 28);
  }
  EXPECT_EQ(StcRating(bands, maximum), "STC = 46 dB");
  // One band 9 dB further down: the contour drops until that band is no
  // more than 8 dB under it (e = 27).
  bands[5] -= 9;
  EXPECT_EQ(StcRating(bands, maximum), "STC = 43 dB");
  EXPECT_EQ(StcRating({1, 2, 3}, 3), "STC = ?");
  // A fit just below zero reads as zero, without a sign.
  for (double& b : bands) b -= 46.1;
  bands[5] += 9;
  EXPECT_EQ(StcRating(bands, maximum - 46.1), "STC = 0 dB");
  // The rating is given only for the third-octave table's points from 125 Hz to 4 kHz.
  std::vector<double> x, y1, y2;
  for (int i = 0; i < 31; ++i) {
    x.push_back(20 * std::pow(2.0, i / 3.0));
    y1.push_back(80);
    y2.push_back(80 - ((x.back() >= 125 && x.back() <= 4000.5) ? 40 : 0));
  }
  const DifferenceTrace a{"a", x.data(), y1.data(), 31}, b{"b", x.data(), y2.data(), 31};
  EXPECT_EQ(ComputeTraceDifference(a, b, 31).stc.rfind("STC = ", 0), 0u);
  EXPECT_EQ(ComputeTraceDifference(a, b, 30).stc, "");
}

TEST(ReferenceSaving, ProposedNamesAndKeptFolders) {
  EXPECT_EQ(DefaultRefFileName("C:\\data\\x.ref", 0, 0), "x.ref");
  EXPECT_EQ(DefaultRefFileName("/home/fx/kick.ref", 2, 1), "kick.ref");
  EXPECT_EQ(DefaultRefFileName("", 3, 0), "d1.ref");
  EXPECT_EQ(DefaultRefFileName("", 2, 1), "c2.ref");
  EXPECT_EQ(SavedFolderOf("C:\\x.ref"), "C:\\");
  EXPECT_EQ(SavedFolderOf("C:\\data\\x.ref"), "C:\\data");
  EXPECT_EQ(SavedFolderOf("/x.ref"), "/");
  EXPECT_EQ(SavedFolderOf("/tmp/a/x.txt"), "/tmp/a");
  EXPECT_EQ(SavedFolderOf("x.txt"), "");
  // Kept whole or not at all: a folder cut short names another one.
  char setting[16] = "/kept";
  StoreFolderOf("/a/much/longer/folder/x.ref", setting, sizeof setting);
  EXPECT_STREQ(setting, "/kept");
  StoreFolderOf("/tmp/a/x.ref", setting, sizeof setting);
  EXPECT_STREQ(setting, "/tmp/a");
}
