/*
 * Builds the exclusive messages for the unit and sorts its replies, keeping no state. Each message
 * built here starts with 0xF0, the maker, the device number and a type, and ends with 0xF7.
 * DecodeReply checks those positions in the same order, and copies the contents only when the
 * length suffices.
 */
#include "tc_wire.h"

#include <algorithm>

namespace tc {
namespace {

std::vector<uint8_t> Program(uint8_t device, uint8_t action, int program) {
  // Bytes between 0xF0 and 0xF7 must stay below 0x80, hence the mask; 99 is 0x63 and passes
  // unchanged.
  return {0xF0, kMaker, device, kCommand, action, 0x3F, static_cast<uint8_t>(program & 0x7F), 0x10, 0x0F, 0xF7};
}

}  // namespace

std::vector<uint8_t> Request(uint8_t device, uint8_t type) { return {0xF0, kMaker, device, type, 0xF7}; }

std::vector<uint8_t> ProgramWrite(uint8_t device, const Image& image) {
  std::vector<uint8_t> m;
  m.reserve(4 + kImageSize + 1);  // the head, the image and the end
  m = {0xF0, kMaker, device, kProgram};
  m.insert(m.end(), image.bytes, image.bytes + kImageSize);
  m.push_back(0xF7);
  return m;
}

std::vector<uint8_t> RecallProgram(uint8_t device, int program) { return Program(device, 0x0B, program); }
std::vector<uint8_t> StoreProgram(uint8_t device, int program) { return Program(device, 0x0D, program); }
std::vector<uint8_t> RangeFollowUp(uint8_t device) { return {0xF0, kMaker, device, kCommand, 0x0F, 0x1F, 0xF7}; }

Reply DecodeReply(const uint8_t* bytes, size_t size, uint8_t device) {
  Reply r;
  // Bytes 1 to 3 are read below, so four bytes are the least that can be sorted.
  if (!bytes || size <= 3) return r;
  if (bytes[1] != kMaker) {
    r.kind = ReplyKind::kForeign;
    // When the maker or device number does not match, type holds the byte that differed, which
    // ProcessExclusive logs.
    r.type = bytes[1];
    return r;
  }
  if (bytes[2] != device) {
    r.kind = ReplyKind::kOtherDevice;
    r.type = bytes[2];
    return r;
  }
  r.type = bytes[3];
  if (r.type == kProgram) {
    if (size < kProgramSize) {
      r.kind = ReplyKind::kShortProgram;
      return r;
    }
    std::copy(bytes + 4, bytes + 4 + kImageSize, r.image.bytes);
    r.kind = ReplyKind::kProgram;
  } else if (r.type == kIdReply) {
    if (size < kIdReplySize) {
      r.kind = ReplyKind::kShortId;
      return r;
    }
    r.version[0] = bytes[4];
    r.version[1] = bytes[5];
    r.kind = ReplyKind::kId;
  } else {
    r.kind = ReplyKind::kOther;
  }
  return r;
}

}  // namespace tc
