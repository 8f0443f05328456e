// Format records, the sample codec, device capabilities and the loopback settings.
#include "wave_test_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "../loopback_settings.h"
#include "../loopback_sut.h"
#include "../wave_format.h"

using namespace mmtest;

namespace {

// WAVE_FORMAT_QUERY asks without opening, so the handle pointer may be null and there is nothing
// to close.
TEST(WaveFormat, QueryAcceptsWhatTheLoopbackCardTakesAndRefusesTheRest) {
  struct Case {
    const char *what;
    // Raw bytes, so that 16-byte PCM records and the longer extensible ones fit in one table.
    std::vector<uint8_t> record;
    MMRESULT expected;
  };
  auto bytes = [](const auto &r) {
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&r);
    return std::vector<uint8_t>(p, p + sizeof r);
  };
  // Changes its own copy and no other field, so the refusal has to come from this one: 16-bit
  // stereo takes 4 bytes a frame, and the case says 2.
  auto withBlockAlign = [](WAVEFORMATEXTENSIBLE f, WORD align) {
    f.Format.nBlockAlign = align;
    return f;
  };
  // A size of 0 denies the extension that the tag announces; the extensible fields take 22 bytes.
  auto withCbSize = [](WAVEFORMATEXTENSIBLE f, WORD size) {
    f.Format.cbSize = size;
    return f;
  };
  auto withTag = [](PCMWAVEFORMAT f, WORD tag) {
    f.wf.wFormatTag = tag;
    return f;
  };
  // 20 bits pass in an extensible record, which states the valid bits apart from the container
  // size, and are refused in a plain one.
  const Case cases[] = {
      {"pcm 16 stereo 44100", bytes(Pcm(44100, 2, 16)), MMSYSERR_NOERROR},
      {"pcm 8 mono 8000", bytes(Pcm(8000, 1, 8)), MMSYSERR_NOERROR},
      {"pcm 24 stereo 192000", bytes(Pcm(192000, 2, 24)), MMSYSERR_NOERROR},
      {"extensible 24 at 96000", bytes(Extensible(96000, 2, 24)), MMSYSERR_NOERROR},
      {"extensible 20 in 24", bytes(Extensible(48000, 2, 20)), MMSYSERR_NOERROR},
      {"extensible 18 in 24", bytes(Extensible(32000, 2, 18)), MMSYSERR_NOERROR},
      {"extensible float", bytes(Extensible(88200, 2, 32, true)), MMSYSERR_NOERROR},
      {"plain pcm of 20 bits", bytes(Pcm(48000, 2, 20)), WAVERR_BADFORMAT},
      {"odd rate", bytes(Pcm(12345, 2, 16)), WAVERR_BADFORMAT},
      {"six channels", bytes(Extensible(48000, 6, 16)), WAVERR_BADFORMAT},
      {"compressed tag", bytes(withTag(Pcm(44100, 2, 16), 2)), WAVERR_BADFORMAT},
      {"block align wrong", bytes(withBlockAlign(Extensible(44100, 2, 16), 2)), WAVERR_BADFORMAT},
      {"extension too short", bytes(withCbSize(Extensible(44100, 2, 16), 0)), WAVERR_BADFORMAT},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(waveInOpen(nullptr, 0, AsEx(c.record.data()), 0, 0, WAVE_FORMAT_QUERY), c.expected) << c.what;
    EXPECT_EQ(waveOutOpen(nullptr, 0, AsEx(c.record.data()), 0, 0, WAVE_FORMAT_QUERY), c.expected) << c.what;
  }
  // A 16-byte PCM record on its own in the heap: nothing past it is read (the sanitizer build checks).
  auto edge = std::make_unique<PCMWAVEFORMAT>(Pcm(48000, 2, 16));
  EXPECT_EQ(waveInOpen(nullptr, 0, AsEx(edge.get()), 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
}

TEST(WaveFormat, CodecRoundTripsEveryContainer) {
  // Both values are exact in each width, so equality can be asked: in 8 bits they are 64 and -32
  // steps of 1/128, in 16 bits 16384 and -8192 steps of 1/32768.
  const double samples[2] = {0.5, -0.25};
  for (WORD bits : {8, 16, 20, 24, 32}) {
    auto ext = Extensible(48000, 2, bits);
    w32mm::PcmFormat f;
    ASSERT_EQ(w32mm::ReadWaveFormat(AsEx(&ext), &f), MMSYSERR_NOERROR) << bits;
    // Room for two channels of 4 bytes, the widest container in the list.
    uint8_t frame[8];
    w32mm::EncodeFrame(f, samples, frame);
    double back[2];
    w32mm::DecodeFrame(f, frame, back);
    EXPECT_DOUBLE_EQ(back[0], 0.5) << bits;
    EXPECT_DOUBLE_EQ(back[1], -0.25) << bits;
  }
  // 16-bit codes are little-endian two's complement; 8-bit is offset by 128; full scale clamps.
  auto f16 = Extensible(48000, 1, 16);
  w32mm::PcmFormat f;
  w32mm::ReadWaveFormat(AsEx(&f16), &f);
  uint8_t frame[2];
  // Beyond full scale: the code stops at 32767, 0x7FFF, stored as FF 7F, and does not wrap round
  // to a negative value.
  double one = 1.5;
  w32mm::EncodeFrame(f, &one, frame);
  EXPECT_EQ(frame[0], 0xFF);
  EXPECT_EQ(frame[1], 0x7F);
  auto f8 = Extensible(48000, 1, 8);
  w32mm::ReadWaveFormat(AsEx(&f8), &f);
  // -0.25 * 128 = -32, which the offset moves to 96. A mono frame of 8 bits fills frame[0] alone.
  double quarter = -0.25;
  w32mm::EncodeFrame(f, &quarter, frame);
  EXPECT_EQ(frame[0], 128 - 32);
}

TEST(WaveDevices, LoopbackCardIsDeviceZeroWithItsCapabilities) {
  ASSERT_GE(waveInGetNumDevs(), 1u);
  ASSERT_GE(waveOutGetNumDevs(), 1u);
  WAVEINCAPS in;
  WAVEOUTCAPS out;
  ASSERT_EQ(waveInGetDevCaps(0, &in, sizeof in), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutGetDevCaps(0, &out, sizeof out), MMSYSERR_NOERROR);
  EXPECT_STREQ(in.szPname, "Loopback sound card");
  EXPECT_STREQ(out.szPname, "Loopback sound card");
  EXPECT_EQ(sizeof in.szPname, 32u);
  EXPECT_EQ(in.wChannels, 2);
  // A selection from 11.025 kHz to 96 kHz; the mask below lets the card report other formats as
  // well.
  const DWORD expected = WAVE_FORMAT_1S16 | WAVE_FORMAT_4S16 | WAVE_FORMAT_48M08 | WAVE_FORMAT_96S16;
  EXPECT_EQ(in.dwFormats & expected, expected);
  // Ids run from 0 to the count less one, so the count itself is the first bad id.
  EXPECT_EQ(waveInGetDevCaps(waveInGetNumDevs(), &in, sizeof in), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveOutGetDevCaps(0, nullptr, sizeof out), MMSYSERR_INVALPARAM);
}

TEST(LoopbackSettings, ParsesKeysAndSkipsWhatIsWrong) {
  std::string problems;
  // The space after the first comma is accepted.
  auto s = w32mm::ParseLoopbackSettings("delay_ms=12.5, gain_db=-6,eq_hz=2000,eq_db=6,eq_q=0.7,noise_db=-90", &problems);
  EXPECT_EQ(problems, "");
  EXPECT_DOUBLE_EQ(s.delayMs, 12.5);
  EXPECT_DOUBLE_EQ(s.gainDb, -6);
  EXPECT_DOUBLE_EQ(s.eqHz, 2000);
  EXPECT_DOUBLE_EQ(s.eqDb, 6);
  EXPECT_DOUBLE_EQ(s.eqQ, 0.7);
  EXPECT_DOUBLE_EQ(s.noiseDb, -90);
  // A bad entry does not spoil the others: abc is no number and 99 is out of range, so both fields
  // stay 0, volume is not a known key, and the last delay_ms has no value. eq_q=2 among them is
  // still taken.
  s = w32mm::ParseLoopbackSettings("delay_ms=abc,volume=3,gain_db=99,eq_q=2,delay_ms", &problems);
  EXPECT_DOUBLE_EQ(s.delayMs, 0);
  EXPECT_DOUBLE_EQ(s.gainDb, 0);
  EXPECT_DOUBLE_EQ(s.eqQ, 2);
  EXPECT_NE(problems.find("volume"), std::string::npos);
  EXPECT_NE(problems.find("gain_db"), std::string::npos);
}

// A program source reaches the reference input as it is and the measured
// input through the system, with nothing played.
TEST(LoopbackSettings, ProgramSourceFeedsBothInputsThroughTheSystem) {
  std::string problems;
  // -6.0206 dB is a factor of 0.5, hence the comparison of left with 0.5 * right. Noise at -1000
  // dB is a factor of 1e-50, far under the tolerance.
  auto s = w32mm::ParseLoopbackSettings("source_db=-20,gain_db=-6.0206,noise_db=-1000", &problems);
  EXPECT_EQ(problems, "");
  EXPECT_DOUBLE_EQ(s.sourceDb, -20);
  w32mm::SystemUnderTest system(s, 48000);
  double power = 0;
  // One second of samples, over which the mean square comes within 0.2 dB of the level asked for.
  const int n = 48000;
  for (int i = 0; i < n; ++i) {
    double left = 0, right = 0;
    system.Process(0, 0, &left, &right);
    ASSERT_NEAR(left, 0.5 * right, 1e-6) << i;
    power += right * right;
  }
  EXPECT_NEAR(10 * std::log10(power / n), -20, 0.2);
  // Off by default.
  w32mm::SystemUnderTest quiet(w32mm::ParseLoopbackSettings("noise_db=-1000", &problems), 48000);
  // Starting from 1 shows that Process stores both outputs and does not merely leave them alone.
  double left = 1, right = 1;
  quiet.Process(0, 0, &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
}

// Silence passed in one block leaves the system exactly as frame by frame: a
// recording started afterwards hears the same samples, whether the silence
// ends before the system came to rest, just after, or long after it.
TEST(LoopbackSettings, SilencePassedInOneBlockMatchesFrameByFrame) {
  for (const char *settings : {"delay_ms=10,eq_db=6", "delay_ms=12.5", "delay_ms=0.03,eq_db=-9,eq_q=4"}) {
    // The delays above are 480, 600 and 1.44 frames. 7 silent frames end while sound is still
    // inside the two longer ones, 700 end after it has left them, and 144013 run long past that.
    for (size_t silence : {size_t(7), size_t(700), size_t(48000 * 3 + 13)}) {
      std::string problems;
      const auto s = w32mm::ParseLoopbackSettings(settings, &problems);
      w32mm::SystemUnderTest byFrame(s, 48000), byBlock(s, 48000);
      // Both systems hear the same sound first, so the silence starts from a filled delay line
      // and, where one is set, a ringing equaliser.
      for (int i = 0; i < 300; ++i) {
        const double played = std::sin(0.05 * i);
        byFrame.Pass(played);
        byBlock.Pass(played);
      }
      for (size_t i = 0; i < silence; ++i) byFrame.Pass(0);
      byBlock.PassSilence(silence);
      for (int i = 0; i < 2000; ++i) {
        const double played = i % 500 == 0 ? 1.0 : 0.0;
        double a[2], b[2];
        byFrame.Process(played, played, &a[0], &a[1]);
        byBlock.Process(played, played, &b[0], &b[1]);
        // No tolerance: the block path has to leave the same state, not one that sounds nearly the
        // same.
        ASSERT_EQ(a[0], b[0]) << settings << ", " << silence << " silent frames, frame " << i;
        ASSERT_EQ(a[1], b[1]) << settings << ", " << silence << " silent frames, frame " << i;
      }
    }
  }
}

// The simulated system delays by any fraction of a sample without colouring
// the signal: the measured input's response to a click is flat within 0.1 dB
// to 20 kHz at the system's gain, and with room for the interpolator (12.5 ms)
// its phase is the pure delay's; a delay shorter than the interpolator (0.5 ms,
// an all-pass) keeps the magnitude flat too.
TEST(LoopbackSettings, FractionalDelayIsFlatToTwentyKilohertz) {
  struct Case {
    const char *settings;
    bool linearPhase;
  };
  for (const Case &c : {Case{"delay_ms=12.5,gain_db=-6,noise_db=-1000", true},
                        Case{"delay_ms=0.5,gain_db=-6,noise_db=-1000", false}}) {
    std::string problems;
    const auto s = w32mm::ParseLoopbackSettings(c.settings, &problems);
    // In samples: 551.25 for 12.5 ms and 22.05 for 0.5 ms, both with a fraction.
    const double rate = 44100, delay = s.delayMs * rate / 1000;
    w32mm::SystemUnderTest system(s, uint32_t(rate));
    // Long enough to hold the click delayed by 551 samples and the tail after it.
    std::vector<double> response(4096);
    for (size_t i = 0; i < response.size(); ++i) {
      double right = 0;
      system.Process(i == 0 ? 1.0 : 0.0, 0, &response[i], &right);
    }
    for (double f = 20; f <= 20000; f *= 1.1) {
      std::complex<double> h = 0;
      // The Fourier sum of the response at the single frequency f, which need not fall on a bin of
      // a 4096-point transform.
      for (size_t i = 0; i < response.size(); ++i) h += response[i] * std::polar(1.0, -2 * M_PI * f * double(i) / rate);
      EXPECT_NEAR(20 * std::log10(std::abs(h)), -6, 0.1) << c.settings << " at " << f << " Hz";
      if (c.linearPhase) {
        // A pure delay of d samples has the phase -2 pi f d / rate. Adding that back leaves 0 up
        // to whole turns, which remainder takes out. At 20 Hz, 551.25 samples are a quarter turn.
        EXPECT_NEAR(std::remainder(std::arg(h) + 2 * M_PI * f * delay / rate, 2 * M_PI), 0, 0.002)
            << c.settings << " at " << f << " Hz";
      }
    }
  }
}

}  // namespace

namespace {

// A device that takes 16-bit PCM at 44100 and 48000 only, and only in the plain record.
BOOL OldCard(void *context, const W32WaveFormatInfo *f) {
  ++*static_cast<int *>(context);
  return !f->extensible && f->containerBits == 16 && (f->rate == 44100 || f->rate == 48000);
}

TEST(WaveDevices, QueryDevicesAnswerFormatQueriesOnly) {
  int asked = 0;
  // The device keeps the address of the local asked, so it has to be removed before the test
  // returns.
  W32WaveAddQueryDevice(TRUE, "Old card", &OldCard, &asked);
  const UINT id = waveInGetNumDevs() - 1;
  WAVEINCAPS caps;
  ASSERT_EQ(waveInGetDevCaps(id, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_STREQ(caps.szPname, "Old card");
  EXPECT_EQ(caps.dwFormats, DWORD(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16 | WAVE_FORMAT_48M16 | WAVE_FORMAT_48S16));
  auto ext = Extensible(48000, 2, 16);
  auto pcm = Pcm(48000, 2, 16);
  auto pcm32k = Pcm(32000, 2, 16);
  // Drops any calls made while the device was added or its capabilities were read, leaving one for
  // each of the three queries below.
  asked = 0;
  // Same rate and depth as the plain record that passes next; the extensible form alone is the
  // reason for the refusal.
  EXPECT_EQ(waveInOpen(nullptr, id, AsEx(&ext), 0, 0, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT);
  EXPECT_EQ(waveInOpen(nullptr, id, AsEx(&pcm), 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInOpen(nullptr, id, AsEx(&pcm32k), 0, 0, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT);
  EXPECT_EQ(asked, 3);
  HWAVEIN h = nullptr;
  // A real open fails even for a format the query accepted.
  EXPECT_EQ(waveInOpen(&h, id, AsEx(&pcm), 0, 0, 0), MMSYSERR_NODRIVER);
  W32WaveRemoveQueryDevices();
  EXPECT_EQ(waveInGetNumDevs(), id);
}

}  // namespace
