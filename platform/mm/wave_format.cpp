// Reading wave format records and converting samples to and from doubles.
#include "wave_format.h"

#include <cmath>
#include <cstring>

namespace w32mm {
namespace {

bool SameGuid(const GUID &a, const GUID &b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

bool GoodContainer(uint16_t bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

MMRESULT CheckLayout(const PcmFormat &f, const WAVEFORMATEX *format) {
  if (f.channels == 0 || f.rate == 0 || !GoodContainer(f.containerBits)) return WAVERR_BADFORMAT;
  if (f.validBits == 0 || f.validBits > f.containerBits) return WAVERR_BADFORMAT;
  if (f.isFloat && f.containerBits != 32) return WAVERR_BADFORMAT;
  if (format->nBlockAlign != f.channels * (f.containerBits / 8)) return WAVERR_BADFORMAT;
  if (format->nAvgBytesPerSec != uint64_t(f.rate) * format->nBlockAlign) return WAVERR_BADFORMAT;
  return MMSYSERR_NOERROR;
}

}  // namespace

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

void DecodeFrame(const PcmFormat &format, const uint8_t *frame, double *samples) {
  const int bytes = format.containerBits / 8;
  for (int c = 0; c < format.channels; ++c) {
    const uint8_t *p = frame + c * bytes;
    double v;
    if (format.isFloat) {
      float x;
      std::memcpy(&x, p, 4);
      v = x;
    } else if (bytes == 1) {
      v = (int(p[0]) - 128) / 128.0;
    } else {
      // Assemble the little-endian code at the top of a 32-bit word.
      uint32_t word = 0;
      for (int i = 0; i < bytes; ++i) word |= uint32_t(p[i]) << (8 * (4 - bytes + i));
      v = int32_t(word) / 2147483648.0;
    }
    samples[c] = v;
  }
}

FrameEncoder::FrameEncoder(const PcmFormat &format)
    : channels_(format.channels),
      bytes_(format.containerBits / 8),
      justify_(32 - format.validBits),
      float_(format.isFloat) {
  // Full scale of the valid bits: a power of two, by a shift where it fits.
  const int shift = format.validBits - 1;
  scale_ = shift >= 0 && shift < 63 ? double(uint64_t(1) << shift) : std::ldexp(1.0, shift);
}

void FrameEncoder::Encode(const double *samples, uint8_t *frame) const {
  // Copies: the bytes written below could alias the members.
  const int channels = channels_, bytes = bytes_, justify = justify_;
  const double scale = scale_;
  for (int c = 0; c < channels; ++c) {
    uint8_t *p = frame + c * bytes;
    double v = samples[c];
    if (std::isnan(v)) v = 0;
    if (float_) {
      float x = float(v);
      std::memcpy(p, &x, 4);
      continue;
    }
    // Round to the valid bits, clamp, and left-justify in the container.
    double code = std::nearbyint(v * scale);
    if (code > scale - 1) code = scale - 1;
    if (code < -scale) code = -scale;
    if (bytes == 1) {
      p[0] = uint8_t(int(code) + 128);
      continue;
    }
    const uint32_t word = uint32_t(int64_t(code)) << justify;
    if (bytes == 2) {
      p[0] = uint8_t(word >> 16);
      p[1] = uint8_t(word >> 24);
      continue;
    }
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(word >> (8 * (4 - bytes + i)));
  }
}

void EncodeFrame(const PcmFormat &format, const double *samples, uint8_t *frame) {
  FrameEncoder(format).Encode(samples, frame);
}

void FillSilence(const PcmFormat &format, uint8_t *data, size_t bytes) {
  std::memset(data, format.containerBits == 8 && !format.isFloat ? 0x80 : 0, bytes);
}

}  // namespace w32mm
