/*
 * Runs one pass of playing and recording on the loopback card, and makes and measures the signals
 * for it. Samples given as doubles are packed into 24-bit integers and played from one buffer; the
 * recorded buffers are unpacked into the two channels of the Capture. All buffers are queued and
 * the input is started before the clock is advanced, so both directions begin at the same moment.
 * Callers need the manual clock in force. Failed driver calls are reported as test failures
 * without ending the run.
 */
#include "loopback_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "wave_test_formats.h"

namespace mmtest {

using katesting::MakeMessageWindow;
using katesting::TakeMessages;

namespace {

// The upper limit is one step below 1.0, because 1.0 would scale to 8388608, one more than 24
// signed bits can hold. So 1.0 becomes 8388607 and -1.0 becomes -8388608.
int32_t To24(double x) { return int32_t(std::lround(std::clamp(x, -1.0, 1.0 - 1.0 / 8388608) * 8388608)); }

void Put24(uint8_t *p, int32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
}

// The bytes go into the top of the word and are shifted back down, which extends the sign: FF FF
// FF becomes 0xFFFFFF00, then -1.
double Get24(const uint8_t *p) {
  int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
  return v / 8388608.0;
}

}  // namespace

Capture PlayAndRecord(const std::vector<double> &played, DWORD rate, int ms, int bufferMs, int stepMs) {
  Capture c;
  HWND w = MakeMessageWindow();
  auto fmt = Extensible(rate, 2, 24);
  EXPECT_EQ(waveOutOpen(&c.out, 0, AsEx(&fmt), DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInOpen(&c.in, 0, AsEx(&fmt), DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);

  const size_t frames = size_t(rate) * bufferMs / 1000;
  const int count = ms / bufferMs;
  std::vector<std::vector<char>> inData(count, std::vector<char>(frames * 6));
  // Sized before the first header is queued, since the driver keeps pointers to the elements.
  c.inHeaders.resize(count);
  for (int i = 0; i < count; ++i) {
    WAVEHDR &h = c.inHeaders[i];
    h = WAVEHDR{};
    h.lpData = inData[i].data();
    h.dwBufferLength = DWORD(inData[i].size());
    h.dwUser = DWORD_PTR(i);
    EXPECT_EQ(waveInPrepareHeader(c.in, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(c.in, &h, sizeof h), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(waveInStart(c.in), MMSYSERR_NOERROR);

  // Two samples make a frame of 6 bytes, so sample i starts at byte 3 * i. `played` must hold
  // whole stereo frames.
  std::vector<char> outData(played.size() / 2 * 6);
  for (size_t i = 0; i < played.size(); ++i) Put24(reinterpret_cast<uint8_t *>(outData.data()) + i * 3, To24(played[i]));
  WAVEHDR outHeader{};
  outHeader.lpData = outData.data();
  outHeader.dwBufferLength = DWORD(outData.size());
  if (!played.empty()) {
    EXPECT_EQ(waveOutPrepareHeader(c.out, &outHeader, sizeof outHeader), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(c.out, &outHeader, sizeof outHeader), MMSYSERR_NOERROR);
  }
  // The last step is cut short so that the clock moves exactly `ms`: 100 ms in steps of 30 goes
  // 30, 30, 30, 10.
  for (int t = 0; t < ms; t += stepMs) W32ClockAdvance(DWORD(std::min(stepMs, ms - t)));
  // Taken before the devices are reset and closed, so the messages of the shutdown stay out of the
  // result.
  c.messages = TakeMessages(w, MM_WOM_OPEN, MM_MOM_DONE);

  for (int i = 0; i < count; ++i) {
    const WAVEHDR &h = c.inHeaders[i];
    EXPECT_EQ(h.dwFlags & (WHDR_DONE | WHDR_INQUEUE), DWORD(WHDR_DONE)) << i;
    EXPECT_EQ(h.dwBytesRecorded, h.dwBufferLength) << i;
    for (size_t f = 0; f < frames; ++f) {
      const uint8_t *p = reinterpret_cast<const uint8_t *>(inData[i].data()) + f * 6;
      c.left.push_back(Get24(p));
      c.right.push_back(Get24(p + 3));
    }
  }
  EXPECT_EQ(waveInReset(c.in), MMSYSERR_NOERROR);
  for (auto &h : c.inHeaders) EXPECT_EQ(waveInUnprepareHeader(c.in, &h, sizeof h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(c.in), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutReset(c.out), MMSYSERR_NOERROR);
  // When nothing was played the header was never prepared, and the call is still expected to
  // succeed.
  EXPECT_EQ(waveOutUnprepareHeader(c.out, &outHeader, sizeof outHeader), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(c.out), MMSYSERR_NOERROR);
  TakeMessages(w, MM_WOM_OPEN, MM_MOM_DONE);
  DestroyWindow(w);
  return c;
}

// The fixed seed repeats the same noise on every call, which the tests that pin recorded bytes
// depend on.
std::vector<double> PinkNoise(size_t frames, double peak) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  const int rows = 16;
  double row[rows] = {};
  double sum = 0;
  std::vector<double> mono(frames);
  double largest = 0;
  for (size_t n = 0; n < frames; ++n) {
    // Row k changes every 2^k samples: each octave adds the same power.
    int k = n == 0 ? 0 : __builtin_ctzll(n);
    // The row is the number of trailing zero bits of n: samples 1, 2, 3, 4 change rows 0, 1, 0, 2.
    // From sample 65536 on some samples have 16 or more and change no row.
    if (k < rows) {
      sum -= row[k];
      row[k] = uniform(random);
      sum += row[k];
    }
    mono[n] = sum + uniform(random);
    largest = std::max(largest, std::fabs(mono[n]));
  }
  std::vector<double> stereo(frames * 2);
  for (size_t n = 0; n < frames; ++n) stereo[2 * n] = stereo[2 * n + 1] = mono[n] * peak / largest;
  return stereo;
}

std::vector<double> Sine(size_t frames, double hz, DWORD rate, double peak) {
  std::vector<double> stereo(frames * 2);
  for (size_t n = 0; n < frames; ++n) stereo[2 * n] = stereo[2 * n + 1] = peak * std::sin(2 * M_PI * hz * n / rate);
  return stereo;
}

// `from` counts interleaved samples, not frames, and must be less than the size, or the division
// is by zero.
double Rms(const std::vector<double> &x, size_t from) {
  double s = 0;
  for (size_t i = from; i < x.size(); ++i) s += x[i] * x[i];
  return std::sqrt(s / double(x.size() - from));
}

}  // namespace mmtest
