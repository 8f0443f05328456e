// Reading wave format records and converting samples to and from doubles.
#include "wave_format.h"

#include <cmath>
#include <cstring>

namespace w32mm {
namespace {

// Checks wave format records and converts samples between packed little-endian bytes and doubles.
// ReadWaveFormat fills a PcmFormat only if CheckLayout finds that its numbers agree; the decoders
// and FrameEncoder rely on that and do not check again. Integer samples wider than 8 bits pass
// through the top of a 32-bit word, which puts the sign in bit 31 whatever the container. The
// container size is a template parameter, so it is chosen once per call and not per sample in the
// bulk loops.
bool SameGuid(const GUID &a, const GUID &b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

bool GoodContainer(uint16_t bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

MMRESULT CheckLayout(const PcmFormat &f, const WAVEFORMATEX *format) {
  if (f.channels == 0 || f.rate == 0 || !GoodContainer(f.containerBits)) return WAVERR_BADFORMAT;
  if (f.validBits == 0 || f.validBits > f.containerBits) return WAVERR_BADFORMAT;
  if (f.isFloat && f.containerBits != 32) return WAVERR_BADFORMAT;
  // For 24-bit stereo this must be 2 * 3 = 6.
  if (format->nBlockAlign != f.channels * (f.containerBits / 8)) return WAVERR_BADFORMAT;
  // The product is taken in 64 bits, so a rate too large for the 32-bit field is refused instead
  // of matching after a wrap.
  if (format->nAvgBytesPerSec != uint64_t(f.rate) * format->nBlockAlign) return WAVERR_BADFORMAT;
  return MMSYSERR_NOERROR;
}

}  // namespace

// `*out` is written only on success.
MMRESULT ReadWaveFormat(const WAVEFORMATEX *format, PcmFormat *out) {
  if (format == nullptr) return MMSYSERR_INVALPARAM;
  PcmFormat f;
  f.rate = format->nSamplesPerSec;
  f.channels = format->nChannels;
  f.blockAlign = format->nBlockAlign;
  switch (format->wFormatTag) {
    case WAVE_FORMAT_PCM:
      // Only the 16 bytes of the classic PCM record are read here.
      f.containerBits = f.validBits = reinterpret_cast<const PCMWAVEFORMAT *>(format)->wBitsPerSample;
      break;
    case WAVE_FORMAT_IEEE_FLOAT:
      f.containerBits = f.validBits = format->wBitsPerSample;
      f.isFloat = true;
      break;
    case WAVE_FORMAT_EXTENSIBLE: {
      // cbSize must cover the 22 extra bytes before any extended field is read.
      if (format->cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)) return WAVERR_BADFORMAT;
      auto ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE *>(format);
      f.containerBits = format->wBitsPerSample;
      f.validBits = ext->Samples.wValidBitsPerSample;
      f.extensible = true;
      if (SameGuid(ext->SubFormat, KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)) {
        f.isFloat = true;
      } else if (!SameGuid(ext->SubFormat, KSDATAFORMAT_SUBTYPE_PCM)) {
        return WAVERR_BADFORMAT;
      }
      // The mask may name fewer speakers than there are channels, but not more: mask 3 with one
      // channel is refused.
      if (__builtin_popcount(ext->dwChannelMask) > f.channels) return WAVERR_BADFORMAT;
      break;
    }
    default:
      return WAVERR_BADFORMAT;
  }
  MMRESULT r = CheckLayout(f, format);
  if (r != MMSYSERR_NOERROR) return r;
  *out = f;
  return MMSYSERR_NOERROR;
}

namespace {

// One sample of a container of `Bytes` bytes (0: a float) as a double.
template <int Bytes>
inline double DecodeSample(const uint8_t *p) {
  if constexpr (Bytes == 0) {
    float x;
    std::memcpy(&x, p, 4);
    return x;
  } else if constexpr (Bytes == 1) {
    // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0.0 and 255 gives 0.9921875.
    return (int(p[0]) - 128) / 128.0;
  } else {
    // Assemble the little-endian code at the top of a 32-bit word.
    uint32_t word = 0;
    // The last byte always lands in bits 24 to 31. For 16 bits, the bytes 00 40 are shifted by 16
    // and 24, giving 0x40000000, which is 0.5 after the division.
    for (int i = 0; i < Bytes; ++i) word |= uint32_t(p[i]) << (8 * (4 - Bytes + i));
    return int32_t(word) / 2147483648.0;
  }
}

// Expects one or two channels: any count but 1 is read as two samples per frame.
template <int Bytes>
void DecodeStereo(const uint8_t *data, int channels, size_t frames, double *stereo) {
  constexpr int size = Bytes == 0 ? 4 : Bytes;
  for (size_t i = 0; i < frames; ++i, stereo += 2) {
    stereo[0] = DecodeSample<Bytes>(data);
    data += size;
    if (channels == 1) {
      stereo[1] = stereo[0];
    } else {
      stereo[1] = DecodeSample<Bytes>(data);
      data += size;
    }
  }
}

}  // namespace

void DecodeFrame(const PcmFormat &format, const uint8_t *frame, double *samples) {
  const int bytes = format.containerBits / 8;
  for (int c = 0; c < format.channels; ++c) {
    const uint8_t *p = frame + c * bytes;
    // Float is tested first because it shares the 32-bit container with integer samples.
    samples[c] = format.isFloat ? DecodeSample<0>(p)
                 : bytes == 1   ? DecodeSample<1>(p)
                 : bytes == 2   ? DecodeSample<2>(p)
                 : bytes == 3   ? DecodeSample<3>(p)
                                : DecodeSample<4>(p);
  }
}

void DecodeStereoFrames(const PcmFormat &format, const uint8_t *data, size_t frames, double *stereo) {
  const int channels = format.channels;
  if (format.isFloat) return DecodeStereo<0>(data, channels, frames, stereo);
  switch (format.containerBits / 8) {
    case 1: return DecodeStereo<1>(data, channels, frames, stereo);
    case 2: return DecodeStereo<2>(data, channels, frames, stereo);
    case 3: return DecodeStereo<3>(data, channels, frames, stereo);
    default: return DecodeStereo<4>(data, channels, frames, stereo);
  }
}

// With 20 valid bits, justify_ is 12 and scale_ is 2^19 = 524288.
FrameEncoder::FrameEncoder(const PcmFormat &format)
    : channels_(format.channels),
      bytes_(format.containerBits / 8),
      justify_(32 - format.validBits),
      float_(format.isFloat) {
  // Full scale of the valid bits: a power of two, by a shift where it fits.
  const int shift = format.validBits - 1;
  scale_ = shift >= 0 && shift < 63 ? double(uint64_t(1) << shift) : std::ldexp(1.0, shift);
}

namespace {

// The nearest integer, halves to even: what nearbyint gives in the default
// rounding mode, by the addition of 2^52 that leaves no fraction bits.
inline double NearestInteger(double v) {
  const double kNoFraction = 4503599627370496.0;  // 2^52
  const double a = std::fabs(v);
  // Doubles of 2^52 and more have no fraction and are returned as they are. The sum rounds away
  // the fraction, so 2.5 gives 2 and 3.5 gives 4, and copysign puts the sign back. Compiler
  // options that let floating-point sums be reordered would cancel the two steps and break this.
  return a < kNoFraction ? std::copysign((a + kNoFraction) - kNoFraction, v) : v;
}

// A sample rounded to the valid bits and clamped: the code as a number.
inline double SampleCode(double v, double scale) {
  // NaN fails both range checks below, and converting it to an integer is undefined, so it becomes
  // silence first.
  if (std::isnan(v)) v = 0;
  double code = NearestInteger(v * scale);
  // The range is lopsided: at 16 bits, 1.0 scales to 32768 and is clamped to 32767, while -1.0
  // reaches -32768 exactly.
  if (code > scale - 1) code = scale - 1;
  if (code < -scale) code = -scale;
  return code;
}

// The code left-justified in the container, its bytes little-endian.
template <int Bytes>
inline void PutCode(double code, int justify, uint8_t *p) {
  if constexpr (Bytes == 1) {
    p[0] = uint8_t(int(code) + 128);
  } else {
    // Going through int64_t keeps the two's complement bits of negative codes. Code 1 with 20
    // valid bits in 24 becomes 1 << 12 = 0x1000, written as 10 00 00.
    const uint32_t word = uint32_t(int64_t(code)) << justify;
    for (int i = 0; i < Bytes; ++i) p[i] = uint8_t(word >> (8 * (4 - Bytes + i)));
  }
}

}  // namespace

void FrameEncoder::Encode(const double *samples, uint8_t *frame) const { EncodeFrames(samples, 0, 1, frame); }

template <int Bytes>
void FrameEncoder::EncodeInts(const double *samples, size_t stride, size_t frames, uint8_t *out) const {
  // Copies: the bytes written below could alias the members.
  const int channels = channels_, justify = justify_;
  const double scale = scale_;
  // `stride` counts doubles from one frame's start to the next, so it may exceed the channel
  // count; the output is packed without gaps.
  for (size_t i = 0; i < frames; ++i, samples += stride)
    for (int c = 0; c < channels; ++c, out += Bytes) PutCode<Bytes>(SampleCode(samples[c], scale), justify, out);
}

void FrameEncoder::EncodeFrames(const double *samples, size_t stride, size_t frames, uint8_t *out) const {
  if (float_) {
    const int channels = channels_;
    for (size_t i = 0; i < frames; ++i, samples += stride)
      for (int c = 0; c < channels; ++c, out += 4) {
        // Float samples are not clamped: values beyond full scale are kept, and only NaN is
        // replaced.
        const float x = std::isnan(samples[c]) ? 0.0f : float(samples[c]);
        std::memcpy(out, &x, 4);
      }
    return;
  }
  switch (bytes_) {
    case 1: EncodeInts<1>(samples, stride, frames, out); break;
    case 2: EncodeInts<2>(samples, stride, frames, out); break;
    case 3: EncodeInts<3>(samples, stride, frames, out); break;
    default: EncodeInts<4>(samples, stride, frames, out); break;
  }
}

// Works out the encoder anew on each call, so loops over many frames should hold a FrameEncoder.
void EncodeFrame(const PcmFormat &format, const double *samples, uint8_t *frame) {
  FrameEncoder(format).Encode(samples, frame);
}

void FillSilence(const PcmFormat &format, uint8_t *data, size_t bytes) {
  // 0x80 is the middle of the unsigned 8-bit range; zero bytes are 0.0 in the signed and float
  // formats.
  std::memset(data, format.containerBits == 8 && !format.isFloat ? 0x80 : 0, bytes);
}

}  // namespace w32mm
