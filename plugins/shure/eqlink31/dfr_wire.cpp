/*
 * Turns the model's settings into write requests, queues requests in a ring, builds the message
 * bytes for an entry and takes replies apart. A write carries seven data bytes, usually two 24-bit
 * values and a last byte for gain, sign or flags. PackData spreads them over 7-bit bytes and
 * UnpackData reverses that for replies. The code number of a write depends on the mode, so
 * FilterWrites and HandleOfCode must keep to the same mapping.
 */
#include "dfr_wire.h"

#include <cmath>
#include <cstdio>

#include "dfr_coefficients.h"

namespace dfr {

namespace {

RequestEntry Short(uint8_t command, uint8_t parameter) {
  RequestEntry entry;
  entry.command = command;
  entry.parameter = parameter;
  return entry;
}

std::array<uint8_t, 7> Fractions(double a, double b, uint8_t last) {
  std::array<uint8_t, 7> data{};
  PutFixed24(a, data.data());
  PutFixed24(b, data.data() + 3);
  data[6] = last;
  return data;
}

// The stages of a parametric edge: a shelf with its gain, a roll-off as -18.1 dB of its order.
ShelfStages EdgeStages(const FilterRecord& r, bool low) {
  double gain = r.gain;
  int order = 1;
  // Whole dB of the slope are divided by -6 and cut to an integer: -12.7 becomes -12 and gives
  // order 2. A slope shallower than -6 would give 0, so the order is held at 1 or more.
  if (r.bandwidth != kShelf) {
    gain = -18.1;
    order = std::max(1, static_cast<int>(std::trunc(std::trunc(r.gain) / -6.0)));
  }
  return low ? ToLowShelfStages(r.frequency, gain, order) : ToHighShelfStages(r.frequency, gain, order);
}

}  // namespace

RequestEntry IdRequest() { return Short(kIdentityRequest, kIdentityRequest); }
RequestEntry ReadRequest(uint8_t code) { return Short(kRead, code); }
RequestEntry VersionRequest(uint8_t index) { return Short(kVersion, index); }
RequestEntry SceneQuery() { return Short(kSceneQuery, 0); }
RequestEntry SceneRecallRequest(uint8_t scene) { return Short(kSceneRecall, scene); }

RequestEntry WriteRequest(uint8_t code, const std::array<uint8_t, 7>& data) {
  RequestEntry entry = Short(kWrite, code);
  entry.data = data;
  entry.longForm = 7;
  return entry;
}

// Graphic bands start at code 13, so handle 29 goes to 42, while parametric bells start at 11. An
// invalid handle gives no writes. A graphic edge that is off still sends its frequency
// coefficient, with 0 as the last byte.
std::vector<RequestEntry> FilterWrites(const Model& model, int h) {
  if (!model.Valid(h)) return {};
  const FilterRecord& r = model.filter[h];
  if (model.Graphic()) {
    if (h == kLowEdge || h == kHighEdge) {
      const double k2 = h == kLowEdge ? ToLowEdgeCoefficient(r.frequency) : ToHighEdgeCoefficient(r.frequency);
      const uint8_t code = h == kLowEdge ? kGraphicLowEdgeCode : kGraphicHighEdgeCode;
      return {WriteRequest(code, Fractions(0.0, k2, model.EdgeOn(h) ? kEdgeOn : 0))};
    }
    const BellCoefficients k = ToBellCoefficients(r.frequency, r.gain, r.bandwidth);
    return {WriteRequest(static_cast<uint8_t>(kFirstBandCode + h), Fractions(k.k1, k.k2, GainByte(k.gain)))};
  }
  if (h == kLowEdge || h == kHighEdge) {
    const ShelfStages stages = EdgeStages(r, h == kLowEdge);
    const uint8_t first = h == kLowEdge ? kLowStagesCode : kHighStagesCode;
    std::vector<RequestEntry> writes;
    for (int i = 0; i < 4; ++i) {
      // The mask keeps a negative value within seven bits: a sign of -1 is doubled to -2 and sent
      // as 126.
      const uint8_t sign = static_cast<uint8_t>(static_cast<int>(std::trunc(2.0 * stages[i].sign)) & 0x7F);
      writes.push_back(WriteRequest(static_cast<uint8_t>(first + i),
                                    Fractions(stages[i].gainFactor, stages[i].coefficient, sign)));
    }
    return writes;
  }
  const BellCoefficients k = ToBellCoefficients(r.frequency, r.gain, r.bandwidth);
  return {WriteRequest(static_cast<uint8_t>(kFirstFilterCode + h), Fractions(k.k1, k.k2, GainByte(k.gain)))};
}

uint8_t OutputCode(const Model& model, bool model7) { return model.Graphic() || model7 ? kOutputCode : kShortOutputCode; }

// The bypass fields are inverted here, since a set bit means the section is active. With no
// bypass, no mute and flag4 at 0 the result is 0x2D.
uint8_t OutputFlags(const Model& model) {
  uint8_t flags = 0;
  if (!model.delayBypass) flags |= 0x01;
  if (model.mute) flags |= 0x02;
  if (!model.eqBypass) flags |= 0x0C;
  if (model.flag4) flags |= 0x10;
  if (!model.limiterBypass) flags |= 0x20;
  return flags;
}

// Takes the stored outputGain, not OutputGain(), because the mute marker -1234 is no real gain.
// Muting travels in the flags, so the unit still gets the gain set by the user.
RequestEntry OutputWrite(const Model& model, bool model7) {
  std::array<uint8_t, 7> data{};
  PutUnsigned24(DelayToUnit(model.delaySamples, model7), data.data());
  PutFixed24(OutputGainCoefficient(model.outputGain), data.data() + 3);
  data[6] = OutputFlags(model);
  return WriteRequest(OutputCode(model, model7), data);
}

RequestEntry ThresholdWrite(const Model& model) {
  std::array<uint8_t, 7> data{};
  PutFixed24(ThresholdCoefficient(model.threshold), data.data());
  return WriteRequest(kThresholdCode, data);
}

RequestEntry TimesWrite(const Model& model) {
  std::array<uint8_t, 7> data{};
  PutUnsigned24(AttackToUnit(model.attack), data.data());
  PutUnsigned24(DecayToUnit(model.decay), data.data() + 3);
  return WriteRequest(kTimesCode, data);
}

RequestEntry ModeWrite(const Model& model) {
  std::array<uint8_t, 7> data{};
  data[6] = model.Graphic() ? 0 : 1;
  return WriteRequest(kModeCode, data);
}

std::vector<uint8_t> FilterCodes(bool graphic) {
  std::vector<uint8_t> codes;
  for (uint8_t c = kFirstFilterCode; c <= (graphic ? kLastBandCode : kLastParametricCode); ++c) codes.push_back(c);
  return codes;
}

// The same code differs by mode: 11 is the high edge in graphic mode but filter 0 in parametric
// mode. Codes 21 to 24 all give the low edge and 25 to 28 the high edge.
int HandleOfCode(uint8_t code, bool graphic) {
  if (graphic) {
    if (code == kGraphicHighEdgeCode) return kHighEdge;
    if (code == kGraphicLowEdgeCode) return kLowEdge;
    if (code >= kFirstBandCode && code <= kLastBandCode) return code - kFirstBandCode;
    return -1;
  }
  if (code >= kFirstFilterCode && code < kLowStagesCode) return code - kFirstFilterCode;
  if (code >= kLowStagesCode && code < kHighStagesCode) return kLowEdge;
  if (code >= kHighStagesCode && code <= kLastParametricCode) return kHighEdge;
  return -1;
}

// The top bit of data[0] goes to bit 6 of the first byte and that of data[6] to bit 0. The check
// is 0x7F XORed with the eight bytes before it: a lone 0x80 in data[0] gives a first byte of 0x40
// and a check of 0x3F.
std::array<uint8_t, 9> PackData(const std::array<uint8_t, 7>& data) {
  std::array<uint8_t, 9> packed{};
  uint8_t check = 0x7F;
  for (int i = 0; i < 7; ++i) {
    packed[1 + i] = data[i] & 0x7F;
    if (data[i] & 0x80) packed[0] |= static_cast<uint8_t>(1u << (6 - i));
    check ^= packed[1 + i];
  }
  packed[8] = check ^ packed[0];
  return packed;
}

// The data is filled in even when the check fails, so callers must look at the result before using
// it.
bool UnpackData(const uint8_t* packed, std::array<uint8_t, 7>* data) {
  uint8_t check = 0x7F ^ packed[0];
  for (int i = 0; i < 7; ++i) {
    (*data)[i] = static_cast<uint8_t>((packed[1 + i] & 0x7F) | (((packed[0] >> (6 - i)) & 1u) << 7));
    check ^= packed[1 + i];
  }
  return check == packed[8];
}

// With no ID set yet even 0 counts as a change, since the optional is still empty. Waiting
// requests are dropped along with the old ID.
bool RequestLine::SetUnitId(uint8_t id) {
  if (m_unitId == id) return false;
  m_unitId = id;
  Clear();
  return true;
}

bool RequestLine::SetModel(uint8_t model) {
  if (m_model == model) return false;
  m_model = model;
  Clear();
  return true;
}

bool RequestLine::Enqueue(const RequestEntry& entry) {
  // In an empty ring the loop would start one past the tail and run through old entries, and a
  // match there would report success with nothing queued.
  if (!IsEmpty()) {
    for (int i = Next(m_head); i != m_tail; i = Next(i)) {
      if (m_ring[i].command == entry.command && m_ring[i].parameter == entry.parameter) {
        m_ring[i] = entry;
        return true;
      }
    }
  }
  // Tested after the search, so a full ring still accepts newer data for a request that is already
  // waiting. One place stays free because head equal to tail means empty.
  if (IsFull()) return false;
  m_ring[m_tail] = entry;
  m_tail = Next(m_tail);
  return true;
}

bool RequestLine::Dequeue() {
  if (IsEmpty()) return false;
  m_head = Next(m_head);
  return true;
}

// An ID or model byte that was never set goes out as 0. The short form has 9 bytes and the long
// form 18, which is the kLongMessage that ParseReply asks for.
std::vector<uint8_t> RequestLine::Build(const RequestEntry& entry) const {
  const uint8_t id = m_unitId.value_or(0), model = m_model.value_or(0);
  if (entry.command == kIdentityRequest) return {0xF0, 0x7E, id, 0x06, 0x01, 0xF7};
  std::vector<uint8_t> message = {0xF0, 0x00, 0x01, 0x00, id, model, entry.command, entry.parameter};
  if (entry.longForm) {
    const auto packed = PackData(entry.data);
    message.insert(message.end(), packed.begin(), packed.end());
  }
  message.push_back(0xF7);
  return message;
}

// Eight bytes are the least needed to read m[7]. A malformed identity reply or a data reply that
// is too short stays kUnknown, the latter with command and parameter already filled in. A failed
// check still yields kData or kVersion, so checksumOk must be tested as well.
Reply ParseReply(const uint8_t* m, size_t n) {
  Reply reply;
  if (!m || n < 8 || m[0] != 0xF0) return reply;
  if (m[1] == 0x7E) {
    if (n >= 17 && m[3] == 0x06 && m[4] == 0x02 && m[5] == 0x00 && m[6] == 0x01 && m[7] == 0x00) {
      reply.kind = Reply::kIdentity;
      reply.model = m[9];
    }
    return reply;
  }
  if (m[1] != 0x00 || m[2] != 0x01 || m[3] != 0x00) return reply;
  reply.command = m[6];
  reply.parameter = m[7];
  switch (m[6]) {
    case kDataReply:
    case kVersionReply:
      // Both carry the long form: a shorter message has no data to take.
      if (n < kLongMessage) return reply;
      reply.kind = m[6] == kDataReply ? Reply::kData : Reply::kVersion;
      reply.checksumOk = UnpackData(m + 8, &reply.data);
      break;
    case kSceneReply:
      reply.kind = Reply::kScene;
      reply.parameter = m[7] & 0x1F;
      break;
    default: reply.kind = Reply::kOtherDevice; break;
  }
  return reply;
}

// Each byte is printed in hexadecimal without padding: 1, 2, 0x10 and 3 give 1.2.10.3.
std::string FormatVersion(const std::array<uint8_t, 7>& data) {
  char text[32];
  std::snprintf(text, sizeof text, "%x.%x.%x.%x", data[1], data[2], data[3], data[4]);
  return text;
}

}  // namespace dfr
