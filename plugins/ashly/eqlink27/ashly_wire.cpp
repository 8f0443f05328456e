/*
 * Builds the outgoing system-exclusive messages and takes the unit's replies apart. The builders
 * share one seven-byte header and close with F7; channel writes and filter messages copy their
 * data straight from the Channel's record. On the way in, ClassifyReply comes first:
 * TakeChannelReply takes the model byte as it stands and checks only the length.
 */
#include "ashly_wire.h"

#include <algorithm>

namespace ashly {

namespace {

constexpr uint8_t kMaker[3] = {0x00, 0x01, 0x2A};
constexpr uint8_t kDump = 0x00, kStore = 0x03, kWrite = 0x11, kReply = 0x06, kFilter = 0x26;

// In the order of the Controllers fields, not numeric order: the graphic list ends with preEqOff
// 41, then mute 40.
constexpr Controllers kGraphicControllers{28, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39, 41, 40};
constexpr Controllers kParametricControllers{90, 91, 92, 93, 94, 95, 96, 98, 99, 100, 101, 102, 117};

std::vector<uint8_t> Header(int model, uint8_t function, uint8_t channel) {
  return {0xF0, kMaker[0], kMaker[1], kMaker[2], static_cast<uint8_t>(model), function,
          static_cast<uint8_t>(channel & 0x0F)};
}

}  // namespace

std::vector<uint8_t> DumpRequest(int model, uint8_t channel) {
  std::vector<uint8_t> message = Header(model, kDump, channel);
  message.push_back(0x01);
  message.push_back(0xF7);
  return message;
}

std::vector<uint8_t> WriteMessage(const Channel& channel, uint8_t midiChannel) {
  const int model = channel.model == kModelGraphic ? kModelGraphic : kModelParametric;
  std::vector<uint8_t> message = Header(model, kWrite, midiChannel);
  const uint8_t* record = model == kModelGraphic ? channel.graphic.data() : channel.parametric.data();
  message.insert(message.end(), record, record + RecordSize(model));
  // The parametric message has one zero between record and end byte: 7 + 67 + 1 + 1 = 76 bytes,
  // against 7 + 39 + 1 = 47 for the graphic one.
  if (model == kModelParametric) message.push_back(0x00);
  message.push_back(0xF7);
  return message;
}

std::vector<uint8_t> StoreMessage(int model, uint8_t channel, int program) {
  std::vector<uint8_t> message = Header(model, kStore, channel);
  // Programs count from 1 but travel from 0, so program 128 goes out as 127.
  message.push_back(static_cast<uint8_t>((program - 1) & 0x7F));
  message.insert(message.end(), 11, 0x00);
  message.push_back(0xF7);
  return message;
}

std::vector<uint8_t> FilterMessage(const Channel& channel, uint8_t midiChannel, int bell) {
  std::vector<uint8_t> message = Header(kModelParametric, kFilter, midiChannel);
  const uint8_t* bytes = channel.parametric.data() + 4 * bell;
  message.push_back(static_cast<uint8_t>(bell));
  message.push_back(bytes[0]);
  message.push_back(bytes[1]);
  // The record may hold a wider index, such as 34; only the sent copy is capped.
  message.push_back(std::min<uint8_t>(bytes[2], 32));
  message.push_back(bytes[3]);
  message.push_back(0xF7);
  return message;
}

Reply ClassifyReply(const uint8_t* bytes, size_t size) {
  // Byte 5 is read below, so six bytes are the least that can be classified.
  if (size <= 5) return Reply::TooSmall;
  if (!std::equal(kMaker, kMaker + 3, bytes + 1)) return Reply::BadId;
  const uint8_t function = bytes[5];
  if (function == kDump || function == kStore || function == kWrite) return Reply::Echo;
  if (function != kReply) return Reply::BadHeader;
  const bool graphic = bytes[4] == kModelGraphic && size >= kGraphicReplyMin;
  const bool parametric = bytes[4] == kModelParametric && size >= kParametricReplyMin;
  return graphic || parametric ? Reply::Channel : Reply::BadModel;
}

void TakeChannelReply(const uint8_t* bytes, size_t size, Channel* channel) {
  const int model = bytes[4];
  if (size < kReplyRecordOffset + RecordSize(model)) return;
  // Must precede Record(), which picks the array to fill by the model.
  channel->model = model;
  std::copy_n(bytes + kReplyRecordOffset, RecordSize(model), channel->Record());
  channel->mute = bytes[kReplyMuteOffset] != 0;
  // The graphic reply carries the switch byte before the delay's bit 7.
  if (model == kModelGraphic) std::swap(channel->graphic[37], channel->graphic[38]);
}

const Controllers& ControllersOf(int model) {
  return model == kModelGraphic ? kGraphicControllers : kParametricControllers;
}

}  // namespace ashly
