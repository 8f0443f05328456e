/*
 * Builds and converts wave format records and moves samples between packed PCM bytes and integer
 * codes. The byte layout of a sample follows from the valid bits and the distance between frames
 * from the block align, so both fields have to agree with the data. A plain PCM record has zero
 * valid bits and must go through refreshWaveFormat before its samples are handled. SampleCursor
 * joins a record to a read position, which readChannelSamples decodes from and moves on.
 */
#include "pcm_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// {00000001-0000-0010-8000-00AA00389B71} as stored: Data1..Data3 little-endian.
const uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

void writeCode(uint8_t* p, int32_t code, int validBits) {
  if (validBits == 16) {
    p[0] = uint8_t(code);
    p[1] = uint8_t(code >> 8);
  } else if (validBits < 16) {
    // Codes below 16 bits are stored unsigned around a midpoint: with 8 bits, -128 becomes 0, 0
    // becomes 128 and 127 becomes 255.
    p[0] = uint8_t((1 << (validBits - 1)) + code);
  } else {
    p[0] = uint8_t(code);
    p[1] = uint8_t(code >> 8);
    p[2] = uint8_t(code >> 16);
    if (validBits > 24) p[3] = uint8_t(code >> 24);
  }
}

}  // namespace

void makeWaveFormat(uint32_t rate, uint16_t channels, uint16_t bits, AudioFormat* out) {
  std::memset(out->bytes, 0, sizeof out->bytes);
  // Bits are rounded up to whole bytes: 20 bits take 3 bytes, so a stereo frame has 6 bytes, the
  // container is 24 bits and 48000 Hz gives 288000 bytes per second.
  const uint16_t blockAlign = uint16_t(channels * ((bits + 7) / 8));
  out->Set16(0, kFormatTagExtensible);
  out->Set16(2, channels);
  out->Set32(4, rate);
  out->Set32(8, uint32_t(blockAlign) * rate);
  out->Set16(12, blockAlign);
  out->Set16(14, uint16_t((bits + 7) / 8 * 8));
  // The extension size counts the bytes after this field: 40 - 18 = 22.
  out->Set16(16, 22);
  out->Set16(18, bits);
  out->Set32(20, channels >= 2 ? 3u : channels == 1 ? 1u : 0u);
  std::memcpy(out->bytes + 24, kPcmSubFormat, sizeof kPcmSubFormat);
}

// The record is source and target at once. This works because the three arguments are read out
// before makeWaveFormat clears the bytes. An extensible record is left as it is.
void refreshWaveFormat(AudioFormat* format) {
  if (format->FormatTag() == kFormatTagPcm)
    makeWaveFormat(format->SampleRate(), format->Channels(), format->ContainerBits(), format);
}

void toPlainPcmFormat(AudioFormat* format) {
  if (format->FormatTag() != kFormatTagExtensible) return;
  // Has to be read before the tail is cleared, since the valid bits lie at offset 18 inside it.
  // Block align is kept, so 20-bit samples still take 3 bytes each.
  const uint16_t valid = format->ValidBits();
  format->Set16(0, kFormatTagPcm);
  format->Set16(14, valid);
  std::memset(format->bytes + 16, 0, 24);
}

bool isPcmFormat(const AudioFormat& format) {
  if (format.FormatTag() == kFormatTagPcm) return true;
  return format.FormatTag() == kFormatTagExtensible &&
         std::memcmp(format.bytes + 24, kPcmSubFormat, sizeof kPcmSubFormat) == 0;
}

int bytesPerSample(const AudioFormat* format) { return format->ContainerBits() / 8; }

int32_t fullScaleCode(int bits) {
  switch (bits) {
    case 16: return 0x7FFF;
    case 18: return 0x7FFFC0;
    case 20: return 0x7FFFF0;
    case 24: return 0x7FFFFF;
    case 32: return 0x7FFFFFFF;
    // Other depths follow 2^(bits - 1) - 1, so 8 gives 127. A depth outside 1 to 32 gives 0.
    default: return bits >= 1 && bits <= 31 ? int32_t((1u << (bits - 1)) - 1) : 0;
  }
}

int32_t negFullScaleCode(int bits) { return ~fullScaleCode(bits); }

// The code is negated as a double because the 32-bit minimum has no positive int32_t counterpart.
// 16 bits give 20 * log10(32768), about 90.3 dB.
double fullScaleDb(int bits) { return 20.0 * std::log10(-double(negFullScaleCode(bits))); }

namespace {

// The sample codes by valid bits: 8 bits unsigned, 16 bits, 18 to 24 bits in
// three bytes, 32 bits in four.
enum class Width { kByte, kShort, kThree, kFour };

Width widthOf(int valid) {
  return valid == 16 ? Width::kShort : valid < 16 ? Width::kByte : valid > 24 ? Width::kFour : Width::kThree;
}

template <Width kWidth>
inline int32_t decodeAs(const uint8_t* p, int valid) {
  if constexpr (kWidth == Width::kShort) {
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
  } else if constexpr (kWidth == Width::kByte) {
    return int32_t(p[0]) - (1 << (valid - 1));
  } else if constexpr (kWidth == Width::kFour) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
  } else {
    uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    // Copies the sign bit of the 24-bit code into the top byte: 0xFFFFFF becomes 0xFFFFFFFF, which
    // is -1.
    if (v & 0x800000u) v |= 0xFF000000u;
    return int32_t(v);
  }
}

// One channel's count samples, step bytes apart, as codes in doubles.
template <Width kWidth>
void decodeChannel(const uint8_t* src, double* dst, int count, int step, int valid) {
  for (int i = 0; i < count; ++i) dst[i] = decodeAs<kWidth>(src + size_t(i) * step, valid);
}

// Chooses the sample width once per channel, so that the loop in the template runs without a test
// for each sample.
void decodeChannel(const uint8_t* src, double* dst, int count, int step, int valid) {
  switch (widthOf(valid)) {
    case Width::kByte:
      return decodeChannel<Width::kByte>(src, dst, count, step, valid);
    case Width::kShort:
      return decodeChannel<Width::kShort>(src, dst, count, step, valid);
    case Width::kThree:
      return decodeChannel<Width::kThree>(src, dst, count, step, valid);
    case Width::kFour:
      return decodeChannel<Width::kFour>(src, dst, count, step, valid);
  }
}

}  // namespace

int32_t decodeSample(const uint8_t* p, const AudioFormat* format) {
  const int valid = format->ValidBits();
  switch (widthOf(valid)) {
    case Width::kByte:
      return decodeAs<Width::kByte>(p, valid);
    case Width::kShort:
      return decodeAs<Width::kShort>(p, valid);
    case Width::kThree:
      return decodeAs<Width::kThree>(p, valid);
    case Width::kFour:
      break;
  }
  return decodeAs<Width::kFour>(p, valid);
}

// Both sources point at the first sample of their own channel, so the caller adds bytesPerSample
// to get src1. Channel 1 is converted for records of exactly two channels; otherwise dst1 stays
// untouched.
void pcmToDoubles(const uint8_t* src0, const uint8_t* src1, double* dst0, double* dst1, int count,
                  const AudioFormat* format) {
  const int step = format->BlockAlign();
  const int valid = format->ValidBits();
  if (src0 && dst0) decodeChannel(src0, dst0, count, step, valid);
  if (format->Channels() == 2 && src1 && dst1) decodeChannel(src1, dst1, count, step, valid);
}

void doublesToPcm(uint8_t* dst, const double* src0, const double* src1, int count,
                  const AudioFormat* format) {
  const int step = format->BlockAlign();
  const int valid = format->ValidBits();
  const bool second = format->Channels() == 2 && src1;
  // Half a stereo frame is the place of channel 1. Here the offset is added inside, unlike in
  // pcmToDoubles.
  const int offset1 = step / 2;
  for (int i = 0; i < count; ++i) {
    uint8_t* frame = dst + size_t(i) * step;
    // Truncation toward zero through a 64-bit integer, so that an out-of-range
    // value wraps in the written bits instead of being undefined.
    if (src0) writeCode(frame, int32_t(int64_t(src0[i])), valid);
    if (second) writeCode(frame + offset1, int32_t(int64_t(src1[i])), valid);
  }
}

// Run this before doublesToPcm when values may exceed the range: at 16 bits 40000 becomes 32767,
// where the bare low bits would read back as -25536.
void saturateToCodeRange(double* values, int n, int bits) {
  const double hi = fullScaleCode(bits), lo = negFullScaleCode(bits);
  for (int i = 0; i < n; ++i) values[i] = std::clamp(values[i], lo, hi);
}

void pcmPeaks(const uint8_t* src, int32_t* peak0, int32_t* peak1, int count,
              const AudioFormat* format, const int32_t dcOffsets[2]) {
  const int step = format->BlockAlign();
  const int valid = format->ValidBits();
  const int channels = format->Channels() >= 2 ? 2 : 1;
  const int32_t full = fullScaleCode(valid);
  const int width = bytesPerSample(format);
  int32_t peak[2] = {0, 0};
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < channels; ++c) {
      const int32_t s = decodeSample(src + size_t(i) * step + size_t(c) * width, format);
      int32_t value;
      // Clipping is judged on the raw code, before the DC offset is taken off, so that an offset
      // cannot hide it. The 64-bit magnitude also covers the most negative 32-bit code, which has
      // no int32_t absolute value.
      if (std::llabs(int64_t(s)) >= full) {
        value = full;
      } else if (valid == 16) {
        value = std::abs(int32_t(int16_t(uint16_t(s - dcOffsets[c]))));
      } else {
        // The difference can leave the 32-bit range: 2000000000 less an offset of -1000000000 is
        // 3000000000, which is held at INT32_MAX.
        value = int32_t(std::min<int64_t>(std::llabs(int64_t(s) - dcOffsets[c]), INT32_MAX));
      }
      if (value > peak[c]) peak[c] = value;
    }
  }
  if (peak0) *peak0 = peak[0];
  if (peak1) *peak1 = peak[1];
}

SampleCursor::SampleCursor() : m_format{}, m_start(nullptr), m_pos(nullptr), m_flag(1) {}

// The format is copied but the sample data is borrowed, so the buffer must outlive the cursor's
// use. Reading starts at frame 0, channel 0.
void SampleCursor::attach(const AudioFormat* format, const uint8_t* data) {
  m_format = *format;
  m_start = data;
  m_pos = data;
}

// Counts from the start of the buffer, not from the current position: in 24-bit stereo, frame 10
// of channel 1 lies at 10 * 6 + 3 = 63 bytes. The caller keeps the target inside the buffer.
void SampleCursor::seek(long frame, int channel) {
  m_pos = m_start + frame * m_format.BlockAlign() + channel * (m_format.ContainerBits() / 8);
}

void readChannelSamples(SampleCursor* reader, double* dst, int count) {
  const int step = reader->m_format.BlockAlign();
  for (int i = 0; i < count; ++i) {
    dst[i] = decodeSample(reader->m_pos, &reader->m_format);
    // A whole frame is stepped over, so the cursor stays on its channel and the next call
    // continues where this one ended.
    reader->m_pos += step;
  }
}
