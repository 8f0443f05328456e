/*
 * Plays the device's side of a MIDI conversation: each message is recorded, then either answered
 * or worked into the edit program or a memory. SysEx messages identify the unit or carry whole
 * programs, a program change copies a memory into the edit program, and controllers 98, 99, 6 and
 * 38 build up an NRPN write that the last of them triggers. Whole programs and single parameters
 * end up in the same byte image, so a later dump shows both. Every change is also put into words
 * in the change log, which is tied to the received list; a message must therefore be recorded
 * before it is applied.
 */
#include <kaunits/jbl_unit.h>
#include <kaunits/unit_program.h>

#include <program_image.h>
#include <value_tables.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace kaunits {

namespace {

// Start of the left and right side's record in the image. Field offsets are relative to it: offset
// 22 is byte 74 on the left and 184 on the right. The name (10 to 17) and Mono Lo (41) lie outside
// both records.
constexpr int kSide[2] = {52, 162};

// Whether the unit reads an NRPN value high part first (CC 6 the upper 7 bits).
// The name the EQ window gives a filter type.
std::string FilterTypeName(int type) {
  // Indexed by the type byte of a filter record; a value outside 0 to 2 is shown as its number.
  static const char* const kNames[] = {"low shelf", "bell", "high shelf"};
  return type >= 0 && type < 3 ? kNames[type] : "type " + std::to_string(type);
}

// Numbers from 256 up address the right side, so the remainder makes both sides follow the same
// ranges: 112 and 368 are both read high part first.
bool HighFirst(int n) {
  const int m = n % 256;
  return (m >= 25 && m <= 29) || (m >= 72 && m <= 79) || (m >= 112 && m <= 119) || (m >= 147 && m <= 154);
}

}  // namespace

std::string JblUnit::NameOf(const JblImage& image) {
  // The name is exactly 8 bytes without a terminator, hence the explicit length.
  std::string name(reinterpret_cast<const char*>(image.data() + 10), 8);
  for (char& c : name)
    if (c == '@') c = ' ';  // the unit's blank
  return UnitProgram::NameText(name.data(), name.size());
}

// Builds a program whose 16 filters all sit at freqIndex, with both sides alike. Bytes not set
// here stay zero.
JblImage JblUnit::MakeProgram(const char* name, uint8_t freqIndex) {
  JblImage image{};
  std::memcpy(image.data() + 10, name, std::min<size_t>(8, std::strlen(name)));
  // A short name is padded with the unit's blank, which NameOf turns back into spaces; a name
  // longer than 8 is cut by the copy above and needs no padding.
  for (size_t i = std::strlen(name); i < 8; ++i) image[10 + i] = '@';
  for (int side = 0; side < 2; ++side) {
    for (int f = 0; f < 8; ++f) {
      image[kSide[side] + 22 + 4 * f] = freqIndex;
      image[kSide[side] + 23 + 4 * f] = 6;
      image[kSide[side] + 24 + 4 * f] = 30;
      // A filter record is frequency, bandwidth, gain, type; type 1 is the bell.
      image[kSide[side] + 25 + 4 * f] = 1;
    }
    for (int k = 0; k < 4; ++k) {
      image[kSide[side] + 54 + 6 * k] = 40;
      image[kSide[side] + 55 + 6 * k] = 180;
      image[kSide[side] + 83 + k] = 75;
      // 1 is normal polarity, as ApplyNrpn stores it.
      image[kSide[side] + 14 + k] = 1;
      image[kSide[side] + 87 + k] = 131;
    }
  }
  return image;
}

// Each image byte travels as two nibbles, low one first, because SysEx data bytes must stay below
// 80h: 5Ah goes out as 0A 05 and adds 15 to the sum.
std::vector<uint8_t> JblUnit::Dump(const JblImage& image, uint8_t number) const {
  std::vector<uint8_t> message = {0xF0, 0x00, 0x20, 0x18, m_channel, 0x0A, number};
  unsigned sum = 0;
  for (uint8_t byte : image) {
    message.push_back(byte & 0x0F);
    message.push_back(byte >> 4);
    sum += (byte & 0x0F) + (byte >> 4);
  }
  // The deliberate error is added before the modulo, so a bad checksum is still a valid data byte.
  message.push_back(static_cast<uint8_t>((sum + (m_badChecksum ? 1 : 0)) % 128));
  message.push_back(0xF7);
  return message;
}

// Replays the recorded controllers from zero instead of using m_nrpn. Controller 38 completes a
// write; the other three keep their values, so a further 38 alone counts as another write to the
// same parameter.
std::vector<JblUnit::Nrpn> JblUnit::Nrpns() const {
  std::vector<Nrpn> list;
  int n[4] = {};
  for (const auto& m : m_received) {
    if (m.size() != 3 || (m[0] & 0xF0) != 0xB0) continue;
    const int slot = m[1] == 98 ? 0 : m[1] == 99 ? 1 : m[1] == 6 ? 2 : m[1] == 38 ? 3 : -1;
    if (slot < 0) continue;
    n[slot] = m[2];
    if (slot == 3) list.push_back({n[0] | (n[1] << 7), n[2], n[3]});
  }
  return list;
}

void JblUnit::ApplyNrpn(int number, int cc6, int cc38) {
  // With CC 6 = 1 and CC 38 = 5 this gives 133 high part first, otherwise 641.
  const int value = HighFirst(number) ? (cc6 << 7) | cc38 : cc6 | (cc38 << 7);
  const int side = number >= 256 ? 1 : 0, n = number % 256, base = kSide[side];
  const std::string sideName = side ? "Right" : "Left";
  // Only the low 8 bits reach the image; the log texts use the whole value.
  auto set = [&](int offset) { m_edit[base + offset] = static_cast<uint8_t>(value); };
  auto said = [&](const std::string& what) { m_changes.Add(m_received, what); };
  auto output = [&](int k) { return sideName + " " + static_cast<char>('A' + k) + ": "; };
  auto filter = [&](int f) { return sideName + " filter " + std::to_string(f + 1) + ": "; };
  if (n >= 112 && n < 120) {
    set(22 + 4 * (n - 112));
    said(filter(n - 112) + IndexText("frequency", value, Hz(jbl::IndexToFreq(value))));
  } else if (n >= 120 && n < 128) {
    set(23 + 4 * (n - 120));
    said(filter(n - 120) + IndexText("bandwidth", value, Octaves(jbl::IndexToBandwidth(value))));
  } else if (n >= 128 && n < 136) {
    set(24 + 4 * (n - 128));
    said(filter(n - 128) + IndexText("gain", value, Db(jbl::IndexToGain(value))));
  } else if (n >= 176 && n < 184) {
    set(25 + 4 * (n - 176));
    said(filter(n - 176) + IndexText("type", value, FilterTypeName(value)));
  } else if (n >= 147 && n < 155) {
    set(54 + 6 * ((n - 147) / 2) + (n - 147) % 2);
    said(output((n - 147) / 2) + IndexText((n - 147) % 2 ? "high edge" : "low edge", value,
                                           value >= jbl::kEdgeOut ? "out" : Hz(jbl::IndexToFreq(value))));
  } else if (n >= 88 && n < 96) {
    set(56 + 6 * ((n - 88) / 2) + (n - 88) % 2);
    said(output((n - 88) / 2) + IndexText((n - 88) % 2 ? "high edge slope" : "low edge slope", value,
                                          value >= 0 && value < 3 ? std::string(jbl::kEdgeSlopes[value]) + " dB/oct"
                                                                  : "no slope"));
  } else if (n >= 72 && n < 76) {
    set(83 + n - 72);
    said(output(n - 72) + IndexText("gain", value, Db(jbl::IndexToFineGain(value))));
  } else if (n >= 244 && n < 248) {
    set(106 + n - 244);
    said(output(n - 244) + (value ? "muted" : "not muted"));
  } else if (n >= 76 && n < 80) {
    set(87 + n - 76);
    said(output(n - 76) + IndexText("limiter", value,
                                    value >= jbl::kLimiterOff ? "off" : Fixed(jbl::IndexToLimiter(value), 1) + " dBu"));
  } else if (n >= 30 && n < 33) {
    set(18 + n - 30);
    said(output(n - 30) + IndexText("phase", value, std::to_string(5 * value) + " degrees"));
  } else if (n >= 33 && n < 37) {
    // The wire sends 64 for normal, the image holds 1; any other value is stored as 0, inverted.
    m_edit[base + 14 + n - 33] = value == 64 ? 1 : 0;
    said(output(n - 33) + "polarity " + (value == 64 ? "normal" : "inverted"));
  } else if (n == 52 || n == 56 || n == 57) {
    set(78 + (n == 52 ? 0 : n - 55));
    said(output(n == 52 ? 0 : n - 55) + "phase in use = " + std::to_string(value));
  } else if (number == 69) {
    // Tested on the full number, not the remainder, as this setting belongs to neither side; 325
    // falls through to the last branch.
    m_edit[41] = static_cast<uint8_t>(value);
    said(std::string("Mono Lo: ") + (value ? "on" : "off"));  // a check box in the window
  } else if (n >= 25 && n < 30) {
    // The wire's 10 us (or, with bit 13, 100 us) counts in the image's own delay steps.
    const double ms = (value & 0x2000) ? (value & 0x1FFF) * 0.1 : value * 0.01;
    // Rounded to the nearest step: CC 6 = 64 sets bit 13, so with CC 38 = 10 the delay is 10 * 0.1
    // = 1 ms, or 96 steps.
    const int steps = static_cast<int>(ms / 0.010416649 + 0.5);
    const int offset = n == 25 ? 0 : 2 + 2 * (n - 26);
    // Delays are stored high byte first, the main delay at offset 0 and the outputs' from 2 on.
    // The log reads the bytes back, so it shows the rounded delay.
    m_edit[base + offset] = static_cast<uint8_t>(steps >> 8);
    m_edit[base + offset + 1] = static_cast<uint8_t>(steps & 0xFF);
    said((n == 25 ? sideName + ": main" : output(n - 26) + "output") + " delay = " +
         Ms(jbl::ImageToDelayMs(m_edit[base + offset], m_edit[base + offset + 1])));
  } else {
    // An unhandled number leaves the image alone but still appears in the log.
    said("parameter " + std::to_string(number) + " = " + std::to_string(value));
  }
}

// Logs 12 lines a side, 8 filters and 4 outputs, all under the message last received.
void JblUnit::AddProgram(const JblImage& image) {
  for (int side = 0; side < 2; ++side) {
    const int base = kSide[side];
    const std::string sideName = side ? "Right" : "Left";
    for (int f = 0; f < 8; ++f) {
      const uint8_t* rec = image.data() + base + 22 + 4 * f;
      m_changes.Add(m_received, sideName + " filter " + std::to_string(f + 1) + ": " + FilterTypeName(rec[3]) + ", " +
                                    Hz(jbl::IndexToFreq(rec[0])) + ", " + Db(jbl::IndexToGain(rec[2])) + ", " +
                                    Octaves(jbl::IndexToBandwidth(rec[1])));
    }
    for (int k = 0; k < 4; ++k) {
      const uint8_t* edges = image.data() + base + 54 + 6 * k;
      const auto edge = [](int index) { return index >= jbl::kEdgeOut ? std::string("out") : Hz(jbl::IndexToFreq(index)); };
      m_changes.Add(m_received, sideName + " " + static_cast<char>('A' + k) + ": low edge " + edge(edges[0]) +
                                    ", high edge " + edge(edges[1]) + ", gain " +
                                    Db(jbl::IndexToFineGain(image[base + 83 + k])) +
                                    (image[base + 106 + k] ? ", muted" : ""));
    }
  }
}

std::vector<std::vector<uint8_t>> JblUnit::Handle(const uint8_t* bytes, size_t count) {
  // Recorded before any check, so messages for another channel, empty ones and those sent to a
  // silent unit are listed too.
  m_received.emplace_back(bytes, bytes + count);
  std::vector<std::vector<uint8_t>> answers;
  if (count == 0) return answers;
  const uint8_t status = bytes[0];
  if (status == 0xF0) {
    // The length check also covers the reads of bytes 5 and 6 below.
    if (count < 8 || bytes[1] != 0x00 || bytes[2] != 0x20 || bytes[3] != 0x18 || bytes[4] != m_channel) return answers;
    if (bytes[5] == 0x06 && bytes[6] == 0x01) {
      // Counted even while silent, so a test can see that the program asked.
      ++m_idRequests;
      if (!m_silent) answers.push_back({0xF0, 0x00, 0x20, 0x18, m_channel, 0x06, 0x02, 0x03, m_type, m_version, 0xF7});
    } else if (bytes[5] == 0x02 && bytes[6] <= 60) {
      // Number 0 is the edit program, 1 to 60 the memories; the reply repeats the number asked
      // for.
      if (!m_silent) answers.push_back(Dump(bytes[6] == 0 ? m_edit : m_memories[bytes[6] - 1], bytes[6]));
    } else if (bytes[5] == 0x0A && count == 553 && bytes[6] <= 60 && !m_silent) {
      // 553 bytes are 7 of header, 272 image bytes as nibble pairs, the checksum and F7.
      JblImage image{};
      for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(bytes[7 + 2 * i] + 16 * bytes[8 + 2 * i]);
      (bytes[6] == 0 ? m_edit : m_memories[bytes[6] - 1]) = image;
      m_changes.Add(m_received, (bytes[6] == 0 ? std::string("edit program") : MemoryText(bytes[6])) + " taken: " +
                                    NameOf(image));
      AddProgram(image);
    }
    return answers;
  }
  // Nothing reaches a unit whose cable is pulled.
  if ((status & 0x0F) != m_channel || m_silent) return answers;
  // Program changes count from 0, unlike the SysEx numbers: 0 recalls memory 1.
  if ((status & 0xF0) == 0xC0 && count >= 2 && bytes[1] < 60) {
    m_edit = m_memories[bytes[1]];
    m_changes.Add(m_received, MemoryText(bytes[1] + 1) + " recalled: " + NameOf(m_edit));
  } else if ((status & 0xF0) == 0xB0 && count >= 3) {
    const int slot = bytes[1] == 98 ? 0 : bytes[1] == 99 ? 1 : bytes[1] == 6 ? 2 : bytes[1] == 38 ? 3 : -1;
    // The slots persist between messages, so a parameter number stays selected until 98 or 99
    // changes it.
    if (slot >= 0) m_nrpn[slot] = bytes[2];
    if (slot == 3) ApplyNrpn(m_nrpn[0] | (m_nrpn[1] << 7), m_nrpn[2], m_nrpn[3]);
  }
  return answers;
}

}  // namespace kaunits
