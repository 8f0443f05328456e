/*
 * Simulates the device end of a SysEx protocol: an edit buffer and 60 memories that a controlling
 * program reads, edits and stores. Bytes arrive from a serial line or a MIDI callback and go
 * message by message to Handle, which logs them, answers identity and program requests, and lets
 * dumps and parameter edits change the edit buffer. A layout supplies the offsets and parameter
 * numbers, so the same code serves several devices. Describe words a logged message from the
 * unit's present state, so it belongs after Handle and before the next message.
 */
#include <kaunits/bss_unit.h>
#include <kaunits/change_log.h>
#include <kaunits/unit_program.h>

#include <bss_sysex.h>
#include <system_control_values.h>
#include <value_tables.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kaunits {

namespace {

void BlankName(uint8_t* name) { std::memset(name, 0x40, 8); }  // blanks in the device set

// Letters and digits keep their ASCII codes; the seven specials take 0x3A to 0x40 in string order,
// so '-' at position 3 becomes 0x3D. Anything else, lower case included, becomes the blank 0x40.
// The test of c matters because strchr also finds the terminating zero: a NUL would otherwise give
// 0x3A + 7 = 0x41, an 'A'.
uint8_t NameCode(char c) {
  const char* specials = "!#>-&= ";
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint8_t>(c);
  const char* at = std::strchr(specials, c);
  return at && c ? static_cast<uint8_t>(0x3A + (at - specials)) : 0x40;
}

}  // namespace

BssUnit::BssUnit(uint8_t deviceType, uint8_t start, uint8_t step, uint8_t channel)
    : m_deviceType(deviceType), m_start(start), m_step(step), m_channel(channel) {
  m_edit = MakeProgram(0, {}, "");
  for (auto& memory : m_memories) memory = MakeProgram(0, {}, "");
}

// Start and step are zero and the dialect sends no offset byte, so dumps of these devices carry
// the image bytes unshifted. The programs are built with the given layout, since the offsets
// inside an image depend on it.
BssUnit::BssUnit(const dms::Layout& layout, uint8_t deviceType, uint8_t dumpFunction, uint8_t parameterFunction,
                 uint8_t channel)
    : m_layout(&layout), m_deviceType(deviceType), m_start(0), m_step(0), m_channel(channel) {
  SetDialect(3, dumpFunction, false, parameterFunction);
  m_edit = MakeProgram(layout, 0, {}, "");
  for (auto& memory : m_memories) memory = MakeProgram(layout, 0, {}, "");
}

BssProgram BssUnit::MakeProgram(uint8_t configuration, const std::vector<uint8_t>& outputFilterFreqs,
                                const std::string& name) {
  return MakeProgram(dms::kDmsLayout, configuration, outputFilterFreqs, name);
}

// The name is cut to eight characters and padded with blanks at image bytes 10 to 17. The listed
// filters go on the layout's first minor channel with type 2, zero gain and bandwidth index 19;
// the list must fit the layout's filter area, as its length is not checked here.
BssProgram BssUnit::MakeProgram(const dms::Layout& layout, uint8_t configuration,
                                const std::vector<uint8_t>& outputFilterFreqs, const std::string& name) {
  BssProgram program(layout);
  program.Reset();
  BlankName(program.image + 10);
  for (size_t i = 0; i < name.size() && i < 8; ++i) program.image[10 + i] = NameCode(name[i]);
  // A negative programKind means the layout has no such byte, and byte 7 then stays as Reset left
  // it.
  if (layout.programKind >= 0) program.image[7] = static_cast<uint8_t>(layout.programKind);
  program.image[layout.configuration] = configuration;
  for (uint8_t freq : outputFilterFreqs) {
    uint8_t* rec = program.Filter(program.filterCount++);
    rec[layout.filter.channel] = layout.ChannelCode(layout.firstMinor);
    rec[layout.filter.type] = 2;
    rec[layout.filter.freq] = freq;
    rec[layout.filter.gain] = static_cast<uint8_t>(layout.gain.zero);
    rec[layout.filter.bandwidth] = 19;
  }
  return program;
}

// Adds a running offset to the image bytes and sends each as two nibbles, low one first, so that
// no data byte has its top bit set. With start 0x11 and step 3, a first byte 0x40 becomes 0x51 and
// travels as 01 05; the next byte is shifted by 0x14. TakeDump reverses this.
std::vector<uint8_t> BssUnit::Dump(const BssProgram& program, uint8_t number) const {
  const int blocks = m_layout->Blocks(program.filterCount);
  std::vector<uint8_t> out = {0xF0, 0x00, 0x20, 0x18, m_channel, m_dumpFunction, static_cast<uint8_t>(blocks), number};
  if (m_offsetByte) out.push_back(m_start);
  // The number and the swap are applied to a copy, so reading a program leaves the stored one as
  // it was.
  BssProgram wire = program;
  wire.image[8] = number;
  if (m_layout->swap) m_layout->swap(wire.image, wire.filterCount);
  uint8_t running = m_offsetByte ? m_start : 0;
  unsigned sum = 0;
  for (int i = 0; i < 16 * blocks; ++i) {
    const uint8_t carried = static_cast<uint8_t>(wire.image[i] + running);
    running = static_cast<uint8_t>(running + m_step);
    out.push_back(carried & 0x0F);
    out.push_back(carried >> 4);
    sum += (carried & 0x0F) + (carried >> 4);
  }
  // The checksum adds up the nibbles as sent, not the image bytes, and is reduced modulo 128 to
  // fit a 7-bit data byte.
  out.push_back(static_cast<uint8_t>(sum % 128));
  out.push_back(0xF7);
  return out;
}

// Replaces the edit buffer with the program in a dump, or returns false and leaves the buffer
// alone when the block count or length does not fit the layout. A block is 16 image bytes, thus 32
// nibbles; 10 blocks without an offset byte need 320 + 8 + 2 = 330 bytes, the last two being
// checksum and 0xF7.
bool BssUnit::TakeDump(const uint8_t* bytes, size_t count) {
  const int blocks = bytes[6];
  const size_t start = m_offsetByte ? 9 : 8;
  if (blocks < m_layout->HeaderBlocks() || blocks > m_layout->MaxBlocks() || count != 32u * blocks + start + 2)
    return false;
  BssProgram program(*m_layout);
  // The start value comes from the message but the step is the unit's own, so both ends must agree
  // on the step. The subtraction wraps modulo 256, as the addition in Dump does.
  uint8_t running = m_offsetByte ? bytes[8] : 0;
  for (int i = 0; i < 16 * blocks; ++i) {
    const uint8_t carried = static_cast<uint8_t>(bytes[start + 2 * i] | (bytes[start + 1 + 2 * i] << 4));
    program.image[i] = static_cast<uint8_t>(carried - running);
    running = static_cast<uint8_t>(running + m_step);
  }
  // The filter count has to be set before the swap, which takes it as an argument. Dump applies
  // the same swap on the way out, so it must be its own inverse for a program to survive a round
  // trip.
  program.filterCount = m_layout->FilterCountOf(blocks);
  if (m_layout->swap) m_layout->swap(program.image, program.filterCount);
  m_edit = program;
  return true;
}

// Finds the image-wide index of a channel's ordinal-th filter, counting from 1 among the records
// with that channel code. With records on 0x60, 0x61, 0x60, code 0x60 and ordinal 2 give index 2.
// Ordinal 0 or one beyond the channel's filters gives -1.
int BssUnit::FilterRecord(uint8_t code, int ordinal) const {
  int seen = 0;
  for (int i = 0; i < m_edit.filterCount; ++i)
    if (m_edit.Filter(i)[m_layout->filter.channel] == code && ++seen == ordinal) return i;
  return -1;
}

// Applies one edit to the edit buffer. Filter fields are tried first, then the fixed numbers, then
// the layout's field table, and last the name letters and output fields; the first three stages
// return once they have dealt with the number, so their order decides which meaning wins. Unknown
// numbers change nothing.
void BssUnit::ApplyParameter(uint8_t code, int number, uint32_t value) {
  const dms::Layout& l = *m_layout;
  uint8_t* image = m_edit.image;
  // The order must match the four consecutive parameter numbers that start at each base: type,
  // frequency, gain, bandwidth.
  const int fields[4] = {l.filter.type, l.filter.freq, l.filter.gain, l.filter.bandwidth};
  for (int base : {l.inputFilterParameter, l.outputFilterParameter}) {
    if (number >= base && number < base + 4) {
      // A filter edit packs the ordinal above the low byte: value 0x0205 sets the field of the
      // channel's second filter to 5. An edit for a filter that does not exist is dropped.
      const int record = FilterRecord(code, static_cast<int>(value >> 8));
      if (record >= 0) m_edit.Filter(record)[fields[number - base]] = static_cast<uint8_t>(value & 0xFF);
      return;
    }
  }
  switch (number) {
    case 151:
      // The new record goes at the end, which makes it the highest ordinal on its channel for the
      // edits that follow. When the layout's filter area is full the command has no effect.
      if (m_edit.filterCount < l.MaxFilters()) {
        uint8_t* rec = m_edit.Filter(m_edit.filterCount++);
        std::memset(rec, 0, 16);
        rec[l.filter.channel] = code;
        rec[l.filter.type] = 2;
        rec[l.filter.freq] = 120;
        rec[l.filter.gain] = static_cast<uint8_t>(l.gain.zero);
        rec[l.filter.bandwidth] = 19;
      }
      return;
    case 145: image[l.configuration] = 0; return;
    case 146: case 147: image[l.configuration] = static_cast<uint8_t>(value); return;
    case 139:
      // Memory numbers run from 1 to 60 here and the array from 0, so value 5 stores into
      // m_memories[4].
      if (value >= 1 && value <= 60) m_memories[value - 1] = m_edit;
      return;
    case 2: image[l.link] = static_cast<uint8_t>(value); return;
    case 32:
    case 64:
      if (l.system.sourceParameter != 0) {
        // Input delays: A (code 32), B (33), the sum (64, with its own parameter), C (35), sample counts
        // most significant byte first.
        const int input = code == 64 ? 2 : code - 32;
        if (input < 0 || input >= l.inputRecords || number != (input == 2 ? l.system.sumDelayParameter : 32)) return;
        uint8_t* in = m_edit.Input(input);
        // A value of 0x00000123 is stored as 00 00 01 23.
        for (int i = 0; i < 4; ++i) in[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
        return;
      }
      break;
    default: break;
  }
  for (int f = 0; f < l.fieldCount; ++f) {
    const dms::ParameterField& field = l.fields[f];
    if (field.number != number) continue;
    const int input = code == 35 ? 3 : code - 32;
    const int output = code >= 0x60 ? l.OutputIndex(code - 0x60) : -1;
    // Code 1 addresses the whole image, codes from 32 the inputs and codes from 0x60 the outputs.
    // An entry whose record does not exist for this code is passed over, so a later entry with the
    // same number can still match.
    uint8_t* at = field.where == dms::ParameterField::kImage ? (code == 1 ? image : nullptr)
                  : field.where == dms::ParameterField::kInput
                      ? (input >= 0 && input < l.inputRecords ? m_edit.Input(input) : nullptr)
                      : (output >= 0 ? m_edit.Output(output) : nullptr);
    if (!at) continue;
    at[field.offset] = static_cast<uint8_t>(value);
    // Two-byte table fields are stored low byte first, the reverse of the delay words: 0x0123
    // becomes 23 01.
    if (field.width == 2) at[field.offset + 1] = static_cast<uint8_t>(value >> 8);
    return;
  }
  // The letter arrives already in the device's character set and is stored unconverted; numbers
  // 129 to 136 fill image bytes 10 to 17.
  if (number >= 129 && number <= 136) image[10 + number - 129] = static_cast<uint8_t>(value);
  const int output = code >= 0x60 ? l.OutputIndex(code - 0x60) : -1;
  if (output < 0) return;
  uint8_t* rec = m_edit.Output(output);
  if (number == l.outputGainParameter) m_edit.SetOutputGainIndex(output, static_cast<int>(value));
  if (number == l.lowerShapeParameter) rec[l.out.lowerShape] = static_cast<uint8_t>(value);
  if (number == l.lowerFreqParameter) rec[l.out.lowerFreq] = static_cast<uint8_t>(value);
  if (number == l.upperShapeParameter) rec[l.out.upperShape] = static_cast<uint8_t>(value);
  if (number == l.upperFreqParameter) rec[l.out.upperFreq] = static_cast<uint8_t>(value);
  if (number == l.muteParameter) rec[l.out.mute] = static_cast<uint8_t>(value);
  // A source parameter of zero marks a layout without these fields; comparing against its numbers
  // would be meaningless.
  if (const auto& sc = l.system; sc.sourceParameter != 0) {
    // The System Control window's output fields: source, limiter, polarity and the delay word.
    if (number == sc.sourceParameter) rec[l.out.source] = static_cast<uint8_t>(value);
    if (number == sc.limiterParameter) rec[sc.limiter] = static_cast<uint8_t>(value);
    if (number == sc.polarityParameter) rec[l.out.polarity] = static_cast<uint8_t>(value);
    if (number == sc.delayParameter)
      for (int i = 0; i < 4; ++i) rec[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    if (sc.limiterMode >= 0 && number == sc.limiterModeParameter) rec[sc.limiterMode] = static_cast<uint8_t>(value);
    if (sc.phaseParameter != 0 && number == sc.phaseParameter) rec[l.out.phase] = static_cast<uint8_t>(value);
  }
}

// Logs the message before any test, so ignored ones keep their place in the log too. The returned
// answers are for the caller to send, in order; a silent unit still logs and counts requests but
// neither answers nor changes.
std::vector<std::vector<uint8_t>> BssUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> answers;
  if (count == 0) return answers;
  m_received.emplace_back(bytes, bytes + count);
  if ((bytes[0] & 0xF0) == 0xC0 && count >= 2) {
    // Program changes count memories from 0, while dump requests count from 1 and use 0 for the
    // edit buffer: C0 04 on channel 0 recalls the memory that request 5 reads.
    if ((bytes[0] & 0x0F) == m_channel && bytes[1] < 60 && !m_silent) m_edit = m_memories[bytes[1]];
    return answers;
  }
  if (count < 8 || bytes[0] != 0xF0 || bytes[1] != 0 || bytes[2] != 0x20 || bytes[3] != 0x18) return answers;
  // Messages for another channel are counted and the channel kept, so that the user can be told
  // which one the program speaks on.
  if (bytes[4] != m_channel) {
    ++m_otherChannelMessages;
    m_lastOtherChannel = bytes[4] & 0x0F;
    return answers;
  }
  switch (bytes[5]) {
    case 0x06:
      ++m_idRequests;
      if (!m_silent && bytes[6] == 0x01)
        answers.push_back({0xF0, 0x00, 0x20, 0x18, m_channel, 0x06, 0x02, m_idFamily, m_deviceType, m_hardwareVersion, 0x00, 0xF7});
      break;
    case 0x02: {
      ++m_programRequests;
      const uint8_t p = bytes[6];
      if (!m_silent && p <= 60) answers.push_back(Dump(p == 0 ? m_edit : m_memories[p - 1], p));
      break;
    }
    default:
      if (m_silent) break;  // nothing reaches a unit whose cable is pulled
      if (bytes[5] == m_parameterFunction && count >= 10) {
        uint32_t value = 0;
        // The value comes in 7-bit groups, least significant first, at most four of them (28
        // bits), and the loop stops short of the closing 0xF7. Bytes 05 04 give 5 + 4 * 128 = 517
        // = 0x0205.
        for (size_t i = 9; i + 1 < count && i < 13; ++i)
          value |= static_cast<uint32_t>(bytes[i] & 0x7F) << (7 * (i - 9));
        // Parameter numbers need eight bits, so the top one travels in the next byte: 0x17 and 1
        // make 23 + 128 = 151.
        ApplyParameter(bytes[6], bytes[7] | ((bytes[8] & 1) << 7), value);
      } else if (bytes[5] == m_dumpFunction) {
        TakeDump(bytes, count);
      }
      break;
  }
  return answers;
}

// Words an edit in the terms of the window, or returns an empty string, on which Describe falls
// back to the bare number and value.
std::string BssUnit::SystemControlText(uint8_t code, int number, uint32_t value) const {
  // The DMS 1's window (the FDS-366 has pages of its own, with other meanings for its numbers).
  if (m_layout != &dms::kDmsLayout) return {};
  const dms::Layout& l = *m_layout;
  const auto& sc = l.system;
  const int index = static_cast<int>(value);
  const auto ms = [&](uint32_t samples) { return Fixed(plugin::MsOfSamples(samples, sc.sampleRate), 3) + " ms"; };
  if (code == 1 && number == 2) return std::string("stereo link ") + OnOff(value != 0);
  if (code == 1 && (number == 146 || number == 147)) {
    const char* name = l.ConfigurationName(index);
    return "configuration = " + (name ? std::string(name) : std::to_string(index));
  }
  // The inputs' delays: In A (code 32), In B (33), In SUM (64, its own parameter).
  static const char* const kInputs[3] = {"In A", "In B", "In SUM"};
  const int input = code == 64 ? 2 : code - 32;
  if (input >= 0 && input < 3 && input < l.inputRecords && number == (input == 2 ? sc.sumDelayParameter : 32))
    return std::string(kInputs[input]) + ": delay = " + ms(value);
  const int output = code >= 0x60 ? l.OutputIndex(code - 0x60) : -1;
  if (output < 0) return {};
  const std::string head = "output " + std::to_string(output + 1) + ": ";
  const auto edge = [&](bool high) {
    // The upper edge counts as out from a threshold index upwards, the lower edge at one exact
    // index.
    const bool off = high ? index >= l.upperOff : index == dms::kEdgeLowerOff;
    return head + (high ? "high" : "low") + " edge = " + (off ? std::string("Out") : Hz(dms::IndexToFreq(index, l.freqHi)));
  };
  const auto shape = [&](bool high) {
    return head + (high ? "high" : "low") + " edge shape = " +
           (index < l.shapes ? std::string(l.shape[index].label) : std::to_string(index));
  };
  if (number == sc.delayParameter) return head + "delay = " + ms(value);
  if (number == sc.sourceParameter)
    return head + "source = " + (index < 3 ? std::string(plugin::kOutputSources[index]) : std::to_string(index));
  if (number == sc.limiterParameter) return head + "limiter = " + Fixed(plugin::DbuOfLimiter(index), 1) + " dBu";
  if (number == sc.polarityParameter) return head + "polarity " + (value ? "inverted" : "normal");
  if (number == l.muteParameter) return head + "mute " + OnOff(value != 0);
  if (number == l.outputGainParameter) return head + "gain = " + Db(l.outputGain.Value(index));
  if (number == l.lowerFreqParameter) return edge(false);
  if (number == l.upperFreqParameter) return edge(true);
  if (number == l.lowerShapeParameter) return shape(false);
  if (number == l.upperShapeParameter) return shape(true);
  return {};
}

// Returns no lines for messages the unit does not act on, such as those for another channel. Names
// and filters are read from the unit as it now stands, not from the message, which is why a stored
// memory already shows its new name.
std::vector<std::string> BssUnit::Describe(const std::vector<uint8_t>& m) const {
  const dms::Layout& l = *m_layout;
  auto nameOf = [](const BssProgram& p) {
    const std::string name = bss::FromDeviceName(p.image + 10);
    return UnitProgram::NameText(name.data(), name.size());
  };
  auto filterText = [&](const uint8_t* f) {
    return "channel " + HexByte(f[l.filter.channel]) + ", type " + std::to_string(f[l.filter.type]) + ", " +
           Hz(dms::IndexToFreq(f[l.filter.freq], l.freqHi)) + ", " +
           Db(l.gain.Value(f[l.filter.gain])) + ", " +
           Octaves(dms::IndexToBandwidth(f[l.filter.bandwidth]));
  };
  if (m.size() >= 2 && (m[0] & 0xF0) == 0xC0) {
    if ((m[0] & 0x0F) != m_channel || m[1] >= 60) return {};
    return {"program change: memory " + std::to_string(m[1] + 1) + " " + nameOf(m_memories[m[1]])};
  }
  if (m.size() < 8 || m[0] != 0xF0 || m[4] != m_channel) return {};
  if (m[5] == 0x06) return {"identity asked"};
  if (m[5] == 0x02) return {m[6] == 0 ? std::string("edit buffer read") : "memory " + std::to_string(m[6]) + " read"};
  if (m[5] == m_parameterFunction && m.size() >= 10) {
    uint32_t value = 0;
    for (size_t i = 9; i + 1 < m.size() && i < 13; ++i) value |= static_cast<uint32_t>(m[i] & 0x7F) << (7 * (i - 9));
    const int number = m[7] | ((m[8] & 1) << 7);
    const std::string channel = " on channel " + HexByte(m[6]);
    static const char* const kFields[4] = {"type", "frequency index", "gain index", "bandwidth index"};
    for (int base : {l.inputFilterParameter, l.outputFilterParameter})
      if (number >= base && number < base + 4) {
        const int index = static_cast<int>(value & 0xFF);
        const std::string shown[4] = {"", " (" + Hz(dms::IndexToFreq(index, l.freqHi)) + ")",
                                      " (" + Db(l.gain.Value(index)) + ")",
                                      " (" + Octaves(dms::IndexToBandwidth(index)) + ")"};
        return {"filter #" + std::to_string(value >> 8) + channel + ": " + kFields[number - base] + " = " +
                std::to_string(index) + shown[number - base]};
      }
    if (number == 151) return {"new filter" + channel};
    if (number == 154) return {"filter edits committed" + channel};
    if (number == 139 && value >= 1 && value <= 60)
      return {"stored as memory " + std::to_string(value) + " " + nameOf(m_memories[value - 1])};
    if (number >= 129 && number <= 136) {
      const std::string name = bss::FromDeviceName(m_edit.image + 10);
      const size_t letter = static_cast<size_t>(number - 129);
      // The position is capped at the name's length because substr throws beyond it; a letter past
      // the end then shows as empty quotes.
      return {"program name letter " + std::to_string(letter + 1) + " = \"" + name.substr(std::min(letter, name.size()), 1) + "\""};
    }
    if (std::string shown = SystemControlText(m[6], number, value); !shown.empty()) return {shown};
    return {"parameter " + std::to_string(number) + channel + " = " + std::to_string(value)};
  }
  if (m[5] != m_dumpFunction) return {};
  std::vector<std::string> lines = {"program " + nameOf(m_edit) + " taken, " + std::to_string(m_edit.filterCount) +
                                    " filters, configuration " + std::to_string(m_edit.image[l.configuration])};
  for (int i = 0; i < m_edit.filterCount; ++i)
    lines.push_back("filter " + std::to_string(i + 1) + ": " + filterText(m_edit.Filter(i)));
  for (int k = 0; k < l.outputs; ++k) {
    const uint8_t* out = m_edit.Output(k);
    std::string line = "output " + std::to_string(k + 1) + ":";
    // A negative offset means the layout's output record lacks that field, and its text is left
    // out.
    if (l.out.lowerFreq >= 0) line += " lower edge " + std::to_string(out[l.out.lowerFreq]);
    if (l.out.upperFreq >= 0) line += ", upper edge " + std::to_string(out[l.out.upperFreq]);
    if (l.out.mute >= 0) line += out[l.out.mute] ? ", muted" : ", not muted";
    lines.push_back(line);
  }
  return lines;
}

void BssMidiUnit::OnMessage(const uint8_t* bytes, size_t count) {
  for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
}

// Reads until the line is quiet and returns how many messages were handled. The wait applies until
// a first message has been handled; after that, reads return at once. An unfinished message stays
// in m_pending for the next read or call.
int BssSerialUnit::Pump(int waitMs) {
  int handled = 0;
  for (;;) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(handled == 0 ? waitMs : 0);
    if (bytes.empty()) break;
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    for (;;) {
      // A message starts with a byte whose top bit is set, so stray data bytes ahead of it are
      // dropped.
      auto start = std::find_if(m_pending.begin(), m_pending.end(), [](uint8_t b) { return b & 0x80; });
      m_pending.erase(m_pending.begin(), start);
      if (m_pending.empty()) break;
      size_t length = 0;
      if (m_pending[0] == 0xF0) {
        auto end = std::find(m_pending.begin(), m_pending.end(), 0xF7);
        if (end == m_pending.end()) break;
        length = static_cast<size_t>(end - m_pending.begin()) + 1;
      } else if ((m_pending[0] & 0xF0) == 0xC0) {
        if (m_pending.size() < 2) break;
        length = 2;
      } else {
        // Other status bytes go to Handle alone, and their data bytes are then dropped as strays:
        // of 90 3C 40, Handle sees just 90.
        length = 1;
      }
      for (const auto& answer : m_unit.Handle(m_pending.data(), length)) m_pty.Send(answer);
      m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(length));
      ++handled;
    }
  }
  return handled;
}

}  // namespace kaunits
