// The WZ-DM35's select-and-poll block protocol: the plug-in selects the unit,
// sends blocks of hexadecimal text framed by control characters with an XOR
// check and ends with EOT; to read the program it polls the unit and takes
// its blocks, each acknowledged. One queue of commands with one in flight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ramsa_image.h"

namespace ramsa {

constexpr uint8_t kSoh = 0x01, kStx = 0x02, kEtx = 0x03, kEot = 0x04, kEnq = 0x05, kAck = 0x06, kEtb = 0x17;
constexpr int kImageNibbles = 2 * static_cast<int>(kImageSize);  // 860
constexpr size_t kMaxBlock = 512;

// Commands: recall and store a memory, write the whole image, write image
// bytes, read the whole image.
constexpr char kRecall = '0', kStore = '8', kWriteImage = 'P', kWriteBytes = 'R', kReadImage = 'X';

struct RamsaCommand {
  char command = 0;
  uint16_t index = 0;  // memory index or image offset
  uint16_t value = 0;  // byte count of 'R' (for the graphic cursor: the value)
  int16_t priority = 0;
  uint16_t retries = 0;
  bool SameAs(const RamsaCommand& other) const {
    return command == other.command && index == other.index && value == other.value;
  }
};

RamsaCommand MakeCommand(char command, int index, int value);

// The selection and the poll of a unit id.
std::vector<uint8_t> Selection(int unitId);
std::vector<uint8_t> Poll(int unitId);
// XOR of bytes, and the two uppercase hexadecimal digits of a byte.
uint8_t BlockCheck(const uint8_t* bytes, size_t count);
void AppendHex(std::vector<uint8_t>* out, unsigned value, int digits);
// The value of a hexadecimal digit; anything else counts as 0.
int HexValue(uint8_t c);

// The block the head command sends next, from nibble *nibble of the image
// text on; *last tells whether it ends the command's blocks (ETX). An 'X'
// block is STX 'X' ETX with its check.
std::vector<uint8_t> BuildBlock(const RamsaCommand& command, const RamsaImage& image, int* nibble, bool* last);

// The blocks of an image reply as the unit sends them: STX 'X' and the first
// nibbles ETB check, further blocks without the 'X', the last ending in ETX.
std::vector<std::vector<uint8_t>> ImageReplyBlocks(const RamsaImage& image, char command = kReadImage);

// Takes the blocks of an image reply one byte at a time.
class ImageReceiver {
public:
  enum class Result { kNone, kAck, kBadCheck };
  void Reset();
  Result Take(uint8_t byte);
  // Nibbles taken so far; exactly kImageNibbles is a whole image.
  int Nibbles() const { return m_nibble; }
  const uint8_t* Image() const { return m_image; }

private:
  void TakeBlock();
  int m_state = 0;  // 0 wait STX, 1 wait 'X', 2 collect, 5 wait next STX, 7 and 8 check digits
  bool m_firstBlock = true;
  std::vector<uint8_t> m_block;
  uint8_t m_image[kImageSize] = {};
  int m_nibble = 0;
};

}  // namespace ramsa
