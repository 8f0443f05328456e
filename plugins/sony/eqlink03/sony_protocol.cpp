/*
 * Translates between queued commands, the setup image and the unit's text protocol, without
 * touching the port or the queue. BuildFrame writes a command with the values the image holds at
 * that moment. On the way back SonyReceiver cuts the byte stream into replies, CheckReply judges
 * one against the command in flight, and DecodeQPayload or DecodeNameReply unpacks its data.
 * Encoding and decoding a setup both run over WalkPayload, so their field order cannot drift
 * apart.
 */
#include "sony_protocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sony {
namespace {

void PutHex(std::string* out, uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  out->append(text, 2);
}
void PutHex32(std::string* out, uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  out->append(text, 8);
}
void PutDecimal3(std::string* out, unsigned value) {
  char text[8];
  // The cap keeps the field at three digits, so whatever follows stays in place: 7 becomes "007"
  // and 1200 becomes "999".
  std::snprintf(text, sizeof text, "%03u", std::min(value, 999u));
  out->append(text);
}
void PutDecimal6(std::string* out, uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%06u", std::min<uint32_t>(value, 999999u));
  out->append(text);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool ParseHex(const char* text, int digits, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) return false;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  *value = v;
  return true;
}

// One stretch of the payload: bytes sent as hex pairs, raw characters, or
// 32-bit little-endian values as eight hex digits.
enum class Form { kHex, kRaw, kU32 };
struct Segment {
  size_t offset, size;
  Form form;
};

// The payload's stretches in order, for the whole "Q" image.
template <typename Visit>
void WalkPayload(Visit visit) {
  // Together the stretches make 1019 characters: 20 for the ten header bytes, 21 and 256 raw, 394
  // for 197 hex bytes, 16 for two delays and 52 for each of the six outputs.
  visit(Segment{0, kMemoryName, Form::kHex});
  visit(Segment{kMemoryName, kMemoryNameSize, Form::kRaw});
  visit(Segment{kMemoryComment, kMemoryCommentSize, Form::kRaw});
  visit(Segment{kSystemParams, kInputDelay - kSystemParams, Form::kHex});
  visit(Segment{kInputDelay, 8, Form::kU32});
  for (int k = 0; k < kOutputs; ++k) {
    visit(Segment{OutputAt(k), kOutputDelay, Form::kHex});
    visit(Segment{OutputAt(k) + kOutputDelay, 4, Form::kU32});
    // These are bytes 24 and 25 of a 28-byte record; the last two bytes are not part of the
    // payload.
    visit(Segment{OutputAt(k) + kPolarity, 2, Form::kHex});
  }
}

// The "$" fields after the parameter number.
void PutParameter(std::string* out, const SonyCommand& c, const SonyImage& image) {
  const int n = c.parameter;
  // The channel is limited to the last input or output before it enters an offset, so a large one
  // cannot read past its fields.
  const int input = std::min<int>(c.channel, kInputs - 1);
  const int output = std::min<int>(c.channel, kOutputs - 1);
  const int band = c.index;
  // Inputs are numbered from '1' in a frame, outputs from '0'.
  const char inputDigit = static_cast<char>('1' + input);
  const char outputDigit = static_cast<char>('0' + output);
  auto bandDigits = [&] {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", band % 100);
    out->append(text);
  };
  auto value = [&](size_t offset) { PutDecimal3(out, image[offset]); };
  auto record = [&](size_t at) {
    for (int i = 0; i < 4; ++i) value(at + i);
  };
  if (n >= 1 && n <= 6) return value(kSystemParams + n - 1);
  switch (n) {
    case 7: return value(kInputSelect);
    case 10: return value(kEqMode);
    // The link state goes out twice, as one digit and then as the three-digit value, so a stored 1
    // sends "1001".
    case 11: out->push_back(image[kGeqLinked] ? '1' : '0'); return value(kGeqLinked);
    case 12: out->push_back(inputDigit); bandDigits(); return value(GeqGainAt(std::min(band, kGraphicBands - 1), input));
    case 13: out->push_back(inputDigit); return value(kGeqLevel + input);
    case 14: out->push_back(inputDigit); return value(kGeqOn + input);
    case 20: out->push_back(image[kPeqLinked] ? '1' : '0'); return value(kPeqLinked);
    case 21: case 22: case 23: case 24: {
      out->push_back(inputDigit);
      bandDigits();
      const size_t at = PeqFilterAt(std::min(band, kParametricBands - 1), input);
      // Parameter 21 sends the filter's four bytes; 22, 23 and 24 send only the byte 1, 2 or 3
      // places into the record, so 23 sends the gain.
      return n == 21 ? record(at) : value(at + (n - 21));
    }
    case 25: out->push_back(inputDigit); return value(kPeqLevel + input);
    case 26: out->push_back(inputDigit); return value(kPeqOn + input);
    case 27: out->push_back(inputDigit); return value(kCompOn + input);
    case 28: case 29: case 30: case 31:
      out->push_back(inputDigit);
      return n == 28 ? record(SideEqAt(input)) : value(SideEqAt(input) + (n - 28));
    case 32: case 33: case 34: case 35: case 36:
      out->push_back(inputDigit);
      // The five fields lie two bytes apart with one byte per input: parameter 34 for the second
      // input reads 474 + 4 + 1 = 479, its threshold.
      return value(kCompAttack + 2 * (n - 32) + input);
    case 37: return value(kCompLinkMode);
    case 38: out->push_back(inputDigit); return PutDecimal6(out, image.U32(kInputDelay + 4 * input));
    case 40: case 41: case 42: case 43: case 44:
      out->push_back(outputDigit);
      return value(OutputAt(output) + kOutputSource + (n - 40));
    case 45: case 46: case 47: case 48: {
      out->push_back(outputDigit);
      bandDigits();
      const size_t at = OutputFilterAt(output, std::min(band, kOutputFilters - 1));
      return n == 45 ? record(at) : value(at + (n - 45));
    }
    case 49: out->push_back(outputDigit); return value(OutputAt(output) + kOutputGain);
    case 50: out->push_back(outputDigit); return value(OutputAt(output) + kLimiter);
    case 51: out->push_back(outputDigit); return PutDecimal6(out, image.U32(OutputAt(output) + kOutputDelay));
    case 52: out->push_back(outputDigit); return value(OutputAt(output) + kPolarity);
    case 53: out->push_back(outputDigit); return value(OutputAt(output) + kOutputOn);
    case 54:
      for (int k = 0; k < kOutputs - 1; ++k) value(OutputAt(k) + kLinkGroups);
      return;
    default: return;  // 8, 9, 15..19, 39: the number alone
  }
}

}  // namespace

// A higher number goes nearer the front of CMyeq's queue and equal ones keep their order, so '$'
// writes leave before a waiting 'Q'. 'P', 'R' and 'I' fall to 0 and wait behind it.
int PriorityOf(char command) {
  switch (command) {
    case kHello: case kBye: return 3;
    case '$': case 'J': case 'L': case 'S': case 'W': return 2;
    case 'Q': return 1;
    default: return 0;
  }
}

// The receiver cuts a reply at this length and CheckReply demands it. The two long ones are an
// 11-character prefix plus the data, 11 + 297 and 11 + 1019. With 0 the receiver has no length to
// cut by.
size_t ReplyLength(char command) {
  switch (command) {
    case kHello: return 8;
    case kBye: return 6;
    case '$': case 'P': case 'R': case 'S': return 7;
    case 'J': return 8;
    case 'L': case 'W': return 4;
    case 'I': return 308;
    case 'Q': return 1030;
    default: return 0;
  }
}

// An empty result means the command has no frame; SendNextCommand then drops it from the queue.
std::string BuildFrame(const SonyCommand& c, int unitId, const SonyImage& image) {
  char head[8];
  std::snprintf(head, sizeof head, "(%02d", std::clamp(unitId, 0, 99));
  std::string frame = head;
  switch (c.command) {
    case kHello: frame += "hello"; break;
    case kBye: frame += "bye"; break;
    case '$': frame += '$'; PutDecimal3(&frame, c.parameter); PutParameter(&frame, c, image); break;
    // The command counts memories from 0 and the frame from 1, so parameter 0 asks for "001".
    case 'I': frame += 'I'; PutDecimal3(&frame, c.parameter + 1u); break;
    case 'J': {
      frame += 'J';
      PutDecimal3(&frame, c.parameter);
      frame += '2';
      // The name field has a fixed 21 characters: a shorter name is filled up with blanks, a
      // longer one cut.
      std::string name(kMemoryNameSize, ' ');
      name.replace(0, std::min(c.text.size(), kMemoryNameSize), c.text.substr(0, kMemoryNameSize));
      frame += name;
      break;
    }
    case 'L': case 'W':
      frame += c.command;
      PutDecimal3(&frame, c.parameter);
      frame += c.index == 0 ? 'E' : 'D';
      break;
    // The memory number and attribute are left out, which makes the data 1015 characters.
    case 'P': frame += "P000" + EncodePayload(image, true); break;
    case 'Q': frame += "Q000"; break;
    case 'R': case 'S': frame += c.command; PutDecimal3(&frame, c.parameter); break;
    default: return {};
  }
  return frame;
}

std::string EncodePayload(const SonyImage& image, bool fromRecallLock) {
  std::string out;
  out.reserve(kQPayloadSize);
  WalkPayload([&](const Segment& s) {
    for (size_t i = 0; i < s.size; i += (s.form == Form::kU32 ? 4 : 1)) {
      const size_t at = s.offset + i;
      if (fromRecallLock && at < kMemoryRecallLock) continue;
      if (s.form == Form::kHex) PutHex(&out, image[at]);
      else if (s.form == Form::kRaw) out.push_back(static_cast<char>(image[at]));
      else PutHex32(&out, image.U32(at));
    }
  });
  return out;
}

bool DecodeQPayload(const char* payload, size_t size, SonyImage* image) {
  if (size != kQPayloadSize) return false;
  // Decoding works on a copy, so a bad digit anywhere leaves the caller's image untouched, and
  // bytes the payload does not carry keep their old values.
  SonyImage read = *image;
  size_t pos = 0;
  bool ok = true;
  WalkPayload([&](const Segment& s) {
    for (size_t i = 0; ok && i < s.size; i += (s.form == Form::kU32 ? 4 : 1)) {
      const size_t at = s.offset + i;
      uint32_t value = 0;
      if (s.form == Form::kHex) {
        ok = ParseHex(payload + pos, 2, &value);
        read[at] = static_cast<uint8_t>(value);
        pos += 2;
      } else if (s.form == Form::kRaw) {
        read[at] = static_cast<uint8_t>(payload[pos++]);
      } else {
        ok = ParseHex(payload + pos, 8, &value);
        // Eight hex digits can hold more than the six-digit decimal field that sends a delay back,
        // so it is capped on entry.
        read.SetU32(at, std::min(value, kMaxDelay));
        pos += 8;
      }
    }
  });
  if (!ok || pos != kQPayloadSize) return false;
  *image = read;
  return true;
}

bool SonyReceiver::Take(uint8_t byte, size_t expected, std::string* reply) {
  if (m_buffer.empty() && byte != '(') return false;
  // A new "(" ends whatever was collected: the unfinished text is handed out to be judged, and the
  // "(" opens the next reply.
  if (byte == '(' && !m_buffer.empty()) {
    *reply = m_buffer;
    m_buffer.assign(1, '(');
    return true;
  }
  m_buffer.push_back(static_cast<char>(byte));
  // An error reply can answer any command, so its own size and the 'e' identify it even when
  // another length is expected. CheckReply tests for it before the length for the same reason.
  if ((expected > 0 && m_buffer.size() == expected) || (m_buffer.size() == kErrorReplySize && m_buffer[3] == 'e')) {
    reply->swap(m_buffer);
    m_buffer.clear();
    return true;
  }
  // Nothing this long is a reply: start again with the next "(".
  if (m_buffer.size() >= kReceiveLimit) m_buffer.clear();
  return false;
}

ReplyCheck CheckReply(const char* r, size_t length, char head, int unitId) {
  ReplyCheck check;
  if (length < 4 || r[0] != '(') return check;
  const bool digits = r[1] >= '0' && r[1] <= '9' && r[2] >= '0' && r[2] <= '9';
  const int unit = digits ? (r[1] - '0') * 10 + (r[2] - '0') : -1;
  if (length == kErrorReplySize && r[3] == 'e') {
    if (r[4] >= '0' && r[4] <= '9' && r[5] >= '0' && r[5] <= '9') check.errorCode = (r[4] - '0') * 10 + (r[5] - '0');
    check.kind = unit == unitId ? ReplyKind::kError : ReplyKind::kOtherUnit;
    return check;
  }
  if (length != ReplyLength(head)) {
    check.kind = ReplyKind::kWrongLength;
    return check;
  }
  if (unit != unitId) {
    check.kind = ReplyKind::kOtherUnit;
    return check;
  }
  if (head == kHello || head == kBye) {
    const char* word = head == kHello ? "hello" : "bye";
    if (std::memcmp(r + 3, word, std::strlen(word)) != 0) return check;
    check.kind = ReplyKind::kAccepted;
    check.letter = head;
    return check;
  }
  const char letter = r[3];
  // The four characters at 7 to 10 give the data's length, which must match the 1019 or 297
  // characters that follow the prefix.
  if (letter == 'Q' && (length != ReplyLength('Q') || std::memcmp(r + 7, "1019", 4) != 0)) return check;
  if (letter == 'I' && (length != ReplyLength('I') || std::memcmp(r + 7, "0297", 4) != 0)) return check;
  check.kind = ReplyKind::kAccepted;
  check.letter = letter;
  return check;
}

bool DecodeNameReply(const char* r, size_t length, MemoryNameReply* out) {
  if (length != ReplyLength('I')) return false;
  uint32_t memory = 0, attribute = 0, lock = 0, enabled = 0;
  const char* p = r + 11;
  if (!ParseHex(p, 2, &memory) || !ParseHex(p + 2, 2, &attribute) || !ParseHex(p + 4, 2, &lock) ||
      !ParseHex(p + 6, 2, &enabled))
    return false;
  out->memory = static_cast<int>(memory);
  out->attribute = static_cast<uint8_t>(attribute);
  out->recallLock = static_cast<uint8_t>(lock);
  out->writeEnabled = static_cast<uint8_t>(enabled);
  // The data begins at 11 with eight hex digits for the four fields; twelve more characters are
  // skipped, so the name is taken from positions 31 to 51.
  out->name.assign(p + 8 + 12, kMemoryNameSize);
  return true;
}

}  // namespace sony
