// The loopback card: what is played comes back, the left channel through the simulated system under test.
#include "loopback_run.h"

#include <gtest/gtest.h>
#include <katesting/ui_driver.h>
#include <katesting/wait.h>

#include <cmath>
#include <chrono>
#include <cstdlib>

#include "wave_test_formats.h"

using namespace mmtest;
using katesting::MakeMessageWindow;
using katesting::TakeMessages;

namespace {

class Loopback : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv(W32_LOOPBACK_ENV); }
  katesting::ManualClock clock_;
};

TEST_F(Loopback, PinkNoiseReturnsOnTheLeftDelayedAndScaled) {
  setenv(W32_LOOPBACK_ENV, "delay_ms=12.5,gain_db=-6,noise_db=-200", 1);
  const DWORD rate = 48000;
  auto pink = PinkNoise(rate, 0.5);
  Capture c = PlayAndRecord(pink, rate, 1000, 100, 50);

  // The buffers arrive in order, as MM_WIM_DATA with the device handle.
  std::vector<const WAVEHDR *> data;
  int doneCount = 0;
  for (const MSG &m : c.messages) {
    if (m.message == MM_WIM_DATA) {
      EXPECT_EQ(m.wParam, WPARAM(c.in));
      data.push_back(reinterpret_cast<const WAVEHDR *>(m.lParam));
    }
    if (m.message == MM_WOM_DONE) ++doneCount;
  }
  ASSERT_EQ(data.size(), 10u);
  for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i], &c.inHeaders[i]);
  EXPECT_EQ(doneCount, 1);  // the one second played ended with the recording
  EXPECT_EQ(c.messages.front().message, UINT(MM_WOM_OPEN));

  // Right (the reference): the played signal itself.
  ASSERT_EQ(c.right.size(), size_t(rate));
  for (size_t n = 0; n < c.right.size(); n += 997) EXPECT_NEAR(c.right[n], pink[2 * n + 1], 1e-6) << n;

  // Left (the measured input): the right delayed by 12.5 ms (600 samples), found by cross-correlation.
  size_t best = 0;
  double bestValue = -1e300;
  for (size_t lag = 0; lag < 1200; ++lag) {
    double s = 0;
    for (size_t n = 1200; n < c.right.size() / 2; ++n) s += c.left[n] * c.right[n - lag];
    if (s > bestValue) {
      bestValue = s;
      best = lag;
    }
  }
  EXPECT_EQ(best, 600u);
  double cross = 0, power = 0, residual = 0;
  for (size_t n = best; n < c.right.size(); ++n) {
    cross += c.left[n] * c.right[n - best];
    power += c.right[n - best] * c.right[n - best];
  }
  const double gain = cross / power;
  EXPECT_NEAR(gain, std::pow(10.0, -6 / 20.0), 1e-4);
  for (size_t n = best; n < c.right.size(); ++n) residual = std::max(residual, std::fabs(c.left[n] - gain * c.right[n - best]));
  EXPECT_LT(residual, 1e-5);
  // Before the delayed signal arrives, the left input is silent.
  for (size_t n = 0; n < best; ++n) ASSERT_EQ(c.left[n], 0.0) << n;
}

TEST_F(Loopback, GainAndEqualiserShapeTheLeftChannel) {
  struct Case {
    const char *settings;
    double hz;
    double expectedDb, toleranceDb;
  };
  const Case cases[] = {
      {"gain_db=-6,noise_db=-200", 1000, -6, 0.02},
      {"eq_hz=1000,eq_db=6,eq_q=1.4,noise_db=-200", 1000, 6, 0.05},
      {"eq_hz=1000,eq_db=6,eq_q=1.4,noise_db=-200", 100, 0, 0.3},
      {"eq_hz=4000,eq_db=-12,eq_q=2,gain_db=3,noise_db=-200", 4000, -9, 0.05},
  };
  const DWORD rate = 48000;
  for (const Case &k : cases) {
    setenv(W32_LOOPBACK_ENV, k.settings, 1);
    Capture c = PlayAndRecord(Sine(rate, k.hz, rate, 0.25), rate, 600, 100, 100);
    // Skip the first 200 ms, while the filter settles.
    const double db = 20 * std::log10(Rms(c.left, rate / 5) / Rms(c.right, rate / 5));
    EXPECT_NEAR(db, k.expectedDb, k.toleranceDb) << k.settings << " at " << k.hz << " Hz";
  }
}

TEST_F(Loopback, SilenceCarriesTheNoiseFloorOnBothInputs) {
  setenv(W32_LOOPBACK_ENV, "noise_db=-60", 1);
  Capture c = PlayAndRecord({}, 44100, 500, 100, 100);
  EXPECT_NEAR(20 * std::log10(Rms(c.right, 0)), -60, 0.5);
  EXPECT_NEAR(20 * std::log10(Rms(c.left, 0)), -60, 0.5);
  double correlation = 0;
  for (size_t n = 0; n < c.right.size(); ++n) correlation += c.right[n] * c.left[n];
  EXPECT_LT(std::fabs(correlation / c.right.size()), 1e-7);  // two independent noises
}

// An input that is open but not recording keeps nothing, yet the simulated
// system hears what is played all along: a recording started later begins
// with the delayed signal from before its start, not with silence.
TEST_F(Loopback, RecordingStartedLateHearsWhatWasPlayedBeforeIt) {
  setenv(W32_LOOPBACK_ENV, "delay_ms=12.5,gain_db=-6,noise_db=-200", 1);
  const DWORD rate = 48000;
  HWND w = MakeMessageWindow();
  auto fmt = Extensible(rate, 2, 16);
  HWAVEOUT out = nullptr;
  HWAVEIN in = nullptr;
  ASSERT_EQ(waveOutOpen(&out, 0, AsEx(&fmt), DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInOpen(&in, 0, AsEx(&fmt), DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  const auto played = Sine(rate, 1000, rate, 0.25);
  std::vector<int16_t> outData(played.size());
  for (size_t i = 0; i < played.size(); ++i) outData[i] = int16_t(std::lround(played[i] * 32767));
  WAVEHDR outHeader{};
  outHeader.lpData = reinterpret_cast<LPSTR>(outData.data());
  outHeader.dwBufferLength = DWORD(outData.size() * 2);
  ASSERT_EQ(waveOutPrepareHeader(out, &outHeader, sizeof outHeader), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(out, &outHeader, sizeof outHeader), MMSYSERR_NOERROR);
  std::vector<int16_t> inData(rate / 10 * 2);  // 100 ms
  WAVEHDR inHeader{};
  inHeader.lpData = reinterpret_cast<LPSTR>(inData.data());
  inHeader.dwBufferLength = DWORD(inData.size() * 2);
  ASSERT_EQ(waveInPrepareHeader(in, &inHeader, sizeof inHeader), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInAddBuffer(in, &inHeader, sizeof inHeader), MMSYSERR_NOERROR);

  W32ClockAdvance(200);
  EXPECT_EQ(inHeader.dwBytesRecorded, 0u);  // not started: nothing kept
  ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
  for (int t = 0; t < 100; t += 20) W32ClockAdvance(20);
  ASSERT_EQ(inHeader.dwBytesRecorded, inHeader.dwBufferLength);

  // Recorded frame n is played frame 9600 + n; the left hears it 600 frames late, at half the level.
  const double gain = std::pow(10.0, -6 / 20.0);
  for (size_t n = 0; n < 1200; n += 7)
    ASSERT_NEAR(inData[2 * n] / 32767.0, gain * played[2 * (9600 + n - 600)], 2e-4) << n;

  EXPECT_EQ(waveInReset(in), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInUnprepareHeader(in, &inHeader, sizeof inHeader), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutUnprepareHeader(out, &outHeader, sizeof outHeader), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  TakeMessages(w, MM_WOM_OPEN, MM_MOM_DONE);
  DestroyWindow(w);
}

}  // namespace

namespace {

// On the real clock the card's own thread paces it.
TEST(LoopbackRealClock, BuffersCompleteAfterTheirTime) {
  HWND w = MakeMessageWindow();
  auto fmt = Extensible(44100, 2, 16);
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, 0, AsEx(&fmt), DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  std::vector<char> data(441 * 4 * 3);  // 30 ms
  WAVEHDR h{};
  h.lpData = data.data();
  h.dwBufferLength = DWORD(data.size());
  waveOutPrepareHeader(out, &h, sizeof h);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
  std::vector<MSG> done;
  katesting::WaitUntil([&] { return !(done = TakeMessages(w, MM_WOM_DONE, MM_WOM_DONE)).empty(); }, {},
                       katesting::WaitLimitMs(), 2);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(done.size(), 1u);
  EXPECT_GE(took, std::chrono::milliseconds(25));
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  DestroyWindow(w);
}

}  // namespace
