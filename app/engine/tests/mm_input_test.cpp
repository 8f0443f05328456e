// The live input on the loopback sound card under the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "cfft.h"
#include "data_window.h"
#include "live_rig.h"
#include "safe_log.h"

namespace {

class LiveInputTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv(W32_LOOPBACK_ENV); }

  // Averaging of one frame, as the view sets it after setFFT.
  void OneFrameAverages() {
    AnalysisSettings& s = host.settings;
    s.average0 = s.average1 = s.averageT = 1;
    if (input.GetMode() == CKaInput::kModeSpectrum) {
      input.NewAverage(&s.average0, 0, s.expFactor0, 1);
      input.NewAverage(&s.average1, 1, s.expFactor1, 1);
    } else {
      input.NewAverage(&s.averageT, 0, s.expFactorT, 1);
      input.NewAverage(&s.averageT, 1, s.expFactorT, 1);
    }
  }

  LiveRig rig;
  FakeLiveHost& host = rig.host;
  CMMInput input{&rig.host};
};

double toDb(double ratio) { return 20 * std::log10(ratio); }

}  // namespace

TEST_F(LiveInputTest, RingGeometry) {
  struct Case {
    unsigned rate;
    int fft;
    int mode;
    float delayMs;
    int delayChannel;
    int numBufs, bufSamples, maxHeld, analyseAfter, delaySamples, offset0, offset1;
  };
  const Case cases[] = {
      {44100, 16384, CKaInput::kModeSpectrum, 0, 1, 35, 2048, 8, 1, 0, 0, 0},
      {44100, 16384, CKaInput::kModeTransfer, 0, 1, 35, 2048, 8, 4, 0, 0, 0},
      // Small FFTs at low rates: one buffer of a whole frame (two in transfer mode).
      {8000, 1024, CKaInput::kModeSpectrum, 0, 1, 1, 1024, 1, 1, 0, 0, 0},
      {8000, 1024, CKaInput::kModeTransfer, 0, 1, 2, 1024, 1, 1, 0, 0, 0},
      // 10 ms at 48000 Hz: channel 0's frame starts 480 samples later.
      {48000, 8192, CKaInput::kModeSpectrum, 10, 1, 35, 2048, 5, 1, 480, 480, 0},
      {48000, 8192, CKaInput::kModeSpectrum, 10, 0, 35, 2048, 5, 1, 480, 0, 480},
      // 750 ms at 96000 Hz is 72000 samples, and the ring grows to keep two
      // buffers with the driver while a frame is held.
      {96000, 32768, CKaInput::kModeTransfer, 750, 0, 54, 2048, 52, 4, 72000, 0, 72000},
  };
  for (const Case& c : cases) {
    host.settings.delayTimeMs = c.delayMs;
    host.settings.delayChannel = c.delayChannel;
    input.SetMode(int16_t(c.mode));
    ASSERT_EQ(input.setFFT(c.rate, c.fft, uint16_t(c.fft / 2)), 0) << c.rate << " " << c.fft;
    EXPECT_TRUE(input.IsValid());
    EXPECT_TRUE(input.IsRecording());
    EXPECT_EQ(input.GetNumBufs(), c.numBufs) << c.rate << " " << c.fft;
    EXPECT_EQ(input.GetBufSamples(), c.bufSamples);
    EXPECT_EQ(input.GetMaxHeld(), c.maxHeld);
    EXPECT_EQ(input.GetAnalyseAfter(), c.analyseAfter);
    EXPECT_EQ(input.GetDelaySamples(), c.delaySamples);
    EXPECT_EQ(input.GetCopyOffset(0), c.offset0);
    EXPECT_EQ(input.GetCopyOffset(1), c.offset1);
    EXPECT_EQ(input.GetNumBins(), c.fft / 2 + 1);
    EXPECT_EQ(host.SharedWaveIn(), input.GetWaveHandle());
  }
  input.reset();
  EXPECT_FALSE(input.IsValid());
  EXPECT_EQ(host.SharedWaveIn(), nullptr);
}

TEST_F(LiveInputTest, DeviceFailures) {
  host.deviceResolves = false;
  EXPECT_EQ(input.setFFT(48000, 4096, 2048), -1);
  EXPECT_FALSE(input.IsValid());
  host.deviceResolves = true;
  // The card's input is taken by someone else: the message comes once until an
  // open succeeds again.
  WAVEFORMATEX fmt{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
  HWAVEIN other = nullptr;
  ASSERT_EQ(waveInOpen(&other, 0, &fmt, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(input.setFFT(48000, 4096, 2048), int(WAVERR_BADFORMAT));  // plain format only
  EXPECT_EQ(input.setFFT(48000, 4096, 2048), int(WAVERR_BADFORMAT));
  ASSERT_EQ(host.stringMessages.size(), 1u);
  EXPECT_EQ(host.stringMessages[0].id, kStrDeviceAllocated);
  host.settings.waveOldFormat = false;
  EXPECT_EQ(input.setFFT(48000, 4096, 2048), int(MMSYSERR_ALLOCATED));
  EXPECT_EQ(host.stringMessages.size(), 1u);
  waveInClose(other);
  EXPECT_EQ(input.setFFT(48000, 4096, 2048), 0);
  EXPECT_TRUE(input.IsValid());
  // An unsupported format names the device.
  host.sharedWaveIn = nullptr;
  input.reset();
  EXPECT_EQ(input.setFFT(12345, 4096, 2048), int(WAVERR_BADFORMAT));
  ASSERT_EQ(host.stringMessages.size(), 2u);
  EXPECT_EQ(host.stringMessages[1].id, kStrDeviceNoMemoryOrFormat);
  EXPECT_FALSE(host.stringMessages[1].arg.empty());
}

TEST_F(LiveInputTest, ToneShowsAtItsBinWithItsLevelAndOnTheMeters) {
  setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
  constexpr unsigned kRate = 48000;
  constexpr int kFft = 4096, kBin = 100;
  const double amplitude = 8000;
  ASSERT_TRUE(rig.Play(toneFrames(kRate, double(kBin) / kFft, amplitude), kRate));
  input.SetWindowType(kWindowNone);
  ASSERT_EQ(input.setFFT(kRate, kFft, kFft / 2), 0);
  OneFrameAverages();
  EXPECT_GT(rig.Run(input, 300, true), 4);  // a frame per buffer of 2048
  // Unwindowed and periodic in the frame: all of the tone in its bin, at
  // 20·log10(A/2) against the full-scale FFT level.
  const double expected = toDb(amplitude / 2) - host.fft.maxFftDb;
  for (int c = 0; c < 2; ++c) {
    const double* mag = input.GetMagnitude(c, 0, 0);
    EXPECT_NEAR(mag[kBin], expected, 0.02) << c;
    EXPECT_LT(mag[kBin - 10], expected - 60) << c;
    EXPECT_LT(mag[kBin + 10], expected - 60) << c;
  }
  ASSERT_FALSE(host.meters.empty());
  EXPECT_NEAR(host.meters.back().level0, toDb(amplitude / 32767), 0.05);
  EXPECT_NEAR(host.meters.back().level1, toDb(amplitude / 32767), 0.05);
  EXPECT_EQ(input.clip[0], 0u);
  // No meter updates while a menu is open.
  host.inMenu = true;
  const size_t before = host.meters.size();
  rig.Run(input, 100, true);
  EXPECT_EQ(host.meters.size(), before);
}

TEST_F(LiveInputTest, FullScaleSampleClips) {
  setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
  std::vector<int16_t> frames = toneFrames(48000, 0.01, 1000);
  frames[2 * 30000] = frames[2 * 30000 + 1] = 32767;
  ASSERT_TRUE(rig.Play(frames, 48000));
  ASSERT_EQ(input.setFFT(48000, 4096, 2048), 0);
  OneFrameAverages();
  rig.Run(input, 700, true);
  ASSERT_FALSE(host.meters.empty());
  EXPECT_EQ(input.clip[0], 1u);
  EXPECT_EQ(input.clip[1], 1u);
  EXPECT_DOUBLE_EQ(host.meters.back().level0, 0.0);
}

TEST_F(LiveInputTest, LevelsFollowTheHeldBuffersAsTheFrameMovesOn) {
  // One full-scale sample after the first frames: the meters show it while a
  // held buffer has it, and the tone's level again once the frames have moved
  // past it; a new DC offset counts at once for the buffers measured before.
  setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
  const double amplitude = 1000;
  std::vector<int16_t> frames = toneFrames(3 * 48000, 0.01, amplitude);
  frames[2 * 40000] = frames[2 * 40000 + 1] = -32768;
  ASSERT_TRUE(rig.Play(frames, 48000));
  ASSERT_EQ(input.setFFT(48000, 8192, 4096), 0);
  ASSERT_GT(input.GetMaxHeld(), 2);
  OneFrameAverages();
  rig.Run(input, 1500, true);
  ASSERT_GT(host.meters.size(), 10u);
  size_t clipped = 0;
  for (const auto& m : host.meters) clipped += m.level0 == 0.0 ? 1 : 0;
  EXPECT_GT(clipped, 0u);
  EXPECT_LT(clipped, host.meters.size());
  EXPECT_EQ(input.clip[0], 0u);
  EXPECT_EQ(input.clip[1], 0u);
  EXPECT_NEAR(host.meters.back().level0, toDb(amplitude / 32767), 0.05);
  EXPECT_NEAR(host.meters.back().level1, toDb(amplitude / 32767), 0.05);
  input.dcOffset[0] = 500;
  rig.Run(input, 500, true);
  EXPECT_NEAR(host.meters.back().level0, toDb((amplitude + 500) / 32767), 0.05);
  input.dcOffset[0] = 0;
  const size_t before = host.meters.size();
  rig.Run(input, 100, true);
  ASSERT_GT(host.meters.size(), before);
  EXPECT_NEAR(host.meters[before].level0, toDb(amplitude / 32767), 0.05);
  EXPECT_NEAR(host.meters[before].level1, toDb(amplitude / 32767), 0.05);
}

TEST_F(LiveInputTest, TransferFunctionOfTheSimulatedSystemAndDelayAlignment) {
  // The card's left input is the system under test: 2.5 ms late, 6 dB down;
  // its right input is the reference.
  setenv(W32_LOOPBACK_ENV, "delay_ms=2.5,gain_db=-6,noise_db=-200", 1);
  constexpr unsigned kRate = 48000;
  constexpr int kFft = 4096;
  ASSERT_TRUE(rig.Play(noiseFrames(2 * kRate, kFft, 12000), kRate));
  host.settings.unwrap = host.settings.groupDelay = true;
  host.settings.smoothingType = 0;
  input.SetMode(CKaInput::kModeTransfer);
  input.SetWindowType(kWindowNone);  // a periodic signal needs no window
  ASSERT_EQ(input.setFFT(kRate, kFft, kFft / 2), 0);
  OneFrameAverages();
  ASSERT_GE(rig.Run(input, 600, true), 2);  // a frame every four buffers
  const double* mag = input.GetMagnitude(0, 0, 0);
  const double* gd = input.GetPhase(CKaInput::kPhaseGroupDelay, 0);
  for (int k = 20; k < 1700; k += 7) {
    ASSERT_NEAR(mag[k], -6.0, 0.02) << k;
    ASSERT_NEAR(gd[k], 2.5, 0.01) << k;
  }
  // The input delay takes the measured channel's frame 2.5 ms later: the
  // channels line up and the phase is flat.
  host.settings.delayTimeMs = 2.5f;
  host.settings.delayChannel = 1;
  ASSERT_EQ(input.setFFT(kRate, kFft, kFft / 2), 0);
  EXPECT_EQ(input.GetCopyOffset(0), 120);
  OneFrameAverages();
  ASSERT_GE(rig.Run(input, 600, true), 2);  // a frame every four buffers
  mag = input.GetMagnitude(0, 0, 0);
  const double* phase = input.GetPhase(CKaInput::kPhaseRaw, 0);
  for (int k = 20; k < 1700; k += 7) {
    ASSERT_NEAR(mag[k], -6.0, 0.02) << k;
    ASSERT_NEAR(phase[k], 0.0, 0.2) << k;
  }
}

TEST_F(LiveInputTest, PartlyFilledBufferIsReturnedAtOnce) {
  ASSERT_TRUE(rig.Play(noiseFrames(48000, 0, 3000), 48000));
  ASSERT_EQ(input.setFFT(48000, 4096, 2048), 0);
  OneFrameAverages();
  rig.Run(input, 500, false);  // frames held, none analysed: ten and a bit buffers
  EXPECT_EQ(input.GetNumBufsDone(), input.GetMaxHeld());
  input.StopRecording();
  rig.Pump(input);
  EXPECT_EQ(input.GetNumBufsDone(), 0);
  EXPECT_EQ(input.HasNewData(), 0);
  EXPECT_EQ(input.NewData(), 0);
  // Every buffer of the ring is back with the driver.
  const WiBuf* b = input.GetRing();
  for (int i = 0; i < input.GetNumBufs(); ++i, b = b->next) {
    EXPECT_EQ(b->submitted, 1) << i;
    EXPECT_EQ(b->header.dwFlags & WHDR_DONE, 0u) << i;
  }
  // Capture resumes with full buffers.
  ASSERT_EQ(input.StartRecording(), 0);
  EXPECT_GT(rig.Run(input, 300, true), 0);
}

TEST_F(LiveInputTest, FixedPointsPerOctaveMeasuresGainAndAlignsTheDelay) {
  setenv(W32_LOOPBACK_ENV, "delay_ms=1,gain_db=-6,noise_db=-200", 1);
  constexpr unsigned kRate = 48000;
  ASSERT_TRUE(rig.Play(noiseFrames(3 * kRate, 0, 12000), kRate));
  host.settings.smoothingType = 0;
  host.settings.delayTimeMs = 1.0f;
  host.settings.delayChannel = 1;
  input.SetMode(CKaInput::kModeTransfer);
  input.SetWindowType(kWindowHanning);
  ASSERT_EQ(input.setFFT(kRate, 0xFFFF, 0), 0);
  ASSERT_EQ(input.GetNumBins(), kFppoPoints);
  EXPECT_EQ(input.GetThreshold() != nullptr, true);
  for (int i = 0; i < kFppoPoints; ++i) ASSERT_DOUBLE_EQ(input.GetX()[i], host.octaves.FreqsFor(kRate)[i]);
  EXPECT_EQ(host.splAxis.size(), 2049u);
  OneFrameAverages();
  ASSERT_GT(rig.Run(input, 1500, true, 10), 2);
  // The channels line up: the gain of the system at every point, no phase.
  const double* mag = input.GetMagnitude(0, 0, 0);
  const double* phase = input.GetPhase(CKaInput::kPhaseRaw, 0);
  for (int i = 0; i < kFppoPoints - 1; ++i) {
    ASSERT_NEAR(mag[i], -6.0, 0.02) << i;
    ASSERT_NEAR(phase[i], 0.0, 0.5) << i;
  }
}

TEST_F(LiveInputTest, FixedPointsThresholdLeavesQuietPointsWithoutData) {
  // A tone at 1 kHz only: with the threshold on, points far from it have no
  // bin above the threshold and carry no data; the point on the tone has.
  setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
  constexpr unsigned kRate = 48000;
  ASSERT_TRUE(rig.Play(toneFrames(3 * kRate, 1000.0 / kRate, 16000), kRate));
  host.settings.atPercent = 50;
  input.SetMode(CKaInput::kModeTransfer);
  input.SetWindowType(kWindowHanning);
  ASSERT_EQ(input.setFFT(kRate, 0xFFFF, 0), 0);
  OneFrameAverages();
  ASSERT_GT(rig.Run(input, 1500, true, 10), 2);
  const double* x = input.GetX();
  const double* mag = input.GetMagnitude(0, 0, 0);
  int tone = 0;
  for (int i = 0; i < kFppoPoints; ++i)
    if (std::fabs(std::log(x[i] / 1000.0)) < std::fabs(std::log(x[tone] / 1000.0))) tone = i;
  EXPECT_NEAR(mag[tone], 0.0, 0.05);
  EXPECT_EQ(mag[24], kNoData);
  EXPECT_EQ(mag[230], kNoData);
  EXPECT_FALSE(host.noDataAboveThreshold);
}

TEST_F(LiveInputTest, InputThresholdPerBinFromThePercentage) {
  host.settings.atPercent = 25;
  host.fft.engDb = 3.0f;
  const double F = host.fft.maxFftDb;
  const double d = 25 * 0.01 * F - F + 3.0;
  input.SetMode(CKaInput::kModeTransfer);
  ASSERT_EQ(input.setFFT(48000, 4096, 2048), 0);
  const double* t = input.GetThreshold();
  EXPECT_NEAR(t[0], d, 1e-9);
  EXPECT_NEAR(t[1], d, 1e-9);
  EXPECT_NEAR(t[100], d - 20, 1e-9);
  EXPECT_NEAR(t[2048], d - 10 * std::log10(2048.0), 1e-9);
  // Banded: one run per FFT stage, 129, 257 and 513 values.
  ASSERT_EQ(input.setFFT(48000, 0xFFFF, 0), 0);
  t = input.GetThreshold();
  for (int start : {0, 129, 386}) {
    EXPECT_NEAR(t[start], d, 1e-9) << start;
    EXPECT_NEAR(t[start + 10], d - 10, 1e-9) << start;
  }
  EXPECT_NEAR(t[128], d - 10 * std::log10(128.0), 1e-9);
  EXPECT_NEAR(t[898], d - 10 * std::log10(512.0), 1e-9);
}
