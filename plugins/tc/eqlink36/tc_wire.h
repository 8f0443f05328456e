// The TC 1128's system-exclusive messages (maker byte 33h, then the MIDI
// device number 0..98): the requests, the program write, program recall
// and store, the range follow-up, and what a message from the unit is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tc_image.h"

namespace tc {

constexpr uint8_t kMaker = 0x33;
constexpr uint8_t kIdRequest = 0x15, kIdReply = 0x16, kProgramRequest = 0x17, kProgram = 0x18, kCommand = 0x11;
constexpr uint8_t kSpare = 0x1A;
constexpr int kMaxDevice = 98;
constexpr int kMaxProgram = 99;
constexpr size_t kRequestSize = 5, kProgramSize = 37, kIdReplySize = 7, kCommandSize = 10, kRangeSize = 7;

// F0 33 dev type F7.
std::vector<uint8_t> Request(uint8_t device, uint8_t type);
// F0 33 dev 18, the image, F7.
std::vector<uint8_t> ProgramWrite(uint8_t device, const Image& image);
// F0 33 dev 11 0B|0D 3F n 10 0F F7.
std::vector<uint8_t> RecallProgram(uint8_t device, int program);
std::vector<uint8_t> StoreProgram(uint8_t device, int program);
// F0 33 dev 11 0F 1F F7, sent after a program write that changed the range.
std::vector<uint8_t> RangeFollowUp(uint8_t device);

// What a message from the unit is to a plug-in on device.
enum class ReplyKind {
  kTooSmall,      // 3 bytes or fewer
  kForeign,       // not the maker byte
  kOtherDevice,   // another device number
  kShortProgram,  // a program reply of fewer than 37 bytes
  kProgram,       // image holds bytes 4..35
  kShortId,       // an ID reply of fewer than 7 bytes
  kId,            // version holds bytes 4 and 5
  kOther,         // any other type
};
struct Reply {
  ReplyKind kind = ReplyKind::kTooSmall;
  uint8_t type = 0;  // byte 3 (or the maker or device byte that did not match)
  Image image;
  uint8_t version[2] = {0, 0};
};
Reply DecodeReply(const uint8_t* bytes, size_t size, uint8_t device);

}  // namespace tc
