/*
 * Pins down the wave format record and the sample conversions built on it. Each test has
 * makeWaveFormat fill an AudioFormat, whose container size and block alignment then steer how the
 * decoder, encoder, peak meter and cursor step through raw bytes. Expected values are exact
 * integers, which doubles hold without loss, so nearly all comparisons use plain equality.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pcm_format.h"

TEST(PcmFormat, ExtensibleRecordAndItsPlainForm) {
  AudioFormat f;
  makeWaveFormat(44100, 2, 20, &f);
  EXPECT_EQ(f.FormatTag(), 0xFFFE);
  EXPECT_EQ(f.Channels(), 2);
  EXPECT_EQ(f.SampleRate(), 44100u);
  // 20 valid bits are stored in a 3-byte container, so a stereo frame takes 6 bytes and a second
  // 44100 · 6 = 264600.
  EXPECT_EQ(f.ContainerBits(), 24);
  EXPECT_EQ(f.BlockAlign(), 6);
  EXPECT_EQ(f.AvgBytesPerSec(), 264600u);
  EXPECT_EQ(f.ExtensionSize(), 22);
  EXPECT_EQ(f.ValidBits(), 20);
  EXPECT_EQ(f.ChannelMask(), 3u);
  const uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  EXPECT_EQ(std::memcmp(f.bytes + 24, pcmGuid, 16), 0);
  EXPECT_EQ(bytesPerSample(&f), 3);

  toPlainPcmFormat(&f);
  EXPECT_EQ(f.FormatTag(), 1);
  // The plain record has no field for valid bits, so the 20 moves into the bits field while the
  // block alignment still reflects 3-byte samples. That keeps enough to rebuild the extensible
  // record below.
  EXPECT_EQ(f.ContainerBits(), 20);
  EXPECT_EQ(f.BlockAlign(), 6);
  for (int i = 16; i < 40; ++i) EXPECT_EQ(f.bytes[i], 0) << i;

  AudioFormat again = f;
  toPlainPcmFormat(&again);  // a plain record stays as it is
  EXPECT_EQ(std::memcmp(again.bytes, f.bytes, 40), 0);

  // Rebuilt as extensible from rate, channels and the 20 bits per sample.
  refreshWaveFormat(&f);
  AudioFormat expected;
  makeWaveFormat(44100, 2, 20, &expected);
  EXPECT_EQ(std::memcmp(f.bytes, expected.bytes, 40), 0);

  makeWaveFormat(22050, 1, 16, &f);
  EXPECT_EQ(f.BlockAlign(), 2);
  EXPECT_EQ(f.ChannelMask(), 1u);
  makeWaveFormat(8000, 0, 16, &f);
  EXPECT_EQ(f.ChannelMask(), 0u);
}

TEST(PcmFormat, FullScaleCodes) {
  struct Case { int bits; int32_t full; };
  // Codes between 16 and 24 bits are left-justified in 24: for 18 bits, (2^17 - 1) · 64 =
  // 0x7FFFC0. The negative counterpart is the bitwise complement, which equals -full - 1.
  for (Case c : {Case{16, 0x7FFF}, Case{18, 0x7FFFC0}, Case{20, 0x7FFFF0}, Case{24, 0x7FFFFF}, Case{8, 127}}) {
    EXPECT_EQ(fullScaleCode(c.bits), c.full) << c.bits;
    EXPECT_EQ(negFullScaleCode(c.bits), ~c.full) << c.bits;
  }
  EXPECT_EQ(negFullScaleCode(16), -32768);
  // The tolerance admits both 20·log10(32767) = 90.3087 and 20·log10(32768) = 90.3090.
  EXPECT_NEAR(fullScaleDb(16), 90.309, 0.0005);
}

TEST(PcmFormat, DecodesEachContainer) {
  AudioFormat f8, f16, f24, f20, f32;
  makeWaveFormat(48000, 1, 8, &f8);
  makeWaveFormat(48000, 1, 32, &f32);
  makeWaveFormat(48000, 1, 16, &f16);
  makeWaveFormat(48000, 1, 24, &f24);
  makeWaveFormat(48000, 1, 20, &f20);
  struct Case { const AudioFormat* f; std::vector<uint8_t> bytes; double value; };
  // 8-bit samples are unsigned with silence at 128; the wider ones are signed and little-endian,
  // so the top bit of the last byte must be sign-extended.
  const Case cases[] = {
      {&f8, {0}, -128.0},           {&f8, {255}, 127.0},          {&f8, {128}, 0.0},
      {&f16, {0x00, 0x80}, -32768}, {&f16, {0xFF, 0x7F}, 32767},  {&f16, {0xFE, 0xFF}, -2},
      {&f24, {0xFF, 0xFF, 0x7F}, 8388607.0}, {&f24, {0x00, 0x00, 0x80}, -8388608.0},
      {&f20, {0xF0, 0xFF, 0x7F}, 0x7FFFF0},  // 20 bits left-justified: codes step by 16
      {&f32, {0x01, 0x00, 0x00, 0x80}, -2147483647.0}, {&f32, {0xFF, 0xFF, 0xFF, 0x7F}, 2147483647.0},
  };
  for (const Case& c : cases) {
    double out = 0;
    pcmToDoubles(c.bytes.data(), nullptr, &out, nullptr, 1, c.f);
    EXPECT_EQ(out, c.value);
  }
}

TEST(PcmFormat, StereoRoundTripAndTruncation) {
  for (int bits : {8, 16, 24}) {
    AudioFormat f;
    makeWaveFormat(48000, 2, uint16_t(bits), &f);
    const int32_t full = fullScaleCode(bits);
    // The values fit even the 8-bit range of -128 to 127. The negative fractions tell truncation
    // from flooring: -1.7 must come back as -1, not -2.
    const double left[] = {0.0, -1.7, 1.7, double(full), double(~full)};
    const double right[] = {5.0, -5.9, 100.2, double(-full), 3.0};
    std::vector<uint8_t> pcm(5 * f.BlockAlign(), 0xEE);
    doublesToPcm(pcm.data(), left, right, 5, &f);
    double l[5], r[5];
    // Channel 1 is read by starting one sample further in; both pointers then advance by whole
    // frames.
    pcmToDoubles(pcm.data(), pcm.data() + bytesPerSample(&f), l, r, 5, &f);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(l[i], double(int32_t(left[i]))) << bits << " " << i;  // truncated toward zero
      EXPECT_EQ(r[i], double(int32_t(right[i]))) << bits << " " << i;
    }
    // Channel 0 alone leaves channel 1's bytes untouched.
    std::vector<uint8_t> mono(f.BlockAlign(), 0xEE);
    doublesToPcm(mono.data(), left + 1, nullptr, 1, &f);
    for (int b = bytesPerSample(&f); b < f.BlockAlign(); ++b) EXPECT_EQ(mono[b], 0xEE);
  }
}

TEST(PcmFormat, PeaksPerChannelWithOwnOffsetAndClipping) {
  AudioFormat f16;
  makeWaveFormat(48000, 2, 16, &f16);
  const int16_t samples[] = {100, -3000, -200, 1000, 50, 0};
  int32_t p0 = -1, p1 = -1;
  // Each channel's offset is subtracted before the absolute value is taken, so the largest raw
  // sample need not decide the peak.
  const int32_t dc[2] = {10, -20};
  pcmPeaks(reinterpret_cast<const uint8_t*>(samples), &p0, &p1, 3, &f16, dc);
  EXPECT_EQ(p0, 210);   // |-200 - 10|
  EXPECT_EQ(p1, 2980);  // |-3000 + 20|

  const int16_t clip[] = {-32768, 5};
  pcmPeaks(reinterpret_cast<const uint8_t*>(clip), &p0, &p1, 1, &f16, dc);
  // Less its offset, the sample would measure 32778, beyond full scale; the peak is reported as
  // 32767.
  EXPECT_EQ(p0, 32767);
  EXPECT_EQ(p1, 25);

  AudioFormat f8;
  makeWaveFormat(48000, 2, 8, &f8);
  const uint8_t bytes8[] = {128 + 20, 128 - 40, 128 - 5, 128 + 1};
  const int32_t dc8[2] = {-3, 4};
  pcmPeaks(bytes8, &p0, &p1, 2, &f8, dc8);
  // Relative to 128, channel 0 holds 20 and -5, giving |20 + 3| = 23; channel 1 holds -40 and 1,
  // giving |-40 - 4| = 44.
  EXPECT_EQ(p0, 23);
  EXPECT_EQ(p1, 44);

  AudioFormat mono;
  makeWaveFormat(48000, 1, 16, &mono);
  // Preset to -1 to show that a mono format writes 0 to the second peak rather than skipping it.
  p1 = -1;
  pcmPeaks(reinterpret_cast<const uint8_t*>(samples), &p0, &p1, 2, &mono, dc);
  EXPECT_EQ(p0, 3010);
  EXPECT_EQ(p1, 0);
}

TEST(PcmFormat, CursorReadsOneChannel) {
  AudioFormat f;
  makeWaveFormat(48000, 2, 24, &f);
  std::vector<uint8_t> pcm(4 * 6);
  const double left[] = {1, 2, 3, 4}, right[] = {-10, -20, -30, -40};
  doublesToPcm(pcm.data(), left, right, 4, &f);
  SampleCursor cursor;
  cursor.attach(&f, pcm.data());
  // Channel 1 of frame 1 starts at byte 6 + 3 = 9, and each further sample lies 6 bytes on.
  cursor.seek(1, 1);
  double out[2];
  readChannelSamples(&cursor, out, 2);
  EXPECT_EQ(out[0], -20);
  EXPECT_EQ(out[1], -30);
  readChannelSamples(&cursor, out, 1);  // the position advanced
  EXPECT_EQ(out[0], -40);
}

TEST(PcmFormat, SaturatedGeneratorSamplesDoNotWrap) {
  AudioFormat f;
  makeWaveFormat(48000, 1, 16, &f);
  double v[] = {32768.0, 65000.0, -32769.0, 1234.5, -32768.0};
  // Saturation has to come before the encoding: 32768 stored in 16 bits would otherwise wrap to
  // -32768. In-range values pass through unchanged, and 1234.5 loses its fraction only in
  // doublesToPcm.
  saturateToCodeRange(v, 5, 16);
  uint8_t pcm[10];
  doublesToPcm(pcm, v, nullptr, 5, &f);
  double back[5];
  pcmToDoubles(pcm, nullptr, back, nullptr, 5, &f);
  const double expected[] = {32767, 32767, -32768, 1234, -32768};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back[i], expected[i]) << i;
}
