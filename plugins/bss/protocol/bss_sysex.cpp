/*
 * Writes and reads the system-exclusive messages of the processors and converts program names to
 * their character codes. Every builder starts with Begin and appends its data and F7. EncodeDump
 * adds a running offset to each image byte, splits the result into two halves and sums the halves;
 * DecodeDump checks the message first and then undoes those steps in reverse. Both must advance
 * the offset in the same way, or every byte after the first comes out wrong.
 */
#include "bss_sysex.h"

#include <cstring>

namespace bss {

namespace {

// The position in this string is the code minus 0x3A, so the order must not change: > is at
// position 2 and has code 0x3C.
const char kSpecials[] = "!#>-&= ";

// Returns 6, the index at which the caller goes on writing.
size_t Begin(uint8_t* out, uint8_t channel, uint8_t function) {
  out[0] = 0xF0;
  out[1] = 0x00;
  out[2] = 0x20;
  out[3] = 0x18;
  out[4] = channel & 0x0F;
  out[5] = function;
  return 6;
}

}  // namespace

size_t BuildIdRequest(uint8_t* out, uint8_t channel) {
  size_t n = Begin(out, channel, kFunctionId);
  out[n++] = 0x01;
  out[n++] = 0xF7;
  return n;
}

size_t BuildProgramRequest(uint8_t* out, uint8_t channel, uint8_t program) {
  size_t n = Begin(out, channel, kFunctionProgramRequest);
  out[n++] = program & 0x7F;
  out[n++] = 0xF7;
  return n;
}

size_t BuildParameter(uint8_t* out, uint8_t channel, uint8_t channelCode, int number, uint32_t value,
                      uint8_t function) {
  size_t n = Begin(out, channel, function);
  out[n++] = channelCode & 0x7F;
  out[n++] = static_cast<uint8_t>(number & 0x7F);
  out[n++] = static_cast<uint8_t>((number >> 7) & 1);
  // Stops at the first shift that leaves nothing, so 0 sends no value byte and 200 sends 0x48,
  // 0x01. Bits above the 28th are not sent.
  for (int i = 0; i < 4 && (value >> (7 * i)) != 0; ++i) out[n++] = static_cast<uint8_t>((value >> (7 * i)) & 0x7F);
  out[n++] = 0xF7;
  return n;
}

size_t EncodeDump(uint8_t* out, uint8_t channel, const uint8_t* image, int blocks, uint8_t program,
                  const DumpFormat& format) {
  size_t n = Begin(out, channel, format.function);
  out[n++] = static_cast<uint8_t>(blocks);
  out[n++] = program & 0x7F;
  uint8_t running = format.offsetByte ? format.offset.start & 0x7F : 0;
  if (format.offsetByte) out[n++] = running;
  unsigned sum = 0;
  for (int i = 0; i < 16 * blocks; ++i) {
    // The addition wraps at 256. With start 5 and step 3, two image bytes of 0x10 are carried as
    // 0x15 and 0x18, which go out as 5, 1, 8, 1.
    const uint8_t carried = static_cast<uint8_t>(image[i] + running);
    running = static_cast<uint8_t>(running + format.offset.step);
    out[n++] = carried & 0x0F;
    out[n++] = carried >> 4;
    sum += (carried & 0x0F) + (carried >> 4);
  }
  out[n++] = static_cast<uint8_t>(sum % 128);
  out[n++] = 0xF7;
  return n;
}

size_t EncodeDump(uint8_t* out, uint8_t channel, const uint8_t* image, int blocks, uint8_t program,
                  const RunningOffset& offset) {
  DumpFormat format;
  format.offset = offset;
  return EncodeDump(out, channel, image, blocks, program, format);
}

DecodedDump DecodeDump(const uint8_t* message, size_t length, const DumpFormat& format, uint8_t* image) {
  DecodedDump result;
  // The bytes before the data plus checksum and F7; a message at least this long can be read at
  // bytes 6 and 8.
  const size_t overhead = format.DataStart() + 2;
  if (length < overhead) {
    result.check = DumpCheck::kBadLength;
    result.expected = 0;
    result.received = static_cast<unsigned>(length);
    return result;
  }
  const int blocks = message[6];
  result.blocks = blocks;
  // The block count comes from the message itself, so the length must agree with it before the
  // loops below may use it as a bound.
  if (length != format.Size(blocks)) {
    result.check = DumpCheck::kBadLength;
    result.expected = 32u * blocks;
    result.received = static_cast<unsigned>(length - overhead);
    return result;
  }
  const uint8_t* nibbles = message + format.DataStart();
  const size_t nibbleCount = 32u * blocks;
  unsigned sum = 0;
  for (size_t i = 0; i < nibbleCount; ++i) sum += nibbles[i];
  // The checksum is the byte right after the last half.
  if (sum % 128 != nibbles[nibbleCount]) {
    result.check = DumpCheck::kBadChecksum;
    result.expected = sum % 128;
    result.received = nibbles[nibbleCount];
    return result;
  }
  // This keeps the write loop within the caller's image, which has room for maxBlocks.
  if (blocks < format.minBlocks || blocks > format.maxBlocks) {
    result.check = DumpCheck::kBadBlockCount;
    result.received = static_cast<unsigned>(blocks);
    return result;
  }
  uint8_t running = format.offsetByte ? message[8] : 0;
  for (int i = 0; i < 16 * blocks; ++i) {
    const uint8_t carried = static_cast<uint8_t>((nibbles[2 * i] & 0x0F) | ((nibbles[2 * i + 1] & 0x0F) << 4));
    // Subtraction modulo 256 undoes the encoder's addition even where that wrapped: carried 0x02
    // with offset 0x05 gives 0xFD.
    image[i] = static_cast<uint8_t>(carried - running);
    running = static_cast<uint8_t>(running + format.offset.step);
  }
  return result;
}

DecodedDump DecodeDump(const uint8_t* message, size_t length, uint8_t step, uint8_t* image) {
  DumpFormat format;
  format.offset.step = step;
  return DecodeDump(message, length, format, image);
}

bool ToDeviceCharacter(char c, uint8_t* code) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    *code = static_cast<uint8_t>(c);
    return true;
  }
  // A zero character is kept from strchr, which would find the string's terminator and yield a
  // code past the last special.
  const char* at = c ? std::strchr(kSpecials, c) : nullptr;
  if (!at) return false;
  *code = static_cast<uint8_t>(0x3A + (at - kSpecials));
  return true;
}

char FromDeviceCharacter(uint8_t code) {
  if (code >= 0x3A && code <= 0x40) return kSpecials[code - 0x3A];
  return static_cast<char>(code);
}

bool ToDeviceName(const std::string& name, uint8_t* codes) {
  // Mapped into a local array first, so codes is untouched when a character fails. Characters
  // after the eighth are ignored.
  uint8_t mapped[8];
  for (size_t i = 0; i < 8; ++i) {
    const char c = i < name.size() ? name[i] : ' ';
    if (!ToDeviceCharacter(c, &mapped[i])) return false;
  }
  std::memcpy(codes, mapped, 8);
  return true;
}

std::string FromDeviceName(const uint8_t* codes) {
  std::string name;
  for (int i = 0; i < 8; ++i) name += FromDeviceCharacter(codes[i]);
  return name;
}

}  // namespace bss
