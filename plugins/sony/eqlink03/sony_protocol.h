// The SRP-F300's ASCII serial protocol as pure functions: command frames,
// the length of the reply each command gets, the receiver that cuts replies
// out of the byte stream, the checks of one reply, and the "Q"/"P" image
// payload and "I" memory-name codecs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sony_image.h"

namespace sony {

constexpr char kHello = 1, kBye = 2;
constexpr size_t kQPayloadSize = 1019, kPPayloadSize = 1015, kErrorReplySize = 6;
constexpr size_t kReceiveLimit = 65535;

struct SonyCommand {
  char command = 0;       // kHello, kBye or the command letter
  uint8_t parameter = 0;  // "$" parameter number; "I" memory index; other memory commands the memory number
  uint16_t channel = 0;   // "$": input 0..1 or output 0..5
  uint16_t index = 0;     // "$": band or filter; "L", "W": 0 enables, else disables
  std::string text;       // "J": the 21-character name
  int retries = 0;

  bool SameAs(const SonyCommand& o) const {
    return command == o.command && parameter == o.parameter && channel == o.channel && index == o.index &&
           text == o.text;
  }
};

int PriorityOf(char command);
// The reply length the head's command waits for; 0 for an unknown command.
size_t ReplyLength(char command);
// The whole frame "(" unit body, values taken from image now; empty for a
// command outside the frame table.
std::string BuildFrame(const SonyCommand& command, int unitId, const SonyImage& image);

// The payload of a "Q" reply (from offset 0) or a "P" frame (from offset 2).
std::string EncodePayload(const SonyImage& image, bool fromRecallLock);
// Reads a "Q" payload of kQPayloadSize characters; false (image untouched)
// when a hexadecimal field holds anything else. Delays above the unit's
// range are limited to it.
bool DecodeQPayload(const char* payload, size_t size, SonyImage* image);

// Cuts replies out of the byte stream: a reply starts with "(", ends when
// the next "(" arrives, when it is as long as the head's command expects, or
// as a six-character error reply ("(" unit "e" two digits).
class SonyReceiver {
public:
  // Takes one byte; true when *reply holds a complete reply.
  bool Take(uint8_t byte, size_t expected, std::string* reply);
  size_t Collected() const { return m_buffer.size(); }
  void Reset() { m_buffer.clear(); }

private:
  std::string m_buffer;
};

enum class ReplyKind {
  kMalformed,    // too short, bad first byte, bad "hello"/"bye", "Q"/"I" without their length field
  kWrongLength,  // not the head's length
  kOtherUnit,    // another unit's reply
  kError,        // "e" and a code, for this unit
  kAccepted,
};
struct ReplyCheck {
  ReplyKind kind = ReplyKind::kMalformed;
  int errorCode = -1;  // for kError (and an error reply of another unit)
  char letter = 0;     // the reply's letter for kAccepted
};
ReplyCheck CheckReply(const char* reply, size_t length, char headCommand, int unitId);

struct MemoryNameReply {
  int memory = 0;  // 1..50 when the reply names a memory
  uint8_t attribute = 0, recallLock = 0, writeEnabled = 1;
  std::string name;  // 21 characters
};
// Reads an accepted "I" reply (308 characters); false when a field is not hexadecimal.
bool DecodeNameReply(const char* reply, size_t length, MemoryNameReply* out);

}  // namespace sony
