/*
 * Answers a binary request protocol the way a signal processor with inputs, outputs, filter
 * objects and memories would. WhiteSerialUnit::Pump moves bytes between a pseudo-terminal and
 * WhiteUnit::Handle, which cuts the stream into frames, records them and passes them to Answer.
 * Answer reads or changes m_model and builds its acknowledgement with Reply. Object requests
 * depend on order: one request creates or selects an object, later ones set its fields through
 * m_selected, and a commit links it to its channel.
 */
#include <kaunits/white_unit.h>

#include <white_convert.h>
#include <white_protocol.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace white;

namespace kaunits {

namespace {

// Numbers travel as four bytes, highest first.
std::vector<uint8_t> Word(uint32_t v) {
  std::vector<uint8_t> out(4);
  WriteUInt32BE(v, out.data());
  return out;
}

// Copies the bits instead of converting the number: 1.0f becomes 0x3F800000, which Word sends as
// 3F 80 00 00. BitsFloat is the way back.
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

// Channels are numbered from 0 with the inputs first, so the first output is channel kInputs; the
// text counts both from 1.
std::string ChannelName(int channel) {
  return IsOutput(channel) ? "output " + std::to_string(channel - kInputs + 1) : "input " + std::to_string(channel + 1);
}

// An object's type as the EQ window names it.
std::string TypeName(uint8_t type) {
  // The order must follow the type constants from kParametric to kAllPass, as the type is used as
  // an offset into this table.
  static const char* const kTypes[] = {"parametric", "low-pass", "high-pass", "low shelf", "high shelf",
                                       "upper edge", "lower edge", "graphic", "no filter", "all-pass"};
  return type >= kParametric && type <= kAllPass ? kTypes[type - kParametric] : "type " + std::to_string(type);
}

// A one-byte field of an object as the windows show it: its channel, its type, or whether it is switched out.
std::string ObjectFieldText(int command, uint8_t value) {
  if (command == kObjectChannel) return "channel = " + ChannelName(value);
  if (command == kObjectType) return "type = " + TypeName(value);
  return std::string("out = ") + OnOff(value != 0);
}

// An object as the EQ window shows it: its channel, type, frequency and, by its type, gain and bandwidth or order.
std::string ObjectText(const WhiteImage& image, int index) {
  const DspObject& o = image.objects[index];
  std::string text =
      ChannelName(o.channel) + " object " + std::to_string(index) + " (" + TypeName(o.type) + "): " + Hz(o.params[0]);
  const int kind = FilterKind(image, static_cast<uint32_t>(index));
  // What a parameter slot means depends on the type: parametric and graphic filters hold the
  // bandwidth index in slot 1 and the gain in slot 2, shelves the gain in slot 1, crossover edges
  // the order in slot 1.
  if (o.type == kParametric || o.type == kGraphic)
    text += ", " + Db(GainFromDevice(o.ParamFloat(2), kind)) + ", " + Octaves(QIndexToBandwidth(static_cast<int>(o.params[1])));
  else if (o.type == kLowShelf || o.type == kHighShelf)
    text += ", " + Db(GainFromDevice(o.ParamFloat(1), kind));
  else if (o.type == kCrossLowPass || o.type == kCrossHighPass)
    text += ", order " + std::to_string(o.params[1]);
  return text;
}

}  // namespace

// The memories are filled last, from the finished image, so recalling one that was never stored
// returns the unit to this starting state.
WhiteUnit::WhiteUnit(int unitId, int outputs) : m_unitId(unitId) {
  ClearModel(m_model.image);
  m_model.channelCount = outputs;
  m_model.image.masterMute = 0;
  m_model.image.masterGain = 1.0f;
  for (WhiteImage& memory : m_memories) memory = m_model.image;
}

int WhiteUnit::CountOf(int command) const {
  // Reading f[4] is valid because Handle records only frames of seven bytes or more.
  return static_cast<int>(
      std::count_if(m_received.begin(), m_received.end(), [&](const std::vector<uint8_t>& f) { return f[4] == command; }));
}

// Takes the first free slot, searching from the top index down when m_fromTop is set, and resets
// it so that nothing of an earlier object remains. Returns -1 when all slots are in use.
int WhiteUnit::NewObject() {
  for (int k = 0; k < kObjects; ++k) {
    const int i = m_fromTop ? kObjects - 1 - k : k;
    if (!m_model.image.objects[i].inUse) {
      m_model.image.objects[i] = DspObject{};
      m_model.image.objects[i].inUse = 1;
      return i;
    }
  }
  return -1;
}

// Sets up an object directly, without requests, and links it as a commit would. A crossover type
// needs an output channel, since the result of OutputOf is used unchecked; other types need a
// channel with room in its filter list.
int WhiteUnit::AddObject(int channel, uint8_t type, uint32_t p0, uint32_t p1, uint32_t p2) {
  const int i = NewObject();
  if (i < 0) return -1;
  DspObject& o = m_model.image.objects[i];
  o.channel = static_cast<uint8_t>(channel);
  o.type = type;
  o.params[0] = p0, o.params[1] = p1, o.params[2] = p2;
  if (type == kCrossHighPass || type == kCrossLowPass) {
    WhiteOutput& out = *OutputOf(m_model.image, channel);
    if (type == kCrossHighPass) out.hasLowEdge = 1, out.lowEdgeObject = static_cast<uint32_t>(i);
    else out.hasHighEdge = 1, out.highEdgeObject = static_cast<uint32_t>(i);
  } else {
    WhiteChannel& ch = m_model.image.channels[channel];
    ch.filters[ch.filterCount++] = static_cast<uint32_t>(i);
  }
  return i;
}

// Input may be split or joined anywhere: incomplete data stays in m_pending for the next call, and
// one call may answer several requests. Each pass of the loop removes bytes or stops.
std::vector<uint8_t> WhiteUnit::Handle(const uint8_t* bytes, size_t count) {
  m_pending.insert(m_pending.end(), bytes, bytes + count);
  std::vector<uint8_t> out;
  for (;;) {
    // The discovery query, from any position.
    const std::vector<uint8_t> query = DiscoveryQuery();
    if (m_pending.size() >= query.size() && std::equal(query.begin(), query.end(), m_pending.begin())) {
      m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(query.size()));
      if (m_silent) continue;
      // The answer declares 10 bytes after the header and carries 11; its sum is over the 10.
      std::vector<uint8_t> answer = {0xFC, 0xF9, 0xF8, 0x01, 0x0A, static_cast<uint8_t>(m_unitId), kHeader1, kHeader2,
                                     static_cast<uint8_t>('0' + m_model.channelCount), 1, 2, 3, 4, 5, 6, 7};
      answer.push_back(Checksum(answer.data(), 16));
      out.insert(out.end(), answer.begin(), answer.end());
      continue;
    }
    if (!m_pending.empty() && m_pending[0] == 0xFC) {
      // A leading 0xFC may be the start of a discovery query still arriving, so nothing is dropped
      // until enough bytes are there to tell.
      if (m_pending.size() < query.size()) break;
      m_pending.erase(m_pending.begin());
      continue;
    }
    // The length byte is at index 3. The length of at least 2 required below covers the command
    // and the read/write byte, which Answer reads without a check.
    if (m_pending.size() < 5) break;
    // Bytes that start no request (another program's on the line, a frame cut short) are passed
    // one at a time until a request's header and checksum line up again.
    if (m_pending[1] != kHeader1 || m_pending[2] != kHeader2 || m_pending[3] < 2) {
      m_pending.erase(m_pending.begin());
      continue;
    }
    // The length byte leaves out five bytes: unit number, two header bytes, itself and the
    // checksum. A value of 7 makes a frame of 12 bytes.
    const size_t length = static_cast<size_t>(m_pending[3]) + 5;
    if (m_pending.size() < length) break;
    if (m_pending[length - 1] != Checksum(m_pending.data(), static_cast<int>(length - 1))) {
      // Only one byte goes, not the whole supposed frame, because a real request may begin inside
      // it.
      m_pending.erase(m_pending.begin());
      continue;
    }
    std::vector<uint8_t> frame(m_pending.begin(), m_pending.begin() + static_cast<long>(length));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(length));
    // The plug-in's answer to a unit answer (command 0x82) and frames for other units are not ours.
    if (frame[0] != m_unitId || frame[4] == 0x82) continue;
    // Recorded before the silent check, so CountOf also counts requests that got no answer.
    m_received.push_back(frame);
    std::string text;
    // Room for two digits, a space and the terminating zero.
    char hex[4];
    for (uint8_t b : frame) {
      std::snprintf(hex, sizeof hex, "%02X ", b);
      text += hex;
    }
    m_frameTexts.push_back(text);
    if (m_silent) continue;
    const std::vector<uint8_t> answer = Answer(frame);
    out.insert(out.end(), answer.begin(), answer.end());
  }
  return out;
}

// An acknowledgement without a value has length 0 and doesn't repeat the command. With a value,
// the length also counts the command and kDataFollows: four bytes of value give length 6 and a
// reply of 11 bytes.
std::vector<uint8_t> WhiteUnit::Reply(uint8_t command, const std::vector<uint8_t>& value) const {
  std::vector<uint8_t> reply = {static_cast<uint8_t>(m_unitId), kHeader1, kHeader2, kAcknowledge};
  if (value.empty()) {
    reply.push_back(0);
  } else {
    reply.push_back(static_cast<uint8_t>(2 + value.size()));
    reply.push_back(command);
    reply.push_back(kDataFollows);
    reply.insert(reply.end(), value.begin(), value.end());
  }
  reply.push_back(Checksum(reply.data(), static_cast<int>(reply.size())));
  return reply;
}

// Expects a frame checked by Handle. The data lies between the six leading bytes and the checksum,
// hence the 7 taken off the size.
std::vector<uint8_t> WhiteUnit::Answer(const std::vector<uint8_t>& frame) {
  const uint8_t command = frame[4];
  const bool write = frame[5] == kWrite;
  const uint8_t* data = frame.data() + 6;
  const size_t size = frame.size() - 7;
  WhiteImage& image = m_model.image;
  uint32_t word = 0;
  // Most values follow an index byte, so the word starts at the second data byte. It stays 0 when
  // the data is shorter than five bytes.
  if (size >= 5) ReadUInt32BE(&word, data + 1);
  const int index = size >= 1 ? data[0] : 0;
  // Taken before the switch, so an object created or selected by this frame is reached only from
  // the next frame on.
  DspObject* selected = m_selected >= 0 ? &image.objects[m_selected] : nullptr;
  // A write gets an empty acknowledgement, a read gets the value; cases can therefore end in the
  // same call for both.
  auto value = [&](std::vector<uint8_t> v) { return write ? Reply(command, {}) : Reply(command, v); };
  auto said = [&](const std::string& line) { m_changes.Add(m_received, line); };
  switch (command) {
    case kIdentify: return Reply(command, {});
    case kStoreMemory:
      if (index >= 1 && index <= kMemories) {
        m_memories[index - 1] = image;
        said("stored as " + MemoryText(index, m_model.memoryNames[index - 1]));
      }
      return Reply(command, {});
    case kRecallMemory:
      if (index >= 1 && index <= kMemories) {
        // Replaces the image only. Memory names, the device option and m_selected stay, so the
        // selection then refers to the same slot in the recalled image.
        image = m_memories[index - 1];
        said(MemoryText(index, m_model.memoryNames[index - 1]) + " recalled");
      }
      return Reply(command, {});
    case kRoute: {
      // The index packs output and input: 5 is the third output with bit 1, the second input.
      // Outputs past the end are clamped to the last.
      WhiteOutput& o = image.outputs[std::min(index / 2, kOutputs - 1)];
      const uint32_t bit = 1u << (index & 1);
      if (write) {
        o.routing = BitsFloat(word) >= 0.5f ? o.routing | bit : o.routing & ~bit;
        said("output " + std::to_string(std::min(index / 2, kOutputs - 1) + 1) + ": input " + std::to_string((index & 1) + 1) +
             ((o.routing & bit) ? " routed" : " not routed"));
      }
      return value(Word(FloatBits(o.routing & bit ? 1.0f : 0.0f)));
    }
    case kCreateObject:
    case kRecreateObject: {
      int i = m_selected;
      // Create selects a new slot, while recreate reports the one already selected. Both answer
      // 0xFF if there is none, and a create that finds no free slot also clears the selection.
      if (command == kCreateObject) i = NewObject();
      m_selected = i;
      return Reply(command, {static_cast<uint8_t>(i < 0 ? 0xFF : i)});
    }
    case kDeleteObject:
      // Index 1 clears every object, and with them the filter lists and edges that refer to them
      // by number. Any other index deletes the selected object, which is unlinked first so that no
      // list keeps its number.
      if (index == 1) {
        for (WhiteChannel& ch : image.channels) ch.filterCount = 0;
        for (WhiteOutput& o : image.outputs) o.hasLowEdge = o.hasHighEdge = o.lowEdgeObject = o.highEdgeObject = 0;
        for (DspObject& o : image.objects) o = DspObject{};
      } else if (selected) {
        ForgetObject(image, m_selected);
        *selected = DspObject{};
      }
      return Reply(command, {});
    case kObjectChannel:
    case kObjectType:
    case kObjectOut:
    case kObjectOutInit: {
      if (!selected) return Reply(command, {});
      // These requests carry no object number: the first data byte is already the new value, and
      // the object is the one selected earlier.
      uint8_t& field = command == kObjectChannel ? selected->channel : command == kObjectType ? selected->type : selected->out;
      if (write && size >= 1) {
        field = data[0];
        said("object " + std::to_string(m_selected) + ": " + ObjectFieldText(command, field));
      }
      return value({field});
    }
    case kSelectObject:
      // An index out of range clears the selection, after which requests on object fields are
      // merely acknowledged.
      m_selected = index < kObjects ? index : -1;
      return Reply(command, {});
    case kObjectParam:
      // An object has three parameters, 0 to 2.
      if (!selected || index > 2) return Reply(command, {});
      if (write) {
        selected->params[index] = word;
        said(ObjectText(image, m_selected));
      }
      return value(Word(selected->params[index]));
    case kCommitObject:
      // A committed object takes its place on its channel.
      if (selected && selected->inUse) {
        // The channel is a byte the program may set to anything, so it is clamped before it is
        // used as an index here.
        const WhiteChannel& owner = image.channels[std::min<int>(selected->channel, kChannels - 1)];
        const bool listed = std::find(owner.filters, owner.filters + owner.filterCount,
                                      static_cast<uint32_t>(m_selected)) != owner.filters + owner.filterCount;
        // An object already in its channel's list keeps its position there when it is committed
        // again.
        if (listed && owner.number == selected->channel) return Reply(command, {});
        // Removed from its old place first, so an object whose channel or type has changed is not
        // linked twice.
        ForgetObject(image, m_selected);
        if (selected->type == kCrossHighPass || selected->type == kCrossLowPass) {
          if (WhiteOutput* o = OutputOf(image, selected->channel)) {
            if (selected->type == kCrossHighPass) o->hasLowEdge = 1, o->lowEdgeObject = static_cast<uint32_t>(m_selected);
            else o->hasHighEdge = 1, o->highEdgeObject = static_cast<uint32_t>(m_selected);
          }
        } else if (selected->channel < kChannels) {
          WhiteChannel& ch = image.channels[selected->channel];
          if (ch.filterCount < kMaxFilters) ch.filters[ch.filterCount++] = static_cast<uint32_t>(m_selected);
        }
      }
      return Reply(command, {});
    case kMemoryName: {
      if (index >= kMemories) return Reply(command, {});
      std::string& name = m_model.memoryNames[index];
      if (write && size >= 1) {
        // The name ends at the first zero byte or, without one, at the end of the data. Reading it
        // back always adds the zero. Memories count from 0 here, but from 1 in store and recall.
        name = std::string(data + 1, std::find(data + 1, data + size, 0));
        said(MemoryText(index + 1, name) + " named");
      }
      std::vector<uint8_t> text(name.begin(), name.end());
      text.push_back(0);
      return value(text);
    }
    case kChannelGain:
    case kChannelDelay:
    case kDelayBypass: {
      if (index >= kChannels) return Reply(command, {});
      WhiteChannel& ch = image.channels[index];
      if (command == kDelayBypass) {
        if (write && size >= 2) {
          ch.delayBypass = data[1];
          said(ChannelName(index) + ": delay " + (ch.delayBypass ? "bypassed" : "on"));
        }
        return value({ch.delayBypass});
      }
      if (command == kChannelGain) {
        if (write) {
          // Gain arrives as the bits of a float, while delay, below, is a whole number of samples.
          ch.gain = BitsFloat(word);
          said(ChannelName(index) + ": gain = " + Db(ChannelGainToDb(ch.gain, index)));
        }
        return value(Word(FloatBits(ch.gain)));
      }
      if (write) {
        ch.delay = static_cast<int32_t>(word);
        said(ChannelName(index) + ": delay = " + Ms(DelaySamplesToMs(ch.delay)));
      }
      return value(Word(static_cast<uint32_t>(ch.delay)));
    }
    case kOutputMute:
    case kLimiterRelease:
    case kLimiterKnee:
    case kLimiterEnable:
    case kLimiterThreshold:
    case kOutputPolarity: {
      // Polarity is addressed by output number, the other commands by channel number, so the
      // inputs are subtracted there and an input channel turns out negative.
      const int output = command == kOutputPolarity ? index : index - kInputs;
      if (output < 0 || output >= kOutputs) return Reply(command, {});
      WhiteOutput& o = image.outputs[output];
      if (command == kLimiterThreshold || command == kOutputPolarity) {
        float& f = command == kLimiterThreshold ? o.limiterThreshold : o.polarity;
        if (write) {
          f = BitsFloat(word);
          said("output " + std::to_string(output + 1) + ": " +
               (command == kLimiterThreshold ? "limiter threshold = " + Fixed(ThresholdToDbu(f), 1) + " dBu"
                                             : std::string("polarity ") + (f < 0 ? "inverted" : "normal")));
        }
        return value(Word(FloatBits(f)));
      }
      // The four one-byte settings share one path through this reference; a write needs the index
      // byte and the value byte.
      uint8_t& b = command == kOutputMute ? o.mute : command == kLimiterEnable ? o.limiterOn
                                                   : command == kLimiterKnee  ? o.limiterKnee
                                                                              : o.limiterRelease;
      if (write && size >= 2) {
        b = data[1];
        const char* what = command == kOutputMute ? "mute" : command == kLimiterEnable ? "limiter"
                           : command == kLimiterKnee ? "limiter knee" : "limiter release";
        said("output " + std::to_string(output + 1) + ": " + what + " = " + std::to_string(b));
      }
      return value({b});
    }
    case kDeviceOption:
      // Kept in the model, outside the image, so storing and recalling memories doesn't touch it.
      if (write && size >= 1) m_model.deviceOption = data[0];
      return value({m_model.deviceOption});
    case kMasterGain:
      if (write && size >= 4) {
        uint32_t bits = 0;
        // Master gain has no index byte, so its float starts at the first data byte and word, read
        // one byte later, can't be used.
        ReadUInt32BE(&bits, data);
        image.masterGain = BitsFloat(bits);
        said("master gain = " + Db(ChannelGainToDb(image.masterGain, 0)));
      }
      return value(Word(FloatBits(image.masterGain)));
    case kMasterMute:
      if (write && size >= 1) {
        image.masterMute = data[0];
        said(std::string("master ") + (image.masterMute ? "muted" : "not muted"));
      }
      return value({image.masterMute});
    // Unknown commands are acknowledged without a value, so the sender still gets a reply.
    default: return Reply(command, {});
  }
}

// Waits up to waitMs for the first bytes only, then takes what is already there until nothing is
// left. The result counts the sends, not the requests: several requests read together are answered
// in one.
int WhiteSerialUnit::Pump(int waitMs) {
  int answers = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    const std::vector<uint8_t> out = m_unit.Handle(bytes.data(), bytes.size());
    if (!out.empty()) {
      m_pty.Send(out);
      ++answers;
    }
  }
  return answers;
}

}  // namespace kaunits
