/*
 * Turns the EQ model into the processor's messages and back, and orders the messages that wait to
 * be sent. Small helpers split numbers into 7-bit bytes; the switch, band and group block coders
 * build on them, and BuildMessage, BuildDump, DecodeDump and ApplyWrite add or check the framing.
 * Encoders and decoders repeat the same offsets by hand, so a layout change must be made on both
 * sides. MessageQueue keeps a kind and arguments but no values: BuildMessage reads those from the
 * model when it runs, so one waiting record covers later changes to the same setting.
 */
#include "eaw_protocol.h"

#include <algorithm>
#include <iterator>

namespace eaw {

namespace {

constexpr uint8_t kHeader[5] = {kSysEx, 0x00, 0x01, 0x2A, 0x7F};
// Offsets into a dump: the two globals are at 37 and 38, group 0 at 39 to 272, group 1 at 273 to
// 506 and F7 at 507. Bytes 7 to 36 are zero in BuildDump and ignored by DecodeDump.
constexpr size_t kDumpGlobals = 37;
constexpr size_t kDumpGroups = 39;
constexpr size_t kSwitchBytes = 9;  // of a group block: sources, extra frequencies, flags

// Payload bytes are 7-bit: a byte with the top bit set would end the message.
uint8_t B7(int v) { return static_cast<uint8_t>(v & 0x7F); }

// The high seven bits go first: 300 becomes 2 and 44. Bits above the fourteenth are lost.
void Put14(uint8_t* p, int v) {
  p[0] = B7(v >> 7);
  p[1] = B7(v);
}
// 20000 becomes 1, 28 and 32, as 16384 + 28 * 128 + 32 = 20000.
void Put21(uint8_t* p, int v) {
  p[0] = B7(v >> 14);
  p[1] = B7(v >> 7);
  p[2] = B7(v);
}
// The index fills the top eight of the fourteen bits, so it must stay within 0 to 255. Index 101
// is sent as 6464, bytes 50 and 64, and GetFreq shifts the six low bits out again.
void PutFreq(uint8_t* p, int index) { Put14(p, index << 6); }
int Get14(const uint8_t* p) { return ((p[0] & 0x7F) << 7) | (p[1] & 0x7F); }
int Get21(const uint8_t* p) { return ((p[0] & 0x7F) << 14) | ((p[1] & 0x7F) << 7) | (p[2] & 0x7F); }
int GetFreq(const uint8_t* p) { return Get14(p) >> 6; }

// The output channel (2..9) at position p of group g.
int OutputAt(int group, int position) { return kInputs + group * 4 + (3 - position); }
// Positions run against channel order: in group 1, position 0 is channel 9 and position 3 is
// channel 6. The array holds outputs only, so kInputs is taken off again.
EawOutputChannel& Out(EawModel* model, int group, int position) {
  return model->outputs[OutputAt(group, position) - kInputs];
}
const EawOutputChannel& Out(const EawModel& model, int group, int position) {
  return model.outputs[OutputAt(group, position) - kInputs];
}
// Swaps the two source bits: 1 becomes 2, 2 becomes 1 and 3 stays 3. A second swap restores the
// value, so encoder and decoder share this function.
uint8_t Sources(uint8_t sources) { return static_cast<uint8_t>(((sources & 1) << 1) | ((sources >> 1) & 1)); }

// A band takes six bytes: frequency in 0 and 1, bandwidth in 2, gain in 3 and 4, type in 5.
void PutBand(uint8_t* p, const EawBand& band) {
  PutFreq(p, band.freq);
  p[2] = B7(band.bandwidth);
  Put14(p + 3, band.gain);
  p[5] = B7(band.type);
}
void GetBand(const uint8_t* p, EawBand* band) {
  band->freq = static_cast<uint16_t>(GetFreq(p));
  band->bandwidth = static_cast<uint16_t>(p[2] & 0x7F);
  band->gain = static_cast<uint16_t>(Get14(p + 3));
  band->type = static_cast<uint8_t>(p[5] & 0x0F);
}

// Sources are packed by position, from the group's last output to its first, but the flag bytes go
// by channel order, with bit 0 for the first output. The input's EQ flag sits above the outputs'
// four, in bit 4 of p[6].
void EncodeSwitches(const EawModel& model, int group, uint8_t* p) {
  const EawInputChannel& in = model.inputs[group];
  p[0] = static_cast<uint8_t>((Sources(Out(model, group, 0).sources) << 4) | (Sources(Out(model, group, 1).sources) << 2) |
                              Sources(Out(model, group, 2).sources));
  p[1] = static_cast<uint8_t>((Sources(Out(model, group, 3).sources) << 4) | (in.field2 & 3));
  PutFreq(p + 2, in.extraFreq1);
  PutFreq(p + 4, in.extraFreq2);
  uint8_t eq = in.eqActive ? 0x10 : 0, limiter = 0, polarity = 0;
  for (int r = 0; r < 4; ++r) {
    const EawOutputChannel& out = model.outputs[group * 4 + r];
    if (out.eqActive) eq |= static_cast<uint8_t>(1 << r);
    if (out.limiterActive) limiter |= static_cast<uint8_t>(1 << r);
    if (out.polarity) polarity |= static_cast<uint8_t>(1 << r);
  }
  p[6] = eq;
  p[7] = limiter;
  p[8] = polarity;
}

void DecodeSwitches(const uint8_t* p, int group, EawModel* model) {
  EawInputChannel& in = model->inputs[group];
  Out(model, group, 0).sources = Sources((p[0] >> 4) & 3);
  Out(model, group, 1).sources = Sources((p[0] >> 2) & 3);
  Out(model, group, 2).sources = Sources(p[0] & 3);
  Out(model, group, 3).sources = Sources((p[1] >> 4) & 3);
  // Cleared rather than taken from the low bits of p[1], so field2 does not survive encoding and
  // decoding.
  in.field2 = 0;
  in.extraFreq1 = static_cast<uint16_t>(GetFreq(p + 2));
  in.extraFreq2 = static_cast<uint16_t>(GetFreq(p + 4));
  in.eqActive = (p[6] >> 4) & 1;
  for (int r = 0; r < 4; ++r) {
    EawOutputChannel& out = model->outputs[group * 4 + r];
    out.eqActive = (p[6] >> r) & 1;
    out.limiterActive = (p[7] >> r) & 1;
    out.polarity = (p[8] >> r) & 1;
  }
}

std::vector<uint8_t> Start(int kind, int unitId) {
  std::vector<uint8_t> m;
  m.reserve(7 + 1 + kGroupBlockSize + 1);  // room for the longest message, a group's block
  m.assign(kHeader, kHeader + 5);
  m.push_back(DeviceNumber(unitId));
  m.push_back(TypeOf(kind));
  return m;
}

}  // namespace

bool IsKnownKind(int kind) { return PriorityOf(kind) >= 0; }

// IsKnownKind relies on the -1, so a new kind needs a case here or BuildMessage returns nothing
// for it. Higher numbers are queued further forward.
int PriorityOf(int kind) {
  switch (kind) {
    case kGroupWrite: return 1;
    case kBandWrite: case kDelayWrite: case kCrossoverWrite: case kGainWrite:
    case kThresholdWrite: case kRatioWrite: case kAttackWrite: case kReleaseWrite: return 2;
    case kSwitchWrite: return 3;
    case kMuteWrite: return 4;
    case kProgramRequest: return 0;
    default: return -1;
  }
}

int ResponseTimeOf(int kind) {
  switch (kind) {
    case kGroupWrite: return 1800;
    case kBandWrite: return 85;
    case kDelayWrite: case kGainWrite: return 40;
    case kProgramRequest: return 600;
    case kSwitchWrite: return 200;
    case kCrossoverWrite: return 65;
    default: return 35;
  }
}

// Mute and the four limiter kinds share type 0x0C and are told apart by the number byte; for the
// others the kind is the type.
uint8_t TypeOf(int kind) { return static_cast<uint8_t>(kind >= kMuteWrite ? 0x0C : kind); }

// A C++ remainder can be negative, so 16 is added before the second modulo: unit 0 gives 15 and
// unit 17 gives 0. The wider type keeps the subtraction from overflowing at the smallest int.
uint8_t DeviceNumber(int unitId) { return static_cast<uint8_t>(((static_cast<long long>(unitId) - 1) % 16 + 16) % 16); }

int GroupOf(int channel) {
  if (IsInput(channel)) return channel;
  return (channel - kInputs) / 4;
}

// Valid for outputs only: channel 2 gives 3 and channel 9 gives 0, undoing OutputAt.
int PositionOf(int channel) { return 3 - (channel - kInputs) % 4; }

// Layout by first byte: switches 0, mutes 9, input gain 10, output gains 12, limiters 20, input
// delay 36, output delays 39, crossovers 51, input bands 75, output bands 111. The caller's buffer
// must hold kGroupBlockSize bytes.
void EncodeGroupBlock(const EawModel& model, int group, uint8_t* p) {
  // The output bands end at byte 230; the last three bytes carry no field and go out as zero.
  std::fill(p, p + kGroupBlockSize, 0);
  const EawInputChannel& in = model.inputs[group];
  EncodeSwitches(model, group, p);
  uint8_t mute = 0;
  // Mutes go by channel order, whereas the loop below goes by position.
  for (int r = 0; r < 4; ++r)
    if (model.outputs[group * 4 + r].mute) mute |= static_cast<uint8_t>(1 << r);
  p[9] = mute;
  Put14(p + 10, in.gain);
  for (int q = 0; q < 4; ++q) {
    const EawOutputChannel& out = Out(model, group, q);
    Put14(p + 12 + 2 * q, out.gain);
    uint8_t* limiter = p + 20 + 4 * q;
    limiter[0] = B7(out.threshold);
    limiter[1] = B7(out.ratio);
    limiter[2] = B7(out.attack);
    limiter[3] = B7(out.release);
    Put21(p + 39 + 3 * q, static_cast<int>(out.delay));
    uint8_t* x = p + 51 + 6 * q;
    PutFreq(x, out.hpFreq);
    x[2] = B7(out.hpShape);
    PutFreq(x + 3, out.lpFreq);
    x[5] = B7(out.lpShape);
    for (int b = 0; b < kOutputBands; ++b) PutBand(p + 111 + 30 * q + 6 * b, out.bands[b]);
  }
  Put21(p + 36, static_cast<int>(in.delay));
  for (int b = 0; b < kInputBands; ++b) PutBand(p + 75 + 6 * b, in.bands[b]);
}

// The masks only cut values to their bit width, and do not check ranges; DecodeDump clamps the
// model afterwards.
void DecodeGroupBlock(const uint8_t* p, int group, EawModel* model) {
  EawInputChannel& in = model->inputs[group];
  DecodeSwitches(p, group, model);
  for (int r = 0; r < 4; ++r) model->outputs[group * 4 + r].mute = (p[9] >> r) & 1;
  in.gain = static_cast<uint16_t>(Get14(p + 10));
  for (int q = 0; q < 4; ++q) {
    EawOutputChannel& out = Out(model, group, q);
    out.gain = static_cast<uint16_t>(Get14(p + 12 + 2 * q));
    const uint8_t* limiter = p + 20 + 4 * q;
    out.threshold = limiter[0] & 0x7F;
    out.ratio = limiter[1] & 0x7F;
    out.attack = limiter[2] & 0x7F;
    out.release = limiter[3] & 0x7F;
    out.delay = static_cast<uint32_t>(Get21(p + 39 + 3 * q));
    const uint8_t* x = p + 51 + 6 * q;
    out.hpFreq = static_cast<uint16_t>(GetFreq(x));
    out.hpShape = x[2] & 0x0F;
    out.lpFreq = static_cast<uint16_t>(GetFreq(x + 3));
    out.lpShape = x[5] & 0x0F;
    for (int b = 0; b < kOutputBands; ++b) GetBand(p + 111 + 30 * q + 6 * b, &out.bands[b]);
  }
  in.delay = static_cast<uint32_t>(Get21(p + 36));
  for (int b = 0; b < kInputBands; ++b) GetBand(p + 75 + 6 * b, &in.bands[b]);
}

std::vector<uint8_t> BuildMessage(int kind, int first, int second, const EawModel& model, int unitId) {
  if (!IsKnownKind(kind)) return {};
  std::vector<uint8_t> m = Start(kind, unitId);
  const bool channelKind = kind == kBandWrite || kind == kDelayWrite || kind == kGainWrite;
  // These two checks keep the array accesses below in range and make sure that out is not null in
  // the crossover, mute and limiter cases, which use it untested.
  if (channelKind && (first < 0 || first >= kChannels)) return {};
  if ((kind == kCrossoverWrite || kind >= kMuteWrite) && !IsOutput(first)) return {};
  const int group = kind == kGroupWrite ? first : (first >= 0 && first < kChannels ? GroupOf(first) : 0);
  const int base = group * 64;
  const int p = IsOutput(first) ? PositionOf(first) : 0;
  const EawOutputChannel* out = IsOutput(first) ? &model.outputs[first - kInputs] : nullptr;
  switch (kind) {
    case kGroupWrite: {
      if (first < 0 || first > 1) return {};
      m.push_back(static_cast<uint8_t>(first));
      uint8_t block[kGroupBlockSize];
      EncodeGroupBlock(model, first, block);
      m.insert(m.end(), block, block + kGroupBlockSize);
      break;
    }
    case kBandWrite: {
      if (second < 0 || second >= FilterCount(first)) return {};
      const EawBand& band = out ? out->bands[second] : model.inputs[first].bands[second];
      // Numbers 0 to 5 are the input's bands, then come five per output by position. Band 3 of
      // channel 7 is in group 1 at position 2: 64 + 6 + 10 + 3 = 83.
      m.push_back(B7(out ? base + 6 + 5 * p + second : base + second));
      uint8_t bytes[6];
      PutBand(bytes, band);
      m.insert(m.end(), bytes, bytes + 6);
      break;
    }
    case kDelayWrite: {
      // Number 0 is the group's input and 1 to 4 are its outputs by position; gains are numbered
      // alike.
      m.push_back(B7(out ? base + p + 1 : base));
      uint8_t bytes[3];
      Put21(bytes, static_cast<int>(out ? out->delay : model.inputs[first].delay));
      m.insert(m.end(), bytes, bytes + 3);
      break;
    }
    case kProgramRequest: break;
    // The message carries the flags of both groups, so it needs no channel and one record covers
    // changes on several channels.
    case kSwitchWrite: {
      for (int g = 0; g < 2; ++g) {
        uint8_t bytes[kSwitchBytes];
        EncodeSwitches(model, g, bytes);
        m.insert(m.end(), bytes, bytes + kSwitchBytes);
      }
      m.push_back(B7(static_cast<int>(model.secondGlobal)));
      m.push_back(B7(static_cast<int>(model.limiterLink)));
      break;
    }
    case kCrossoverWrite: {
      if (second != kHighPass && second != kLowPass) return {};
      const bool low = second == kLowPass;
      // Each position has two numbers, high-pass first: the low-pass of channel 9 is 64 + 0 + 1 =
      // 65.
      m.push_back(B7(base + 2 * p + (low ? 1 : 0)));
      uint8_t bytes[2];
      PutFreq(bytes, low ? out->lpFreq : out->hpFreq);
      m.insert(m.end(), bytes, bytes + 2);
      m.push_back(B7(low ? out->lpShape : out->hpShape));
      break;
    }
    case kGainWrite: {
      m.push_back(B7(out ? base + p + 1 : base));
      uint8_t bytes[2];
      Put14(bytes, out ? out->gain : model.inputs[first].gain);
      m.insert(m.end(), bytes, bytes + 2);
      break;
    }
    case kMuteWrite:
      m.push_back(B7(base + p));
      m.push_back(out->mute ? 0x7F : 0x00);
      break;
    default: {
      const int which = kind - kThresholdWrite;  // threshold, ratio, attack, release
      const uint16_t values[4] = {out->threshold, out->ratio, out->attack, out->release};
      // Numbers 0 to 3 of this type are mutes, so limiter values start at 4, four per position:
      // the attack of channel 2 is 4 * 3 + 4 + 2 = 18.
      m.push_back(B7(base + 4 * p + 4 + which));
      m.push_back(B7(values[which]));
      break;
    }
  }
  m.push_back(kEndSysEx);
  return m;
}

std::vector<uint8_t> BuildDump(const EawModel& model, int unitId) {
  std::vector<uint8_t> m(kDumpSize, 0);
  std::copy(kHeader, kHeader + 5, m.begin());
  m[5] = DeviceNumber(unitId);
  m[6] = kTypeDump;
  m[kDumpGlobals] = B7(static_cast<int>(model.secondGlobal));
  m[kDumpGlobals + 1] = B7(static_cast<int>(model.limiterLink));
  EncodeGroupBlock(model, 0, m.data() + kDumpGroups);
  EncodeGroupBlock(model, 1, m.data() + kDumpGroups + kGroupBlockSize);
  m[kDumpSize - 1] = kEndSysEx;
  return m;
}

// Input shorter than the header fails at its first absent byte, which is not read.
int BadHeaderByte(const uint8_t* bytes, size_t length) {
  for (int i = 0; i < 5; ++i)
    if (static_cast<size_t>(i) >= length || bytes[i] != kHeader[i]) return i;
  return -1;
}

bool DecodeDump(const uint8_t* bytes, size_t length, EawModel* model) {
  // The length is tested first, which keeps the reads of byte 6 and of both blocks inside the
  // buffer.
  if (length != kDumpSize || BadHeaderByte(bytes, length) >= 0 || bytes[6] != kTypeDump) return false;
  model->secondGlobal = bytes[kDumpGlobals] & 0x7F;
  model->limiterLink = bytes[kDumpGlobals + 1] & 0x7F;
  DecodeGroupBlock(bytes + kDumpGroups, 0, model);
  DecodeGroupBlock(bytes + kDumpGroups + kGroupBlockSize, 1, model);
  // The processor's values are outside input: keep them within the model's ranges.
  ClampModel(model);
  return true;
}

// Reverses BuildMessage. Each type has one exact length, tested before anything is stored, so a
// false return leaves the model as it was.
bool ApplyWrite(const uint8_t* m, size_t n, EawModel* model) {
  if (n < kHeaderSize + 1 || BadHeaderByte(m, n) >= 0 || m[n - 1] != kEndSysEx) return false;
  const uint8_t type = m[6];
  const uint8_t* p = m + kHeaderSize;
  // Bit 6 is the group and the low six bits are the number: 83 splits into group 1 and number 19.
  // A group write instead holds the plain group in this byte.
  const int group = (p[0] >> 6) & 1;
  const int number = p[0] & 0x3F;
  auto output = [&](int position) -> EawOutputChannel& { return Out(model, group, position); };
  switch (type) {
    case kGroupWrite:
      if (n != 243 || p[0] > 1) return false;
      DecodeGroupBlock(p + 1, p[0], model);
      return true;
    case kBandWrite: {
      if (n != 15 || number >= 6 + 5 * 4) return false;
      // Number 19 lies past the six input bands: 13 / 5 gives position 2 and 13 % 5 gives band 3.
      if (number < kInputBands) GetBand(p + 1, &model->inputs[group].bands[number]);
      else GetBand(p + 1, &output((number - 6) / 5).bands[(number - 6) % 5]);
      return true;
    }
    case kDelayWrite:
      if (n != 12 || number > 4) return false;
      (number == 0 ? model->inputs[group].delay : output(number - 1).delay) = static_cast<uint32_t>(Get21(p + 1));
      return true;
    case kSwitchWrite:
      if (n != 28) return false;
      DecodeSwitches(p, 0, model);
      DecodeSwitches(p + kSwitchBytes, 1, model);
      model->secondGlobal = p[18] & 0x7F;
      model->limiterLink = p[19] & 0x7F;
      return true;
    case kCrossoverWrite: {
      if (n != 12 || number > 7) return false;
      EawOutputChannel& out = output(number / 2);
      if (number & 1) {
        out.lpFreq = static_cast<uint16_t>(GetFreq(p + 1));
        out.lpShape = p[3] & 0x0F;
      } else {
        out.hpFreq = static_cast<uint16_t>(GetFreq(p + 1));
        out.hpShape = p[3] & 0x0F;
      }
      return true;
    }
    case kGainWrite:
      if (n != 11 || number > 4) return false;
      (number == 0 ? model->inputs[group].gain : output(number - 1).gain) = static_cast<uint16_t>(Get14(p + 1));
      return true;
    case 0x0C: {
      if (n != 10 || number >= 20) return false;
      if (number < 4) {
        output(number).mute = p[1] ? 1 : 0;
        return true;
      }
      EawOutputChannel& out = output((number - 4) / 4);
      // Must keep the order of kThresholdWrite to kReleaseWrite, from which BuildMessage derives
      // the number.
      uint16_t* fields[4] = {&out.threshold, &out.ratio, &out.attack, &out.release};
      *fields[(number - 4) % 4] = p[1] & 0x7F;
      return true;
    }
    default: return false;
  }
}

void MessageQueue::Add(int kind, int first, int second, bool headInFlight) {
  QueuedMessage record;
  record.kind = static_cast<uint16_t>(kind);
  // Without the max, the -1 of an unknown kind would become 65535 and outrank the rest.
  record.priority = static_cast<uint16_t>(std::max(0, PriorityOf(kind)));
  record.first = static_cast<uint16_t>(first);
  record.second = static_cast<uint16_t>(second);
  auto insertAt = m_records.begin();
  for (auto it = m_records.begin(); it != m_records.end(); ++it) {
    // The head is left out of the test because it may already have gone out with older values. A
    // match further back is enough, since its values are read only when the message is built.
    if (it != m_records.begin() && it->kind == record.kind && it->first == record.first && it->second == record.second)
      return;
    // The place ends up after the last record of equal or higher priority: with 4, 2, 2, 1 queued,
    // a new 2 goes before the 1.
    if (it->priority >= record.priority) insertAt = std::next(it);
  }
  // Head and PopHead act on whatever is in front, so a message in flight must stay there even when
  // the new one outranks it.
  if (headInFlight && insertAt == m_records.begin() && !m_records.empty()) insertAt = std::next(insertAt);
  m_records.insert(insertAt, record);
}

void MessageQueue::ProgramRequestFirst() {
  auto it = std::find_if(m_records.begin(), m_records.end(),
                         [](const QueuedMessage& r) { return r.kind == kProgramRequest; });
  if (it == m_records.begin()) return;
  if (it != m_records.end()) {
    // Splicing moves the record itself, so its retry count goes with it.
    m_records.splice(m_records.begin(), m_records, it);
    return;
  }
  // The default priority of 0 is also what PriorityOf gives for this kind.
  QueuedMessage request;
  request.kind = kProgramRequest;
  m_records.push_front(request);
}

void MessageQueue::ResetProgramRequestRetries() {
  for (QueuedMessage& r : m_records)
    if (r.kind == kProgramRequest) r.retries = 0;
}

bool MessageQueue::AnyWrite() const {
  return std::any_of(m_records.begin(), m_records.end(), [](const QueuedMessage& r) { return r.kind != kProgramRequest; });
}

// The head goes too when it is a write.
void MessageQueue::DropWrites() {
  m_records.remove_if([](const QueuedMessage& r) { return r.kind != kProgramRequest; });
}

bool MessageQueue::WritesWaiting() const {
  // An empty list has no head to step over, so the search then starts at its end.
  return std::any_of(std::next(m_records.begin(), m_records.empty() ? 0 : 1), m_records.end(),
                     [](const QueuedMessage& r) { return r.kind != kProgramRequest; });
}

}  // namespace eaw
