// The BSS system-exclusive messages: F0 00 20 18, the device channel, a
// function byte, its data and F7. Builders write into caller buffers and
// return the length; the program dump decoder checks length, checksum and
// block count before it writes a byte of the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bss {

constexpr uint8_t kFunctionId = 0x06;
constexpr uint8_t kFunctionProgramRequest = 0x02;
constexpr uint8_t kFunctionDump = 0x22;
constexpr uint8_t kFunctionParameter = 0x0E;

constexpr int kHeaderBlocks = 13;                         // header and channel records
constexpr int kMaxBlocks = 73;                            // 1168 image bytes
constexpr size_t kImageSize = 16 * kMaxBlocks;            // 1168
constexpr int kMaxFilters = kMaxBlocks - kHeaderBlocks;   // 60
constexpr size_t kRequestSize = 8;
constexpr size_t kMaxParameterSize = 14;
constexpr size_t DumpSize(int blocks) { return 32 * static_cast<size_t>(blocks) + 11; }
constexpr size_t kMaxDumpSize = DumpSize(kMaxBlocks);    // 2347

// The running offset applied to image bytes in a dump: the first byte carries
// start, each next one the running value plus step, modulo 256.
struct RunningOffset {
  uint8_t start;
  uint8_t step;
};

// How a processor carries its program dump: the function byte, whether the
// dump carries the start of its running offset (after the program number),
// the running offset itself and the block counts an image may have.
struct DumpFormat {
  uint8_t function = kFunctionDump;
  bool offsetByte = true;
  RunningOffset offset{0, 0};
  int minBlocks = kHeaderBlocks;
  int maxBlocks = kMaxBlocks;

  size_t DataStart() const { return offsetByte ? 9 : 8; }
  size_t Size(int blocks) const { return 32 * static_cast<size_t>(blocks) + DataStart() + 2; }
  size_t MaxSize() const { return Size(maxBlocks); }
};

size_t BuildIdRequest(uint8_t* out, uint8_t channel);
size_t BuildProgramRequest(uint8_t* out, uint8_t channel, uint8_t program);
// Parameter number 0 to 255 on a channel code; the value in 7-bit groups,
// least significant first, none for 0, at most four. Some processors take
// parameters with a function byte of their own.
size_t BuildParameter(uint8_t* out, uint8_t channel, uint8_t channelCode, int number, uint32_t value,
                      uint8_t function = kFunctionParameter);
// A program dump of blocks x 16 image bytes (out holds format.Size(blocks)).
size_t EncodeDump(uint8_t* out, uint8_t channel, const uint8_t* image, int blocks, uint8_t program,
                  const DumpFormat& format);
// The same in the 0x22 dump with its running offset.
size_t EncodeDump(uint8_t* out, uint8_t channel, const uint8_t* image, int blocks, uint8_t program,
                  const RunningOffset& offset);

enum class DumpCheck { kOk, kBadLength, kBadChecksum, kBadBlockCount };
struct DecodedDump {
  DumpCheck check = DumpCheck::kOk;
  int blocks = 0;
  unsigned expected = 0;  // what the check wanted (length or checksum)
  unsigned received = 0;  // what the message had
};
// Checks a whole received dump message (F0 ... F7) and, when it passes,
// writes its 16 x blocks image bytes into image (room for 16 x
// format.maxBlocks bytes); the rest of the image is left as it was. A dump
// that carries its offset start is undone with that start and the format's
// step.
DecodedDump DecodeDump(const uint8_t* message, size_t length, const DumpFormat& format, uint8_t* image);
// The 0x22 dump with a running offset of step (image of kImageSize bytes).
DecodedDump DecodeDump(const uint8_t* message, size_t length, uint8_t step, uint8_t* image);

// Program names: 8 characters of "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#>-&= ",
// the last seven stored as 0x3A to 0x40. False on any other character.
bool ToDeviceCharacter(char c, uint8_t* code);
char FromDeviceCharacter(uint8_t code);
// The name padded with blanks to 8 characters; false when a character cannot be mapped.
bool ToDeviceName(const std::string& name, uint8_t* codes);
std::string FromDeviceName(const uint8_t* codes);

}  // namespace bss
