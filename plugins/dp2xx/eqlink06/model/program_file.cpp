/*
 * Turns a whole program into the fixed little-endian image of the EQ program file and back. The
 * fields are moved byte by byte at set offsets, so neither the padding of the structs nor the byte
 * order of the host matters. Reading checks the size first, then the header, the counts and each
 * live value, and hands over the result only when all of it passed. Pack and Unpack functions are
 * mirror images and must change together.
 */
#include "program_file.h"

#include <eqp_header.h>

namespace dp2xx {

namespace {

// The parts follow each other without gaps: 104 + 8 * 88 = 808, three counts of 4 bytes end at
// 820, and 8 * 30 * 20 bytes of filters end at 5620. A new size for one record moves everything
// after it.
constexpr size_t kInputRecords = 104, kCounts = 808, kFilterTables = 820;
constexpr size_t kFilterTableSize = kFilters * kFilterRecordSize;

void Put32(uint8_t* out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* out, int32_t value) {
  const auto v = static_cast<uint16_t>(value);
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
}
int32_t Get32(const uint8_t* in) {
  // The top byte is shifted as unsigned, since a byte of 0x80 or more shifted by 24 does not fit
  // an int.
  return static_cast<int32_t>(in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24));
}
uint16_t GetU16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }
int16_t Get16(const uint8_t* in) { return static_cast<int16_t>(GetU16(in)); }

void PackEdge(const Edge& edge, uint8_t* out) {
  Put32(out, edge.lock);
  Put16(out + 4, edge.shape);
  Put16(out + 6, edge.freq);
  Put16(out + 8, edge.form);
}
Edge UnpackEdge(const uint8_t* in) {
  Edge edge;
  edge.lock = Get32(in);
  edge.shape = Get16(in + 4);
  edge.freq = Get16(in + 6);
  edge.form = Get16(in + 8);
  return edge;
}

bool Within(int value, int lo, int hi) { return value >= lo && value <= hi; }

// Whatever the wire can carry back to a unit unchanged: a file holding only
// that is sent as it stands.

bool Sendable(const ChannelRecord& channel) {
  // The limits are the widths of the wire fields: 14 bits of gain, 21 of delay, 4 of shape and 9
  // of frequency.
  return Within(channel.filterCount, 0, kFilters) && Within(channel.gain, 0, 0x3FFF) &&
         Within(channel.delay, 0, 0x1FFFFF) && Within(channel.highPass.shape, 0, 15) &&
         Within(channel.lowPass.shape, 0, 15) && Within(channel.highPass.freq, 0, 511) &&
         Within(channel.lowPass.freq, 0, 511);
}

bool Sendable(const FilterRecord& filter) {
  // The wire carries 150 minus the gain in 9 bits, so the gain may run from 150 down to 150 - 511
  // = -361.
  return filter.freq <= 511 && filter.q <= 127 && Within(filter.gain, kFilterGainHigh - 511, kFilterGainHigh);
}

}  // namespace

void PackChannel(const ChannelRecord& r, uint8_t* out) {
  const int32_t words[] = {r.number,      r.input,       r.hasDelay,   r.hasGain,   r.hasMute,
                           r.hasHighPass, r.hasLowPass, r.filterCount, r.filterType, r.gainLock};
  // The order of this list is the file layout; UnpackChannel has the same one.
  for (int i = 0; i < 10; ++i) Put32(out + 4 * i, words[i]);
  Put16(out + 40, r.gain);
  Put16(out + 42, r.gainForm);
  const int32_t more[] = {r.delayLock, r.delay, r.delayForm, r.muted, r.phase};
  for (int i = 0; i < 5; ++i) Put32(out + 44 + 4 * i, more[i]);
  PackEdge(r.highPass, out + 64);
  // An edge takes 10 bytes of a 12-byte slot; the two left over are written as zero so that equal
  // records give equal images.
  out[74] = out[75] = 0;
  PackEdge(r.lowPass, out + 76);
  out[86] = out[87] = 0;
}

ChannelRecord UnpackChannel(const uint8_t* in) {
  ChannelRecord r;
  int32_t* words[] = {&r.number,      &r.input,      &r.hasDelay,    &r.hasGain,    &r.hasMute,
                      &r.hasHighPass, &r.hasLowPass, &r.filterCount, &r.filterType, &r.gainLock};
  for (int i = 0; i < 10; ++i) *words[i] = Get32(in + 4 * i);
  r.gain = Get16(in + 40);
  r.gainForm = Get16(in + 42);
  int32_t* more[] = {&r.delayLock, &r.delay, &r.delayForm, &r.muted, &r.phase};
  for (int i = 0; i < 5; ++i) *more[i] = Get32(in + 44 + 4 * i);
  r.highPass = UnpackEdge(in + 64);
  r.lowPass = UnpackEdge(in + 76);
  return r;
}

void PackFilter(const FilterRecord& r, uint8_t* out) {
  Put32(out, r.number);
  Put32(out + 4, r.lock);
  Put32(out + 8, r.bypass);
  Put16(out + 12, r.freq);
  Put16(out + 14, r.q);
  Put16(out + 16, r.gain);
  Put16(out + 18, r.form);
}

FilterRecord UnpackFilter(const uint8_t* in) {
  FilterRecord r;
  r.number = Get32(in);
  r.lock = Get32(in + 4);
  r.bypass = Get32(in + 8);
  r.freq = GetU16(in + 12);
  r.q = GetU16(in + 14);
  r.gain = Get16(in + 16);
  r.form = GetU16(in + 18);
  return r;
}

void FillUnusedFilters(Program* program, int unitInputs) {
  for (int c = 0; c < kChannels; ++c) {
    const int count = program->channel[c].filterCount;
    // Without a live filter there is nothing to copy, and index count - 1 would lie before the
    // table; a count above 30 would lie past it.
    if (count <= 0 || count > kFilters) continue;
    FilterRecord filler = program->filters[c].filter[count - 1];
    filler.gain = kChannelZeroGain;
    // With a count of 4, records 4 to 29 become copies of record 3, its number included.
    for (int f = count; f < kFilters; ++f) program->filters[c].filter[f] = filler;
  }
  // Starts at 1 even for a unit without inputs, so the first input is never copied onto itself. It
  // runs after the loop above, so the copy includes the filled records.
  for (int c = unitInputs < 1 ? 1 : unitInputs; c < kMaxInputs; ++c) {
    program->channel[c] = program->channel[0];
    program->channel[c].input = 1;
    program->filters[c] = program->filters[0];
  }
}

std::vector<uint8_t> WriteProgramFile(const ProgramFile& file) {
  std::vector<uint8_t> bytes(kProgramFileSize, 0);
  plugin::WriteEqpHeader(bytes.data(), kProgramTag, file.comment);
  for (int c = 0; c < kChannels; ++c) {
    PackChannel(file.program.channel[c], bytes.data() + kInputRecords + c * kChannelRecordSize);
    for (int f = 0; f < kFilters; ++f)
      PackFilter(file.program.filters[c].filter[f],
                 bytes.data() + kFilterTables + c * kFilterTableSize + f * kFilterRecordSize);
  }
  Put32(bytes.data() + kCounts, file.inputs);
  Put32(bytes.data() + kCounts + 4, file.outputs);
  Put32(bytes.data() + kCounts + 8, file.configuration);
  return bytes;
}

bool ReadProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file) {
  // The exact size is tested first; every fixed offset used below relies on it.
  if (size != kProgramFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kProgramTag)
    return false;
  // Filled apart from the caller's object, which stays as it was when a later check fails.
  ProgramFile read;
  read.inputs = Get32(bytes + kCounts);
  read.outputs = Get32(bytes + kCounts + 4);
  read.configuration = Get32(bytes + kCounts + 8);
  if (!Within(read.inputs, 0, kMaxInputs) || !Within(read.outputs, 0, kMaxOutputs) ||
      !Within(read.configuration, 0, 253))
    return false;
  for (int c = 0; c < kChannels; ++c) {
    ChannelRecord& channel = read.program.channel[c];
    channel = UnpackChannel(bytes + kInputRecords + c * kChannelRecordSize);
    if (!Sendable(channel)) return false;
    // The place in the file decides what is an input, whatever flag was stored.
    channel.input = IsInputChannel(c) ? 1 : 0;
    for (int f = 0; f < kFilters; ++f) {
      FilterRecord& filter = read.program.filters[c].filter[f];
      filter = UnpackFilter(bytes + kFilterTables + c * kFilterTableSize + f * kFilterRecordSize);
      // Records beyond the filter count are loaded but not checked, so odd values there do not
      // reject the file.
      if (f < channel.filterCount && !Sendable(filter)) return false;
    }
  }
  read.comment = plugin::EqpComment(bytes);
  *file = read;
  return true;
}

}  // namespace dp2xx
