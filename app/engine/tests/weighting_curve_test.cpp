// Reading reference trace files and applying weighting curves.
#include "octave_tables.h"
#include "ref_file.h"
#include "ref_file_writer.h"
#include "temp_folder_test.h"
#include "weighting_curve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
class RefFiles : public TempFolderTest {};
}  // namespace

// Each case writes one trace with its version, mode and chunk list and reads it back. The cases
// work as pairs: 4.5D with 4.5P is refused in mode 2 at 0x500, while 4.5D alone is enough in mode
// 1, and version 0x400 reads without a third chunk.
TEST_F(RefFiles, ChunksNeededByVersionAndMode) {
  struct Case {
    const char* what;
    uint16_t version;
    int16_t mode;
    std::vector<std::string> chunks;
    bool reads;
  };
  const Case cases[] = {
      {"transfer 0x500 complete", 0x500, 2, {"4.5D", "4.5P", "5.0E"}, true},
      {"unknown chunk skipped by its length", 0x500, 2, {"4.5D", "XTRA", "4.5P", "5.0E"}, true},
      {"transfer 0x500 without coherence", 0x500, 2, {"4.5D", "4.5P"}, false},
      {"transfer below 0x500 needs no coherence", 0x400, 2, {"REFD", "REFP"}, true},
      {"below 0x200 magnitude only", 0x100, 2, {"REFD"}, true},
      {"spectrum holds only magnitude", 0x500, 1, {"4.5D"}, true},
  };
  for (const Case& c : cases) {
    RefImage image;
    image.version = c.version;
    image.mode = c.mode;
    image.chunks = c.chunks;
    // Both numbers are exact as floats, so they can be compared as doubles after the round trip.
    // The -2 expected in bin 1 also shows up a read that starts at the wrong value.
    image.values = {1.5f, -2.0f};
    image.Write(Path("t.ref"));
    // A new object per case, so that nothing from an earlier successful read can satisfy the
    // checks below.
    CRefFile file;
    EXPECT_EQ(file.Read(Path("t.ref").c_str()), c.reads ? 1 : 0) << c.what;
    if (c.reads) {
      EXPECT_EQ(file.GetBins(), 241) << c.what;
      std::vector<double> magnitude = file.GetData(0);
      ASSERT_EQ(magnitude.size(), 241u) << c.what;
      EXPECT_DOUBLE_EQ(magnitude[1], -2.0) << c.what;
      EXPECT_EQ(file.fileName, Path("t.ref"));
    } else {
      EXPECT_EQ(file.arraySize, 0u) << c.what;  // a failed read leaves the object empty
      EXPECT_TRUE(file.fileName.empty());
    }
  }
}

TEST_F(RefFiles, BadHeadersAreRefused) {
  RefImage odd;
  odd.bytesPerValue = 3;  // neither floats nor doubles
  odd.Write(Path("odd.ref"));
  CRefFile file;
  EXPECT_EQ(file.Read(Path("odd.ref").c_str()), 0);
  std::vector<uint8_t> bytes = RefImage{}.Bytes();
  bytes[9] = 'X';  // maker tag
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Read opens it.
  std::ofstream(Path("tag.ref"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 100);
  EXPECT_EQ(file.Read(Path("tag.ref").c_str()), 0);
  EXPECT_EQ(file.Read(Path("absent.ref").c_str()), 0);
}

TEST_F(RefFiles, WeightingCurveNamesAndKinds) {
  const char* bin = std::getenv("KA_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  COctaveTables tables;
  ASSERT_EQ(tables.initializeoctaves((std::string(bin) + "/").c_str(), nullptr), 1);
  RefImage image;
  image.comment = "LongCommentName";
  image.Write(Path("a.ref"));
  WeightingCurve named;
  ASSERT_TRUE(named.Load(Path("a.ref").c_str(), &tables));
  std::string name;
  named.GetName(name);
  // The comment is cut to its first eight characters.
  EXPECT_EQ(name, "LongComm");
  image.comment.clear();
  image.Write(Path("Pink.REF"));
  WeightingCurve unnamed;
  ASSERT_TRUE(unnamed.Load(Path("Pink.REF").c_str(), &tables));
  unnamed.GetName(name);
  // With an empty comment the name comes from the file, without folder and extension; the
  // upper-case extension is dropped too.
  EXPECT_EQ(name, "Pink");
  // Only transfer traces at fixed points per octave with their 241 values are curves.
  RefImage spectrum;
  spectrum.mode = 1;
  spectrum.chunks = {"4.5D"};
  spectrum.Write(Path("s.ref"));
  RefImage narrow;
  narrow.fft = 8192;
  narrow.Write(Path("n.ref"));
  RefImage oldLayout;
  oldLayout.bandBins = 161;
  oldLayout.Write(Path("o.ref"));
  // Each file departs from the default image, which loaded above, in one respect, so a refusal can
  // be traced to that respect.
  for (const char* file : {"s.ref", "n.ref", "o.ref"}) {
    WeightingCurve curve;
    EXPECT_FALSE(curve.Load(Path(file).c_str(), &tables)) << file;
  }
}

TEST_F(RefFiles, ApplyInterpolatesInFrequencyAndHoldsTheEnds) {
  const char* bin = std::getenv("KA_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  COctaveTables tables;
  ASSERT_EQ(tables.initializeoctaves((std::string(bin) + "/").c_str(), nullptr), 1);
  RefImage image;
  image.rate = 48000;
  // Value i at point i makes each expected result readable as a position in the table: 10.5 means
  // halfway between points 10 and 11.
  for (int i = 0; i < 241; ++i) image.values.push_back(static_cast<float>(i));
  image.Write(Path("ramp.ref"));
  WeightingCurve curve;
  ASSERT_TRUE(curve.Load(Path("ramp.ref").c_str(), &tables));
  // The rate must match image.rate, or f[10] would not be the frequency at which the curve holds
  // 10.
  const double* f = tables.FreqsFor(48000);
  // The arithmetic mean tells linear from logarithmic interpolation: it lies above the geometric
  // mean, so the latter would give more than 10.5.
  const double mid = (f[10] + f[11]) / 2;
  double x[] = {f[0] / 2, f[10], mid, f[240] * 2, mid};
  double y[] = {0, 0, 0, 0, 100000.0};
  curve.Apply(x, y, 5, 0);
  EXPECT_DOUBLE_EQ(y[0], 0.0);     // below the first frequency: c[0]
  EXPECT_DOUBLE_EQ(y[1], 10.0);    // on a table frequency: its value
  EXPECT_NEAR(y[2], 10.5, 1e-9);   // linear in frequency between two
  EXPECT_DOUBLE_EQ(y[3], 240.0);   // above the last: c[240]
  EXPECT_DOUBLE_EQ(y[4], 100000.0);  // no data stays
  double z[] = {f[10]};
  double w[] = {50};
  // The last argument now selects subtraction: 50 - 10 = 40.
  curve.Apply(z, w, 1, 1);
  EXPECT_DOUBLE_EQ(w[0], 40.0);  // subtracted
}
