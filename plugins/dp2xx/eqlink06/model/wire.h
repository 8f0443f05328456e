// The DP2xx protocol's bytes: request and send frames on a serial line
// (RS-232, RS-485 with its trailing 0x7F) and as system-exclusive messages,
// the replies the unit gives, the bit packings of edges and filters by code
// format, and the decoding of a checked reply into the protocol's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "channel_model.h"

namespace dp2xx {

enum Medium { kRs232 = 1, kRs485 = 2, kMidi = 3 };

// The marker byte every frame carries and every reply echoes.
constexpr uint8_t kMarker = 0x2E;
constexpr size_t kMaxFrame = 256;

enum Code : uint8_t {
  kSendDelay = 0x01, kSendGain = 0x02, kSendMute = 0x03, kSendPhase = 0x04, kSendConfig = 0x05,
  kSendHighPass = 0x06, kSendLowPass = 0x07, kSendFilterBase = 0x08, kSendRecall = 0x1B, kSendStore = 0x1C,
  kSendBypass = 0x22,
  kRequestHello = 0x30, kRequestForm = 0x31, kRequestDelay = 0x32, kRequestGain = 0x33, kRequestHighPass = 0x34,
  kRequestLowPass = 0x35, kRequestFilter = 0x36, kRequestMute = 0x37, kRequestMemoryName = 0x38,
  kRequestPhase = 0x39, kRequestConfig = 0x3A,
};

// The serial length of the reply to a request code; 0 for other codes.
size_t ReplyLength(uint8_t code);
// The packet dump's name of a code ("Request Info Hello", "Send Gain" ...).
std::string CodeName(uint8_t code);

// A whole frame: head (0xF1 when an acknowledge is wanted), counts, type, id,
// format, marker, body (code and payload), checksum and, on RS-485, 0x7F; or
// the system-exclusive form on MIDI.
std::vector<uint8_t> BuildFrame(int medium, bool ack, uint8_t type, uint8_t id, const std::vector<uint8_t>& body);
uint8_t Checksum(const uint8_t* bytes, size_t count);

// A frame as the unit sees it.
struct ParsedFrame {
  bool ack = false;
  uint8_t type = 0, id = 0, code = 0;
  std::vector<uint8_t> payload;  // after the code
};
// The frame's fields; false when it is not a well-formed frame of medium.
bool ParseFrame(int medium, const uint8_t* bytes, size_t size, ParsedFrame* frame);
// The unit's reply: payload starts at the channel byte (byte 7 of a serial reply).
std::vector<uint8_t> BuildReply(int medium, uint8_t type, uint8_t id, uint8_t code, const std::vector<uint8_t>& payload);

// Edge frequency and shape in two bytes.
void EncodeEdge(int codeFormat, int index, int shape, uint8_t* a, uint8_t* b);
void DecodeEdge(int codeFormat, uint8_t a, uint8_t b, int* index, int* shape);
// A parametric filter's gain, flags, frequency and Q bytes.
void EncodeFilter(int codeFormat, const FilterRecord& filter, uint8_t out[4]);
void DecodeFilter(int codeFormat, const uint8_t in[4], FilterRecord* filter);
// Send code and channel byte of parametric filter number (1-based) of channel.
void FilterSendAddress(int number, int channel, uint8_t* code, uint8_t* channelByte);

// What the protocol learns from the unit.
struct UnitInfo {
  char name[17] = "";
  int inputs = 0, outputs = 0;
  int type = 0, id = 0;
  int codeFormat = 0;
  int inputMemories = 40, outputMemories = 9;
};
struct MemoryRecord {
  int number = 1;
  int form = 0;
  int nameValid = 0;
  char name[17] = "";
};
struct ConfigRecord {
  int total = 0;
  int number = 0;
  char name[33] = "";
};
struct ProtocolState {
  int type = 0, id = 0, codeFormat = 0;  // from the last Hello reply
  UnitInfo info;
  ChannelRecord channel;
  FilterRecord filter;
  MemoryRecord memory;
  ConfigRecord config;
};

// The reply in serial layout (a MIDI reply shifted past its F0) when it is
// the accepted answer to code with expected serial length; else null.
const uint8_t* AcceptReply(int medium, const uint8_t* bytes, size_t size, uint8_t code, size_t expected);
// Checks a reply to the request (code, channel byte, section) and decodes it
// into state; the state is untouched when it is refused. Counts the unit
// reports are bounded by the model (2 inputs, 6 outputs, 30 filters).
bool TakeReply(int medium, const uint8_t* bytes, size_t size, uint8_t code, uint8_t channelByte, uint8_t section,
               ProtocolState* state);

}  // namespace dp2xx
