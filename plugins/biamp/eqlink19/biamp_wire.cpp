/*
 * Turns model settings into the unit's text commands and its replies back into model settings.
 * ResolveSwitch picks the on or off form of a command, BuildCommand writes it, CheckReply tests
 * the echoed command that starts a reply, and ApplyReply stores the data that follows the echo.
 * ShapeOf holds the lengths on which the checks depend, so a change to a command's layout must be
 * made there too. ApplyReply does not look at the echo, so CheckReply has to come first.
 */
#include "biamp_wire.h"

#include <algorithm>

#include "biamp_coefficients.h"
#include "biamp_tables.h"

namespace biamp {
namespace {

// Six characters, highest byte first; Get24 reads the same order back.
void Put24(std::string& out, uint32_t v) {
  PutHex(out, static_cast<uint8_t>(v >> 16));
  PutHex(out, static_cast<uint8_t>(v >> 8));
  PutHex(out, static_cast<uint8_t>(v));
}

uint32_t Get24(const char* at) {
  return (uint32_t{GetHex(at)} << 16) | (uint32_t{GetHex(at + 2)} << 8) | GetHex(at + 4);
}

// Matrix entry e travels as the plain characters of (channel, input) and the matrix.
void PutMatrixEntry(std::string& out, int channel, int entry) {
  // Channel 1, entry 3 (matrix 1, input 1) becomes the characters 5 and 1.
  out += static_cast<char>('0' + 4 * channel + (entry & 1));
  out += static_cast<char>('0' + entry / 2);
}

}  // namespace

// The first number is the length of the command as echoed, the second that of the data after it.
// The common tail of BuildCommand takes 13 characters, and each data byte adds two: 15 for one
// byte, 17 for two, and 61 for a filter write with eight 24-bit values. An unknown id gives zero
// lengths, which CheckReply refuses.
CommandShape ShapeOf(int id) {
  switch (id) {
    case kSetLimiter:
    case kSetCompressor:
    case kSetLeveler:
    case kSetDynamics:
    case kSetInputGain:
    case kSetOutputGain:
    case kInvertOn:
    case kInvertOff:
    case kSetFilterCount:
    case kStoreMemory:
    case kRecallMemory: return {15, 0};
    case kReadThresholds: return {13, 13};
    case kReadDynamics: return {13, 3};
    case kReadGains: return {13, 5};
    case kReadDelay: return {13, 7};
    case kReadFilterCount: return {13, 3};
    case kMuteOn:
    case kMuteOff:
    case kDelayBypassOn:
    case kDelayBypassOff:
    case kCrossoverBypassOn:
    case kCrossoverBypassOff:
    case kEqBypassOn:
    case kEqBypassOff:
    case kAfterStore: return {13, 0};
    case kSetMatrixGain:
    case kSetDelay: return {17, 0};
    case kReadMatrix: return {14, 17};
    case kWriteFilter: return {61, 0};
    case kReadFilter: return {19, 19};
    case kVersionRequest: return {kVersionEcho, kVersionReply - kVersionEcho};
    default: return {};
  }
}

// Mute ranks highest, then the bypass switches and dynamics flags, then values and filters, then
// memory commands. Reads and unknown ids fall through to 0.
int PriorityOf(int id) {
  switch (id) {
    case kMuteOn:
    case kMuteOff: return 4;
    case kSetDynamics:
    case kDelayBypassOn:
    case kDelayBypassOff:
    case kCrossoverBypassOn:
    case kCrossoverBypassOff:
    case kEqBypassOn:
    case kEqBypassOff: return 3;
    case kSetLimiter:
    case kSetCompressor:
    case kSetLeveler:
    case kSetInputGain:
    case kSetOutputGain:
    case kInvertOn:
    case kInvertOff:
    case kSetMatrixGain:
    case kSetDelay:
    case kSetFilterCount:
    case kWriteFilter: return 2;
    case kStoreMemory:
    case kRecallMemory:
    case kAfterStore: return 1;
    default: return 0;
  }
}

// The digits above 9 are the characters that follow '9' in ASCII, not letters: 0x1A is written as
// "1:" and 15 as '?'. GetHex relies on this, so ordinary hex letters would decode wrongly.
void PutHex(std::string& out, uint8_t byte) {
  out += static_cast<char>('0' + (byte >> 4));
  out += static_cast<char>('0' + (byte & 15));
}

uint8_t GetHex(const char* two) { return static_cast<uint8_t>(((two[0] - '0') << 4) + (two[1] - '0')); }

// Either id of a pair gives the one that matches the model now, so a switch flipped twice before
// sending goes out in its last state. For an invert, the value is the matrix entry. Other ids come
// back unchanged.
int ResolveSwitch(int id, int channel, int value, const Model& model) {
  const ChannelRecord& r = model.channel[channel & 1];
  switch (id) {
    case kMuteOn:
    case kMuteOff: return r.mute ? kMuteOn : kMuteOff;
    case kInvertOn:
    case kInvertOff: return r.matrixInvert[value & 3] ? kInvertOn : kInvertOff;
    case kDelayBypassOn:
    case kDelayBypassOff: return r.delayBypass ? kDelayBypassOn : kDelayBypassOff;
    case kCrossoverBypassOn:
    case kCrossoverBypassOff: return (r.filters[kCrossover].bypass & 1) ? kCrossoverBypassOn : kCrossoverBypassOff;
    case kEqBypassOn:
    case kEqBypassOff: return r.eqBypass ? kEqBypassOn : kEqBypassOff;
    default: return id;
  }
}

void PackFilter(const ChannelRecord& record, int index, uint32_t words[3]) {
  // A second section has no settings of its own to send: index 35 packs the settings of record 34,
  // while the number in the first word remains its own, 36.
  const int own = (index == kLowPass + 1 || index == kHighPass + 1 || index == kCrossover + 1) ? index - 1 : index;
  const FilterRecord& f = record.filters[std::clamp(own, 0, kRecords - 1)];
  const auto gain = static_cast<uint16_t>(f.gain);
  // Bands lie 16 frequency codes apart, a third of an octave, starting at code 48. Band 15 gives
  // 16 x 18 = 288, the code of 1000 Hz.
  const uint16_t freq = f.type == kGraphicBand ? static_cast<uint16_t>(16 * (f.freq + 3)) : f.freq;
  words[0] = (uint32_t{f.type} << 16) | (uint32_t((f.shape & 15) * 16 + (f.order & 15)) << 8) |
             static_cast<uint8_t>(index + 1);
  // The 16-bit gain is split over two words: a gain of -24 is 0xFFE8, so FF ends this word and E8
  // starts the data of the next. The bandwidth is masked to 15 bits to keep it out of the bypass
  // bit above it.
  words[1] = ((f.bypass & 1u) << 23) | ((uint32_t{f.bandwidth} & 0x7FFF) << 8) | (gain >> 8);
  words[2] = (uint32_t(gain & 0xFF) << 16) | freq;
}

std::string BuildVersionRequest(int unitId) {
  std::string out;
  PutHex(out, 0x80);
  PutHex(out, static_cast<uint8_t>(unitId));
  out += '/';
  return out;
}

// Writes the data that the id calls for, then the tail shared by all commands except the version
// request. The model is not const because the dynamics command also updates the stored flags byte.
// The value is a matrix entry, matrix number, filter index or memory number, depending on the id.
std::string BuildCommand(int id, int channel, int value, Model& model, int unitId) {
  if (id == kVersionRequest) return BuildVersionRequest(unitId);
  ChannelRecord& r = model.channel[channel & 1];
  std::string out;
  switch (id) {
    case kSetLimiter: PutHex(out, r.limiter); break;
    case kSetCompressor: PutHex(out, r.compressor); break;
    case kSetLeveler: PutHex(out, r.leveler); break;
    case kSetDynamics:
      r.dynamicsFlags = r.DynamicsFlagsFromFields();
      PutHex(out, r.dynamicsFlags);
      break;
    case kSetInputGain: PutHex(out, r.inputGain); break;
    case kSetOutputGain: PutHex(out, r.outputGain); break;
    case kInvertOn:
    case kInvertOff: PutMatrixEntry(out, channel, value & 3); break;
    case kSetMatrixGain:
      PutHex(out, r.matrixGain[value & 3]);
      PutMatrixEntry(out, channel, value & 3);
      break;
    case kReadMatrix: out += value ? '1' : '0'; break;
    case kSetDelay:
      PutHex(out, static_cast<uint8_t>(r.delay >> 8));
      PutHex(out, static_cast<uint8_t>(r.delay));
      break;
    case kSetFilterCount: PutHex(out, static_cast<uint8_t>(r.filterCount)); break;
    case kWriteFilter: {
      uint32_t w[3];
      PackFilter(r, value, w);
      // The coefficients are computed from the packed words sent after them, so the two always
      // describe the same filter. Negative coefficients are cut to 24-bit two's complement: -1
      // becomes 0xFFFFFF.
      const WireCoefficients c = ComputeBiquad(w[0], w[1], w[2]);
      for (int32_t v : {c.a2, c.a1, c.b1, c.b2, c.b0}) Put24(out, static_cast<uint32_t>(v) & 0xFFFFFF);
      for (uint32_t word : w) Put24(out, word);
      break;
    }
    case kReadFilter:
      PutHex(out, 0);
      PutHex(out, 0);
      PutHex(out, static_cast<uint8_t>(value + 1));
      break;
    case kStoreMemory:
    case kRecallMemory: PutHex(out, static_cast<uint8_t>(value)); break;
    default: break;
  }
  // Channels are numbered from 1 on the wire. CheckReply finds these fields by counting back from
  // the '!', so their order and widths must stay the same in both places.
  PutHex(out, static_cast<uint8_t>(channel + 1));
  PutHex(out, 0);
  PutHex(out, static_cast<uint8_t>(id));
  PutHex(out, 0);
  PutHex(out, 0x80);
  PutHex(out, static_cast<uint8_t>(unitId));
  out += '!';
  return out;
}

ReplyFault CheckReply(const char* reply, size_t length, int id, int channel, int unitId) {
  const CommandShape shape = ShapeOf(id);
  // The length test comes first because the later tests read at fixed distances before the '!'. An
  // echo of at least 13 characters keeps the farthest one, 12 back, inside the reply.
  if (shape.echo < 13 || length != shape.echo + shape.reply) return ReplyFault::kLength;
  const char* bang = reply + shape.echo - 1;
  if (*bang != '!') return ReplyFault::kNoBang;
  if (GetHex(bang - 2) != static_cast<uint8_t>(unitId)) return ReplyFault::kUnitId;
  if (GetHex(bang - 4) != 0x80) return ReplyFault::kMarker;
  if (GetHex(bang - 12) - 1 != channel) return ReplyFault::kChannel;
  if (GetHex(bang - 8) != static_cast<uint8_t>(id)) return ReplyFault::kMessageId;
  if (GetHex(bang - 10) != 0) return ReplyFault::kTwoByteId;
  return ReplyFault::kNone;
}

uint8_t UnitCodeOf(int unitType) {
  switch (unitType) {
    case 0: return 0x17;
    case 1: return 0x16;
    default: return 0x1A;
  }
}

// On a fault the caller's unit type is left as it was. The codes are the same as in UnitCodeOf and
// must be changed together.
ReplyFault VersionReplyType(const char* reply, size_t length, int* unitType) {
  if (length != kVersionReply) return ReplyFault::kLength;
  switch (GetHex(reply + 5)) {
    case 0x17: *unitType = 0; return ReplyFault::kNone;
    case 0x16: *unitType = 1; return ReplyFault::kNone;
    case 0x1A: *unitType = 2; return ReplyFault::kNone;
    default: return ReplyFault::kUnitType;
  }
}

// The low-pass and high-pass are read on every unit, the CD horn and crossover only with two
// channels. Other records are read only if they fall within the filter count, so that count has to
// be known first.
bool FilterReadWanted(const ChannelRecord& record, int index, bool twoChannels) {
  if (index < 0 || index >= kRecords) return false;
  if (index == kLowPass || index == kHighPass) return true;
  if (twoChannels && (index == kCdHorn || index == kCrossover)) return true;
  return static_cast<uint32_t>(index) < record.filterCount;
}

bool UnpackFilter(ChannelRecord& record, int channel, int index, uint32_t w1, uint32_t w2, uint32_t w3,
                  bool twoChannels) {
  // The reply must carry the number of the filter that was asked for, or it would be stored in the
  // wrong record. Each refusal in this function returns before the record is touched.
  if (index < 0 || index >= kRecords || static_cast<int>(w1 & 0xFF) - 1 != index) return false;
  const bool inList = static_cast<uint32_t>(index) < record.filterCount;
  const bool fixed = index == kLowPass || index == kHighPass || index == kCrossover || (twoChannels && index == kCdHorn);
  if (!inList && !fixed) return false;
  int type = static_cast<int>((w1 >> 16) & 0xFF);
  // A filter sent without a type gets the one its place implies: record 38 becomes type 5 on
  // channel 0 and type 6 on channel 1, and a list filter becomes parametric.
  if (type == 0) {
    if (twoChannels && index == kCdHorn) type = kCdHornFilter;
    else if (index == kHighPass) type = kHighPassFilter;
    else if (index == kLowPass) type = kLowPassFilter;
    else if (index == kCrossover) type = kCrossoverHigh + channel;
    if (type == 0 && inList) type = kParametric;
  }
  // A fixed record accepts only its own kind of filter, and the list accepts only parametric,
  // graphic and shelf types.
  bool paired;
  if (twoChannels && index == kCdHorn) paired = type == kCdHornFilter;
  else if (index == kHighPass) paired = type == kHighPassFilter;
  else if (index == kLowPass) paired = type == kLowPassFilter;
  else if (index == kCrossover) paired = type == kCrossoverHigh || type == kCrossoverLow;
  else paired = type == kParametric || type == kGraphicBand || type == kLowShelf || type == kHighShelf;
  if (!paired) return false;
  FilterRecord f = FilterFromWords(w1 & 0xFFFF, w2, w3);
  f.type = static_cast<uint8_t>(type);
  if (type == kParametric || type == kGraphicBand || type == kLowShelf || type == kHighShelf ||
      type == kCdHornFilter) {
    // Fields that a type does not use are set to fixed values here and below. Records are compared
    // field by field, so stray bits from the unit would otherwise count as a difference.
    f.shape = 0, f.order = 0;
  } else if (type == kHighPassFilter || type == kLowPassFilter) {
    f.shape = kButterworth;
  }
  // Undoes the packing of a band: 288 / 16 - 3 = 15.
  if (type == kGraphicBand) f.freq = static_cast<uint16_t>((static_cast<int16_t>(w3 & 0xFFFF) >> 4) - 3);
  if (type == kCdHornFilter) f.freq = kFreqTop;
  if (type != kCrossoverHigh && type != kCrossoverLow) f.bypass = 0;
  record.filters[index] = f;
  return true;
}

// Takes apart the words laid out by PackFilter. Joining the two gain bytes and casting to a signed
// type restores negative gains: FF and E8 give -24 again.
FilterRecord FilterFromWords(uint32_t w1, uint32_t w2, uint32_t w3) {
  FilterRecord f;
  f.type = static_cast<uint8_t>((w1 >> 16) & 0xFF);
  f.shape = static_cast<uint8_t>((w1 >> 12) & 15);
  f.order = static_cast<uint8_t>((w1 >> 8) & 15);
  f.bandwidth = static_cast<uint16_t>((w2 >> 8) & 0x7FFF);
  f.gain = static_cast<int16_t>(((w2 & 0xFF) << 8) | ((w3 >> 16) & 0xFF));
  f.freq = static_cast<uint16_t>(w3 & 0xFFFF);
  if (f.type == kGraphicBand) f.freq = static_cast<uint16_t>((static_cast<int16_t>(w3 & 0xFFFF) >> 4) - 3);
  f.bypass = (w2 >> 23) & 1;
  return f;
}

void ApplyReply(Model& model, int id, int channel, int value, const char* data, size_t length, int unitType) {
  ChannelRecord& r = model.channel[channel & 1];
  const auto byte = [&](size_t i) { return GetHex(data + 2 * i); };
  // Data shorter than the id's reply is dropped whole, so the fixed offsets below stay inside it
  // and no setting is half updated.
  if (length < ShapeOf(id).reply) return;
  switch (id) {
    case kReadThresholds:
      r.leveler = byte(0);
      r.compressor = byte(1);
      r.limiter = byte(2);
      break;
    case kReadDynamics: r.TakeDynamicsFlags(byte(0)); break;
    case kReadGains:
      r.inputGain = byte(0);
      // The top bit of the output gain byte is the mute: 0x9F means gain code 31 and muted.
      r.outputGain = byte(1) & 0x7F;
      r.mute = byte(1) >> 7;
      break;
    case kReadMatrix: {
      const int m = value ? 1 : 0;
      // One reply covers both channels for the requested matrix, with channel 1 at character 4 and
      // channel 0 at 12. Within each, input 1 comes before input 0, and the top bit of a gain byte
      // is its invert flag.
      const char* at = data + (channel == 0 ? 12 : 4);
      const uint8_t first = GetHex(at), second = GetHex(at + 2);
      r.matrixGain[2 * m + 1] = first & 0x7F;
      r.matrixInvert[2 * m + 1] = first >> 7;
      r.matrixGain[2 * m] = second & 0x7F;
      r.matrixInvert[2 * m] = second >> 7;
      break;
    }
    case kReadDelay:
      r.delayBypass = byte(0) != 0 ? 1 : 0;
      // The delay follows the bypass byte, high byte first. Two bytes can reach 65535, so the
      // value is limited to the top code, 65215.
      r.delay = std::min<uint32_t>((uint32_t{byte(1)} << 8) | byte(2), kDelayTop);
      break;
    case kReadFilterCount:
      // A count beyond the unit's list would reach into the fixed records.
      r.filterCount = std::min<uint32_t>(byte(0) & 0x7F, static_cast<uint32_t>(MaxFilters(unitType)));
      r.eqBypass = byte(0) >> 7;
      break;
    case kReadFilter:
      // The filter count must be applied before the list filters, since UnpackFilter refuses a
      // list index at or beyond it. A refused reply simply leaves the old record in place.
      UnpackFilter(r, channel & 1, value, Get24(data), Get24(data + 6), Get24(data + 12), NumOutputs(unitType) == 2);
      break;
    default: break;
  }
}

}  // namespace biamp
