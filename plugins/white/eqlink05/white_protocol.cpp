/*
 * Turns queued messages into request frames, writes the unit's replies back into the model and
 * cuts the received byte stream into frames, both in normal use and during discovery.
 * QueueByUrgency orders the messages, BuildRequest encodes one with the values the model holds at
 * that moment, ReplyFramer collects the answer, and CheckReply must accept it before ApplyReply
 * reads it. An object command acts on whichever object the unit has selected, so the order of
 * messages matters as much as their content. State lives in the caller's queue and model and in
 * the two framers.
 */
#include "white_protocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace white {

// The total is cut to its low byte, so it wraps at 256: a sum of 313 gives 57.
uint8_t Checksum(const uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

// The caller must guarantee four readable bytes. The casts come before the shifts because a first
// byte of 0x80 or more, shifted by 24 as an int, would reach the sign bit. The returned pointer is
// just past the value.
const uint8_t* ReadUInt32BE(uint32_t* value, const uint8_t* bytes) {
  *value = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
  return bytes + 4;
}

// The shifts run 24, 16, 8, 0, so the most significant byte goes first: 0x3F800000 is written as
// 3F 80 00 00.
uint8_t* WriteUInt32BE(uint32_t value, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  return bytes + 4;
}

// Creations count as urgent whatever their access, because they can be queued as reads: ApplyReply
// takes the unit's chosen index from a read's reply.
bool IsUrgent(const WhiteMessage& message) {
  return message.access == kWrite || message.command == kCreateObject || message.command == kRecreateObject;
}

// With a queue of read, write, read, read, a new write lands after the second message and a new
// read at the end. Messages of equal urgency therefore keep the order in which they were queued.
void QueueByUrgency(std::list<WhiteMessage>& queue, WhiteMessage message) {
  if (queue.empty()) {
    queue.push_back(std::move(message));
    return;
  }
  // Both flags are taken before the message is moved into the queue, after which its contents must
  // not be relied on.
  const bool urgent = IsUrgent(message);
  const bool selects = AddressesObject(message.command);
  auto after = queue.begin();  // never before the head
  for (auto it = queue.begin(); it != queue.end(); ++it)
    if (IsUrgent(*it) || !urgent) after = it;
  const auto next = queue.insert(std::next(after), std::move(message));
  // An object's reads act on the object the unit has selected. When a message
  // that selects another object overtakes the rest of such a read, that rest
  // selects its object again first.
  const auto overtaken = std::next(next);
  // Say the select of object 5 is at the head with two reads of its parameters behind it, and a
  // write for object 9 arrives. The write goes in after the head, and a new select of 5 goes in
  // before the first parameter read, which would otherwise return object 9's value. A pending
  // select needs no such help.
  if (urgent && selects && overtaken != queue.end() && overtaken->access == kRead &&
      overtaken->command != kSelectObject && AddressesObject(overtaken->command)) {
    WhiteMessage reselect;
    reselect.command = kSelectObject;
    reselect.access = kRead;
    reselect.index = overtaken->index;
    queue.insert(overtaken, std::move(reselect));
  }
}

// A new command that works on the selected object must be added here, or QueueByUrgency will not
// restore the selection around it.
bool AddressesObject(uint16_t command) {
  switch (command) {
    case kCreateObject:
    case kDeleteObject:
    case kObjectChannel:
    case kObjectType:
    case kSelectObject:
    case kObjectParam:
    case kCommitObject:
    case kRecreateObject:
    case kObjectOut:
    case kObjectOutInit: return true;
    default: return false;
  }
}

namespace {

// The bits are copied, not converted: 1.0f becomes 0x3F800000. Using memcpy avoids the undefined
// behaviour of reading a float through an integer pointer.
uint32_t FloatBits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

float BitsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

bool ValidObject(int index) { return index >= 0 && index < kObjects; }
bool ValidChannel(int index) { return index >= 0 && index < kChannels; }
// Indexes count inputs first, then outputs. The clamp keeps a channelCount larger than the outputs
// array from letting an index run past it; with a count of 2, kInputs and kInputs + 1 pass.
bool ValidOutput(int index, const WhiteModel& model) {
  return IsOutput(index) && index - kInputs < std::clamp(model.channelCount, 0, kOutputs);
}

// The data bytes of a request after the command and access bytes; false when it has no frame.
bool RequestData(const WhiteMessage& m, const WhiteModel& model, std::vector<uint8_t>* data) {
  // A read carries at most a selector, while a write adds the value. That value comes from the
  // model when the frame is built, not when the message was queued, so the model must be changed
  // first and a waiting write sends the latest value. The memory name is the exception and travels
  // in the message's text.
  const bool write = m.access == kWrite;
  const WhiteImage& image = model.image;
  auto byte = [&](int v) { data->push_back(static_cast<uint8_t>(v)); };
  auto word = [&](uint32_t v) {
    uint8_t b[4];
    WriteUInt32BE(v, b);
    data->insert(data->end(), b, b + 4);
  };
  switch (m.command) {
    case kIdentify:
    case kCreateObject:
    case kRecreateObject: return true;
    case kStoreMemory:
    case kRecallMemory:
      // Store and recall number the memories from 1, whereas kMemoryName below numbers them from
      // 0.
      if (m.index < 1 || m.index > kMemories) return false;
      byte(m.index);
      return true;
    case kRoute:
      if (!ValidOutput(m.index, model) || m.subIndex < 0 || m.subIndex > 1) return false;
      // Each output owns two consecutive numbers, one per input: the third output with subIndex 1
      // gives 2 * 2 + 1 = 5. The routing bit itself is sent as the float 1.0 or 0.0.
      byte(2 * (m.index - kInputs) + m.subIndex);
      if (write) word(FloatBits((OutputOf(image, m.index)->routing >> m.subIndex) & 1 ? 1.0f : 0.0f));
      return true;
    // The index is not sent as such: -1 becomes a byte of 1 and anything else a byte of 0.
    case kDeleteObject: byte(m.index == -1 ? 1 : 0); return true;
    case kObjectChannel:
    case kObjectType:
    case kObjectOut:
    case kObjectOutInit: {
      // Neither form names the object in the frame, so a select of it has to go out first. The
      // index serves a write just to find the value in the model.
      if (!write) return true;
      if (!ValidObject(m.index)) return false;
      const DspObject& o = image.objects[m.index];
      byte(m.command == kObjectChannel ? o.channel : m.command == kObjectType ? o.type : o.out);
      return true;
    }
    case kSelectObject:
      if (!ValidObject(m.index)) return false;
      byte(m.index);
      return true;
    case kObjectParam:
      if (m.subIndex < 0 || m.subIndex > 2) return false;
      byte(m.subIndex);
      if (write) {
        if (!ValidObject(m.index)) return false;
        word(image.objects[m.index].params[m.subIndex]);
      }
      return true;
    case kCommitObject: byte(0); return true;
    case kMemoryName:
      if (m.index < 0 || m.index >= kMemories) return false;
      byte(m.index);
      if (write) {
        // The name ends at kMemoryNameMax characters or at an embedded zero, whichever comes
        // first, and one zero byte is added after it.
        const std::string name = m.text.substr(0, kMemoryNameMax);
        data->insert(data->end(), name.begin(), std::find(name.begin(), name.end(), '\0'));
        byte(0);
      }
      return true;
    case kChannelGain:
    case kChannelDelay:
    case kDelayBypass:
      if (!ValidChannel(m.index)) return false;
      byte(m.index);
      if (write) {
        const WhiteChannel& ch = image.channels[m.index];
        if (m.command == kChannelGain) word(FloatBits(ch.gain));
        else if (m.command == kChannelDelay) word(static_cast<uint32_t>(ch.delay));
        else byte(ch.delayBypass);
      }
      return true;
    case kOutputMute:
    case kLimiterRelease:
    case kLimiterThreshold:
    case kLimiterKnee:
    case kLimiterEnable:
    case kOutputPolarity: {
      if (!ValidOutput(m.index, model)) return false;
      // Polarity counts from the first output and the other commands from the first input: for the
      // first output, polarity sends 0 and mute sends kInputs.
      byte(m.command == kOutputPolarity ? m.index - kInputs : m.index);
      if (write) {
        const WhiteOutput& o = *OutputOf(image, m.index);
        switch (m.command) {
          case kOutputMute: byte(o.mute); break;
          case kLimiterRelease: byte(o.limiterRelease); break;
          case kLimiterKnee: byte(o.limiterKnee); break;
          case kLimiterEnable: byte(o.limiterOn); break;
          case kLimiterThreshold: word(FloatBits(o.limiterThreshold)); break;
          default: word(FloatBits(o.polarity)); break;
        }
      }
      return true;
    }
    case kDeviceOption:
      if (write) byte(model.deviceOption);
      return true;
    case kMasterGain:
      if (write) word(FloatBits(image.masterGain));
      return true;
    case kMasterMute:
      if (write) byte(image.masterMute);
      return true;
    default: return false;
  }
}

}  // namespace

// The length byte counts command, access and data, so the limit of 250 data bytes keeps it at 252
// or less. Reading the master gain of unit 1 gives 01 F0 06 02 36 0A, whose sum of 313 makes the
// last byte 39 hex.
std::vector<uint8_t> BuildRequest(const WhiteMessage& message, const WhiteModel& model, int unitId) {
  std::vector<uint8_t> data;
  if (!RequestData(message, model, &data) || data.size() > 250) return {};
  // A select is sent with write access even when queued as a read, which lets it keep its place
  // among the reads it serves.
  const uint8_t access = message.command == kSelectObject ? static_cast<uint8_t>(kWrite) : static_cast<uint8_t>(message.access);
  std::vector<uint8_t> frame = {static_cast<uint8_t>(unitId), kHeader1, kHeader2, static_cast<uint8_t>(2 + data.size()),
                                static_cast<uint8_t>(message.command), access};
  frame.insert(frame.end(), data.begin(), data.end());
  frame.push_back(Checksum(frame.data(), static_cast<int>(frame.size())));
  return frame;
}

// The length test must come first because the later ones index bytes 3 and 4 and the last byte.
// Byte 4 leaves out the first five bytes and the checksum: a reply with a four-byte value is 12
// bytes long and declares 6.
ReplyCheck CheckReply(const uint8_t* frame, size_t length) {
  if (length < 6) return ReplyCheck::kTooShort;
  if (frame[3] != kAcknowledge) return ReplyCheck::kNotAcknowledgement;
  if (frame[4] != length - 6) return ReplyCheck::kBadLength;
  if (frame[length - 1] != Checksum(frame, static_cast<int>(length - 1))) return ReplyCheck::kBadChecksum;
  return ReplyCheck::kOk;
}

// Contents and references change together, so each channel and output still reaches the same
// settings under the new number. An index out of range, or two equal ones, changes nothing.
void SwapObjects(WhiteModel& model, int n, int m) {
  WhiteImage& image = model.image;
  if (!ValidObject(n) || !ValidObject(m) || n == m) return;
  std::swap(image.objects[n], image.objects[m]);
  // Both tests look at the original value and return at once; replacing n by m and then m by n in
  // sequence would undo the first step.
  auto swapped = [&](uint32_t v) -> uint32_t {
    if (v == static_cast<uint32_t>(n)) return static_cast<uint32_t>(m);
    if (v == static_cast<uint32_t>(m)) return static_cast<uint32_t>(n);
    return v;
  };
  for (WhiteChannel& ch : image.channels)
    for (int f = 0; f < std::clamp(ch.filterCount, 0, kMaxFilters); ++f) ch.filters[f] = swapped(ch.filters[f]);
  for (int k = 0; k < std::clamp(model.channelCount, 0, kOutputs); ++k) {
    image.outputs[k].lowEdgeObject = swapped(image.outputs[k].lowEdgeObject);
    image.outputs[k].highEdgeObject = swapped(image.outputs[k].highEdgeObject);
  }
}

// Expects a frame that CheckReply accepted. Creations are applied just when they were queued as
// reads, and a reply without data returns an effect with nothing set.
ReplyEffect ApplyReply(const uint8_t* frame, size_t length, const WhiteMessage& m, WhiteModel& model) {
  ReplyEffect effect;
  if (length <= 6 || m.access != kRead || length < 8 || frame[6] != kDataFollows) return effect;
  const uint8_t* value = frame + 7;
  const size_t size = length - 8;  // the value bytes before the checksum
  WhiteImage& image = model.image;
  uint32_t word = 0;
  // The value may be shorter than the command needs, even empty, so each case tests what it uses.
  // With fewer than four bytes word stays 0 and finite is false; finite also keeps NaN and
  // infinity out of the gains, the limiter threshold, the polarity and the routing.
  const bool hasByte = size >= 1, hasWord = size >= 4;
  if (hasWord) ReadUInt32BE(&word, value);
  const float number = BitsFloat(word);
  const bool finite = hasWord && std::isfinite(number);
  switch (m.command) {
    case kRoute:
      if (finite && ValidOutput(m.index, model) && m.subIndex >= 0 && m.subIndex <= 1) {
        uint32_t& routing = OutputOf(image, m.index)->routing;
        // The unit gives the routing as a float, and 0.5 splits on from off. With routing 1,
        // subIndex 1 and a value of 1.0 the result is 1 | 2 = 3.
        routing = number >= 0.5f ? routing | (1u << m.subIndex) : routing & ~(1u << m.subIndex);
        effect.applied = true;
      }
      break;
    case kCreateObject:
    case kRecreateObject:
      if (!hasByte || !ValidObject(m.index)) break;
      // The unit picks the object's number. One outside the pool cannot be mirrored, so applied
      // stays false and the caller learns of it through refusedIndex.
      if (value[0] >= kObjects) {
        effect.refusedIndex = true;
        break;
      }
      if (value[0] != m.index) {
        // The model follows the unit: if local object 3 was created as 7, the two are swapped and
        // the effect reports 3 to 7, so that the caller can correct indexes it holds elsewhere.
        SwapObjects(model, m.index, value[0]);
        effect.movedFrom = m.index;
        effect.movedTo = value[0];
      }
      effect.applied = true;
      break;
    case kObjectChannel:
      if (hasByte && ValidObject(m.index)) {
        image.objects[m.index].channel = value[0];
        effect.applied = true;
      }
      break;
    case kObjectType: {
      if (!hasByte || !ValidObject(m.index)) break;
      // The type decides where the object is attached, and the channel is taken from the object as
      // it stands. The channel reply must therefore have been applied before this one.
      DspObject& o = image.objects[m.index];
      o.type = value[0];
      effect.applied = true;
      if (o.type == kCrossHighPass || o.type == kCrossLowPass) {
        if (!ValidOutput(o.channel, model)) break;  // an edge on an input or a missing output is not taken
        WhiteOutput& out = *OutputOf(image, o.channel);
        o.inUse = 1;
        // A high-pass bounds the output's band from below, so it is the low edge, and a low-pass
        // is the high edge.
        if (o.type == kCrossHighPass) out.hasLowEdge = 1, out.lowEdgeObject = static_cast<uint32_t>(m.index);
        else out.hasHighEdge = 1, out.highEdgeObject = static_cast<uint32_t>(m.index);
      } else if (o.type >= kParametric && o.type <= kAllPass) {
        if (!ValidChannel(o.channel)) break;
        WhiteChannel& ch = image.channels[o.channel];
        const int count = std::clamp(ch.filterCount, 0, kMaxFilters);
        // Reading the same object again must not list it twice in the channel.
        const bool listed = std::find(ch.filters, ch.filters + count, static_cast<uint32_t>(m.index)) != ch.filters + count;
        if (!listed && count < kMaxFilters) {
          ch.filters[count] = static_cast<uint32_t>(m.index);
          ch.filterCount = count + 1;
        }
        o.inUse = 1;
      }
      break;
    }
    case kObjectParam:
      if (hasWord && ValidObject(m.index) && m.subIndex >= 0 && m.subIndex <= 2) {
        image.objects[m.index].params[m.subIndex] = word;
        effect.applied = true;
      }
      break;
    case kObjectOut:
    case kObjectOutInit:
      if (hasByte && ValidObject(m.index)) {
        image.objects[m.index].out = value[0] ? 1 : 0;
        effect.applied = true;
      }
      break;
    case kMemoryName:
      if (m.index >= 0 && m.index < kMemories) {
        const size_t n = std::min<size_t>(size, kMemoryNameMax);
        const char* text = reinterpret_cast<const char*>(value);
        // The text need not end in a zero: the search stops at the end of the value bytes or at
        // kMemoryNameMax. An empty value gives an empty name.
        model.memoryNames[m.index] = std::string(text, std::find(text, text + n, '\0'));
        effect.applied = true;
      }
      break;
    case kChannelGain:
      if (finite && ValidChannel(m.index)) image.channels[m.index].gain = number, effect.applied = true;
      break;
    case kChannelDelay:
      if (hasWord && ValidChannel(m.index)) {
        // A word with its top bit set turns negative in the cast and ends as 0; a delay above
        // kMaxDelay ends as kMaxDelay.
        image.channels[m.index].delay = std::clamp(static_cast<int32_t>(word), 0, kMaxDelay);
        effect.applied = true;
      }
      break;
    case kDelayBypass:
      if (hasByte && ValidChannel(m.index)) image.channels[m.index].delayBypass = value[0] ? 1 : 0, effect.applied = true;
      break;
    case kOutputMute:
    case kLimiterEnable:
    case kLimiterKnee:
    case kLimiterRelease:
      if (hasByte && ValidOutput(m.index, model)) {
        WhiteOutput& o = *OutputOf(image, m.index);
        // Flags become 0 or 1, and the knee and release are capped at the last entry of their
        // lists on the limiter page: a release of 7 is stored as 2.
        if (m.command == kOutputMute) o.mute = value[0] ? 1 : 0;
        else if (m.command == kLimiterEnable) o.limiterOn = value[0] ? 1 : 0;
        else if (m.command == kLimiterKnee) o.limiterKnee = std::min<uint8_t>(value[0], 1);
        else o.limiterRelease = std::min<uint8_t>(value[0], 2);
        effect.applied = true;
      }
      break;
    case kLimiterThreshold:
    case kOutputPolarity:
      if (finite && ValidOutput(m.index, model)) {
        WhiteOutput& o = *OutputOf(image, m.index);
        if (m.command == kLimiterThreshold) o.limiterThreshold = number;
        else o.polarity = number < 0 ? -1.0f : 1.0f;
        effect.applied = true;
      }
      break;
    case kDeviceOption:
      if (hasByte) model.deviceOption = value[0], effect.applied = true;
      break;
    case kMasterGain:
      if (finite) image.masterGain = number, effect.applied = true;
      break;
    case kMasterMute:
      if (hasByte) image.masterMute = value[0] ? 1 : 0, effect.applied = true;
      break;
    default: break;
  }
  return effect;
}

// Bytes are counted from the last completed frame or Reset, without looking for a start byte. The
// count returns to 0 before the buffer can overflow. Completion says nothing of the content, which
// is left to CheckReply.
bool ReplyFramer::Take(uint8_t byte) {
  if (m_count >= kReceiveSize - 1) m_count = 0;
  m_buffer[m_count++] = byte;
  if (m_count >= 6 && m_buffer[4] == m_count - 6) {
    m_length = m_count;
    m_count = 0;
    return true;
  }
  return false;
}

// The last byte is the Checksum of the six before it, 1005 = 3 * 256 + 237 or ED hex, and must be
// changed along with them.
std::vector<uint8_t> DiscoveryQuery() { return {0xFC, 0xF8, 0xF8, 0x02, 0x80, 0x7F, 0xED}; }

void DiscoveryFramer::Take(uint8_t byte, std::vector<DiscoveredUnit>* found, std::vector<uint8_t>* answer) {
  if (m_count >= sizeof m_buffer) m_count = 0;
  m_buffer[m_count++] = byte;
  const size_t at = m_count - 1;
  if (at >= 1 && at <= 4 && byte == 0xFC) {
    m_count = 1;
    return;
  }
  if (m_count < 6 || m_buffer[4] != m_count - 6) return;
  if (m_buffer[4] == 10) {  // a unit answer declares 10 and carries 11
    // Raising the declared count makes the frame complete one byte later, at 17 bytes instead of
    // 16. It also changes the buffer, which is why kAnswer below expects 0B in this place.
    m_buffer[4] = 11;
    return;
  }
  static const uint8_t kGreetA[5] = {0xFC, 0xF9, 0xF8, 0x01, 0x00};
  static const uint8_t kGreetB[5] = {0xFC, 0xF0, 0x06, 0x01, 0x00};
  static const uint8_t kAnswer[5] = {0xFC, 0xF9, 0xF8, 0x01, 0x0B};
  if (m_count == 6 && (std::memcmp(m_buffer, kGreetA, 5) == 0 || std::memcmp(m_buffer, kGreetB, 5) == 0) &&
      m_buffer[5] == Checksum(m_buffer, 5)) {
    *answer = {0xFC, 0xF8, 0xF8, 0x02, 0x81, 0x7F, 0xEE};
  } else if (m_count == 17 && std::memcmp(m_buffer, kAnswer, 5) == 0 && m_buffer[6] == kHeader1 &&
             m_buffer[7] == kHeader2) {
    const uint8_t sum = Checksum(m_buffer, 16);
    // The sum covers the buffer with 11 in byte 4. If the unit sent 10 there, its own checksum is
    // one lower, so both values are accepted.
    const bool checked = m_buffer[16] == sum || m_buffer[16] == static_cast<uint8_t>(sum - 1);
    const uint8_t outputs = m_buffer[8];
    // The number of outputs arrives as an ASCII digit, so '4' means 4; a digit above kOutputs
    // rejects the answer.
    if (checked && outputs >= '0' && outputs <= '0' + kOutputs) {
      // Units are appended and the list is not cleared here, so a unit that answers twice appears
      // twice. The reply that follows is addressed to that unit by its id.
      found->push_back({m_buffer[5], outputs - '0'});
      std::vector<uint8_t> reply = {m_buffer[5], kHeader1, kHeader2, 0x02, 0x82, 0x7F};
      reply.push_back(Checksum(reply.data(), 6));
      *answer = reply;
    }
  }
  m_count = 0;
}

}  // namespace white
