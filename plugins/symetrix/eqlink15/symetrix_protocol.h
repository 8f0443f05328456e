// The 9022's serial frames. A request: 0xFB, the unit ID, the big-endian
// length of what follows (command, data, check), the command, its data and
// the two's complement of the byte sum from the length on; every 0xFB after
// the first byte goes out doubled. A reply: unit ID, device type 0x22, maker
// 0x38, big-endian length L and L - 1 data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "symetrix_model.h"

namespace symetrix {

constexpr uint8_t kStart = 0xFB, kDeviceType = 0x22, kMaker = 0x38;
constexpr uint8_t kStatusRequest = 0x12, kBlockRead = 0x20, kMemoryRecall = 0x82, kMemoryStore = 0x93,
                  kOutputBypass = 0x96, kParameterWrite = 0xA0;
constexpr int kMemories = 8;
constexpr size_t kNameSize = 32;
constexpr size_t kReplyHeader = 5;
constexpr size_t kMaxReply = 65535;
// Reply lengths L by command.
constexpr int kStatusReplyLength = 97, kImageReplyLength = 197, kNameReplyLength = 34, kAckLength = 2;
constexpr int kStatusBypassByte = 94;

// The queue priority of a command: memories 1, writes 2, reads 0.
int PriorityOf(uint8_t code);

// The unescaped request frame of a command (parameter: memory number, read
// selector or parameter number; text: a memory name), the values of a
// parameter write taken from model; none when it cannot be built.
std::optional<std::vector<uint8_t>> BuildRequest(uint8_t unit, uint8_t code, uint8_t parameter,
                                                 const std::string& text, const Model& model);
// The frame as it goes on the line: every 0xFB but the first doubled.
std::vector<uint8_t> EscapeFrame(const std::vector<uint8_t>& frame);
uint8_t CheckOf(const uint8_t* bytes, size_t count);

// Collects reply bytes: a start whose bytes 1 and 2 are not the device type
// and maker is dropped a byte at a time; a reply is complete at L + 4 bytes.
class ReplyAssembler {
public:
  // True when byte completed a reply (then in *reply).
  bool Take(uint8_t byte, std::vector<uint8_t>* reply);
  size_t Count() const { return m_bytes.size(); }
  bool Full() const { return m_bytes.size() >= kMaxReply; }
  void Reset() { m_bytes.clear(); }

private:
  std::vector<uint8_t> m_bytes;
};

enum class ReplyCheck { kOk, kUnit, kDeviceType, kMaker, kLength };
ReplyCheck CheckReply(const uint8_t* reply, size_t count, int unit);
// L of a checked reply.
int ReplyLength(const uint8_t* reply);

}  // namespace symetrix
