// The delay locator's impulse response: from a synthetic recording and from
// one made on the loopback card with a delayed system, flipped inputs, the
// display types, the high-pass filter file and stored impulses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "impulse_response.h"
#include "pcm_format.h"
#include "recorder_rig.h"
#include "temp_folder.h"
#include "wave_file.h"
#include "wave_file_writer.h"

namespace {

// A stereo recording whose channel 1 is channel 2 (noise) delayed by delay samples.
std::vector<int16_t> DelayedNoise(int frames, int delay) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> u(-8000, 8000);
  std::vector<int16_t> ref(size_t(frames + delay));
  for (auto& v : ref) v = int16_t(u(rng));
  std::vector<int16_t> x(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    x[2 * size_t(i)] = ref[size_t(i)];              // channel 1: the reference delayed
    x[2 * size_t(i) + 1] = ref[size_t(i + delay)];  // channel 2
  }
  return x;
}

size_t PeakIndex(const std::vector<double>& raw) {
  size_t at = 0;
  for (size_t i = 1; i < raw.size(); ++i)
    if (std::fabs(raw[i]) > std::fabs(raw[at])) at = i;
  return at;
}

class ImpulseTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return temp.Path(name); }
  TempFolder temp{"impulse"};
};

}  // namespace

TEST(ImpulseParamsTest, RecordLengthAndDelayInSamples) {
  LocatorParams p;
  p.fftSize = 16384;
  p.overlap = 0.25;
  p.frames = 2;
  EXPECT_EQ(impulseRecordLength(p), 28672);
  p.slide = 100;
  p.fileDelayMs = 12.5;
  EXPECT_EQ(impulseRecordLength(p), 28672 + 100 + 600);
  EXPECT_EQ(delayInSamples(48000, 0.0104167), 1);  // 0.5 samples and a bit: up
  EXPECT_EQ(delayInSamples(48000, 0.0104), 0);
  p.frames = 0;
  EXPECT_FALSE(locatorParamsUsable(p));
  p.frames = 2;
  p.overlap = 1.0;
  EXPECT_FALSE(locatorParamsUsable(p));
  p.overlap = 0.5;
  p.fftSize = 10000;
  EXPECT_FALSE(locatorParamsUsable(p));
}

// Channel 1 is channel 2 delayed by 48 samples: the impulse peaks at 1.0 ms
// with the full-scale code less 2; flipped, at index N - 48 (circularly).
TEST_F(ImpulseTest, DelayedChannelGivesThePeakAtItsDelayAlsoFlipped) {
  LocatorParams p;
  p.fftSize = 16384;
  p.overlap = 0.25;
  p.frames = 2;
  ASSERT_TRUE(WriteWaveFile(Path("rec.wav"), 2, 48000, DelayedNoise(28672, 48)));
  ImpulseArrays impulse;
  ASSERT_EQ(computeImpulseResponse(Path("rec.wav").c_str(), p, &impulse, nullptr), ImpulseStatus::kOk);
  ASSERT_EQ(impulse.raw.size(), 16384u);
  double t = 0, v = 0;
  ASSERT_TRUE(findImpulsePeak(impulse, &t, &v));
  EXPECT_DOUBLE_EQ(t, 1.0);
  EXPECT_NEAR(v, 32765, 300);
  EXPECT_EQ(PeakIndex(impulse.raw), 48u);

  p.flip = true;
  ASSERT_EQ(computeImpulseResponse(Path("rec.wav").c_str(), p, &impulse, nullptr), ImpulseStatus::kOk);
  ASSERT_TRUE(findImpulsePeak(impulse, &t, &v));
  EXPECT_EQ(PeakIndex(impulse.raw), 16384u - 48);
  EXPECT_DOUBLE_EQ(t, (16384 - 48) * 1000.0 / 48000);

  // A file delay on channel 1 takes it that much later: the peak moves to 0.
  p.flip = false;
  p.fileDelayMs = 1.0;
  p.delayChannel = 1;
  ASSERT_EQ(computeImpulseResponse(Path("rec.wav").c_str(), p, &impulse, nullptr), ImpulseStatus::kOk);
  EXPECT_EQ(PeakIndex(impulse.raw), 0u);

  // A recording shorter than one frame plus the delay, or of the wrong depth, changes nothing.
  ImpulseArrays before = impulse;
  ASSERT_TRUE(WriteWaveFile(Path("short.wav"), 2, 48000, DelayedNoise(16384, 0)));
  EXPECT_EQ(computeImpulseResponse(Path("short.wav").c_str(), p, &impulse, nullptr), ImpulseStatus::kFailed);
  p.bits = 24;
  EXPECT_EQ(computeImpulseResponse(Path("rec.wav").c_str(), p, &impulse, nullptr), ImpulseStatus::kFailed);
  EXPECT_EQ(impulse.raw, before.raw);
}

// The locator on the loopback card: pink noise through a system that delays
// the measured input by 12.5 ms, recorded by the recorder, found at 600
// samples (12.5 ms) and, flipped, at N - 600.
TEST(LoopbackLocatorTest, FindsTheSimulatedSystemsDelay) {
  RecorderRig rig("delay_ms=12.5");
  ASSERT_TRUE(rig.PlayNoise(-12));
  ASSERT_EQ(rig.recorder.open(rig.window, &rig.format, 2048, 4096, 3, 0, 1), 0);
  LocatorParams p;
  p.fftSize = 32768;
  p.overlap = 0.5;
  p.frames = 4;
  const std::string path = rig.Path("locattmp.wav");
  rig.Run(100);  // the system fills with noise first
  ASSERT_EQ(rig.recorder.record(0, impulseRecordLength(p), path.c_str()), 0);
  std::vector<int> flags = rig.Run(2500);
  ASSERT_FALSE(flags.empty());
  EXPECT_EQ(flags.back(), CWaveIn::kDone);
  rig.recorder.StopRecording();

  ImpulseArrays impulse;
  ASSERT_EQ(computeImpulseResponse(path.c_str(), p, &impulse, nullptr), ImpulseStatus::kOk);
  double t = 0, v = 0;
  ASSERT_TRUE(findImpulsePeak(impulse, &t, &v));
  EXPECT_NEAR(t, 12.5, 1000.0 / 48000);
  EXPECT_EQ(PeakIndex(impulse.raw), 600u);
  EXPECT_GT(v, 20000);
  p.flip = true;
  ASSERT_EQ(computeImpulseResponse(path.c_str(), p, &impulse, nullptr), ImpulseStatus::kOk);
  EXPECT_EQ(PeakIndex(impulse.raw), 32768u - 600);
}

// Display values of each type; a zero sample in dB is -F_dB; the energy-time
// curve of a single pulse peaks where the pulse is.
TEST(ImpulseDisplayTest, DisplayTypesPeakAndValueAt) {
  std::vector<double> raw(1024, 0.0);
  raw[10] = -16384;
  raw[11] = 32767;
  std::vector<double> d;
  computeImpulseDisplay(1, raw, 16, &d);
  EXPECT_DOUBLE_EQ(d[10], -50.0);
  computeImpulseDisplay(2, raw, 16, &d);
  EXPECT_DOUBLE_EQ(d[10], 50.0);
  computeImpulseDisplay(3, raw, 16, &d);
  // Full scale is the positive code 32767: a zero sample shows -90.30873 dB
  // and a full-scale sample 0 dB.
  EXPECT_NEAR(d[0], -90.30873, 0.000005);
  EXPECT_NEAR(d[11], 0.0, 1e-9);
  computeImpulseDisplay(4, raw, 16, &d);
  const long loudest = std::max_element(d.begin(), d.end()) - d.begin();
  EXPECT_TRUE(loudest == 10 || loudest == 11) << loudest;
  EXPECT_LT(d[500], d[11] - 40);
  const std::vector<double> kept = d;
  computeImpulseDisplay(7, raw, 16, &d);
  EXPECT_EQ(d, kept);

  ImpulseArrays impulse{impulseTimeAxis(1024, 2, 48000), raw};
  double t = 0, v = 0;
  ASSERT_TRUE(findImpulsePeak(impulse, &t, &v));
  EXPECT_DOUBLE_EQ(v, 32767);
  EXPECT_DOUBLE_EQ(t, 9 * 1000.0 / 48000);
  EXPECT_DOUBLE_EQ(impulseValueAt(impulse, 9 * 1000.0 / 48000), 32767);
  EXPECT_DOUBLE_EQ(impulseValueAt(impulse, 9.5 * 1000.0 / 48000), 0.0);
  EXPECT_FALSE(findImpulsePeak(ImpulseArrays{}, &t, &v));
}

// Filter files: the count must fit the frame; anything short or foreign leaves no filter.
TEST_F(ImpulseTest, FilterFilesAndTheFilter) {
  auto write = [&](const char* text) {
    const std::string path = Path("firhp48000.txt");
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
    return path;
  };
  std::vector<double> h;
  EXPECT_EQ(readFilterFile(write("3\n0.25 0.5\n0.25\n").c_str(), 1024, &h), FilterFileStatus::kOk);
  EXPECT_EQ(h, (std::vector<double>{0.25, 0.5, 0.25}));
  EXPECT_EQ(readFilterFile(Path("none.txt").c_str(), 1024, &h), FilterFileStatus::kMissing);
  EXPECT_TRUE(h.empty());
  for (const char* bad : {"0\n", "-5 1 2\n", "2000000000 1\n", "1025 1\n", "3 1 2\n", "2 1 x\n", "2 1 nan\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(readFilterFile(write(bad).c_str(), 1024, &h), FilterFileStatus::kCorrupt);
    EXPECT_TRUE(h.empty());
  }
  EXPECT_EQ(readFilterFile(write("").c_str(), 1024, &h), FilterFileStatus::kMissing);

  // Centred: the middle tap of three lines up with the sample itself.
  std::vector<double> x = {0, 0, 4, 0, 0, 0}, work(6);
  filterFrame({0.25, 0.5, 0.25}, x.data(), work.data(), 6);
  EXPECT_EQ(x, (std::vector<double>{0, 1, 2, 1, 0, 0}));
}

// Stored impulses: a power-of-two length of the input depth, mono; the
// impulse saved as a wave file reads back, values beyond full scale saturated.
TEST_F(ImpulseTest, StoredImpulsesAndSavedResponses) {
  long fft = 0, rate = 0, bytes = 0;
  ASSERT_TRUE(WriteWaveFile(Path("300k.wav"), 1, 48000, std::vector<int16_t>(153600, 0)));
  EXPECT_EQ(probeStoredImpulse(Path("300k.wav").c_str(), 16, 32768, &fft, &rate, &bytes),
            StoredImpulseStatus::kBadSize);
  EXPECT_EQ(bytes, 307200);
  ASSERT_TRUE(WriteWaveFile(Path("44k.wav"), 1, 44100, std::vector<int16_t>(65536, 0)));
  ASSERT_EQ(probeStoredImpulse(Path("44k.wav").c_str(), 16, 32768, &fft, &rate, &bytes), StoredImpulseStatus::kOk);
  EXPECT_EQ(fft, 65536);
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(probeStoredImpulse(Path("44k.wav").c_str(), 24, 32768, &fft, &rate, &bytes),
            StoredImpulseStatus::kUnreadable);
  ASSERT_TRUE(WriteWaveFile(Path("st.wav"), 2, 48000, std::vector<int16_t>(2 * 1024, 0)));
  EXPECT_EQ(probeStoredImpulse(Path("st.wav").c_str(), 16, 1024, &fft, &rate, &bytes),
            StoredImpulseStatus::kUnreadable);

  std::vector<double> raw(256, 0.0);
  raw[3] = 40000;  // a gain above one
  raw[4] = -1234.7;
  ASSERT_TRUE(saveImpulseWave(Path("out.wav").c_str(), 48000, 16, raw.data(), 256));
  std::vector<double> back;
  ASSERT_TRUE(readStoredImpulse(Path("out.wav").c_str(), 256, &back));
  EXPECT_EQ(back[3], 32767);
  EXPECT_EQ(back[4], -1234);
  EXPECT_FALSE(readStoredImpulse(Path("out.wav").c_str(), 512, &back));
  EXPECT_FALSE(saveImpulseWave((temp.folder / "no" / "dir.wav").string().c_str(), 48000, 16, raw.data(), 256));
}
