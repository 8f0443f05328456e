// The MediaMatrix command protocol: short ASCII commands, one at a time.
// A set is "Z#" type unit control hhhh "." (10 bytes, the code as four
// lower-case hexadecimal digits); a query is "I#" type unit control "."
// (6 bytes). A reply runs up to and including a "." (at most 10 bytes); it is
// accepted when it begins with "J" and is 10 bytes long, its value in bytes
// 5 to 8. A "?" means the command was refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mm_block_types.h"
#include "mm_model.h"

namespace mm {

constexpr size_t kSetLength = 10;
constexpr size_t kQueryLength = 6;
constexpr size_t kMaxReply = 10;

std::string SetCommand(char type, char unit, char control, uint16_t code);
std::string QueryCommand(char type, char unit, char control);

// Takes a reply byte by byte as it comes off the line.
class ReplyReader {
public:
  enum State { kMore, kComplete, kRefused, kOverlong };
  State Take(uint8_t byte);
  const std::string& Bytes() const { return m_bytes; }

private:
  std::string m_bytes;
  State m_state = kMore;
};

// A complete reply that the plug-in accepts: "J" first, "." last, 10 bytes.
bool IsAccepted(const std::string& reply);
// The value of an accepted query reply; false when bytes 5 to 8 are not four
// hexadecimal digits. Values above full scale are taken as full scale.
bool ReplyValue(const std::string& reply, uint16_t* value);
// Whether a reply names the block type, unit and control of command (a
// reply other than "J..." is left for the reader to judge).
bool AnswersCommand(const std::string& reply, const std::string& command);

// One control of a block: its type byte, its control id, which code of the
// model it is and whether the block type has it.
struct Control {
  char type;
  char id;
  uint16_t ModelImage::*code;  // a block-wide code, or null for a filter's
  int filter;                  // a filter's index, or -1
  FilterPart part;
  bool present;
  uint16_t& In(ModelImage& model) const {
    return code ? model.*code : model.filters[static_cast<size_t>(filter)][part];
  }
};

Control GainControl(const BlockType& type);
Control DelayControl(const BlockType& type);
Control MuteControl(const BlockType& type);
Control InvertControl(const BlockType& type);
Control SymmetricControl(const BlockType& type);
Control EqBypassControl(const BlockType& type);
Control DelayBypassControl(const BlockType& type);
Control FilterControl(const BlockType& type, int filter, FilterPart part);
// A filter's four controls: frequency, width, level, bypass.
std::vector<Control> FilterControls(const BlockType& type, int filter);
// Every control a full read (and a full write) takes, in its order: gain,
// delay, mute, polarity, symmetric, EQ bypass, then each filter's four.
std::vector<Control> ReadAllOrder(const BlockType& type);

}  // namespace mm
