// What the loopback card records for a known signal, byte for byte: the noise,
// the simulated system and the encoding of every sample format stay exactly
// as they are when the card's inner loops are reworked.
#include <gtest/gtest.h>
#include <katesting/message_window.h>
#include <katesting/ui_driver.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "../wave_format.h"
#include "loopback_run.h"
#include "wave_test_formats.h"

using namespace mmtest;
using katesting::MakeMessageWindow;
using katesting::TakeMessages;

namespace {

// 64-bit FNV-1a: each byte is mixed in before the multiplication, so the result depends on the
// order of the bytes as well as on their values. The product wraps modulo 2^64, which is defined
// for unsigned numbers.
uint64_t Fnv1a(const std::vector<uint8_t> &bytes) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t b : bytes)
    h = (h ^ b) * 0x100000001B3ull;
  return h;
}

// Plays `outFormat` (none when null) and records `inFormat` on the manual
// clock: the input is open but idle for the first 30 ms, then records six
// buffers of 50 ms while the clock moves in 7 ms steps. Returns the recorded
// bytes.
std::vector<uint8_t> Record(const WAVEFORMATEXTENSIBLE *outFormat,
                            const WAVEFORMATEXTENSIBLE &inFormat) {
  HWND w = MakeMessageWindow();
  HWAVEOUT out = nullptr;
  HWAVEIN in = nullptr;
  std::vector<uint8_t> outData;
  WAVEHDR outHeader{};
  if (outFormat) {
    EXPECT_EQ(
        waveOutOpen(&out, 0, AsEx(outFormat), DWORD_PTR(w), 0, CALLBACK_WINDOW),
        MMSYSERR_NOERROR);
    w32mm::PcmFormat f;
    EXPECT_EQ(w32mm::ReadWaveFormat(AsEx(outFormat), &f), MMSYSERR_NOERROR);
    // Half a second of sound, more than the 30 + 301 ms that the clock moves, so the signal lasts
    // until the recording has ended.
    const size_t frames = f.rate / 2;
    // The peaks add up to at most 0.4 + 0.3 = 0.7 of full scale on the left and 0.2 + 0.3 = 0.5 on
    // the right, so the sum needs no clipping.
    const auto pink = PinkNoise(frames, 0.4);
    const auto sine = Sine(frames, 997, f.rate, 0.3);
    outData.resize(frames * f.blockAlign);
    for (size_t n = 0; n < frames; ++n) {
      // Different on the two channels, so that both are pinned.
      const double frame[2] = {pink[2 * n] + sine[2 * n],
                               0.5 * pink[2 * n + 1] - sine[2 * n + 1]};
      w32mm::EncodeFrame(f, frame, outData.data() + n * f.blockAlign);
    }
    outHeader.lpData = reinterpret_cast<LPSTR>(outData.data());
    outHeader.dwBufferLength = DWORD(outData.size());
    EXPECT_EQ(waveOutPrepareHeader(out, &outHeader, sizeof outHeader),
              MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(out, &outHeader, sizeof outHeader),
              MMSYSERR_NOERROR);
  }
  EXPECT_EQ(
      waveInOpen(&in, 0, AsEx(&inFormat), DWORD_PTR(w), 0, CALLBACK_WINDOW),
      MMSYSERR_NOERROR);
  // A twentieth of a second: 48000 Hz stereo at 16 bits gives 192000 / 20 = 9600 bytes. For the
  // formats used here this is a whole number of frames, for example 13230 / 6 = 2205 at 44100 Hz
  // and 24 bits.
  const size_t bufferBytes = inFormat.Format.nAvgBytesPerSec / 20;
  std::vector<uint8_t> inData(6 * bufferBytes);
  // Sized once, before any header is queued: the driver holds the addresses of the headers, and a
  // vector that grew would move them.
  std::vector<WAVEHDR> headers(6);
  for (size_t i = 0; i < headers.size(); ++i) {
    headers[i] = WAVEHDR{};
    headers[i].lpData =
        reinterpret_cast<LPSTR>(inData.data() + i * bufferBytes);
    headers[i].dwBufferLength = DWORD(bufferBytes);
    EXPECT_EQ(waveInPrepareHeader(in, &headers[i], sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(in, &headers[i], sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
  }
  W32ClockAdvance(30);
  EXPECT_EQ(waveInStart(in), MMSYSERR_NOERROR);
  // 43 steps of 7 ms make 301 ms, just enough for the 300 ms of buffers. Since 50 is no multiple
  // of 7, buffers end inside a step, which makes the card split its work there.
  for (int t = 0; t < 301; t += 7)
    W32ClockAdvance(7);
  for (const WAVEHDR &h : headers)
    EXPECT_EQ(h.dwBytesRecorded, h.dwBufferLength);

  // Reset comes before the headers are unprepared and the device is closed, because both are
  // refused while a buffer is still queued.
  EXPECT_EQ(waveInReset(in), MMSYSERR_NOERROR);
  for (WAVEHDR &h : headers)
    EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
  if (outFormat) {
    EXPECT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutUnprepareHeader(out, &outHeader, sizeof outHeader),
              MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  }
  // Empties the queue of the driver messages of this run; nothing here looks at them.
  TakeMessages(w, MM_WOM_OPEN, MM_MOM_DONE);
  DestroyWindow(w);
  return inData;
}

TEST(LoopbackRecordedBytes, StayTheSameForEveryFormatAndSystem) {
  // Stays in force for the whole test, as Record moves time itself and expects the same amount of
  // sound in every run.
  katesting::ManualClock clock;
  const auto s16 = Extensible(48000, 2, 16);
  const auto s24 = Extensible(44100, 2, 24);
  // The container keeps its 32 bits per sample and its frame size; only the number of valid bits
  // is lowered.
  const auto s20in32 = [] {
    auto f = Extensible(96000, 2, 32);
    f.Samples.wValidBitsPerSample = 20;
    return f;
  }();
  const auto f32 = Extensible(96000, 2, 32, true);
  const auto m8 = Extensible(8000, 1, 8);
  const auto m16 = Extensible(48000, 1, 16);
  // One pinned recording: the settings of the simulated system, the format played (null for
  // nothing), the format recorded and the hash of the recorded bytes.
  struct Case {
    const char *what;
    const char *settings;
    const WAVEFORMATEXTENSIBLE *out;
    const WAVEFORMATEXTENSIBLE *in;
    uint64_t hash;
  };
  const Case cases[] = {
      {"the program's own format, default system", "", &s16, &s16,
       0x7f2a5d4a737c2a37ull},
      {"nothing played: the noise floor alone", "", nullptr, &s24,
       0xe362391bcaa7c847ull},
      {"fractional delay, gain, equaliser, noise and program source",
       "delay_ms=1.01,gain_db=-3,eq_hz=2000,eq_db=6,eq_q=2,noise_db=-70,source_"
       "db=-50",
       &s24, &s24, 0x76622be5b39fe42full},
      {"short delay through the all-pass, 20 bits in 32",
       "delay_ms=0.013,noise_db=-90", &s20in32, &s20in32,
       0xcf8da27295c579a5ull},
      {"float samples, whole delay, no noise", "delay_ms=2,noise_db=-200", &f32,
       &f32, 0x6cbc308ce3ccd27dull},
      {"8-bit mono played at another rate than recorded", "delay_ms=0.5", &m16,
       &m8, 0x763abf7e09b3a168ull},
      {"mono played, stereo recorded", "eq_hz=300,eq_db=-12,eq_q=0.7", &m16,
       &s16, 0xe59a4688a34a2665ull},
      {"played at a lower rate than recorded", "delay_ms=0.2,noise_db=-80", &m8,
       &s24, 0x7a9dbfd5b795dba5ull},
      // Noise alone close to the step of the samples: most of it rounds to
      // zero.
      {"16-bit noise floor near the step", "noise_db=-100", nullptr, &s16,
       0x75f7e67e95a2347full},
      {"8-bit noise floor near the step", "noise_db=-50", nullptr, &m8,
       0x7b23b032d7d063f3ull},
      {"8-bit noise floor with a source", "noise_db=-50,source_db=-60", nullptr,
       &m8, 0x794f164307ff01f5ull},
  };
  for (const Case &c : cases) {
    // Set before Record opens the card, and overwriting the value of the case before, so that
    // settings do not carry over from one case to the next.
    setenv(W32_LOOPBACK_ENV, c.settings, 1);
    const auto bytes = Record(c.out, *c.in);
    // Not silence: more than the zero code's bytes.
    EXPECT_GT(std::set<uint8_t>(bytes.begin(), bytes.end()).size(), 2u)
        << c.what;
    // The failure text gives the case and the hash that came out, so a change of the sound can be
    // traced to the settings and formats it affects.
    EXPECT_EQ(Fnv1a(bytes), c.hash)
        << c.what << std::hex << " 0x" << Fnv1a(bytes);
  }
  // Later tests in the same process would otherwise run with the settings of the last case.
  unsetenv(W32_LOOPBACK_ENV);
}

} // namespace
