/*
 * Builds and checks the byte strings exchanged with the unit, without sending anything itself. A
 * program image goes out through EncodeDump and comes back through DecodeDump, which share the
 * nibble layout and checksum position set by the constants below. Parameter writes take a separate
 * path, as control changes.
 */
#include "jbl_wire.h"

namespace jbl {

namespace {
constexpr size_t kNibbles = 7;                         // first nibble byte
constexpr size_t kChecksum = kNibbles + 2 * kImageSize;  // 551
}  // namespace

bool HasBssHeader(const uint8_t* message, size_t size) {
  return size >= 4 && message[1] == 0x00 && message[2] == 0x20 && message[3] == 0x18;
}

void EncodeDump(const Image& image, uint8_t channel, uint8_t program, uint8_t* message) {
  const uint8_t head[] = {0xF0, 0x00, 0x20, 0x18, channel, kFunctionDump, program};
  for (size_t i = 0; i < sizeof head; ++i) message[i] = head[i];
  unsigned sum = 0;
  for (size_t i = 0; i < kImageSize; ++i) {
    // System-exclusive data bytes must stay below 128, hence the split: 0xC8 goes out as 0x08,
    // 0x0C and adds 20 to the sum.
    message[kNibbles + 2 * i] = image[static_cast<int>(i)] & 0x0F;
    message[kNibbles + 2 * i + 1] = image[static_cast<int>(i)] >> 4;
    sum += message[kNibbles + 2 * i] + message[kNibbles + 2 * i + 1];
  }
  message[kChecksum] = static_cast<uint8_t>(sum % 128);
  message[kDumpSize - 1] = 0xF7;
}

DecodedDump DecodeDump(const uint8_t* message, size_t size, Image* image) {
  DecodedDump result;
  if (size <= kChecksum) return result;
  unsigned sum = 0;
  for (size_t i = kNibbles; i < kChecksum; ++i) sum += message[i];
  result.computed = sum % 128;
  result.received = message[kChecksum];
  // The image is written only once the checksum matches, so a damaged dump leaves the caller's
  // copy as it was.
  if (result.computed != result.received) {
    result.check = DumpCheck::kBadChecksum;
    return result;
  }
  for (size_t i = 0; i < kImageSize; ++i)
    image->bytes[i] = static_cast<uint8_t>(message[kNibbles + 2 * i] + 16 * message[kNibbles + 2 * i + 1]);
  result.check = DumpCheck::kOk;
  return result;
}

IdCheck CheckIdResponse(const uint8_t* message, size_t size) {
  if (size < kIdResponseMin) return IdCheck::kTooShort;
  if (message[6] != 0x02) return IdCheck::kNotResponse;
  if (message[7] != 0x03 || (message[8] != kTypeXByte && message[8] != kTypePByte)) return IdCheck::kForeignUnit;
  return IdCheck::kOk;
}

std::vector<ControlChange> NrpnWrite(int number, int value, bool lowFirst) {
  // Splits the value into 7-bit halves: 200 gives low 72 and high 1, sent as 72, 1 with lowFirst
  // and as 1, 72 without.
  const auto low = static_cast<uint8_t>(value & 0x7F), high = static_cast<uint8_t>((value >> 7) & 0x7F);
  return {{98, static_cast<uint8_t>(number & 0x7F)},
          {99, static_cast<uint8_t>((number >> 7) & 0x7F)},
          {6, lowFirst ? low : high},
          {38, lowFirst ? high : low}};
}

}  // namespace jbl
