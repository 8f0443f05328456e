/*
 * Builds the whole output image in memory from a mono wave file and writes it in one call. The
 * headers and chunks are appended in file order through a small byte writer, and the file header
 * is then laid over its placeholder once the position of the samples is known. The output is
 * created last, so a wave file that is refused leaves an existing output untouched.
 */
#include "bir_export.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <win32/windows.h>

#include "engine_log.h"
#include "safe_log.h"
#include "wave_file.h"

namespace {

// Little-endian fields into a byte image.
class Bytes {
 public:
  void tag(const char* four) { bytes.insert(bytes.end(), four, four + 4); }
  void u8(uint8_t v) { bytes.push_back(v); }
  // Low byte first whatever the machine's own order: 0x1234 is stored as 34 12. The 32-bit and
  // float fields are built on this.
  void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
  void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  std::vector<uint8_t> bytes;
};

// The fields must add up to kBirHeaderBytes, since the finished header is copied over the first
// one byte for byte.
void fileHeader(Bytes& b, uint32_t n, uint32_t dataOffsetPlus1) {
  b.tag("EASE");
  b.u8(3);
  b.u8(0);
  b.u16(4);
  b.u16(uint16_t(kBirChunkHeaderBytes));
  b.u8('B');
  b.u8('S');
  b.u16(0);
  b.u32(0);
  // Index of the last stored value, as each sample is stored twice: 48000 samples give 95999.
  b.u32(2 * n - 1);
  b.u32(4);
  b.u32(dataOffsetPlus1);
}

void chunkHeader(Bytes& b, const char* tag, uint32_t kind, uint32_t elements, uint32_t elementSize) {
  b.tag(tag);
  b.u16(14);
  b.u16(0);
  b.u32(kind);
  b.u32(elements);
  b.u32(elementSize);
}

// A short write counts as a failure too.
bool writeAll(HANDLE file, const std::vector<uint8_t>& bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}

}  // namespace

bool writeBirFile(const char* wavePath, const char* birPath) {
  CWaveFile wave;
  if (wave.open(wavePath, 1, nullptr, nullptr) != 0) return false;
  AudioFormat format;
  const double* x = nullptr;
  long frames = 0;
  double peakCode = 0;
  wave.getFormat(&format);
  wave.getData(&x, nullptr, &frames);
  wave.getPeak(&peakCode);
  // The element counts are 32-bit and count every sample twice.
  if (frames <= 0 || frames > 0x3FFFFFFFL) return false;
  const uint32_t n = uint32_t(frames);
  // Scales integer codes so that the largest positive one becomes 1: 16 bits divide by 32767. The
  // 64-bit shift keeps 32-bit samples from overflowing.
  const double s = 1.0 / double((1LL << (format.ValidBits() - 1)) - 1);

  Bytes b;
  fileHeader(b, n, 0);
  chunkHeader(b, "BIRF", 2, 1, uint32_t(kBirInfoBytes));
  double energy = 0;
  for (long i = 0; i < frames; ++i) energy += (x[i] * s) * (x[i] * s);
  const double peak = peakCode * s;
  const double peakDb = 20.0 * safeLog10(peak);
  // From here to the zero fill the record must come to kBirInfoBytes: 42 bytes of fields and 260
  // zeros.
  b.u32(0);
  b.u16(2);
  b.u32(0);
  b.u32(n);
  b.f32(float(format.SampleRate() / 1000.0));
  b.u32(0);
  b.u32(0);
  b.f32(float(peak));
  b.f32(float(peakDb));
  b.f32(float(10.0 * safeLog10(energy) + peakDb));
  b.u32(0);
  b.zeros(260);
  chunkHeader(b, "TEXT", 2, 1, uint32_t(sizeof kBirText - 1));
  b.bytes.insert(b.bytes.end(), kBirText, kBirText + sizeof kBirText - 1);
  chunkHeader(b, "DATA", 3, 2 * n, 4);
  const uint32_t dataOffset = uint32_t(b.bytes.size());
  for (long i = 0; i < frames; ++i) {
    b.f32(float(x[i] * s));
    b.f32(float(x[i] * s));
  }
  Bytes header;
  // The samples start at 30 + 20 + 302 + 20 + 19 + 20 = 411, so the header stores 412.
  fileHeader(header, n, dataOffset + 1);
  std::copy(header.bytes.begin(), header.bytes.end(), b.bytes.begin());

  HANDLE file = CreateFile(birPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = writeAll(file, b.bytes);
  // Closed before the result is tested, because the file was opened without sharing and could not
  // be deleted while the handle is open.
  const bool closed = CloseHandle(file);
  if (!written || !closed) {
    KA_LOG(kLogError, "saveBirFile, write error %s\n", birPath);
    DeleteFile(birPath);
    return false;
  }
  return true;
}
