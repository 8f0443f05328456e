/*
 * Turns a model into the bytes of an EQ program file and back, and makes the line the open dialog
 * shows for one. Encoder and decoder share the same offsets, so a change of layout has to go
 * through both. Decoding checks the size and the header before it reads a field, and hands over a
 * result only when all the table indices fit.
 */
#include "program_file.h"

#include <eqp_header.h>

#include "value_tables.h"

namespace varicurve {

namespace {
// The twelve records of 8 bytes fill 104 to 199, so the access mode follows at 200.
constexpr size_t kRecords = 104, kAccess = 200, kOutputGains = 201, kPeakFix = 204, kKind = 212;

void Put16(std::vector<uint8_t>& bytes, size_t at, int value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
// An index stored as FF FF becomes -1, which Inside then refuses.
int16_t Get16(const uint8_t* bytes, size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); }
// The top byte is shifted as unsigned, because a shift into the sign bit of an int is best
// avoided.
int32_t Get32(const uint8_t* bytes, size_t at) {
  return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                              (static_cast<uint32_t>(bytes[at + 3]) << 24));
}
bool Inside(int index, int steps) { return index >= 0 && index < steps; }
}  // namespace

std::vector<uint8_t> EncodeProgramFile(const Model& model, const std::string& comment, int kind) {
  // Bytes that no field writes stay 0, among them the upper three of each peak-fix flag, which is
  // read back as 32 bits.
  std::vector<uint8_t> bytes(kProgramFileSize, 0);
  plugin::WriteEqpHeader(bytes.data(), kFileDeviceName, comment);
  for (int h = 0; h < kFilters; ++h) {
    const FilterRecord& r = model.records[h];
    const size_t at = kRecords + 8 * static_cast<size_t>(h);
    Put16(bytes, at, r.freq);
    Put16(bytes, at + 2, r.bandwidth);
    Put16(bytes, at + 4, r.gain);
    Put16(bytes, at + 6, r.handle);
  }
  bytes[kAccess] = static_cast<uint8_t>(model.access);
  bytes[kOutputGains] = model.outputGain[0];
  bytes[kOutputGains + 1] = model.outputGain[1];
  bytes[kPeakFix] = model.peakFix[0] ? 1 : 0;
  bytes[kPeakFix + 4] = model.peakFix[1] ? 1 : 0;
  Put16(bytes, kKind, kind);
  return bytes;
}

// The file is built in a local and copied out at the end, so the caller's is untouched on failure.
// Bytes beyond the 216 are ignored.
FileCheck DecodeProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file) {
  if (size < kProgramFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileDeviceName)
    return FileCheck::kNotOurs;
  ProgramFile taken;
  for (int h = 0; h < kFilters; ++h) {
    const size_t at = kRecords + 8 * static_cast<size_t>(h);
    FilterRecord& r = taken.model.records[h];
    r.freq = Get16(bytes, at);
    r.bandwidth = Get16(bytes, at + 2);
    r.gain = Get16(bytes, at + 4);
    // The position counts, not the stored handle, so a record always names its own place in the
    // model.
    r.handle = static_cast<int16_t>(h);
    if (!Inside(r.freq, kFreqSteps) || !Inside(r.bandwidth, kBandwidthSteps) || !Inside(r.gain, kGainSteps))
      return FileCheck::kOutOfRange;
  }
  taken.model.access = bytes[kAccess];
  for (int c = 0; c < 2; ++c) {
    if (!Inside(bytes[kOutputGains + c], kOutputSteps)) return FileCheck::kOutOfRange;
    taken.model.outputGain[c] = bytes[kOutputGains + c];
    taken.model.peakFix[c] = Get32(bytes, kPeakFix + 4 * static_cast<size_t>(c)) != 0;
  }
  taken.kind = Get16(bytes, kKind);
  taken.comment = plugin::EqpComment(bytes);
  *file = taken;
  return FileCheck::kOk;
}

// Another device's file with the common header still gets a line, only without the channel part. A
// kind other than both channels reads as a single one.
std::string PreviewProgramFile(const uint8_t* bytes, size_t size) {
  if (size < plugin::kEqpHeaderSize || !plugin::HasEqpMagic(bytes, size)) return {};
  std::string kind;
  if (size >= kProgramFileSize && plugin::EqpTag(bytes) == kFileDeviceName)
    kind = Get16(bytes, kKind) == kStoreBoth ? "Dual Channel, " : "Single Channel, ";
  const std::string comment = plugin::EqpComment(bytes);
  return plugin::EqpTag(bytes) + ", " + kind + "<" + (comment.empty() ? "No Comment" : comment) + ">";
}

}  // namespace varicurve
