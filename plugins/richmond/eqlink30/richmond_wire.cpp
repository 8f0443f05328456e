/*
 * Turns a queued request and the current model into the bytes sent to the matrix, and the matrix's
 * reply bytes back into model values. A request names only a type, a channel and a band, so
 * BuildMessage reads the values from the model when it is called and a later edit is still picked
 * up. ApplyReply goes the other way: it checks framing, addresses and exact length before it
 * writes to the model, and its result tells the caller whether the waiting query is done. Numbers
 * travel as 7-bit bytes, low part first, because a set top bit marks a MIDI status byte.
 */
#include "richmond_wire.h"

#include <tqlog.h>

#include <cmath>
#include <cstdio>

#include "richmond_coefficients.h"

namespace richmond {

// Type 50 lies between the queries but saves presets, so 49 is tested apart and the range starts
// at 51.
bool IsQuery(int type) { return type == kQueryPresets || (type >= kQueryLevels && type <= kQueryBand); }

// Types 1 to 9 and the coefficients get priority 1. Captures, recalls and the preset save share
// priority 0 with the queries, so they keep their order among them.
int PriorityOf(int type) { return (type >= 1 && type <= 9) || type == kSetCoefficients ? 1 : 0; }

// Equality covers type, channel, band and side. An equal request need not be queued twice, since
// the waiting one will send whatever the model holds by then.
bool RequestQueue::Add(int type, int channel, int band, bool input, bool headSent) {
  for (const RichmondRequest& r : m_entries)
    if (r.type == type && r.channel == channel && r.band == band && r.input == input) return false;
  RichmondRequest entry;
  entry.type = static_cast<int16_t>(type);
  entry.priority = static_cast<int16_t>(PriorityOf(type));
  entry.channel = channel;
  entry.band = static_cast<int16_t>(band);
  entry.input = input;
  // The fallback when no entry has enough priority: the very front, or the second place if the
  // head has been sent and its reply is still to be matched against it.
  auto place = m_entries.begin() + (headSent && !m_entries.empty() ? 1 : 0);
  // The last entry of at least this priority decides the place. With a sent query, a set and a
  // query waiting, a new set lands at index 2; a new query goes to the end.
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (it->priority >= entry.priority) place = it + 1;
  m_entries.insert(place, entry);
  return true;
}

// A negative value goes out as the low 14 bits of its two's complement: -30 becomes 62 7F in hex.
// Higher bits are dropped.
void Put14(std::vector<uint8_t>* out, int value) {
  out->push_back(static_cast<uint8_t>(value & 0x7F));
  out->push_back(static_cast<uint8_t>((value >> 7) & 0x7F));
}

// Gives 0 to 16383 without a sign; a caller that expects negative values must restore it, as
// ApplyBand does for the gain.
int Get14(const uint8_t* bytes) { return (bytes[0] & 0x7F) | ((bytes[1] & 0x7F) << 7); }

// Masking as unsigned first keeps the shifts free of sign bits; -1 becomes four bytes of 7F.
void Put28(std::vector<uint8_t>* out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value) & 0x0FFFFFFFu;
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>((v >> (7 * i)) & 0x7F));
}

int32_t Get28(const uint8_t* bytes) {
  int32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<int32_t>(bytes[i] & 0x7F) << (7 * i);
  // Bit 27 set means negative: 0x0FFFFFFF less 0x10000000 gives -1 again.
  if (v & 0x08000000) v -= 0x10000000;
  return v;
}

namespace {

// Begins a message with the eight header bytes; the caller appends the data and the closing F7.
// The unit is the destination here, whereas in a reply it is the source.
std::vector<uint8_t> SysEx(int unitId, uint8_t command) {
  return {0xF0, 0x00, 0x00, 0x40, kUnitType, static_cast<uint8_t>(unitId & 0x7F), kAllUnits, command};
}

// Also leaves the closing F7 to the caller. The last two bytes are usually a zero and the
// function, but the EQ captures and recalls put the wire channel in the last one.
std::vector<uint8_t> ShowControl(int unitId, uint8_t control, uint8_t function) {
  return {0xF0, 0x7F, static_cast<uint8_t>(unitId & 0x7F), 0x02, 0x10, 0x06, control, function};
}

void PutTime(std::vector<uint8_t>* out, const TimeCode& code) {
  for (uint8_t b : code.bytes) out->push_back(b & 0x7F);
}

// Null for a number outside the side, so that a bad channel in a request yields no message instead
// of an access beyond the model.
const RichmondChannel* ChannelOf(const RichmondModel& model, bool input, int number) {
  if (number < 0 || number >= kSideChannels) return nullptr;
  return input ? &model.Input(number) : &model.Output(number);
}

}  // namespace

// The band's type, frequency, width and gain follow the coefficients, in the same order and
// scaling in which ApplyBand reads them from a reply.
std::vector<uint8_t> BuildBandMessage(bool input, int number, int band, const RichmondFilter& filter, int unitId) {
  Coefficients k;
  if (!ComputeCoefficients(filter, &k)) {
    _log(128, "CMyeq::sendMessage: band %d of channel 0x%02x has no representable coefficients\n", band,
         WireChannel(input, number));
    return {};
  }
  std::vector<uint8_t> m = SysEx(unitId, kCmdSetCoefficients);
  m.push_back(WireChannel(input, number));
  m.push_back(static_cast<uint8_t>(band & 0x7F));
  for (int32_t c : k.c) Put28(&m, c);
  m.push_back(filter.type & 0x7F);
  // Hundredths of a hertz in three 7-bit bytes: 1000 Hz is 100000, sent as 20 0D 06 in hex. The 21
  // bits reach up to 20971.51 Hz.
  const long hz = static_cast<long>(std::floor(static_cast<double>(filter.frequency) * 100.0 + 0.5));
  for (int i = 0; i < 3; ++i) m.push_back(static_cast<uint8_t>((hz >> (7 * i)) & 0x7F));
  Put14(&m, static_cast<int>(std::floor(static_cast<double>(filter.width) * 10.0 + 0.5)));
  // Tenths, rounded to the nearest for either sign: -3.0 becomes -30.
  Put14(&m, static_cast<int>(std::lround(static_cast<double>(filter.gain) * 10.0)));
  m.push_back(0xF7);
  return m;
}

std::vector<uint8_t> BuildMessage(const RichmondRequest& r, const RichmondModel& model, int unitId) {
  std::vector<uint8_t> m;
  const bool input = r.type % 2 == 1;  // the paired Set commands: odd types are the inputs'
  switch (r.type) {
    case kSetInputLevel:
    case kSetOutputLevel:
    case kSetInputMute:
    case kSetOutputMute:
    case kSetInputSolo:
    case kSetOutputSolo: {
      const RichmondChannel* c = ChannelOf(model, input, r.channel);
      if (!c) return {};
      // Indexed by request type 1 to 6; entry 0 only fills the gap.
      static const uint8_t kFunction[] = {0, 0x00, 0x03, 0x07, 0x08, 0x09, 0x0A};
      m = ShowControl(unitId, 0x00, kFunction[r.type]);
      // The function already tells inputs from outputs, so the channel goes out as its plain
      // number within the side.
      m.push_back(static_cast<uint8_t>(r.channel));
      if (r.type <= kSetOutputLevel) {
        m.push_back(static_cast<uint8_t>(c->level & 0x7F));
        PutTime(&m, TimeCode{});
      } else {
        m.push_back(r.type <= kSetOutputMute ? (c->mute ? 1 : 0) : (c->solo ? 1 : 0));
      }
      break;
    }
    case kSetDelay:
    case kSetDelayEnable:
    case kSetBandCount: {
      const RichmondChannel* c = ChannelOf(model, r.input, r.channel);
      if (!c) return {};
      m = ShowControl(unitId, 0x00, r.type == kSetDelay ? 0x10 : r.type == kSetDelayEnable ? 0x0B : 0x0C);
      // One function serves both sides here, so the channel byte itself has to carry the side.
      m.push_back(WireChannel(r.input, r.channel));
      if (r.type == kSetDelay) {
        m.push_back(0x00);
        PutTime(&m, c->delay);
      } else if (r.type == kSetDelayEnable) {
        m.push_back(c->delayEnabled ? 1 : 0);
      } else {
        m.push_back(static_cast<uint8_t>(c->count & 0x7F));
      }
      break;
    }
    case kSetCoefficients: {
      const RichmondChannel* c = ChannelOf(model, r.input, r.channel);
      if (!c || r.band < 0 || r.band >= kFilterSlots) return {};
      // Returned directly because BuildBandMessage has already closed its message; falling through
      // to the end would add a second F7.
      return BuildBandMessage(r.input, r.channel, r.band, c->filters[r.band], unitId);
    }
    case kCaptureInputLevels:
    case kCaptureOutputLevels:
      m = ShowControl(unitId, 0x00, r.type == kCaptureInputLevels ? 0x01 : 0x04);
      // For level and delay presets the channel field holds the preset number.
      Put14(&m, r.channel);
      break;
    case kRecallInputLevels:
    case kRecallOutputLevels:
      m = ShowControl(unitId, 0x00, r.type == kRecallInputLevels ? 0x02 : 0x05);
      Put14(&m, r.channel);
      PutTime(&m, TimeCode{});
      break;
    case kCaptureDelays:
    case kRecallDelays:
      m = ShowControl(unitId, 0x00, r.type == kCaptureDelays ? 0x14 : 0x15);
      Put14(&m, r.channel);
      break;
    case kCaptureEq:
    case kRecallEq:
      m = ShowControl(unitId, r.type == kCaptureEq ? 0x09 : 0x0A, WireChannel(r.input, r.channel));
      // The channel field is taken by the channel, so the preset number of an EQ capture or recall
      // travels in the band field.
      Put14(&m, r.band);
      break;
    case kQueryPresets: m = SysEx(unitId, kCmdQueryPresets); break;
    case kSavePresets:
      m = SysEx(unitId, kCmdSavePresets);
      m.push_back(0x59);
      m.push_back(0x00);
      break;
    case kQueryLevels: m = SysEx(unitId, kCmdQueryLevels); break;
    case kQueryMutes: m = SysEx(unitId, kCmdQueryMutes); break;
    case kQueryDelays: m = SysEx(unitId, kCmdQueryDelays); break;
    case kQueryDelaysEnabled: m = SysEx(unitId, kCmdQueryDelaysEnabled); break;
    case kQueryBand:
      m = SysEx(unitId, kCmdQueryBand);
      m.push_back(WireChannel(r.input, r.channel));
      m.push_back(static_cast<uint8_t>(r.band & 0x7F));
      break;
    default: return {};
  }
  m.push_back(0xF7);
  return m;
}

namespace {

Reply Reject(const char* text) {
  _log(128, "CMyeq::ProcessMessage:  %s\n", text);
  return Reply::kRejected;
}

// The command's exact reply length and the query it answers.
bool ReplyShape(uint8_t command, size_t* size, int* query) {
  switch (command) {
    case kCmdLevels: *size = kLevelsReplySize; *query = kQueryLevels; return true;
    case kCmdDelays: *size = kDelaysReplySize; *query = kQueryDelays; return true;
    case kCmdBand: *size = kBandReplySize; *query = kQueryBand; return true;
    case kCmdMutes: *size = kMutesReplySize; *query = kQueryMutes; return true;
    case kCmdDelaysEnabled: *size = kDelaysEnabledReplySize; *query = kQueryDelaysEnabled; return true;
    case kCmdPresets: *size = kPresetsReplySize; *query = kQueryPresets; return true;
    default: return false;
  }
}

// Relies on ApplyReply having checked the full 40-byte length, so the fixed offsets up to 38
// exist.
Reply ApplyBand(const uint8_t* b, bool local, RichmondModel* model) {
  const int minor = MinorOfWireChannel(b[8]);
  if (minor < 0) {
    _log(128, "CMyeq::ProcessMessage:  The unit gave us bogus channel number 0x%0x.\n", b[8]);
    return Reply::kRejected;
  }
  const int band = b[9], count = b[10];
  // The count may equal the number of slots, but the band is an index and must stay below it.
  if (count > kFilterSlots || band >= kFilterSlots) return Reject("The unit gave us a band beyond the filter slots.");
  RichmondChannel& c = model->channels[minor];
  c.count = static_cast<int16_t>(count);
  // A selection past the new count would point at a band that is gone: with a count of 2,
  // selection 2 is cleared to -1.
  if (c.selected >= c.count) c.selected = -1;
  // The count above is taken even when local is set. A band at or past the count, such as band 0
  // of an empty channel, leaves the filters alone, yet the query still counts as answered.
  if (band < count && !local) {
    RichmondFilter& f = c.filters[band];
    f.type = b[31];
    f.frequency = static_cast<float>((b[32] | (b[33] << 7) | (b[34] << 14)) * 0.01);
    f.width = static_cast<float>(Get14(b + 35) * 0.1);
    int gain = Get14(b + 37);
    // Bit 13 is the sign: 16354 less 16384 gives -30, a gain of -3.0.
    if (gain & 0x2000) gain -= 0x4000;
    f.gain = static_cast<float>(gain * 0.1);
  }
  return Reply::kComplete;
}

}  // namespace

// The checks run in order of need: each length test comes before the bytes it covers are read, and
// the model is untouched until all have passed.
Reply ApplyReply(const uint8_t* b, size_t length, int headType, int unitId, bool local, RichmondModel* model) {
  if (length == 0 || b[length - 1] != 0xF7) return Reject("Message lacks MIDI system exclusive STOP.");
  if (b[0] != 0xF0) return Reject("Message lacks MIDI system exclusive START.");
  if (length < 2) return Reject("Unknown Message Type.");
  if (b[1] == 0x7F) {
    if (length < 5) return Reject("Show Control message is too short.");
    if (b[2] != 0x7F) return Reject("System Exclusive message contains improper destination ID.");
    if (b[3] != 0x02) return Reject("Show Control message contains improper fourth byte.");
    return Reply::kComplete;
  }
  if (b[1] != 0x00) return Reject("Unknown Message Type.");
  if (length < kHeaderSize + 1) return Reject("System Exclusive message is too short.");
  if (b[2] != 0x00 || b[3] != 0x40) return Reject("System Exclusive message contains improper manufacturer sub ID.");
  if (b[4] != kUnitType) return Reject("System Exclusive message contains improper unit type.");
  if (b[5] != kAllUnits) return Reject("System Exclusive message contains improper destination ID.");
  if (b[6] != unitId) return Reject("System Exclusive message contains improper source ID.");
  size_t size = 0;
  int query = 0;
  if (!ReplyShape(b[7], &size, &query)) return Reject("Unknown system exclusive command.");
  // The exact length is what allows the loops below to index without tests: a delays reply is 8
  // header bytes, 1 side byte, 16 times 5 time bytes and the F7, 90 in all.
  if (length != size) return Reject("System Exclusive reply has the wrong length.");
  // Tested after the form, so a well-formed reply to another query is ignored and not rejected.
  if (headType != query) return Reply::kIgnored;
  const uint8_t* data = b + kHeaderSize;
  switch (b[7]) {
    case kCmdLevels:
      for (int i = 0; i < kChannels; ++i) model->channels[i].level = data[i] & 0x7F;
      return Reply::kComplete;
    case kCmdDelays: {
      // One query brings two messages, one for each side. The inputs' message leaves the query
      // waiting; the outputs' message completes it.
      const bool inputs = data[0] == 0;
      for (int n = 0; n < kSideChannels; ++n) {
        TimeCode& code = inputs ? model->Input(n).delay : model->Output(n).delay;
        for (int i = 0; i < 5; ++i) code.bytes[i] = data[1 + 5 * n + i];
      }
      return inputs ? Reply::kPartial : Reply::kComplete;
    }
    case kCmdBand: return ApplyBand(b, local, model);
    case kCmdMutes:
      for (int i = 0; i < kChannels; ++i) {
        // Both states share a byte, mute in bit 0 and solo in bit 1: a 2 means solo without mute.
        model->channels[i].mute = data[i] & 1;
        model->channels[i].solo = (data[i] >> 1) & 1;
      }
      return Reply::kComplete;
    case kCmdDelaysEnabled:
      for (int i = 0; i < kChannels; ++i) model->channels[i].delayEnabled = data[i] ? 1 : 0;
      return Reply::kComplete;
    case kCmdPresets:
      // The preset numbers are only logged; the model does not change.
      _log(128, "CMyeq::ProcessMessage:  presets: %d gain, %d EQ, %d delay\n", Get14(data), Get14(data + 2),
           Get14(data + 4));
      return Reply::kComplete;
    default: return Reply::kRejected;
  }
}

}  // namespace richmond
