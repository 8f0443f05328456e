/*
 * Simulates a unit that speaks a text protocol of frames opening with "(", a two-digit unit id and
 * a command letter. SonySerialUnit::Pump passes terminal bytes to Handle, which collects them in
 * m_pending, cuts frames by the length FrameLength gives, and lets Answer reply to those with its
 * own id. Answer works on the current setup and fifty memories. A "$" parameter write goes through
 * PutParameter, and ParameterText then reads the changed setup back for m_changes. FormOf decides
 * both the length and the layout of such a frame, so it must agree with PutParameter on each
 * number.
 */
#include <kaunits/sony_unit.h>

#include <sony_protocol.h>
#include <sony_scales.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace sony;

namespace kaunits {
namespace {

// What follows the parameter number of a "$" frame: a link digit, an input
// digit or an output digit, a two-digit band, and the values.
struct ParameterForm {
  char selector;  // 0 none, 'L' link digit, 'i' input, 'o' output
  bool band;
  int values;     // three-digit values
  bool sixDigits; // one six-digit value instead
};

// A number not listed has no fields, so its frame ends after the seven-character head and
// PutParameter accepts it without changing anything.
ParameterForm FormOf(int n) {
  if (n >= 1 && n <= 7) return {0, false, 1, false};
  switch (n) {
    case 10: case 37: return {0, false, 1, false};
    case 11: case 20: return {'L', false, 1, false};
    case 12: case 22: case 23: case 24: return {'i', true, 1, false};
    case 21: return {'i', true, 4, false};
    case 13: case 14: case 25: case 26: case 27: case 29: case 30: case 31:
    case 32: case 33: case 34: case 35: case 36: return {'i', false, 1, false};
    case 28: return {'i', false, 4, false};
    case 38: return {'i', false, 0, true};
    case 40: case 41: case 42: case 43: case 44: case 49: case 50: case 52: case 53: return {'o', false, 1, false};
    case 45: return {'o', true, 4, false};
    case 46: case 47: case 48: return {'o', true, 1, false};
    case 51: return {'o', false, 0, true};
    case 54: return {0, false, 5, false};
    default: return {0, false, 0, false};
  }
}

// The 7 is "(", two id digits, "$" and three number digits. Parameter 21 has an input digit, a
// band and four values: 7 + 1 + 2 + 12 = 22. Parameter 38 has an input digit and one long value: 7
// + 1 + 6 = 14.
size_t ParameterLength(const ParameterForm& f) {
  return 7 + (f.selector ? 1 : 0) + (f.band ? 2 : 0) + 3 * f.values + (f.sixDigits ? 6 : 0);
}

// Text without leading digits gives 0. The start may equal the length of the string, as for a
// four-character frame read at 4, but substr throws beyond that.
int Digits(const std::string& s, size_t at, size_t n) { return std::atoi(s.substr(at, n).c_str()); }

// Pads to two digits, 5 becoming "05". Answer also uses it for the error number in m_refusal.
std::string Id(int unit) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", unit);
  return text;
}

// A filter record (type, frequency, gain, bandwidth indices) as the EQ panel shows it.
std::string FilterText(const uint8_t* record) {
  static const char* const kTypes[] = {"OFF", "Peaking", "Bandpass", "High Shelf", "Low Shelf", "Notch"};
  const int type = record[kFilterType];
  // Types above 5 are shown by number, which keeps the index inside the table.
  return std::string(type < 6 ? kTypes[type] : "type " + std::to_string(type)) + ", " +
         FreqIndexToText(record[kFilterFreq]) + " Hz, " + Db(IndexToGain(record[kFilterGain])) + ", " +
         Octaves(IndexToBandwidth(record[kFilterBandwidth]));
}

// Inputs count from 0 inside and from 1 in the text; outputs are lettered, 0 being A.
std::string InputName(int input) { return "input " + std::to_string(input + 1); }
std::string OutputName(int output) { return std::string("output ") + static_cast<char>('A' + output); }

// One parameter write as the unit shows it, read back from the setup it changed.
std::string ParameterText(const SonyImage& setup, int n, int channel, int band, const std::vector<int>& values) {
  // channel is an input or an output depending on n. Both names are made up front, so the input
  // index is held to 0 or 1 as in PutParameter.
  const int input = channel > 1 ? 1 : channel;
  const std::string in = InputName(input) + ": ", out = OutputName(channel) + ": ";
  // The listed cases read the setup and not values, which is why ShowSetup can pass an empty list.
  // Only the default case prints the values as sent.
  switch (n) {
    case 12:
      return in + "graphic band " + std::to_string(band + 1) + " (" + Hz(GraphicBandFreq(band)) + ") " +
             IndexText("gain", setup[GeqGainAt(band, input)], Db(IndexToGain(setup[GeqGainAt(band, input)])));
    case 13: return in + IndexText("graphic level", setup[kGeqLevel + input], LevelIndexToText(setup[kGeqLevel + input]) + " dB");
    case 14: return in + "graphic EQ " + OnOff(setup[kGeqOn + input] != 0);
    // Parameter 21 writes a whole filter record and 22 to 24 a single byte of it, but the full
    // filter is shown for each. Band numbers wrap at 11 as in PutParameter: 12 is shown as band 2.
    case 21: case 22: case 23: case 24:
      return in + "parametric band " + std::to_string(band % 11 + 1) + ": " + FilterText(setup.bytes + PeqFilterAt(band % 11, input));
    case 25: return in + IndexText("parametric level", setup[kPeqLevel + input], LevelIndexToText(setup[kPeqLevel + input]) + " dB");
    case 26: return in + "parametric EQ " + OnOff(setup[kPeqOn + input] != 0);
    case 28: case 29: case 30: case 31: return in + "side EQ: " + FilterText(setup.bytes + SideEqAt(input));
    case 38: return in + "delay = " + Ms(StepsToDelay(setup.U32(kInputDelay + 4 * input)));
    case 45: case 46: case 47: case 48:
      return out + "filter " + std::to_string(band % 3 + 1) + ": " + FilterText(setup.bytes + OutputFilterAt(channel, band % 3));
    case 49: return out + IndexText("gain", setup[OutputAt(channel) + kOutputGain], LevelIndexToText(setup[OutputAt(channel) + kOutputGain]) + " dB");
    case 50: return out + IndexText("limiter", setup[OutputAt(channel) + kLimiter], LimiterIndexToText(setup[OutputAt(channel) + kLimiter]));
    case 51: return out + "delay = " + Ms(StepsToDelay(setup.U32(OutputAt(channel) + kOutputDelay)));
    case 52: return out + "polarity " + (setup[OutputAt(channel) + kPolarity] ? "inverted" : "normal");
    case 53: return out + (setup[OutputAt(channel) + kOutputOn] ? "on" : "off");
    default: {
      std::string text = "parameter " + std::to_string(n) + " =";
      for (int v : values) text += " " + std::to_string(v);
      return text;
    }
  }
}

}  // namespace

// Each memory starts with a copy of the default setup, yet only memory 1 counts as used; the
// others answer e11 to "I" and "R" until an "S" fills them.
SonyUnit::SonyUnit(int unitId) : m_unitId(unitId) {
  m_setup.SetDefaults();
  // Has to come before the copying loop, so that the memories carry the name in their setup bytes
  // too.
  std::memcpy(m_setup.bytes + kMemoryName, "FACTORY              ", kMemoryNameSize);
  for (SonyMemory& m : m_memories) m.setup = m_setup;
  m_memories[0].used = true;  // the factory setup
  m_memories[0].name = "FACTORY              ";
}

// Expects m_pending to start at "(", which Handle sees to. 0 means that too little has arrived to
// know the length.
size_t SonyUnit::FrameLength() const {
  if (m_pending.size() < 4) return 0;
  const char c = m_pending[3];
  switch (c) {
    case 'h': return 8;
    case 'b': return 6;
    case 'I': case 'Q': case 'R': case 'S': return 7;
    case 'L': case 'W': return 8;
    case 'J': return 29;
    case 'P': return 7 + kPPayloadSize;
    // The length depends on the parameter number, so its three digits must be there first.
    case '$': return m_pending.size() < 7 ? 0 : ParameterLength(FormOf(Digits(m_pending, 4, 3)));
    default: return 4;  // not a command: skipped
  }
}

std::vector<std::string> SonyUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::string> replies;
  // What is left of an unfinished frame stays in m_pending for the next call.
  m_pending.append(reinterpret_cast<const char*>(bytes), count);
  for (;;) {
    // Characters ahead of the next "(" belong to no frame and are dropped; with no "(" at all,
    // everything pending is.
    const size_t start = m_pending.find('(');
    if (start == std::string::npos) {
      m_pending.clear();
      break;
    }
    m_pending.erase(0, start);
    const size_t length = FrameLength();
    if (length == 0 || m_pending.size() < length) break;
    const std::string frame = m_pending.substr(0, length);
    m_pending.erase(0, length);
    // Tested only after the whole frame is removed, so the contents of another unit's frame are
    // not searched for a new start.
    if (frame.compare(1, 2, Id(m_unitId)) != 0) continue;  // another unit's
    // Comes before Answer, because the changes it notes are filed against the frame last received.
    m_received.push_back(frame);
    if (m_silent) continue;
    const std::string reply = Answer(frame);
    if (!reply.empty()) replies.push_back(reply);
  }
  return replies;
}

std::string SonyUnit::Payload(const SonyImage& image) const { return EncodePayload(image, false); }

std::string SonyUnit::Answer(const std::string& frame) {
  const std::string head = "(" + Id(m_unitId);
  const char c = frame[3];
  // A nonzero m_refusal turns down everything but "h" and "b": 2 gives "e02" after the head.
  if (m_refusal && c != 'h' && c != 'b') return head + "e" + Id(m_refusal);
  // Memories are numbered 1 to 50 in frames and stored at index memory - 1. For commands without a
  // memory number the value goes unused.
  const int memory = Digits(frame, 4, 3);  // "I" counts memories from 1 too
  switch (c) {
    case 'h': return frame.compare(3, 5, "hello") == 0 ? head + "hello" : std::string();
    case 'b': return head + "bye";
    case '$':
      ApplyParameter(frame);
      // The reply repeats "$" and the parameter number, without the values, and is the same
      // whether or not PutParameter accepted the write.
      return head + frame.substr(3, 4);
    case 'Q': return head + "Q000" + "1019" + Payload(m_setup);
    case 'P': {
      // The setup from offset 2: decode it behind the four characters the
      // program leaves out.
      SonyImage image = m_setup;
      const std::string payload = Payload(m_setup).substr(0, 4) + frame.substr(7);
      // Decoding works on a copy, so a payload that fails leaves the current setup as it was.
      if (!DecodeQPayload(payload.data(), payload.size(), &image)) return head + "e02";
      m_setup = image;
      ShowSetup();
      return head + "P000";
    }
    case 'I': {
      if (memory < 1 || memory > 50) return head + "e10";
      const SonyMemory& m = m_memories[memory - 1];
      if (!m.used) return head + "e11";
      char fields[16];
      // Four two-digit hex fields: memory 10, not locked and writable, gives 0A000001.
      std::snprintf(fields, sizeof fields, "%02X%02X%02X%02X", memory, 0, m.recallLock, m.writeEnabled);
      // With a name of 21 characters, the length "J" stores, the part after "0297" is 8 + 12 + 21
      // + 256 = 297 characters long.
      return head + "I" + frame.substr(4, 3) + "0297" + fields + std::string(12, '0') + m.name +
             std::string(256, ' ');
    }
    case 'R': {
      // The range is tested first, so the index is valid when used is read. A number out of range
      // gets the same e11 as an empty memory.
      if (memory < 1 || memory > 50 || !m_memories[memory - 1].used) return head + "e11";
      if (m_memories[memory - 1].recallLock) return head + "e12";
      m_setup = m_memories[memory - 1].setup;
      m_changes.Add(m_received, MemoryText(memory, m_memories[memory - 1].name) + " recalled");
      return head + frame.substr(3, 4);
    }
    case 'S': {
      // Storing starts at 2, which keeps the factory setup in memory 1 from being overwritten.
      if (memory < 2 || memory > 50) return head + "e10";
      SonyMemory& m = m_memories[memory - 1];
      if (!m.writeEnabled) return head + "e13";
      m.used = true;
      m.setup = m_setup;
      // The current setup may carry the number of another memory, so the copy is given its own.
      m.setup[kMemoryNumber] = static_cast<uint8_t>(memory);
      m_changes.Add(m_received, "stored as " + MemoryText(memory, m.name));
      return head + frame.substr(3, 4);
    }
    case 'J': {
      if (memory < 1 || memory > 50) return head + "e10";
      // The name is kept twice: in the memory record, which "I" reports, and in the setup bytes,
      // which a recall brings along. Naming does not mark the memory as used.
      m_memories[memory - 1].name = frame.substr(8, 21);
      std::memcpy(m_memories[memory - 1].setup.bytes + kMemoryName, frame.data() + 8, kMemoryNameSize);
      m_changes.Add(m_received, MemoryText(memory, m_memories[memory - 1].name) + " named");
      return head + frame.substr(3, 5);
    }
    case 'L': case 'W': {
      if (memory < 1 || memory > 50) return head + "e10";
      // "E" enables and any other character disables. For "L" it is recalling that is enabled, so
      // the stored lock is the opposite; "W" stores the flag directly.
      const uint8_t enable = frame[7] == 'E' ? 1 : 0;
      if (c == 'L') m_memories[memory - 1].recallLock = enable ? 0 : 1;
      else m_memories[memory - 1].writeEnabled = enable;
      return head + c;
    }
    // FrameLength cuts an unknown command to four characters, and one with this unit's id gets
    // e01.
    default: return head + "e01";
  }
}

void SonyUnit::ApplyParameter(const std::string& frame) {
  int channel = 0, band = 0;
  std::vector<int> values;
  if (!PutParameter(frame, &channel, &band, &values)) return;
  m_changes.Add(m_received, ParameterText(m_setup, Digits(frame, 4, 3), channel, band, values));
}

// Reads the fields in the order FormOf describes and writes them to m_setup. Returns false, with
// nothing written, only for a channel or band out of range.
bool SonyUnit::PutParameter(const std::string& frame, int* channelOut, int* bandOut, std::vector<int>* valuesOut) {
  const int n = Digits(frame, 4, 3);
  const ParameterForm form = FormOf(n);
  size_t at = 7;
  int channel = 0, band = 0;
  // Input digits count from 1 and output digits from 0, so "1" is index 0 for an input and 1 for
  // an output. A link digit is stepped over.
  if (form.selector == 'i') channel = frame[at++] - '1';
  else if (form.selector == 'o') channel = frame[at++] - '0';
  else if (form.selector == 'L') ++at;
  if (form.band) band = Digits(frame, at, 2), at += 2;
  // These limits fit the widest use, six channels and 31 bands. Narrower ones are handled below:
  // inputs above 1 become 1, and filter bands wrap at 11 or 3.
  if (channel < 0 || channel > 5 || band < 0 || band > 30) return false;
  *channelOut = channel;
  *bandOut = band;
  const int input = channel > 1 ? 1 : channel;
  std::vector<int>& values = *valuesOut;
  for (int i = 0; i < form.values; ++i, at += 3) values.push_back(Digits(frame, at, 3));
  // Writes no more bytes than there are values and keeps the low eight bits of each, so 300 would
  // be stored as 44. The result is true so that a case can return the call directly.
  auto put = [&](size_t offset, int count) {
    for (int i = 0; i < count && i < (int)values.size(); ++i) m_setup[offset + i] = static_cast<uint8_t>(values[i]);
    return true;
  };
  if (form.sixDigits) {
    const uint32_t value = static_cast<uint32_t>(Digits(frame, at, 6));
    // Only parameters 38 and 51 have a six-digit value, so anything but 38 is the output delay.
    m_setup.SetU32(n == 38 ? kInputDelay + 4 * input : OutputAt(channel) + kOutputDelay, value);
    return true;
  }
  if (n >= 1 && n <= 6) return put(kSystemParams + n - 1, 1);
  switch (n) {
    case 7: return put(kInputSelect, 1);
    case 10: return put(kEqMode, 1);
    case 11: return put(kGeqLinked, 1);
    case 12: return put(GeqGainAt(band, input), 1);
    case 13: return put(kGeqLevel + input, 1);
    case 14: return put(kGeqOn + input, 1);
    case 20: return put(kPeqLinked, 1);
    case 21: return put(PeqFilterAt(band % 11, input), 4);
    // The record's bytes follow one another, and parameter 21 writes from its start: 22 writes the
    // byte at offset 1, 24 the one at offset 3.
    case 22: case 23: case 24: return put(PeqFilterAt(band % 11, input) + (n - 21), 1);
    case 25: return put(kPeqLevel + input, 1);
    case 26: return put(kPeqOn + input, 1);
    case 27: return put(kCompOn + input, 1);
    case 28: return put(SideEqAt(input), 4);
    case 29: case 30: case 31: return put(SideEqAt(input) + (n - 28), 1);
    // Each setting takes two neighbouring bytes, one per input: parameter 34 for input index 1
    // lands at kCompAttack + 5.
    case 32: case 33: case 34: case 35: case 36: return put(kCompAttack + 2 * (n - 32) + input, 1);
    case 37: return put(kCompLinkMode, 1);
    case 40: case 41: case 42: case 43: case 44: return put(OutputAt(channel) + kOutputSource + (n - 40), 1);
    case 45: return put(OutputFilterAt(channel, band % 3), 4);
    case 46: case 47: case 48: return put(OutputFilterAt(channel, band % 3) + (n - 45), 1);
    case 49: return put(OutputAt(channel) + kOutputGain, 1);
    case 50: return put(OutputAt(channel) + kLimiter, 1);
    case 52: return put(OutputAt(channel) + kPolarity, 1);
    case 53: return put(OutputAt(channel) + kOutputOn, 1);
    case 54:
      // The five values go to five different outputs, indexes 0 to 4, which put cannot do because
      // it writes neighbouring bytes.
      for (int k = 0; k < 5 && k < (int)values.size(); ++k) m_setup[OutputAt(k) + kLinkGroups] = static_cast<uint8_t>(values[k]);
      return true;
    default: return true;
  }
}

// Lists the setup after a "P" frame as if its parts had been written one by one. The numbers 12,
// 13, 21, 25, 45 and 49 only pick the wording in ParameterText; nothing is written again.
void SonyUnit::ShowSetup() {
  m_changes.Add(m_received, "whole setup taken:");
  for (int input = 0; input < kInputs; ++input) {
    for (int band = 0; band < kGraphicBands; ++band)
      m_changes.Add(m_received, ParameterText(m_setup, 12, input, band, {}));
    m_changes.Add(m_received, ParameterText(m_setup, 13, input, 0, {}));
    for (int band = 0; band < kParametricBands; ++band) m_changes.Add(m_received, ParameterText(m_setup, 21, input, band, {}));
    m_changes.Add(m_received, ParameterText(m_setup, 25, input, 0, {}));
  }
  for (int output = 0; output < kOutputs; ++output) {
    for (int filter = 0; filter < kOutputFilters; ++filter)
      m_changes.Add(m_received, ParameterText(m_setup, 45, output, filter, {}));
    m_changes.Add(m_received, ParameterText(m_setup, 49, output, 0, {}));
  }
}

// Waits up to waitMs for the first bytes, then goes on without waiting until none are left.
// Returns how many replies were sent.
int SonySerialUnit::Pump(int waitMs) {
  int replies = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    for (const std::string& reply : m_unit.Handle(bytes.data(), bytes.size())) {
      m_pty.Send(std::vector<uint8_t>(reply.begin(), reply.end()));
      ++replies;
    }
  }
  return replies;
}

}  // namespace kaunits
