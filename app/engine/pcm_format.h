// The audio format record and the PCM sample helpers shared by every part of
// the engine that touches sample data.
#pragma once

#include <cstddef>
#include <cstdint>

// The 40-byte extensible wave format record, little-endian and packed:
//   0 u16 format tag, 2 u16 channels, 4 u32 sample rate, 8 u32 average bytes per
//   second, 12 u16 block align, 14 u16 container bits, 16 u16 extension size,
//   18 u16 valid bits, 20 u32 channel mask, 24 16-byte sub-format identifier.
// Its plain PCM form has tag 1 and bytes 16 to 39 zero; the first 16 bytes are
// then the classic PCM format header.
struct AudioFormat {
  uint8_t bytes[40];

  uint16_t FormatTag() const { return Get16(0); }
  uint16_t Channels() const { return Get16(2); }
  uint32_t SampleRate() const { return Get32(4); }
  uint32_t AvgBytesPerSec() const { return Get32(8); }
  uint16_t BlockAlign() const { return Get16(12); }
  uint16_t ContainerBits() const { return Get16(14); }
  uint16_t ExtensionSize() const { return Get16(16); }
  uint16_t ValidBits() const { return Get16(18); }
  uint32_t ChannelMask() const { return Get32(20); }

  uint16_t Get16(size_t at) const { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); }
  uint32_t Get32(size_t at) const {
    return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
           (uint32_t(bytes[at + 3]) << 24);
  }
  void Set16(size_t at, uint16_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
  }
  void Set32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
  }
};
static_assert(sizeof(AudioFormat) == 40);

constexpr uint16_t kFormatTagPcm = 1;
constexpr uint16_t kFormatTagExtensible = 0xFFFE;

// Fills the record as an extensible PCM format of the given rate, channels and bits.
void makeWaveFormat(uint32_t rate, uint16_t channels, uint16_t bits, AudioFormat* out);
// A plain PCM record is rebuilt in place as extensible from its rate, channels and bits.
void refreshWaveFormat(AudioFormat* format);
// An extensible record becomes plain PCM in place (tag 1, bits = valid bits, tail zero).
void toPlainPcmFormat(AudioFormat* format);
// Whether a record (either form) describes PCM: tag 1, or the extensible tag
// with the PCM sub-format (not floating point, mu-law, A-law or compressed).
bool isPcmFormat(const AudioFormat& format);
// Container bytes per sample: the offset of channel 1 within a frame.
int bytesPerSample(const AudioFormat* format);

// Largest positive sample code of a bit depth, its bitwise complement (the most
// negative code) and the level of the most negative code in dB.
int32_t fullScaleCode(int bits);
int32_t negFullScaleCode(int bits);
double fullScaleDb(int bits);

// Decodes one sample at p by the record's valid bits into its integer code:
// 8 bits unsigned, 16 bits, 18 to 24 bits in three bytes, 32 bits in four.
int32_t decodeSample(const uint8_t* p, const AudioFormat* format);

// Interleaved PCM to separate channels of doubles (integer codes, no scaling).
// A missing source or destination skips that channel.
void pcmToDoubles(const uint8_t* src0, const uint8_t* src1, double* dst0, double* dst1, int count,
                  const AudioFormat* format);
// The inverse: each value truncated toward zero; the low bits of the code are
// written (values outside the code range wrap, callers keep them in range).
void doublesToPcm(uint8_t* dst, const double* src0, const double* src1, int count,
                  const AudioFormat* format);
// Limits n values to the code range [negFullScaleCode(bits), fullScaleCode(bits)]
// of a bit depth, so that a signal at or above full scale saturates instead of
// wrapping to the opposite sign in doublesToPcm. Values in range are unchanged.
void saturateToCodeRange(double* values, int n, int bits);

// Peak magnitude per channel of count frames, full-scale code on clipping.
void pcmPeaks(const uint8_t* src, int32_t* peak0, int32_t* peak1, int count,
              const AudioFormat* format, const int32_t dcOffsets[2]);

// A format record with a read position over a PCM buffer.
class SampleCursor {
 public:
  SampleCursor();
  void attach(const AudioFormat* format, const uint8_t* data);
  void seek(long frame, int channel);
  const AudioFormat& format() const { return m_format; }
  const uint8_t* position() const { return m_pos; }

 private:
  friend void readChannelSamples(SampleCursor* reader, double* dst, int count);
  AudioFormat m_format;
  const uint8_t* m_start;
  const uint8_t* m_pos;
  int m_flag;
};

// Reads count values of one channel from the cursor's position; the position advances.
void readChannelSamples(SampleCursor* reader, double* dst, int count);
