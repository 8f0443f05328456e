/*
 * Builds command texts, judges the bytes that come back, and ties each control of a block to its
 * code in the model. A Control carries the type and id bytes that SetCommand and QueryCommand
 * take, and its In finds the code to send or fill. Reply bytes go through ReplyReader until its
 * state leaves kMore; AnswersCommand can then match the reply to a command, and ReplyValue
 * extracts the code.
 */
#include "mm_wire.h"

#include <cctype>
#include <cstdio>

namespace mm {

std::string SetCommand(char type, char unit, char control, uint16_t code) {
  char text[16];
  // Type a, unit 3, control 0 and code 16383 give "Z#a303fff.". A 16-bit code never needs more
  // than four digits, so the ten characters and the closing zero fit.
  std::snprintf(text, sizeof text, "Z#%c%c%c%.4x.", type, unit, control, static_cast<unsigned>(code));
  return text;
}

std::string QueryCommand(char type, char unit, char control) {
  return std::string{'I', '#', type, unit, control, '.'};
}

ReplyReader::State ReplyReader::Take(uint8_t byte) {
  // Once a reply has ended, later bytes are ignored and the state stays; a new reply needs a new
  // reader.
  if (m_state != kMore) return m_state;
  if (byte == '?') return m_state = kRefused;
  m_bytes.push_back(static_cast<char>(byte));
  // The "." is tested before the length, so a tenth byte that is "." completes the reply and any
  // other tenth byte makes it overlong.
  if (byte == '.') return m_state = kComplete;
  if (m_bytes.size() >= kMaxReply) return m_state = kOverlong;
  return m_state;
}

bool IsAccepted(const std::string& reply) {
  return reply.size() == kMaxReply && reply.front() == 'J' && reply.back() == '.' &&
         reply.find('?') == std::string::npos;
}

bool AnswersCommand(const std::string& reply, const std::string& command) {
  // "J#" and the command's block type, unit and control come back first.
  if (reply.size() < 5 || command.size() < 5 || reply.front() != 'J') return true;
  // Reply "J#g41ffff." to command "I#a30." compares "g41" with "a30" and is turned down.
  return reply.compare(2, 3, command, 2, 3) == 0;
}

bool ReplyValue(const std::string& reply, uint16_t* value) {
  if (!IsAccepted(reply)) return false;
  unsigned v = 0;
  for (size_t i = 5; i < 9; ++i) {
    const unsigned char c = static_cast<unsigned char>(reply[i]);
    if (!std::isxdigit(c)) return false;
    // "0abc" runs through 0, 10 and 171 to 2748. A digit that is not hexadecimal returns earlier,
    // leaving *value untouched.
    v = v * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  *value = static_cast<uint16_t>(v > kFullScale ? kFullScale : v);
  return true;
}

namespace {
// The -1 and kFrequency only fill their fields: with a non-null code, In never looks at them.
Control Block(char type, char id, uint16_t ModelImage::*code, int present) {
  return Control{type, id, code, -1, kFrequency, present != 0};
}
}  // namespace

Control GainControl(const BlockType& t) { return Block(t.typeChar, t.gainControl, &ModelImage::gain, t.hasGain); }
Control DelayControl(const BlockType& t) { return Block(t.typeChar, t.delayControl, &ModelImage::delay, t.hasDelay); }
Control MuteControl(const BlockType& t) { return Block(t.typeChar, t.muteControl, &ModelImage::mute, t.hasMute); }
Control InvertControl(const BlockType& t) {
  return Block(t.typeChar, t.invertControl, &ModelImage::invert, t.hasInvert);
}
Control SymmetricControl(const BlockType& t) {
  return Block(t.typeChar, t.symmetricControl, &ModelImage::symmetric, t.hasSymmetric);
}
Control EqBypassControl(const BlockType& t) {
  return Block(t.bypassTypeChar, t.bypassControl, &ModelImage::eqBypass, t.hasEqBypass);
}
Control DelayBypassControl(const BlockType& t) {
  return Block(t.bypassTypeChar, t.delayBypassControl, &ModelImage::delayBypass, t.hasDelayBypass);
}

Control FilterControl(const BlockType& t, int filter, FilterPart part) {
  // The index is not checked here, so filter must lie within the id arrays.
  const size_t k = static_cast<size_t>(filter);
  switch (part) {
    case kFrequency: return Control{t.eqTypeChar, t.frequencyIds[k], nullptr, filter, part, t.Has(kFlagFrequency)};
    case kWidth: return Control{t.eqTypeChar, t.widthIds[k], nullptr, filter, part, t.Has(kFlagWidth)};
    case kLevel: return Control{t.eqTypeChar, t.levelIds[k], nullptr, filter, part, t.Has(kFlagLevel)};
    case kBypass: break;
  }
  return Control{t.bypassTypeChar, t.bypassIds[k], nullptr, filter, kBypass, t.Has(kFlagBypass)};
}

std::vector<Control> FilterControls(const BlockType& type, int filter) {
  return {FilterControl(type, filter, kFrequency), FilterControl(type, filter, kWidth),
          FilterControl(type, filter, kLevel), FilterControl(type, filter, kBypass)};
}

// Controls the type lacks are listed too, with present false, so a caller must test it. Four
// filters give 6 + 16 = 22 entries. The delay bypass is not among them.
std::vector<Control> ReadAllOrder(const BlockType& type) {
  std::vector<Control> order = {GainControl(type),     DelayControl(type),     MuteControl(type),
                                InvertControl(type),   SymmetricControl(type), EqBypassControl(type)};
  for (int k = 0; k < type.filterCount; ++k)
    for (const Control& c : FilterControls(type, k)) order.push_back(c);
  return order;
}

}  // namespace mm
