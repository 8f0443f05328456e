// The impulse export: the file of a known impulse read back field by field,
// the peak fields of a full-scale and of a silent impulse, and a stereo file refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bir_export.h"
#include "safe_log.h"
#include "temp_folder.h"
#include "wave_file_writer.h"

namespace {

class BirExportTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return temp.Path(name); }

  // Writes the samples as a mono 48 kHz wave file, exports it and returns the bytes of the result.
  // It returns a value, so it can use EXPECT but not ASSERT; an output that cannot be opened comes
  // back empty, which the callers must bear in mind before indexing.
  std::vector<uint8_t> Export(const std::vector<int16_t>& samples) {
    EXPECT_TRUE(WriteWaveFile(Path("in.wav"), 1, 48000, samples));
    EXPECT_TRUE(writeBirFile(Path("in.wav").c_str(), Path("out.bir").c_str()));
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(Path("out.bir").c_str(), "rb");
    for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
    if (f) std::fclose(f);
    return bytes;
  }

  TempFolder temp{"bir"};
};

// Reads an unsigned number of up to four bytes, lowest byte first: 2C 01 gives 0x2C + 0x01 * 256 =
// 300.
uint32_t U(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(b[at + size_t(i)]) << (8 * i);
  return v;
}
float F(const std::vector<uint8_t>& b, size_t at) {
  const uint32_t bits = U(b, at, 4);
  float v;
  // Copying the bits lets a float be read at any offset, aligned or not.
  std::memcpy(&v, &bits, 4);
  return v;
}
std::string S(const std::vector<uint8_t>& b, size_t at, size_t n) { return std::string(b.begin() + long(at), b.begin() + long(at + n)); }

}  // namespace

TEST_F(BirExportTest, KnownImpulseFieldByField) {
  std::vector<int16_t> x(4096, 0);
  x[100] = 16384;
  x[101] = -8192;
  const std::vector<uint8_t> b = Export(x);
  // 411 bytes come before the samples, and 4096 samples take 8 bytes each: 411 + 32768 = 33179.
  ASSERT_EQ(b.size(), 33179u);
  // File header.
  EXPECT_EQ(S(b, 0, 4), "EASE");
  EXPECT_EQ(U(b, 4, 1), 3u);
  EXPECT_EQ(U(b, 5, 1), 0u);
  EXPECT_EQ(U(b, 6, 2), 4u);
  EXPECT_EQ(U(b, 8, 2), 20u);
  EXPECT_EQ(S(b, 10, 2), "BS");
  EXPECT_EQ(U(b, 12, 2), 0u);
  EXPECT_EQ(U(b, 14, 4), 0u);
  EXPECT_EQ(U(b, 18, 4), 8191u);
  EXPECT_EQ(U(b, 22, 4), 4u);
  EXPECT_EQ(U(b, 26, 4), 412u);
  // "BIRF" chunk header and body.
  EXPECT_EQ(S(b, 30, 4), "BIRF");
  EXPECT_EQ(U(b, 34, 2), 14u);
  EXPECT_EQ(U(b, 36, 2), 0u);
  EXPECT_EQ(U(b, 38, 4), 2u);
  EXPECT_EQ(U(b, 42, 4), 1u);
  EXPECT_EQ(U(b, 46, 4), 302u);
  // The body's 302 bytes start here and end at 352, where "TEXT" begins.
  const size_t info = 50;
  EXPECT_EQ(U(b, info + 0, 4), 0u);
  EXPECT_EQ(U(b, info + 4, 2), 2u);
  EXPECT_EQ(U(b, info + 6, 4), 0u);
  EXPECT_EQ(U(b, info + 10, 4), 4096u);
  EXPECT_EQ(F(b, info + 14), 48.0f);
  EXPECT_EQ(U(b, info + 18, 4), 0u);
  EXPECT_EQ(U(b, info + 22, 4), 0u);
  // Full scale, 32767, becomes 1.0; the peak of 16384 is then 0.5, or -6.02 dB.
  const double s = 1.0 / 32767;
  const double peak = 16384 * s;
  EXPECT_EQ(F(b, info + 26), float(peak));
  EXPECT_EQ(F(b, info + 30), float(20 * std::log10(peak)));
  const double energy = (16384 * s) * (16384 * s) + (8192 * s) * (8192 * s);
  // The energy 0.25 + 0.0625 = 0.3125 is -5.05 dB; with the peak's -6.02 dB the field holds about
  // -11.07.
  EXPECT_EQ(F(b, info + 34), float(10 * std::log10(energy) + 20 * std::log10(peak)));
  for (size_t i = info + 38; i < info + 302; ++i) ASSERT_EQ(b[i], 0) << i;
  // "TEXT".
  EXPECT_EQ(S(b, 352, 4), "TEXT");
  EXPECT_EQ(U(b, 360, 4), 2u);
  EXPECT_EQ(U(b, 364, 4), 1u);
  // The 19 characters from 372 end at 391, where "DATA" begins.
  EXPECT_EQ(U(b, 368, 4), 19u);
  EXPECT_EQ(S(b, 372, 19), "VEL Quentro Impulse");
  // "DATA": every sample twice.
  EXPECT_EQ(S(b, 391, 4), "DATA");
  EXPECT_EQ(U(b, 399, 4), 3u);
  EXPECT_EQ(U(b, 403, 4), 8192u);
  EXPECT_EQ(U(b, 407, 4), 4u);
  // Sample i sits at 411 + 8 * i and its copy 4 bytes later, so sample 100 is at 1211.
  EXPECT_EQ(F(b, 411 + 8 * 100), float(16384 * s));
  EXPECT_EQ(F(b, 411 + 8 * 100 + 4), float(16384 * s));
  EXPECT_EQ(F(b, 411 + 8 * 101 + 4), float(-8192 * s));
  EXPECT_EQ(F(b, 411 + 8 * 4095), 0.0f);
}

TEST_F(BirExportTest, FullScaleAndSilentImpulses) {
  std::vector<int16_t> x(256, 0);
  x[0] = 32767;
  std::vector<uint8_t> b = Export(x);
  EXPECT_EQ(F(b, 50 + 26), 1.0f);
  EXPECT_EQ(F(b, 50 + 30), 0.0f);
  b = Export(std::vector<int16_t>(256, 0));
  // Silence has no logarithm, so 0.0000316 stands in for it: about -90 dB as a peak and -45 dB as
  // an energy, while the linear peak stays 0.
  const double floorDb = 20 * std::log10(0.0000316);
  EXPECT_EQ(F(b, 50 + 26), 0.0f);
  EXPECT_EQ(F(b, 50 + 30), float(floorDb));
  EXPECT_EQ(F(b, 50 + 34), float(10 * std::log10(0.0000316) + floorDb));
}

TEST_F(BirExportTest, StereoAndMissingFilesAreRefused) {
  ASSERT_TRUE(WriteWaveFile(Path("st.wav"), 2, 48000, std::vector<int16_t>(512, 1)));
  EXPECT_FALSE(writeBirFile(Path("st.wav").c_str(), Path("st.bir").c_str()));
  // A refused input must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(Path("st.bir")));
  EXPECT_FALSE(writeBirFile(Path("none.wav").c_str(), Path("none.bir").c_str()));
  ASSERT_TRUE(WriteWaveFile(Path("m.wav"), 1, 48000, std::vector<int16_t>(512, 1)));
  // The input is good here; the export fails because the output's folder was never made.
  EXPECT_FALSE(writeBirFile(Path("m.wav").c_str(), (temp.folder / "no" / "x.bir").string().c_str()));
}
