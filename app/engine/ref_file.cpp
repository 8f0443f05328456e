// Reading and writing reference trace files.
#include "ref_file.h"

#include "engine_log.h"

#include <win32/crt.h>

#include <algorithm>
#include <cstring>

namespace {
// Values are put together byte by byte, so the source needs no alignment and the result does not
// depend on the byte order of the machine.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
float F32(const uint8_t* p) {
  uint32_t bits = U32(p);
  float value;
  // Copying the bits keeps the stored pattern exactly and avoids reading an integer through a
  // float pointer.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
double F64(const uint8_t* p) {
  uint64_t bits = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Takes each field from its fixed offset instead of copying the struct, so padding in RefHeader
// does not matter. b must hold 136 bytes. Nothing is checked here; Read tests the tag beforehand
// and the value size and bin count afterwards.
void ParseHeader(const uint8_t* b, RefHeader& h) {
  std::memcpy(h.tag, b, 4);
  h.restSize = U32(b + 4);
  h.version = U16(b + 8);
  h.bytesPerValue = U16(b + 10);
  h.sampleRate = U32(b + 12);
  h.fftSize = U16(b + 16);
  h.channelMode = static_cast<int16_t>(U16(b + 18));
  h.yOffset = F32(b + 20);
  std::memcpy(h.comment, b + 24, sizeof h.comment);
  // A stored comment may fill its whole field, so the last byte is given up for the terminator.
  h.comment[sizeof h.comment - 1] = '\0';
  h.flags = U16(b + 104);
  h.zero = U16(b + 106);
  h.windowType = U16(b + 108);
  h.averageDepth = b[110];
  h.delayChannel = b[111];
  h.delayMs = F32(b + 112);
  h.fullScaleDb = F32(b + 116);
  h.levelOffsetDb = F32(b + 120);
  h.bandFftSize = U16(b + 124);
  h.bandBins = U16(b + 126);
  h.averageType = b[128];
  h.zero2 = b[129];
  h.atPercent = b[130];
  std::memcpy(h.reserved, b + 131, sizeof h.reserved);
}

void PutU16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v & 0xFFFF);
  PutU16(p + 2, v >> 16);
}
void PutF32(uint8_t* p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(p, bits);
}

// The inverse of ParseHeader, using the same offsets. The tag and size are written as constants,
// whatever h holds in those fields.
void FormatHeader(const RefHeader& h, uint8_t* b) {
  std::memset(b, 0, 136);
  std::memcpy(b, "REFH", 4);
  // The size counts what follows the tag and the size field itself: 136 - 8 = 128.
  PutU32(b + 4, 128);
  PutU16(b + 8, h.version);
  PutU16(b + 10, h.bytesPerValue);
  PutU32(b + 12, h.sampleRate);
  PutU16(b + 16, h.fftSize);
  PutU16(b + 18, static_cast<uint16_t>(h.channelMode));
  PutF32(b + 20, h.yOffset);
  std::memcpy(b + 24, h.comment, sizeof h.comment);
  b[24 + 79] = 0;
  PutU16(b + 104, h.flags);
  PutU16(b + 106, h.zero);
  PutU16(b + 108, h.windowType);
  b[110] = h.averageDepth;
  b[111] = h.delayChannel;
  PutF32(b + 112, h.delayMs);
  PutF32(b + 116, h.fullScaleDb);
  PutF32(b + 120, h.levelOffsetDb);
  PutU16(b + 124, h.bandFftSize);
  PutU16(b + 126, h.bandBins);
  b[128] = h.averageType;
  b[129] = h.zero2;
  b[130] = h.atPercent;
  std::memcpy(b + 131, h.reserved, sizeof h.reserved);
}

// The common way out of a failed Read: it empties the object, so that a half-read trace cannot be
// used. line is null when the caller has already logged the reason.
bool Fail(CRefFile& file, const char* line) {
  if (line) KA_LOG(kLogTrace, "%s", line);
  file.unset();
  KA_LOG(kLogTrace, "CRefFile/Read: failed\n");
  return false;
}
}  // namespace

int RefBinsOf(const RefHeader& header) {
  // An FFT size of 0xFFFF marks a banded trace, whose count comes from bandBins. Otherwise the
  // bins run from zero to half the FFT size inclusive: 2048 points give 1025.
  if (header.fftSize == 0xFFFF) return header.bandBins == 241 || header.bandBins == 161 ? header.bandBins : 0;
  return header.fftSize >= 2 ? header.fftSize / 2 + 1 : 0;
}

CRefFile::~CRefFile() { Close(); }

// Concerns the file that Save opened by path. Files passed in as FILE* stay with their caller, and
// Read closes the one it opens itself.
void CRefFile::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

int CRefFile::GetHeader(RefHeader* out) const {
  *out = header;
  return 1;
}

int CRefFile::SetHeader(const RefHeader& source) {
  // The old arrays must go before the header changes: GetData takes its count and value size from
  // the header and would read past arrays made for another one.
  unset();
  header = source;
  header.version = 0x500;
  header.bytesPerValue = 4;
  return 1;
}

int CRefFile::CopyArray(int which, double* out) const {
  static const char* const kMissing[3] = {"? CRefFile/GetData: no data\n", "? CRefFile/GetPhase: no data\n",
                                          "? CRefFile/GetCoherence: no data\n"};
  // Both tests are needed, because Save sets arraySize without filling the arrays. which must be 0
  // to 2, as it also picks the message.
  if (arraySize == 0 || m_arrays[which].empty()) {
    KA_LOG(kLogTrace, "%s", kMissing[which]);
    return 0;
  }
  const std::vector<double> values = GetData(which);
  std::copy(values.begin(), values.end(), out);
  return 1;
}

void CRefFile::unset() {
  // Swapping with an empty vector releases the memory, which clear() would keep. The header and
  // weighting survive, so a header that was set is still there after a failed Save.
  for (auto& array : m_arrays) std::vector<uint8_t>().swap(array);
  arraySize = 0;
  fileName.clear();
}

int CRefFile::GetBins() const { return RefBinsOf(header); }

// Widens the stored bytes to doubles on each call. The header must still be the one the arrays
// were read with, since it gives their length and value size.
std::vector<double> CRefFile::GetData(int which) const {
  std::vector<double> values;
  if (which < 0 || which > 2 || m_arrays[which].empty()) return values;
  const int bins = GetBins();
  const uint8_t* p = m_arrays[which].data();
  values.resize(static_cast<size_t>(bins));
  for (int i = 0; i < bins; ++i)
    values[static_cast<size_t>(i)] =
        header.bytesPerValue == 4 ? F32(p + 4 * i) : F64(p + static_cast<size_t>(8) * static_cast<size_t>(i));
  return values;
}

int CRefFile::Read(const char* path) {
  KA_LOG(kLogTrace, "CRefFile/Read: name %s\n", path);
  // An object that holds data is refused rather than overwritten; unset makes it ready again. A
  // successful Save also sets arraySize and so blocks reading in the same way.
  if (arraySize != 0) {
    KA_LOG(kLogTrace, "? CRefFile/Read: file already open\n");
    return 0;
  }
  unset();
  FILE* file = w32_fopen_regular(path);
  if (!file) {
    KA_LOG(kLogTrace, "? CRefFile/OpenAndRead: can't open file: %s\n", path);
    return 0;
  }
  int ok = Read(file);
  std::fclose(file);
  if (!ok) {
    KA_LOG(kLogTrace, "? CRefFile/OpenAndRead: can't read from file: %s\n", path);
    KA_LOG(kLogTrace, "CRefFile/OpenAndRead: failed to read %s\n", path);
    return 0;
  }
  // Set after the read, because the inner Read calls unset, which clears the name.
  fileName = path;
  return 1;
}

void ParseRefHeader(const uint8_t* raw, RefHeader& out) { ParseHeader(raw, out); }

// Checks the two headers, sizes the arrays from them and then collects chunks until the trace is
// complete. Unlike the overload taking a path, it replaces any contents without asking. Each
// failure goes through Fail, while the file stays open and its position is wherever reading
// stopped.
int CRefFile::Read(FILE* file) {
  unset();
  uint8_t generic[28];
  if (std::fread(generic, 1, sizeof generic, file) != sizeof generic)
    return Fail(*this, "? CRefFile/Read: can't  read generic header\n");
  // Four bytes are compared, so the zero after each three-letter tag has to match too.
  if (std::memcmp(generic + 8, "VEL", 4) != 0 || std::memcmp(generic + 12, "REF", 4) != 0)
    return Fail(*this, "? CRefFile/Read:  bad generic header\n");
  uint8_t raw[136];
  if (std::fread(raw, 1, sizeof raw, file) != sizeof raw)
    return Fail(*this, "? CRefFile/Read: can't  read reference header\n");
  if (std::memcmp(raw, "REFH", 4) != 0) return Fail(*this, "? CRefFile/Read:  bad reference header\n");
  ParseHeader(raw, header);
  if (header.version >= 0x500) {
    uint8_t name[80];
    if (std::fread(name, 1, sizeof name, file) != sizeof name)
      return Fail(*this, "? CRefFile/Read: can't read weighting string\n");
    // The top bit of the first name byte carries the flag and is then removed from the text: 0xC1
    // gives flag 1 and the letter 'A'.
    weightingFlag = (name[0] & 0x80) != 0;
    name[0] &= 0x7F;
    std::memcpy(weightingName, name, sizeof weightingName);
    weightingName[sizeof weightingName - 1] = '\0';
  }
  // Only 4-byte floats and 8-byte doubles are values, and only bin counts the
  // program's arrays are made for; anything else would be read past.
  const int bins = GetBins();
  if ((header.bytesPerValue != 4 && header.bytesPerValue != 8) || bins <= 0)
    return Fail(*this, "? CRefFile/Read:  bad reference header\n");
  // The size of one array in the file's own format: 1025 bins of 4 bytes make 4100.
  arraySize = static_cast<uint32_t>(bins) * header.bytesPerValue;
  KA_LOG(kLogTrace, "CRefFile/Read: nBins=%hd nRefBytes=%d\n", static_cast<short>(bins), static_cast<int>(arraySize));
  const bool hasPhase = header.version >= 0x200;
  const bool hasCoherence = header.version >= 0x500;
  // Arrays are made for what the version can contain, and an array left empty makes the loop below
  // skip that chunk. They start as zeros, so a spectrum without phase or coherence chunks yields
  // zeros for these.
  m_arrays[0].assign(arraySize, 0);
  if (hasPhase) m_arrays[1].assign(arraySize, 0);
  if (hasCoherence) m_arrays[2].assign(arraySize, 0);
  const bool spectrum = header.channelMode == 1;
  bool read[3] = {false, false, false};
  // Chunks may come in any order, and magnitude and phase each have two accepted tags. The loop
  // ends as soon as the needed ones are in, which leaves the file at the next image of a group.
  for (;;) {
    uint8_t chunk[8];
    if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
      return Fail(*this, "? CRefFile/Read: can't  read data header\n");
    int which = -1;
    if (!std::memcmp(chunk, "4.5D", 4) || !std::memcmp(chunk, "REFD", 4)) which = 0;
    else if (!std::memcmp(chunk, "4.5P", 4) || !std::memcmp(chunk, "REFP", 4)) which = 1;
    else if (!std::memcmp(chunk, "5.0E", 4)) which = 2;
    if (which < 0 || m_arrays[which].empty()) {
      // An unknown chunk (or one this version does not have) is skipped by its length.
      KA_LOG(kLogTrace, "? CRefFile/Read:  unknown data header\n");
      if (std::fseek(file, static_cast<long>(U32(chunk + 4)), SEEK_CUR) != 0)
        return Fail(*this, "? CRefFile/Read: can't  read data header\n");
      continue;
    }
    // A known chunk is read with the size worked out from the header; its own length field is not
    // consulted.
    if (std::fread(m_arrays[which].data(), 1, arraySize, file) != arraySize) {
      const int bytes = static_cast<int>(arraySize);
      if (which == 0) KA_LOG(kLogTrace, "? CRefFile/Read: can't  read %d bytes of magnitude data\n", bytes);
      if (which == 1) KA_LOG(kLogTrace, "? CRefFile/Read: can't  read %d bytes of phase data\n", bytes);
      if (which == 2) KA_LOG(kLogTrace, "? CRefFile/Read: can't  read %d bytes of coherence data\n", bytes);
      return Fail(*this, nullptr);
    }
    read[which] = true;
    // A spectrum is complete with magnitude alone. Other traces also wait for phase from version
    // 0x200 and for coherence from 0x500, so one of version 0x300 needs two chunks.
    if (read[0] && (read[1] || spectrum || !hasPhase) && (read[2] || spectrum || !hasCoherence)) {
      KA_LOG(kLogTrace, "CRefFile/Read: successful\n");
      return 1;
    }
  }
}

int CRefFile::Save(const char* path, const char* weighting, int flag, const double* magnitude, const double* phase,
                   const double* coherence) {
  KA_LOG(kLogTrace, "CRefFile/Save: \n");
  // Lets go of a file left open by an earlier Save before m_file is overwritten, as its handle
  // would otherwise be lost.
  Close();
  m_file = w32_fopen(path, "wb");
  if (!m_file) {
    KA_LOG(kLogTrace, "? CRefFile/create: can't create file: %s\n", path);
    KA_LOG(kLogTrace, "? CRefFile/CreateAndSave: can't create file %s\n", path);
    unset();
    return 0;
  }
  if (!Save(m_file, weighting, flag, magnitude, phase, coherence)) {
    KA_LOG(kLogTrace, "? CRefFile/CreateAndSave: can't store information\n");
    Close();
    unset();
    return 0;
  }
  return 1;
}

// The header has to be in place beforehand, normally through SetHeader, because the bin count
// comes from it and the caller's arrays must be that long. Magnitude is required. The values go to
// the file and are not kept in the object.
int CRefFile::Save(FILE* file, const char* weighting, int flag, const double* magnitude, const double* phase,
                   const double* coherence) {
  KA_LOG(kLogTrace, "CRefFile/Save: \n");
  const int bins = GetBins();
  if (bins <= 0 || !magnitude) {
    KA_LOG(kLogTrace, "? CRefFile/store: error saving header\n");
    KA_LOG(kLogTrace, "? CRefFile/create: can't store information\n");
    unset();
    return 0;
  }
  arraySize = static_cast<uint32_t>(bins) * 4;
  KA_LOG(kLogTrace, "CRefFile/Save: nBins=%hd nRefBytes=%d\n", static_cast<short>(bins), static_cast<int>(arraySize));
  weightingFlag = flag;
  // At most 79 characters are taken, which leaves room for the terminator in the 80-byte field.
  std::snprintf(weightingName, sizeof weightingName, "%.79s", weighting ? weighting : "None");
  if (!Store(file, magnitude, phase, coherence)) {
    KA_LOG(kLogTrace, "? CRefFile/create: can't store information\n");
    unset();
    return 0;
  }
  return 1;
}

bool CRefFile::Store(FILE* file, const double* magnitude, const double* phase, const double* coherence) {
  KA_LOG(kLogTrace, "CRefFile/store: here we are\n");
  uint8_t head[28 + 136 + 80] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 'V', 'E', 'L', 0, 'R', 'E', 'F', 0};
  PutU16(head + 16, 1);
  PutU16(head + 18, 10);
  PutU16(head + 20, 0);
  PutU16(head + 22, 0xFFFF);
  PutU32(head + 24, 28);
  // A copy is adjusted so that the file states version 0x500 and 4-byte values, which is what is
  // written below, while the object's own header stays as it was.
  RefHeader stored = header;
  stored.version = 0x500;
  stored.bytesPerValue = 4;
  FormatHeader(stored, head + 28);
  uint8_t* name = head + 28 + 136;
  std::memcpy(name, weightingName, sizeof weightingName);
  name[79] = 0;
  // Packs the flag into the top bit of the name, where Read looks for it. This follows the copy,
  // which would overwrite it.
  if (weightingFlag) name[0] |= 0x80;
  if (std::fwrite(head, 1, sizeof head, file) != sizeof head) {
    KA_LOG(kLogTrace, "? CRefFile/store: error saving header\n");
    return false;
  }
  KA_LOG(kLogTrace, "CRefFile/storeData: \n");
  const int bins = GetBins();
  std::vector<uint8_t> chunk;
  // Writes tag, byte length and values as one block, narrowing the doubles to floats: 1025 bins
  // make 8 + 4100 bytes.
  auto write = [&](const char* tag, const double* values) {
    chunk.assign(8 + static_cast<size_t>(bins) * 4, 0);
    std::memcpy(chunk.data(), tag, 4);
    PutU32(chunk.data() + 4, static_cast<uint32_t>(bins) * 4);
    for (int i = 0; i < bins; ++i) PutF32(chunk.data() + 8 + 4 * i, static_cast<float>(values[i]));
    return std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
  };
  const bool spectrum = header.channelMode == 1;
  bool ok = write("4.5D", magnitude);
  if (ok && phase && !spectrum) ok = write("4.5P", phase);
  if (ok && coherence && !spectrum) ok = write("5.0E", coherence);
  // fwrite may have done no more than fill the buffer, so flushing brings out errors such as a
  // full disk while they can still be returned.
  if (ok) ok = std::fflush(file) == 0;
  if (!ok) KA_LOG(kLogTrace, "? CRefFile/store: error saving data\n");
  return ok;
}
