/*
 * Builds outgoing messages and turns received dumps into settings images. The fader and memory
 * builders assemble an argument list and leave framing to BuildMessage; EncodeDump frames its own
 * reply. TakeDump works on a copy and replaces the caller's image after the checks pass.
 */
#include "kt_wire.h"

#include <cstdio>
#include <cstring>

namespace kt {

namespace {
constexpr size_t kDumpStart = 7;
}

bool HasKtHeader(const uint8_t* message, size_t size) {
  return size >= 4 && message[1] == 0x00 && message[2] == 0x20 && message[3] == 0x1E;
}

std::vector<uint8_t> BuildMessage(uint8_t address, uint8_t function, const std::vector<uint8_t>& arguments) {
  std::vector<uint8_t> message;
  message.reserve(7 + arguments.size() + 1);  // the head, the arguments and the end
  // The length byte counts the function as well as the arguments. A fader block has 31 arguments,
  // so it carries 32, and the whole message is 39 bytes, equal to kMaxMessage.
  message = {0xF0, 0x00, 0x20, 0x1E, address, static_cast<uint8_t>(arguments.size() + 1), function};
  message.insert(message.end(), arguments.begin(), arguments.end());
  message.push_back(0xF7);
  return message;
}

std::vector<uint8_t> FaderBlock(uint8_t address, const Image& image, int channel) {
  std::vector<uint8_t> arguments = {static_cast<uint8_t>(BlockOf(channel))};
  arguments.insert(arguments.end(), image.begin() + BlockOf(channel), image.begin() + BlockOf(channel) + 30);
  return BuildMessage(address, kFaderBlock, arguments);
}

std::vector<uint8_t> SaveMemory(uint8_t address, int memory) {
  char name[16] = {};
  std::snprintf(name, sizeof name, "MEMORY%d", memory);
  std::vector<uint8_t> arguments = {static_cast<uint8_t>(memory)};
  // The array starts zeroed, so "MEMORY3" is sent with one trailing zero, while "MEMORY66" fills
  // all 8 bytes.
  for (int i = 0; i < 8; ++i) arguments.push_back(static_cast<uint8_t>(name[i]));
  return BuildMessage(address, kSaveMemory, arguments);
}

DumpCheck TakeDump(const uint8_t* message, size_t size, Image* image) {
  const size_t count = message[6] == kReplyFullDump ? kImageSize : kSettingsSize;
  if (size < kDumpStart + count) return DumpCheck::kTooShort;
  // Starting from the present image lets a memory dump replace the first 84 bytes and keep the
  // bypass bits and unit texts.
  Image taken = *image;
  std::memcpy(taken.data(), message + kDumpStart, count);
  if (!ImageInRange(taken.data())) return DumpCheck::kOutOfRange;
  *image = taken;
  return DumpCheck::kOk;
}

std::vector<uint8_t> EncodeDump(uint8_t type, const Image& image) {
  const size_t count = type == kReplyFullDump ? kImageSize : kSettingsSize;
  std::vector<uint8_t> message;
  message.reserve(7 + count + 1);  // the head, the image and the end
  // Lengths are 103 for a full dump and 85 for a memory dump, both within the 7 bits of a MIDI
  // data byte.
  message = {0xF0, 0x00, 0x20, 0x1E, 0x00, static_cast<uint8_t>((count + 1) & 0x7F), type};
  message.insert(message.end(), image.begin(), image.begin() + static_cast<long>(count));
  message.push_back(0xF7);
  return message;
}

}  // namespace kt
