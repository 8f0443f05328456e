// The signal generator and player: the test signals in their buffers, new
// levels in place, driver looping on the loopback card, and wave files played
// through the streamed buffers to their end.
#include <gtest/gtest.h>

#include <katesting/message_window.h>
#include <katesting/ui_driver.h>
#include <win32/windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "cfft.h"
#include "generator_signals.h"
#include "pcm_format.h"
#include "wave_file_writer.h"
#include "wave_out.h"

namespace {

// A plain window that collects the driver's messages, under the manual clock.
class WaveOutFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window = katesting::MakeMessageWindow();
    makeWaveFormat(48000, 2, 16, &format);
    folder = std::filesystem::temp_directory_path() / ("waveout_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    out.close();
    MSG m;
    while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(window);
    std::filesystem::remove_all(folder);
  }

  // Channel c of the only buffer as sample codes.
  std::vector<double> Channel(int c) {
    const WaveOutBuffer* b = out.firstBuffer();
    const int frames = int(b->length / format.BlockAlign());
    std::vector<double> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    AudioFormat f;
    EXPECT_TRUE(out.getFormat(&f));
    pcmToDoubles(b->data, b->data + bytesPerSample(&f), left.data(), right.data(), frames, &f);
    return c == 0 ? left : right;
  }

  static double PeakOf(const std::vector<double>& x) {
    double p = 0;
    for (double v : x) p = std::max(p, std::fabs(v));
    return p;
  }

  // Moves the clock in steps and hands every MM_WOM_DONE to the player;
  // collects the flags of the returns that reported something.
  std::vector<int> Run(int ms, std::vector<long>* frames = nullptr) {
    std::vector<int> reports;
    for (int t = 0; t < ms; t += 10) {
      W32ClockAdvance(10);
      MSG m;
      while (PeekMessageA(&m, window, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) {
        int flags = 0;
        long played = -1;
        if (out.OnWOMDone(reinterpret_cast<HWAVEOUT>(m.wParam), reinterpret_cast<WAVEHDR*>(m.lParam), &flags,
                          &played) &&
            flags) {
          reports.push_back(flags);
          if (frames) frames->push_back(played);
        }
      }
    }
    return reports;
  }

  std::string WriteWave(const char* name, int channels, int rate, const std::vector<int16_t>& samples,
                        const std::vector<uint8_t>* fmtBody = nullptr) {
    const std::string path = (folder / name).string();
    EXPECT_TRUE(WriteWaveFile(path, channels, rate, samples, fmtBody));
    return path;
  }

  katesting::ManualClock clock;
  HWND window = nullptr;
  AudioFormat format;
  std::filesystem::path folder;
  CWaveOut out;
};

// Forward FFT magnitudes of one period.
std::vector<double> Spectrum(std::vector<double> x) {
  const int n = int(x.size());
  std::vector<double> im(size_t(n / 2 + 1));
  CFft fft;
  fft.Forward(x.data(), im.data(), n);
  std::vector<double> mag(size_t(n / 2 + 1));
  for (int k = 0; k <= n / 2; ++k) mag[size_t(k)] = std::hypot(x[size_t(k)], im[size_t(k)]);
  return mag;
}

}  // namespace

// One period of every periodic signal has the designed magnitude in every bin
// (so an FFT of any frame-aligned window sees no leakage), empty DC and
// Nyquist bins, and the same samples on both channels.
TEST_F(WaveOutFixture, PeriodicSignalsHaveTheirSpectrumInEveryBinOfOnePeriod) {
  constexpr int kPeriod = 4096;
  struct Case {
    const char* name;
    bool sweep;
    int pink;
    int type;
  } cases[] = {{"pink noise", false, 1, CWaveOut::kTypePinkNoise},
               {"red noise", false, 0, CWaveOut::kTypeRedNoise},
               {"pink sweep", true, 1, CWaveOut::kTypePinkSweep},
               {"red sweep", true, 0, CWaveOut::kTypeRedSweep}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.sweep ? out.openSyncSweep(window, &format, -6.0f, kPeriod, c.pink)
                        : out.openSyncNoise(window, &format, -6.0f, kPeriod, c.pink));
    EXPECT_EQ(out.type(), c.type);
    EXPECT_EQ(out.bufferCount(), 1);
    const WaveOutBuffer* b = out.firstBuffer();
    EXPECT_EQ(b->length, DWORD(kPeriod * 4));
    EXPECT_EQ(b->header->dwFlags & (WHDR_BEGINLOOP | WHDR_ENDLOOP), DWORD(WHDR_BEGINLOOP | WHDR_ENDLOOP));
    EXPECT_EQ(b->header->dwLoops, 0xFFFFu);
    const std::vector<double> left = Channel(0);
    EXPECT_EQ(left, Channel(1));
    EXPECT_NEAR(PeakOf(left), 32768 * std::pow(10, -6 / 20.0), 1.0);
    const std::vector<double> mag = Spectrum(left);
    auto shape = [&](int k) { return (1 / std::sqrt(double(k))) * (c.pink ? 1 : std::sqrt(1000.0 / (k + 1000.0))); };
    const double scale = mag[100] / shape(100);
    // The codes are whole numbers: a quantisation floor far below the signal.
    for (int k = 1; k < kPeriod / 2; k += 7) ASSERT_NEAR(mag[size_t(k)] / (scale * shape(k)), 1.0, 0.01) << k;
    EXPECT_LT(mag[0], scale * shape(kPeriod / 2) * 0.01);
    EXPECT_LT(mag[kPeriod / 2], scale * shape(kPeriod / 2) * 0.01);
    out.close();
  }
}

// Pink noise falls 3 dB per octave in the average power of its bins.
TEST_F(WaveOutFixture, PinkNoiseFallsThreeDecibelsPerOctave) {
  constexpr int kPeriod = 65536;
  ASSERT_TRUE(out.openSyncNoise(window, &format, -10.0f, kPeriod, 1));
  const std::vector<double> mag = Spectrum(Channel(0));
  double previous = 0;
  for (int lo = 16; lo < kPeriod / 2; lo *= 2) {
    double sum = 0;
    for (int k = lo; k < 2 * lo; ++k) sum += mag[size_t(k)] * mag[size_t(k)];
    const double level = 10 * std::log10(sum / lo);
    if (lo > 16) {
      EXPECT_NEAR(level - previous, -3.01, 0.1) << lo;
    }
    previous = level;
  }
}

TEST_F(WaveOutFixture, PinkNoiseHasTheRequestedPeakAndNewPhasesAtEveryOpen) {
  ASSERT_TRUE(out.openPinkNoise(window, &format, -12.0f));
  EXPECT_EQ(out.period(), 262144);
  EXPECT_EQ(out.type(), CWaveOut::kTypePinkNoise);
  const std::vector<double> first = Channel(0);
  ASSERT_EQ(first.size(), 262144u);
  // 32768 · 10^(-12/20) = 8230.95, written truncated toward zero.
  EXPECT_EQ(PeakOf(first), 8230);
  EXPECT_EQ(first, Channel(1));
  // The phases are shuffled from the time: a second later, another order.
  W32ClockAdvance(1000);
  ASSERT_TRUE(out.openPinkNoise(window, &format, -12.0f));
  EXPECT_NE(first, Channel(0));
}

TEST_F(WaveOutFixture, ToneAndTwoTonesHaveTheirFrequenciesAndLevels) {
  ASSERT_TRUE(out.openTone(window, &format, 1000.0, -6.0));
  EXPECT_EQ(out.type(), CWaveOut::kTypeTone);
  std::vector<double> x = Channel(0);
  ASSERT_EQ(x.size(), 48000u);  // one second
  const double a = generatorAmplitude(-6, 16);
  EXPECT_NEAR(a, 32768 * std::pow(10, -6 / 20.0), 1e-6);
  for (int n : {0, 3, 12, 17, 36, 47999})
    ASSERT_EQ(x[size_t(n)], std::trunc(a * std::sin(2 * M_PI * 1000 * (n / 48000.0)))) << n;
  int crossings = 0;
  for (size_t n = 1; n < x.size(); ++n) crossings += (x[n - 1] < 0) != (x[n] < 0);
  EXPECT_NEAR(crossings, 2000, 2);

  const double f[2] = {500, 1500}, l[2] = {-12, -20};
  ASSERT_TRUE(out.openDistortion(window, &format, f, l));
  EXPECT_EQ(out.type(), CWaveOut::kTypeTwoTone);
  x = Channel(1);
  const double a1 = generatorAmplitude(-12, 16), a2 = generatorAmplitude(-20, 16);
  for (int n : {1, 10, 100, 1234, 30000}) {
    const double t = n / 48000.0;
    ASSERT_EQ(x[size_t(n)], std::trunc(a2 * std::sin(2 * M_PI * 1500 * t) + a1 * std::sin(2 * M_PI * 500 * t))) << n;
  }
}

// Sums at or above full scale hold at the ends of the code range: a 0 dB sine
// and two -3 dB sines never wrap to the opposite sign.
TEST_F(WaveOutFixture, FullScaleSignalsSaturateInsteadOfWrapping) {
  ASSERT_TRUE(out.openTone(window, &format, 1000.0, 0.0));
  std::vector<double> x = Channel(0);
  EXPECT_EQ(x[12], 32767);  // sin(π/2) · 32768
  const double f[2] = {1000, 1000}, l[2] = {-3, -3};
  ASSERT_TRUE(out.openDistortion(window, &format, f, l));
  x = Channel(0);
  for (int n = 0; n < 48; ++n) {
    const double ideal = 2 * 32768 * std::pow(10, -3 / 20.0) * std::sin(2 * M_PI * 1000 * n / 48000.0);
    if (std::fabs(ideal) > 1) {
      ASSERT_EQ(x[size_t(n)] > 0, ideal > 0) << n;
    }
  }
  EXPECT_EQ(PeakOf(x), 32768);  // the negative end
}

TEST_F(WaveOutFixture, NewLevelsAndTonesAreBuiltIntoTheSameBuffer) {
  ASSERT_TRUE(out.openSyncSweep(window, &format, -10.0f, 8192, 1));
  const WaveOutBuffer* b = out.firstBuffer();
  const uint8_t* data = b->data;
  const double before = PeakOf(Channel(0));
  out.setLevel(-16.0f);
  EXPECT_EQ(out.firstBuffer()->data, data);
  EXPECT_NEAR(PeakOf(Channel(0)) / before, std::pow(10, -6 / 20.0), 0.001);

  ASSERT_TRUE(out.openTone(window, &format, 1000.0, -20.0));
  const double f[2] = {2000, 0}, l[2] = {-6, 0};
  out.setTones(f, l);
  std::vector<double> x = Channel(0);
  EXPECT_EQ(x[6], std::trunc(generatorAmplitude(-6, 16) * std::sin(2 * M_PI * 2000 * (6 / 48000.0))));  // a quarter period of 2 kHz
}

TEST_F(WaveOutFixture, OpenersRefuseWithoutAWindowOrWithAnUnusablePeriod) {
  EXPECT_FALSE(out.openTone(nullptr, &format, 1000.0, -6.0));
  EXPECT_FALSE(out.openSyncNoise(window, &format, -6.0f, 65535, 1));
  EXPECT_FALSE(out.openSyncSweep(window, &format, -6.0f, 2, 0));
  EXPECT_EQ(out.bufferCount(), 0);
  AudioFormat none;
  EXPECT_FALSE(out.getFormat(&none));
}

// The driver repeats a signal buffer by itself: the clock moves three passes
// on and nothing comes back, yet the device has played all of it.
TEST_F(WaveOutFixture, SignalBuffersLoopInTheDriver) {
  ASSERT_TRUE(out.openTone(window, &format, 1000.0, -20.0));
  ASSERT_TRUE(out.openDevice(0, 0));
  ASSERT_TRUE(out.play(0));
  EXPECT_TRUE(out.isPlaying());
  EXPECT_TRUE(Run(3100).empty());
  MMTIME t{};
  t.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(out.device(), &t, sizeof t), MMSYSERR_NOERROR);
  EXPECT_GE(t.u.cb, 3u * 48000 * 4);
  EXPECT_TRUE(out.firstBuffer()->submitted);
  EXPECT_TRUE(out.stop());
  EXPECT_FALSE(out.firstBuffer()->submitted);
  out.close();
  EXPECT_EQ(out.bufferCount(), 0);
  EXPECT_EQ(out.device(), nullptr);
}

// A player opened anew while it plays (a restart) gives its device back
// first: the new signal plays, and once closed the card is free; nothing of
// the old signal plays on with no one to stop it.
TEST_F(WaveOutFixture, OpenedAgainWhilePlayingGivesTheCardBack) {
  ASSERT_TRUE(out.openTone(window, &format, 1000.0, -20.0));
  ASSERT_TRUE(out.openDevice(0, 0));
  ASSERT_TRUE(out.play(0));
  Run(200);
  ASSERT_TRUE(out.openPinkNoise(window, &format, -10.0f));
  ASSERT_TRUE(out.openDevice(0, 0));
  ASSERT_TRUE(out.play(0));
  Run(200);
  EXPECT_TRUE(out.firstBuffer()->submitted);
  EXPECT_EQ(out.type(), CWaveOut::kTypePinkNoise);
  out.close();
  HWAVEOUT other = nullptr;
  WAVEFORMATEX plain{WAVE_FORMAT_PCM, 2, 48000, 48000 * 4, 4, 16, 0};
  ASSERT_EQ(waveOutOpen(&other, 0, &plain, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  waveOutClose(other);
}

// A file that fits in one buffer is read at open, written by play and again
// after every pass while loops are left; the last return reports the end.
TEST_F(WaveOutFixture, ShortFileFitsInOneBufferAndPlaysItsLoops) {
  std::vector<int16_t> samples(size_t(48000) * 2 * 3 / 10);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i * 37) % 20000 - 10000);
  const std::string path = WriteWave("short.wav", 2, 48000, samples);
  ASSERT_TRUE(out.open(window, path.c_str(), 524288, 4, 0));
  EXPECT_EQ(out.type(), CWaveOut::kTypeFile);
  EXPECT_EQ(out.bufferCount(), 1);
  EXPECT_FALSE(out.streamed());
  const WaveOutBuffer* b = out.firstBuffer();
  ASSERT_EQ(b->length, samples.size() * 2);
  EXPECT_EQ(std::memcmp(b->data, samples.data(), b->length), 0);
  ASSERT_TRUE(out.openDevice(0, 0));
  ASSERT_TRUE(out.play(2));
  std::vector<long> frames;
  const std::vector<int> reports = Run(1000, &frames);
  EXPECT_EQ(reports, (std::vector<int>{CWaveOut::kPassEnded, CWaveOut::kPassEnded | CWaveOut::kPlaybackEnded}));
  EXPECT_EQ(frames, (std::vector<long>{14400, 14400}));
  EXPECT_FALSE(out.firstBuffer()->submitted);
}

// A file longer than its buffers streams through them: every frame is played
// once, in order, with one report of its end and nothing written after it.
TEST_F(WaveOutFixture, LongFileStreamsToItsEndAndStops) {
  constexpr int kFrames = 20000;
  std::vector<int16_t> samples(static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) samples[size_t(i)] = int16_t(i % 30000);
  // Mono, played on both channels.
  const std::string path = WriteWave("long.wav", 1, 48000, samples);
  ASSERT_TRUE(out.open(window, path.c_str(), 100, 4, 1));  // 2048 frames at least
  EXPECT_TRUE(out.streamed());
  EXPECT_EQ(out.bufferCount(), 4);
  EXPECT_EQ(out.buffersOnQueue(), 4);
  AudioFormat f;
  ASSERT_TRUE(out.getFormat(&f));
  EXPECT_EQ(f.Channels(), 2);
  const WaveOutBuffer* b = out.firstBuffer();
  ASSERT_EQ(b->length, 2048u * 4);
  const auto* pcm = reinterpret_cast<const int16_t*>(b->data);
  for (int i = 0; i < 2048; i += 97) ASSERT_TRUE(pcm[2 * i] == i && pcm[2 * i + 1] == i) << i;
  ASSERT_TRUE(out.openDevice(0, 0));
  ASSERT_TRUE(out.play(1));
  std::vector<long> frames;
  EXPECT_EQ(Run(1500, &frames), (std::vector<int>{CWaveOut::kPassEnded | CWaveOut::kPlaybackEnded}));
  EXPECT_EQ(frames, (std::vector<long>{kFrames}));
  MMTIME t{};
  t.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(out.device(), &t, sizeof t), MMSYSERR_NOERROR);
  EXPECT_EQ(t.u.cb, DWORD(kFrames * 4));
  for (const WaveOutBuffer* p = out.firstBuffer(); p; p = p->next) EXPECT_FALSE(p->submitted);
}

// A file that fits in its buffers but needs more of them than one queue
// plays all of them in every pass, not the first ones over again.
TEST_F(WaveOutFixture, FileInSeveralBuffersPlaysThemAllEveryPass) {
  constexpr int kFrames = 30000;  // four buffers of 8192 frames, the last part full
  std::vector<int16_t> samples(size_t(kFrames) * 2, 100);
  const std::string path = WriteWave("four.wav", 2, 48000, samples);
  ASSERT_TRUE(out.open(window, path.c_str(), 8192, 4, 0));
  EXPECT_FALSE(out.streamed());
  EXPECT_EQ(out.bufferCount(), 4);
  EXPECT_EQ(out.buffersOnQueue(), 4);
  ASSERT_TRUE(out.openDevice(0, 0));
  ASSERT_TRUE(out.play(2));
  std::vector<long> frames;
  EXPECT_EQ(Run(3000, &frames),
            (std::vector<int>{CWaveOut::kPassEnded, CWaveOut::kPassEnded | CWaveOut::kPlaybackEnded}));
  EXPECT_EQ(frames, (std::vector<long>{kFrames, kFrames}));
}

// Files that cannot be played are refused without touching anything.
TEST_F(WaveOutFixture, MissingAndDamagedFilesAreRefused) {
  EXPECT_FALSE(out.open(window, (folder / "none.wav").string().c_str(), 524288, 4, 0));
  std::vector<uint8_t> zeroChannels(16, 0);
  zeroChannels[0] = 1;
  zeroChannels[4] = 0x80, zeroChannels[5] = 0xBB;
  zeroChannels[14] = 16;
  const std::vector<int16_t> samples(100, 5);
  EXPECT_FALSE(out.open(window, WriteWave("zero.wav", 2, 48000, samples, &zeroChannels).c_str(), 524288, 4, 0));
  std::vector<uint8_t> badAlign = zeroChannels;
  badAlign[2] = 2;
  badAlign[12] = 3;  // not 2 × 2 bytes
  EXPECT_FALSE(out.open(window, WriteWave("align.wav", 2, 48000, samples, &badAlign).c_str(), 524288, 4, 0));
  // Many channels (a block of 8192 bytes): the player's buffers would pass
  // 4 GB, and the output has two channels.
  std::vector<uint8_t> wide = zeroChannels;
  wide[2] = 0x00, wide[3] = 0x10;   // 4096 channels
  wide[12] = 0x00, wide[13] = 0x20;  // 8192-byte frames
  EXPECT_FALSE(out.open(window, WriteWave("wide.wav", 2, 48000, samples, &wide).c_str(), 524288, 4, 0));
  // No frame of data at all.
  EXPECT_FALSE(out.open(window, WriteWave("empty.wav", 2, 48000, {}).c_str(), 524288, 4, 0));
  EXPECT_EQ(out.bufferCount(), 0);
  AudioFormat none;
  EXPECT_FALSE(out.getFormat(&none));
}
