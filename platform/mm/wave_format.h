// A wave format record read into plain numbers, and the sample codec.
#pragma once

#include <cstddef>
#include <cstdint>

#include <win32/mm.h>

namespace w32mm {

struct PcmFormat {
  uint32_t rate = 0;
  uint16_t channels = 0;
  uint16_t containerBits = 0;  // 8, 16, 24 or 32
  uint16_t validBits = 0;      // <= containerBits; samples are left-justified
  uint16_t blockAlign = 0;     // channels * containerBits / 8
  bool isFloat = false;        // 32-bit IEEE float samples
  bool extensible = false;     // given as WAVE_FORMAT_EXTENSIBLE
};

// Reads a WAVE_FORMAT_PCM (16 bytes read, cbSize is not looked at), a
// WAVE_FORMAT_IEEE_FLOAT or a WAVE_FORMAT_EXTENSIBLE record. Checks that the
// record is consistent in itself: WAVERR_BADFORMAT for an unknown tag or
// sub-format, a container that is not 8/16/24/32 bits, a block align or byte
// rate that does not match, no channels or no rate.
MMRESULT ReadWaveFormat(const WAVEFORMATEX *format, PcmFormat *out);

// One frame's samples as doubles in [-1, 1) (full scale 1.0), channel by channel.
void DecodeFrame(const PcmFormat &format, const uint8_t *frame, double *samples);
// `frames` frames of a mono or stereo format as left and right doubles, one
// frame after the other; a mono frame on both.
void DecodeStereoFrames(const PcmFormat &format, const uint8_t *data, size_t frames, double *stereo);
// The inverse: rounds to the nearest code of the valid bits and clamps to the range.
void EncodeFrame(const PcmFormat &format, const double *samples, uint8_t *frame);
// The same for many frames of one format: what the format decides is worked out once.
class FrameEncoder {
 public:
  explicit FrameEncoder(const PcmFormat &format);
  void Encode(const double *samples, uint8_t *frame) const;
  // `frames` frames, frame i's samples at samples[i * stride], written one
  // after the other to `out`: the same bytes as Encode frame by frame.
  void EncodeFrames(const double *samples, size_t stride, size_t frames, uint8_t *out) const;
  // Every sample smaller than this in magnitude has the code of 0 (0 for float samples).
  double ZeroBelow() const { return float_ ? 0.0 : 0.5 / scale_; }

 private:
  template <int Bytes>
  void EncodeInts(const double *samples, size_t stride, size_t frames, uint8_t *out) const;
  int channels_, bytes_, justify_;
  bool float_;
  double scale_;  // full scale of the valid bits
};
// Fills `bytes` bytes with silence (0x80 for 8-bit, 0 otherwise).
void FillSilence(const PcmFormat &format, uint8_t *data, size_t bytes);

}  // namespace w32mm
