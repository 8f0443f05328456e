// Wave files: the header every writer produces, whole files read back in each
// depth and layout, the one-line description, and files that lie about
// themselves refused by the reader that the player shares.
#include <gtest/gtest.h>

#include <win32/windows.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "pcm_format.h"
#include "temp_folder.h"
#include "wave_file.h"
#include "wave_file_writer.h"
#include "wave_out.h"
#include <katesting/message_window.h>

namespace {

// The folder is made while the fixture is constructed and bears the running test's name, so tests
// cannot meet each other's files. It goes with the fixture, after the objects local to the test
// body have closed theirs.
class WaveFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp.Path(name); }

  TempFolder temp{"wavefile"};
};

// A file that cannot be opened gives the same empty result as an empty one, so callers check the
// size before they index. The character is kept in an int because a byte of 0xFF must stay
// distinct from EOF.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
  std::fclose(f);
  return bytes;
}

// Reads a little-endian number of at most four bytes: 80 BB 00 00 gives 0xBB80 = 48000. There is
// no bounds check; the caller makes sure that at + bytes lies within b.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(b[at + size_t(i)]) << (8 * i);
  return v;
}

// The 40 bytes of an extensible format, which serve as a "fmt " chunk body.
std::vector<uint8_t> FormatBytes(const AudioFormat& f) { return {f.bytes, f.bytes + 40}; }

}  // namespace

// A recording written block by block gets the final header of its frames.
TEST_F(WaveFileTest, HeaderOfAStereoRecordingOfAThousandFrames) {
  CWaveFile out;
  ASSERT_TRUE(out.create(Path("rec.wav").c_str()));
  // Written first with no frames, the header takes its place ahead of the samples; the call after
  // the last block puts in the real count.
  ASSERT_TRUE(out.writeHeader(48000, 16, 2, 0));
  std::vector<int16_t> frames(2000);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = int16_t(i * 7 - 3000);
  // Block sizes are in bytes: 2400 + 1600 = 4000, that is 1000 frames of 4 bytes. The second block
  // starts 1200 samples on, where the first ended.
  ASSERT_TRUE(out.writeBlockData(frames.data(), 2400));
  ASSERT_TRUE(out.writeBlockData(frames.data() + 1200, 1600));
  ASSERT_TRUE(out.writeHeader(48000, 16, 2, 1000));
  EXPECT_EQ(out.close(), 0);

  const std::vector<uint8_t> b = ReadAll(Path("rec.wav"));
  ASSERT_EQ(b.size(), 4044u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out its own 8-byte chunk header: 4044 - 8.
  EXPECT_EQ(Le(b, 4, 4), 4036u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le(b, 16, 4), 16u);
  EXPECT_EQ(Le(b, 20, 2), 1u);
  EXPECT_EQ(Le(b, 22, 2), 2u);
  EXPECT_EQ(Le(b, 24, 4), 48000u);
  EXPECT_EQ(Le(b, 28, 4), 192000u);
  EXPECT_EQ(Le(b, 32, 2), 4u);
  EXPECT_EQ(Le(b, 34, 2), 16u);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(Le(b, 40, 4), 4000u);
  // The last sample, at byte 4042, shows that rewriting the header neither moved nor overwrote the
  // data.
  EXPECT_EQ(int16_t(Le(b, 44 + 2 * 1999, 2)), frames[1999]);
}

// Every depth and layout written by the program reads back code for code,
// with the peak over both channels.
TEST_F(WaveFileTest, EveryDepthAndLayoutReadsBackItsCodes) {
  struct Case {
    int bits, channels;
  };
  for (const Case c : {Case{8, 1}, Case{16, 2}, Case{20, 2}, Case{24, 1}, Case{24, 2}, Case{32, 2}, Case{32, 1}}) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.channels) + " channels");
    AudioFormat f;
    makeWaveFormat(44100, uint16_t(c.channels), uint16_t(c.bits), &f);
    const int n = 70000;  // two blocks of a second, the second partly filled
    const double full = fullScaleCode(c.bits);
    // Signals are cut to multiples of step so that the round trip can be exact. For 20 bits that
    // is 16, the four low bits a 24-bit container has to spare.
    const int step = c.bits == 18 ? 64 : c.bits == 20 ? 16 : 1;
    std::vector<double> left(n), right(n);
    for (int i = 0; i < n; ++i) {
      // The channels differ in level, sign and frequency, so swapped or mixed channels would show
      // up as wrong codes.
      left[size_t(i)] = std::trunc(full * 0.9 * std::sin(i * 0.01) / step) * step;
      right[size_t(i)] = std::trunc(-full * 0.5 * std::cos(i * 0.003) / step) * step;
    }
    // All other values stay within 0.9 of full scale, so this one sample decides the peak, and it
    // is negative to show that the peak is taken by magnitude.
    left[12345] = negFullScaleCode(c.bits);  // the peak
    std::vector<uint8_t> pcm(size_t(n) * f.BlockAlign());
    doublesToPcm(pcm.data(), left.data(), right.data(), n, &f);
    CWaveFile out;
    ASSERT_TRUE(out.create(Path("d.wav").c_str()));
    ASSERT_TRUE(out.writeHeader(&f, n));
    ASSERT_TRUE(out.writeBlockData(pcm.data(), long(pcm.size())));
    // The file must be closed before it is read back, so that all of it has reached the disk.
    out.close();

    CWaveFile in;
    ASSERT_EQ(in.open(Path("d.wav").c_str(), 0, nullptr, nullptr), 0);
    const double *c1 = nullptr, *c2 = nullptr;
    long frames = 0;
    in.getData(&c1, &c2, &frames);
    ASSERT_EQ(frames, n);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c2 != nullptr, c.channels == 2);
    AudioFormat got;
    in.getFormat(&got);
    // 20 bits come back as 24, since (20 + 7) / 8 is 3 bytes; the other depths already fill whole
    // bytes.
    EXPECT_EQ(got.ValidBits(), (c.bits + 7) / 8 * 8);  // the header names the container
    EXPECT_EQ(got.Channels(), c.channels);
    // Mismatches are counted so that a broken conversion gives one failure instead of up to
    // 140000. Comparing doubles exactly is right here because codes are whole numbers.
    int wrong = 0;
    for (int i = 0; i < n; ++i) {
      wrong += c1[i] != left[size_t(i)];
      if (c2) wrong += c2[i] != right[size_t(i)];
    }
    EXPECT_EQ(wrong, 0);
    double peak = 0;
    in.getPeak(&peak);
    EXPECT_EQ(peak, -double(negFullScaleCode(c.bits)));
  }
}

// The extensible form keeps its valid bits; an 18-byte "fmt " chunk reads like
// one of 16; a stereo file opened for one channel is refused with -5.
TEST_F(WaveFileTest, ExtensibleAndLongFormatChunksAndRequiredChannels) {
  AudioFormat f;
  makeWaveFormat(48000, 2, 20, &f);
  // Two channels of 3 bytes make 6-byte frames, so this is 100 frames, or 0.002 seconds at 48000.
  std::vector<uint8_t> data(6 * 100, 0);
  ASSERT_TRUE(WriteBytes(Path("ext.wav"), WaveFileBytes(FormatBytes(f), data)));
  CWaveFile in;
  ASSERT_EQ(in.open(Path("ext.wav").c_str(), 0, nullptr, nullptr), 0);
  AudioFormat got;
  in.getFormat(&got);
  EXPECT_EQ(got.ValidBits(), 20);
  EXPECT_EQ(got.ContainerBits(), 24);
  char text[128];
  int bits = 0;
  EXPECT_TRUE(describeWaveFile(Path("ext.wav").c_str(), text, sizeof text, nullptr, &bits, nullptr, nullptr));
  EXPECT_STREQ(text, "48000, 20-Bit, Stereo, 100 samples (0.002 seconds)");
  // The same object is opened again and again in this test, here with one channel required, and
  // the next open has to work after this refusal.
  EXPECT_EQ(in.open(Path("ext.wav").c_str(), 1, nullptr, nullptr), -5);

  std::vector<uint8_t> fmt18 = PcmFormatBody(1, 8000, 16);
  // The two extra bytes move the samples from byte 44 to byte 46, so a reader that assumed a fixed
  // header length would miss the value placed in the last frame.
  fmt18.resize(18, 0);
  std::vector<uint8_t> mono(2 * 50);
  mono[2 * 49] = 0x34, mono[2 * 49 + 1] = 0x12;
  ASSERT_TRUE(WriteBytes(Path("f18.wav"), WaveFileBytes(fmt18, mono)));
  ASSERT_EQ(in.open(Path("f18.wav").c_str(), 1, nullptr, nullptr), 0);
  const double* c1 = nullptr;
  long frames = 0;
  in.getData(&c1, nullptr, &frames);
  ASSERT_EQ(frames, 50);
  EXPECT_EQ(c1[49], 0x1234);
}

TEST_F(WaveFileTest, DescriptionOfAMonoFile) {
  ASSERT_TRUE(WriteWaveFile(Path("m.wav"), 1, 48000, std::vector<int16_t>(96000, 1)));
  char text[128];
  long rate = 0, frames = 0;
  int bits = 0, channels = 0;
  ASSERT_TRUE(describeWaveFile(Path("m.wav").c_str(), text, sizeof text, &rate, &bits, &channels, &frames));
  EXPECT_STREQ(text, "48000, 16-Bit, Mono, 96000 samples (2.000 seconds)");
  EXPECT_EQ(rate, 48000);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(frames, 96000);
  EXPECT_FALSE(describeWaveFile(Path("none.wav").c_str(), text, sizeof text, nullptr, nullptr, nullptr, nullptr));
  // On failure the text buffer holds the reason in place of a description.
  EXPECT_EQ(std::string(text), "Failed to open file " + Path("none.wav"));
}

// Files that lie about themselves or hold no PCM: refused by the reader, the
// description and the player alike, before a sample is decoded.
TEST_F(WaveFileTest, HostileAndForeignFilesAreRefused) {
  // With a real window, the player's refusals below cannot be put down to a missing one.
  HWND window = katesting::MakeMessageWindow();
  const std::vector<uint8_t> samples(400, 1);
  // Takes the format body by value, so the base stays intact and calls can be nested to change
  // several fields.
  auto withField = [](std::vector<uint8_t> fmt, size_t at, uint32_t v, int bytes) {
    PutLe(fmt, at, v, bytes);
    return fmt;
  };
  const std::vector<uint8_t> pcm = PcmFormatBody(2, 48000, 16);
  AudioFormat ext;
  makeWaveFormat(48000, 2, 24, &ext);
  std::vector<uint8_t> extFloat = FormatBytes(ext);
  // The sub-format starts after 16 basic bytes, the 2-byte extension size, 2 bytes of valid bits
  // and the 4-byte channel mask.
  extFloat[24] = 3;  // the floating-point sub-format
  std::vector<uint8_t> notWave = WaveFileBytes(pcm, samples);
  std::memcpy(&notWave[8], "AVI ", 4);
  std::vector<uint8_t> noData = WaveFileBytes(pcm, {});
  // An empty "data" chunk is just its 8-byte header, so cutting 8 bytes leaves a file that ends
  // after "fmt ".
  noData.resize(noData.size() - 8);
  std::vector<uint8_t> noFmt = WaveFileBytes(pcm, samples);
  std::memcpy(&noFmt[12], "junk", 4);
  // The code is what CWaveFile::open returns, the text what describeWaveFile leaves in its buffer.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
    const char* text;
  };
  // Each damaged format strays from a good one as little as possible: the three-channel case also
  // gets a block of 3 · 2 = 6 bytes, leaving the channel count as the only objection. The size 401
  // claims one byte more than the 400 present.
  const std::vector<Case> cases = {
      {"zero channels", WaveFileBytes(withField(pcm, 2, 0, 2), samples), -2, "Corrupt wave file."},
      {"three channels", WaveFileBytes(withField(withField(pcm, 2, 3, 2), 12, 6, 2), samples), -2,
       "Corrupt wave file."},
      {"block align not the channels' containers", WaveFileBytes(withField(pcm, 12, 3, 2), samples), -2,
       "Corrupt wave file."},
      {"block align zero", WaveFileBytes(withField(pcm, 12, 0, 2), samples), -2, "Corrupt wave file."},
      {"rate zero", WaveFileBytes(withField(pcm, 4, 0, 4), samples), -2, "Corrupt wave file."},
      {"rate beyond any card", WaveFileBytes(withField(pcm, 4, 0xFFFFFFF0u, 4), samples), -2, "Corrupt wave file."},
      {"12 bits", WaveFileBytes(withField(pcm, 14, 12, 2), samples), -2, "Corrupt wave file."},
      {"A-law", WaveFileBytes(PcmFormatBody(1, 8000, 8, 6), samples), -2, "Unsupported wave format."},
      {"mu-law", WaveFileBytes(PcmFormatBody(1, 8000, 8, 7), samples), -2, "Unsupported wave format."},
      {"tag 0xFF60", WaveFileBytes(PcmFormatBody(2, 48000, 16, 0xFF60), samples), -2, "Unsupported wave format."},
      {"floating point", WaveFileBytes(PcmFormatBody(2, 48000, 32, 3), samples), -2, "Unsupported wave format."},
      {"extensible floating point", WaveFileBytes(extFloat, samples), -2, "Unsupported wave format."},
      {"extensible cut to 16 bytes", WaveFileBytes({ext.bytes, ext.bytes + 16}, samples), -2,
       "Corrupt wave file."},
      {"format chunk of 14 bytes", WaveFileBytes({pcm.begin(), pcm.begin() + 14}, samples), -2,
       "Corrupt wave file."},
      {"data beyond the file's end", WaveFileBytes(pcm, samples, 401), -2, "Corrupt wave file."},
      {"data of 4 GB", WaveFileBytes(pcm, samples, 0xFFFFFFF0ll), -2, "Corrupt wave file."},
      {"no data chunk", noData, -2, "Corrupt wave file."},
      {"no format chunk", noFmt, -2, "Invalid wave file."},
      {"not WAVE", notWave, -2, "Not a wave file."},
      {"three bytes", {'R', 'I', 'F'}, -2, "Corrupt wave file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("bad.wav");
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    CWaveFile in;
    EXPECT_EQ(in.open(path.c_str(), 0, nullptr, nullptr), c.code);
    // Starting from -1 proves that getData itself reports zero frames after a refused open.
    long frames = -1;
    in.getData(nullptr, nullptr, &frames);
    EXPECT_EQ(frames, 0);
    char text[128];
    EXPECT_FALSE(describeWaveFile(path.c_str(), text, sizeof text, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ(text, c.text);
    CWaveOut player;
    EXPECT_FALSE(player.open(window, path.c_str(), 4096, 2, 0));
  }
  DestroyWindow(window);
}
