/*
 * Builds and reads the framed blocks of hexadecimal text that carry commands and the unit's image.
 * BuildBlock and ImageReplyBlocks share AppendNibbles and EndBlock, so both directions are split
 * and checked alike, and ImageReceiver takes a reply apart again byte by byte. The sender's place
 * in the image is the caller's *nibble: it must start at 0 and be kept between calls until *last
 * comes back true.
 */
#include "ramsa_protocol.h"

#include <cstring>

namespace ramsa {

// A whole image ranks highest at 3, then bytes at offsets 0 to 4 at 2, then other bytes at 1; the
// remaining commands keep priority 0. Index and value are cut to 16 bits.
RamsaCommand MakeCommand(char command, int index, int value) {
  RamsaCommand c;
  c.command = command;
  c.index = static_cast<uint16_t>(index);
  c.value = static_cast<uint16_t>(value);
  if (command == kWriteImage) c.priority = 3;
  else if (command == kWriteBytes) c.priority = index <= 4 ? 2 : 1;
  return c;
}

// The unit byte wraps at 8 bits; it and the byte before it are the poll's plus 0x80. Unit 1 gives
// 0xA0 here and 0x20 in Poll.
std::vector<uint8_t> Selection(int unitId) {
  return {kEot, kSoh, 0xAC, static_cast<uint8_t>((unitId + 0x9F) & 0xFF), kEnq};
}

std::vector<uint8_t> Poll(int unitId) { return {kEot, kSoh, 0x2C, static_cast<uint8_t>((unitId + 0x1F) & 0xFF), kEnq}; }

uint8_t BlockCheck(const uint8_t* bytes, size_t count) {
  uint8_t x = 0;
  for (size_t i = 0; i < count; ++i) x ^= bytes[i];
  return x;
}

// Highest digit first; bits above the requested digits are dropped, so 0x1AB with 2 digits gives
// "AB".
void AppendHex(std::vector<uint8_t>* out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int d = digits - 1; d >= 0; --d) out->push_back(static_cast<uint8_t>(kDigits[(value >> (4 * d)) & 0xF]));
}

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

namespace {

// An even nibble is the high half of its byte, so the text reads in byte order.
int NibbleOf(const uint8_t* image, int n) { return n % 2 == 0 ? image[n / 2] >> 4 : image[n / 2] & 0xF; }

// Nibbles from *nibble on until 860 or a count whose remainder by 256 is 255;
// true when the image text is complete.
bool AppendNibbles(std::vector<uint8_t>* out, const uint8_t* image, int* nibble) {
  // The test comes after the step because a resumed block starts at 255 or 511, where a leading
  // test would stop at once. The 860 nibbles split into 255, 256, 256 and 93; the first run is one
  // shorter, which leaves room for the command letter.
  do {
    AppendHex(out, static_cast<unsigned>(NibbleOf(image, *nibble)), 1);
    ++*nibble;
  } while (*nibble < kImageNibbles && *nibble % 256 != 255);
  return *nibble >= kImageNibbles;
}

void EndBlock(std::vector<uint8_t>* block, bool last) {
  block->push_back(last ? kEtx : kEtb);
  // The check leaves out STX but covers the terminator, so the terminator has to be pushed first.
  AppendHex(block, BlockCheck(block->data() + 1, block->size() - 1), 2);
}

}  // namespace

std::vector<uint8_t> BuildBlock(const RamsaCommand& command, const RamsaImage& image, int* nibble, bool* last) {
  std::vector<uint8_t> block{kStx};
  *last = true;
  switch (command.command) {
    case kRecall:
    case kStore:
      block.push_back(static_cast<uint8_t>(command.command));
      AppendHex(&block, command.index, 2);
      break;
    case kWriteImage:
      // Only the first block carries the letter; later ones go straight on with nibbles.
      if (*nibble == 0) block.push_back(static_cast<uint8_t>(command.command));
      *last = AppendNibbles(&block, image.bytes, nibble);
      break;
    case kWriteBytes: {
      block.push_back(static_cast<uint8_t>(command.command));
      AppendHex(&block, 0, 3);
      AppendHex(&block, command.index + 1u, 3);
      const size_t offset = command.index;
      // For the graphic cursor, value holds the cursor's value instead of a count, so the length
      // is fixed at one byte.
      const size_t length = offset == kGraphicCursor ? 1 : command.value;
      unsigned data = 0;
      // At most three bytes are packed, and none past the image's end. Fewer are right-aligned: a
      // single 0x3C is sent as "00003C". The bytes are read when the block is built, so the
      // image's current content goes out.
      for (size_t i = 0; i < length && i < 3 && offset + i < kImageSize; ++i) data = (data << 8) | image[offset + i];
      AppendHex(&block, data, 6);
      break;
    }
    default:
      block.push_back(static_cast<uint8_t>(command.command));
      break;
  }
  EndBlock(&block, *last);
  return block;
}

std::vector<std::vector<uint8_t>> ImageReplyBlocks(const RamsaImage& image, char command) {
  std::vector<std::vector<uint8_t>> blocks;
  int nibble = 0;
  bool last = false;
  while (!last) {
    std::vector<uint8_t> block{kStx};
    if (nibble == 0) block.push_back(static_cast<uint8_t>(command));
    last = AppendNibbles(&block, image.bytes, &nibble);
    EndBlock(&block, last);
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// Needed before another reply is taken, since after a good block Take stays in state 5 and treats
// the next STX as a continuation.
void ImageReceiver::Reset() {
  m_state = 0;
  m_firstBlock = true;
  m_block.clear();
  m_nibble = 0;
}

ImageReceiver::Result ImageReceiver::Take(uint8_t byte) {
  switch (m_state) {
    case 0:
      if (byte == kStx) {
        std::memset(m_image, 0, sizeof m_image);
        m_nibble = 0;
        m_block.clear();
        m_firstBlock = true;
        m_state = 1;
      }
      break;
    case 1:
      if (byte == static_cast<uint8_t>(kReadImage)) {
        // The letter is kept because the check covers it; STX is not stored.
        m_block.push_back(byte);
        m_state = 2;
      }
      break;
    case 5:
      if (byte == kStx) {
        m_block.clear();
        m_firstBlock = false;
        m_state = 2;
      }
      break;
    case 2:
      if (m_block.size() < kMaxBlock) m_block.push_back(byte);
      if (byte == kEtb || byte == kEtx) m_state = 7;
      break;
    case 7:
      m_block.push_back(byte);
      m_state = 8;
      break;
    case 8: {
      m_block.push_back(byte);
      const size_t n = m_block.size();
      // The last two bytes are the check digits, and everything before them, terminator included,
      // is what they cover.
      const int sent = HexValue(m_block[n - 2]) * 16 + HexValue(m_block[n - 1]);
      if (BlockCheck(m_block.data(), n - 2) != sent) {
        // A bad block drops the whole reply: the next STX clears the image and starts again from
        // its first block.
        m_state = 0;
        return Result::kBadCheck;
      }
      TakeBlock();
      m_state = 5;
      return Result::kAck;
    }
    default:
      break;
  }
  return Result::kNone;
}

void ImageReceiver::TakeBlock() {
  // The data run from after 'X' (first block) or from the start to the terminator.
  const size_t n = m_block.size();
  const size_t first = m_firstBlock ? 1 : 0;
  // Leaves out the terminator and the two check digits.
  const size_t end = n >= 3 ? n - 3 : 0;
  for (size_t i = first; i < end; ++i) {
    if (m_nibble < kImageNibbles) {
      const int v = HexValue(m_block[i]);
      uint8_t& b = m_image[m_nibble / 2];
      b = m_nibble % 2 == 0 ? static_cast<uint8_t>((b & 0x0F) | (v << 4)) : static_cast<uint8_t>((b & 0xF0) | v);
    }
    // Counts on past the image's end without storing, so an overlong reply does not pass for
    // exactly kImageNibbles.
    ++m_nibble;
  }
}

}  // namespace ramsa
