/*
 * Builds and checks the messages exchanged with a unit and moves values between model records and
 * their 7-bit wire form. Serial messages carry a length and a checksum, while any other medium
 * uses a MIDI System Exclusive frame. BuildFrame and ParseFrame handle one direction, BuildReply
 * and AcceptReply the other. TakeReply puts an accepted reply into ProtocolState. The hello reply
 * has to be taken first, because its code format decides how later edges and filters are decoded.
 */
#include "wire.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dp2xx {

namespace {
constexpr uint8_t kMidiHead[] = {0xF0, 0x7F, 0x1B, 0x35};

void CopyText(char* out, size_t size, const uint8_t* in, size_t count) {
  // One byte is kept for the terminator, so size must be at least 1; longer text is cut.
  const size_t n = std::min(count, size - 1);
  std::memcpy(out, in, n);
  out[n] = '\0';
}
}  // namespace

// The lengths count the whole serial reply, checksum included. A MIDI reply is one byte longer,
// which AcceptReply allows for. The 0 for an unknown code makes AcceptReply refuse it.
size_t ReplyLength(uint8_t code) {
  switch (code) {
    case kRequestHello: return 31;
    case kRequestForm: return 13;
    case kRequestDelay: return 14;
    case kRequestGain: return 13;
    case kRequestHighPass: return 13;
    case kRequestLowPass: return 13;
    case kRequestFilter: return 15;
    case kRequestMute: return 11;
    case kRequestMemoryName: return 29;
    case kRequestPhase: return 11;
    case kRequestConfig: return 43;
    default: return 0;
  }
}

std::string CodeName(uint8_t code) {
  switch (code) {
    case kRequestHello: return "Request Info Hello";
    case kRequestForm: return "Request Info Form";
    case kRequestDelay: return "Request Data Delay";
    case kRequestGain: return "Request Data Gain";
    case kRequestHighPass: return "Request Data HPF";
    case kRequestLowPass: return "Request Data LPF";
    case kRequestFilter: return "Request Data PEQ";
    case kRequestMute: return "Request Data Mute";
    case kRequestMemoryName: return "Request Data Memory Name";
    case kRequestPhase: return "Request Data Phase";
    case kRequestConfig: return "Request Data Config";
    case kSendDelay: return "Send Delay";
    case kSendGain: return "Send Gain";
    case kSendMute: return "Send Mute";
    case kSendPhase: return "Send Phase";
    case kSendConfig: return "Send Config";
    case kSendHighPass: return "Send HPF";
    case kSendLowPass: return "Send LPF";
    case kSendRecall: return "Send Recall";
    case kSendStore: return "Send Store";
    case kSendBypass: return "Send Bypass";
    default: break;
  }
  // A filter above 16 is sent with its number less 16, so filter 20 appears here as PEQ 4.
  if (code >= kSendFilterBase && code <= kSendFilterBase + 16) {
    char text[32];
    std::snprintf(text, sizeof text, "Send Data for PEQ %d", code - kSendFilterBase);
    return text;
  }
  return code >= kRequestHello ? "Unknown Request" : "Unknown Send";
}

uint8_t Checksum(const uint8_t* bytes, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  // Kept to 7 bits: a sum of 250 gives 122.
  return static_cast<uint8_t>(sum & 0x7F);
}

std::vector<uint8_t> BuildFrame(int medium, bool ack, uint8_t type, uint8_t id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> frame;
  frame.reserve(8 + body.size() + 2);  // the longer head, the body and the end
  if (medium == kRs232 || medium == kRs485) {
    frame = {static_cast<uint8_t>(ack ? 0xF1 : 0xF0), 0, 0, type, id, 0, kMarker};
    frame.insert(frame.end(), body.begin(), body.end());
    // The count is taken before the checksum is added, so it is also the checksum's index. A body
    // of 3 bytes gives count 10, with the checksum at index 10. The count is one byte, so it holds
    // for bodies of up to 248 bytes.
    frame[2] = static_cast<uint8_t>(frame.size());
    frame.push_back(Checksum(frame.data(), frame.size()));
    // The closing byte of RS-485 comes after the checksum and is in neither the count nor the sum.
    if (medium == kRs485) frame.push_back(0x7F);
    return frame;
  }
  frame.assign(std::begin(kMidiHead), std::end(kMidiHead));
  // The MIDI form has no place for ack; ParseFrame reports false for it.
  frame.insert(frame.end(), {type, id, 0, kMarker});
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(0xF7);
  return frame;
}

bool ParseFrame(int medium, const uint8_t* bytes, size_t size, ParsedFrame* frame) {
  if (medium == kRs232 || medium == kRs485) {
    const size_t tail = medium == kRs485 ? 1 : 0;
    // The least size is seven head bytes, the code and the checksum, plus the RS-485 end byte.
    if (size < 9 + tail || (bytes[0] != 0xF0 && bytes[0] != 0xF1) || bytes[1] != 0) return false;
    const size_t count = bytes[2];
    // The count is matched against the size before it is used as an index, so the checksum byte
    // and the payload lie inside the buffer.
    if (count + 1 + tail != size || bytes[6] != kMarker || Checksum(bytes, count) != bytes[count]) return false;
    if (tail && bytes[size - 1] != 0x7F) return false;
    frame->ack = bytes[0] == 0xF1;
    frame->type = bytes[3];
    frame->id = bytes[4];
    frame->code = bytes[7];
    frame->payload.assign(bytes + 8, bytes + count);
    return true;
  }
  // Ten bytes are the head of eight, the code and the end byte, with an empty payload.
  if (size < 10 || std::memcmp(bytes, kMidiHead, 4) != 0 || bytes[7] != kMarker || bytes[size - 1] != 0xF7)
    return false;
  frame->ack = false;
  frame->type = bytes[4];
  frame->id = bytes[5];
  frame->code = bytes[8];
  frame->payload.assign(bytes + 9, bytes + size - 1);
  return true;
}

std::vector<uint8_t> BuildReply(int medium, uint8_t type, uint8_t id, uint8_t code, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> reply;
  reply.reserve(8 + payload.size() + 1);  // the longer head, the payload and the end
  if (medium == kRs232 || medium == kRs485) {
    // A reply has no zero byte between id and marker, unlike a frame of BuildFrame, so its code
    // sits at index 6 instead of 7. RS-485 replies get no end byte either.
    reply = {0xA8, 0, 0, type, id, kMarker, code};
    reply.insert(reply.end(), payload.begin(), payload.end());
    reply[2] = static_cast<uint8_t>(reply.size());  // total length minus one, with the checksum to come
    reply.push_back(Checksum(reply.data(), reply.size()));
    return reply;
  }
  reply.assign(std::begin(kMidiHead), std::end(kMidiHead));
  reply.insert(reply.end(), {type, id, kMarker, code});
  reply.insert(reply.end(), payload.begin(), payload.end());
  reply.push_back(0xF7);
  return reply;
}

void EncodeEdge(int codeFormat, int index, int shape, uint8_t* a, uint8_t* b) {
  // Format 1 carries a 9-bit index: the low 7 bits in a, the upper two in bits 4 and 5 of b. Index
  // 408 (0x198) with shape 3 gives 0x18 and 0x33.
  if (codeFormat == 1) {
    *a = static_cast<uint8_t>(index & 0x7F);
    *b = static_cast<uint8_t>(((index >> 3) & 0x30) | (shape & 0x0F));
    return;
  }
  // The other formats send the index less one, at most 240, and keep 255 for index 0. Index 136
  // becomes 135, which is 7 in a and bit 3 set in b.
  int w = index == 0 ? 255 : std::min(index - 1, 240);
  if (w < 0) w = 255;
  *a = static_cast<uint8_t>(w & 0x7F);
  *b = static_cast<uint8_t>((shape & 0x07) | (w > 127 ? 0x08 : 0));
}

void DecodeEdge(int codeFormat, uint8_t a, uint8_t b, int* index, int* shape) {
  if (codeFormat == 1) {
    *index = (a & 0x7F) | ((b & 0x30) << 3);
    *shape = b & 0x0F;
    return;
  }
  // Undoes EncodeEdge: 7 with bit 3 set is 135, so index 136; 255 stands for index 0.
  const int w = (a & 0x7F) | ((b & 0x08) << 4);
  *index = w == 255 ? 0 : w + 1;
  *shape = b & 0x07;
}

void EncodeFilter(int codeFormat, const FilterRecord& filter, uint8_t out[4]) {
  // Gain travels as its distance from 150 in 9 bits, the upper two in the flags. Gain 0 is 150
  // (0x96), sent as 0x16 with flag 0x04; gain -255 is 405 (0x195), sent as 0x15 with flags 0x0C.
  const int g = std::abs(filter.gain - 150);
  uint8_t flags = 0;
  if (g & 0x80) flags |= 0x04;
  if (g & 0x100) flags |= 0x08;
  uint8_t r = 0;
  if (codeFormat == 1) {
    if (filter.bypass) flags |= 0x10;
    // Here bits 0 and 1 belong to the frequency, so bypass uses bit 4; in format 0 bypass is bit
    // 0.
    flags |= static_cast<uint8_t>((filter.freq >> 7) & 0x03);
    r = static_cast<uint8_t>(filter.freq & 0x7F);
  } else {
    const int w = std::clamp(static_cast<int>(filter.freq) - 1, 0, 240);
    if (codeFormat == 0 && filter.bypass) flags |= 0x01;
    if (w & 0x80) flags |= 0x02;
    r = static_cast<uint8_t>(w & 0x7F);
  }
  out[0] = static_cast<uint8_t>(g & 0x7F);
  out[1] = flags;
  out[2] = r;
  out[3] = static_cast<uint8_t>(filter.q & 0x7F);
}

void DecodeFilter(int codeFormat, const uint8_t in[4], FilterRecord* filter) {
  const uint8_t g = in[0] & 0x7F, flags = in[1], r = in[2] & 0x7F;
  // Shifting the two gain flags left by 5 returns them to bits 7 and 8: 0x04 becomes 0x80, and
  // with 0x16 that is 150, so gain 0.
  filter->gain = static_cast<int16_t>(150 - (((flags & 0x0C) << 5) | g));
  if (codeFormat == 1) {
    filter->bypass = (flags & 0x10) ? 1 : 0;
    filter->freq = static_cast<uint16_t>(((flags & 0x03) << 7) | r);
  } else {
    filter->bypass = flags & 0x01;
    // Adds back the one that EncodeFilter took off; a wire value of 255 gives 256 and is read as
    // index 0.
    const int w = r + ((flags & 0x02) ? 0x80 : 0) + 1;
    filter->freq = static_cast<uint16_t>(w == 256 ? 0 : w);
  }
  filter->q = in[3] & 0x7F;
}

void FilterSendAddress(int number, int channel, uint8_t* code, uint8_t* channelByte) {
  *channelByte = ChannelByte(channel);
  if (number > 16) {
    *code = static_cast<uint8_t>(kSendFilterBase + (number - 16));
    *channelByte = static_cast<uint8_t>(*channelByte + 1);
  } else {
    *code = static_cast<uint8_t>(kSendFilterBase + number);
  }
}

// The result points into the caller's buffer, with type at index 3, id at 4, marker at 5, code at
// 6 and the payload from 7 on, for every medium.
const uint8_t* AcceptReply(int medium, const uint8_t* bytes, size_t size, uint8_t code, size_t expected) {
  // The smallest reply is seven head bytes and a checksum; this also refuses codes for which
  // ReplyLength gives 0.
  if (expected < 8) return nullptr;
  if (medium == kRs232 || medium == kRs485) {
    if (size != expected || bytes[0] != 0xA8 || bytes[1] != 0 || bytes[2] != expected - 1 || bytes[5] != kMarker ||
        bytes[6] != code || Checksum(bytes, expected - 1) != bytes[expected - 1])
      return nullptr;
    return bytes;
  }
  if (size < 1 || size - 1 != expected) return nullptr;
  // Skipping the leading status byte lines the MIDI reply up with the serial layout, so TakeReply
  // needs one set of offsets.
  const uint8_t* r = bytes + 1;
  if (r[0] != 0x7F || r[1] != 0x1B || r[2] != 0x35 || r[5] != kMarker || r[6] != code) return nullptr;
  return r;
}

namespace {

bool TakeLock(uint8_t form, int32_t* lock) {
  *lock = form == 0 ? 1 : 0;
  return true;
}

}  // namespace

bool TakeReply(int medium, const uint8_t* bytes, size_t size, uint8_t code, uint8_t channelByte, uint8_t section,
               ProtocolState* state) {
  // An accepted reply has exactly the length of its code, which is what makes the fixed offsets
  // below valid. Wherever this function returns false, the state is unchanged.
  const uint8_t* r = AcceptReply(medium, bytes, size, code, ReplyLength(code));
  if (!r) return false;
  const bool echoesChannel = code != kRequestHello && code != kRequestConfig;
  // A reply must name the channel, and for filters and memory names also the section, that was
  // asked for; otherwise a late answer to another request could land in the wrong record.
  if (echoesChannel && r[7] != channelByte) return false;
  if ((code == kRequestFilter || code == kRequestMemoryName) && r[8] != section) return false;
  ChannelRecord& channel = state->channel;
  switch (code) {
    case kRequestHello: {
      UnitInfo info = state->info;
      info.codeFormat = r[9];
      CopyText(info.name, sizeof info.name, r + 10, 16);
      // Capped to the channels the model has room for, as is the filter count in the form reply.
      info.inputs = std::min<int>(r[26], kMaxInputs);
      info.outputs = std::min<int>(r[27], kMaxOutputs);
      info.inputMemories = r[28];
      info.outputMemories = r[29];
      info.type = r[3];
      info.id = r[4];
      state->info = info;
      state->type = info.type;
      state->id = info.id;
      state->codeFormat = info.codeFormat;
      return true;
    }
    case kRequestForm:
      channel.hasDelay = r[9] & 0x01;
      channel.hasGain = (r[9] >> 1) & 1;
      channel.hasMute = (r[9] >> 2) & 1;
      channel.hasHighPass = (r[9] >> 3) & 1;
      channel.hasLowPass = (r[9] >> 4) & 1;
      channel.filterCount = std::min<int>(r[10], kFilters);
      channel.filterType = r[11];
      return true;
    case kRequestDelay:
      TakeLock(r[9], &channel.delayLock);
      channel.delayForm = r[9];
      // Three groups of 7 bits, highest first: 1, 2, 3 give 16384 + 256 + 3 = 16643. Gain uses two
      // groups, so 1 and 22 give 150.
      channel.delay = ((r[10] & 0x7F) << 14) | ((r[11] & 0x7F) << 7) | (r[12] & 0x7F);
      return true;
    case kRequestGain:
      channel.gainLock = r[9] == 0;
      channel.gainForm = r[9];
      channel.gain = static_cast<int16_t>(((r[10] & 0x7F) << 7) | (r[11] & 0x7F));
      return true;
    case kRequestHighPass:
    case kRequestLowPass: {
      Edge& edge = code == kRequestHighPass ? channel.highPass : channel.lowPass;
      int index = 0, shape = 0;
      // Depends on the code format stored by the hello reply; with another format the same bytes
      // give a different index.
      DecodeEdge(state->codeFormat, r[10], r[11], &index, &shape);
      TakeLock(r[9], &edge.lock);
      edge.form = r[9];
      edge.freq = static_cast<int16_t>(index);
      edge.shape = static_cast<int16_t>(shape);
      return true;
    }
    case kRequestFilter: {
      FilterRecord filter = state->filter;
      // Sets only gain, bypass, frequency and Q; lock, form and number come from the form byte and
      // the section below.
      DecodeFilter(state->codeFormat, r + 10, &filter);
      TakeLock(r[9], &filter.lock);
      filter.form = r[9];
      filter.number = section;
      state->filter = filter;
      return true;
    }
    case kRequestMute:
      channel.muted = r[9] != 0;
      return true;
    case kRequestPhase:
      channel.phase = r[9] != 0;
      return true;
    case kRequestMemoryName:
      state->memory.form = r[9];
      state->memory.nameValid = r[10];
      CopyText(state->memory.name, sizeof state->memory.name, r + 11, 16);
      return true;
    case kRequestConfig:
      // A channelByte of 0 accepts whichever configuration the unit names, any other value only
      // that one; number 0 is refused in both cases.
      if (r[7] == 0 || (channelByte != 0 && r[7] != channelByte)) return false;
      state->config.number = r[7];
      state->config.total = r[8];
      CopyText(state->config.name, sizeof state->config.name, r + 9, 32);
      return true;
    default:
      return false;
  }
}

}  // namespace dp2xx
