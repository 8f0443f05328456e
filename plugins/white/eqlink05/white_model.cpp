/*
 * Holds the settings image in memory, converts it to and from its fixed byte layout, and manages
 * the shared pool of DSP objects. Channels refer to their filters, and outputs to their crossover
 * edges, by index into that pool, so a change to one side has to be matched on the other.
 * AllocDspObject takes an object, the caller links it to a channel or edge, and ForgetObject
 * removes the links again. Capacity is summed from the objects in use, whichever channel they
 * serve.
 */
#include "white_model.h"

#include <algorithm>
#include <cstring>

namespace white {

namespace {

void Put8(uint8_t* at, uint8_t v) { at[0] = v; }
void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
// Shifting makes the byte order independent of the machine: 0x11223344 is stored as 44 33 22 11.
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutFloat(uint8_t* at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(at, v);
}
uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t Get32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
         (static_cast<uint32_t>(at[3]) << 24);
}
float GetFloat(const uint8_t* at) {
  const uint32_t v = Get32(at);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// The cost of pass filters and crossover edges grows with the order in params[1]: order 4 costs
// 1.25 * 2 = 2.5 units and order 8 costs 5.
double ObjectUnits(const DspObject& o) {
  const uint32_t order = o.params[1];
  switch (o.type) {
    case kParametric:
    case kNoFilter: return 1.0;
    case kLowPass:
    case kHighPass: return 1.25 * (1 + (order > 2) + (order > 4) + (order > 6) + (order > 8));
    case kCrossLowPass:
    case kCrossHighPass: return 1.25 * (1 + (order > 2) + (order > 4) + (order == 8));
    case kLowShelf:
    case kHighShelf:
    case kGraphic:
    case kAllPass: return 1.25;
    default: return 1.0;
  }
}

}  // namespace

// Reinterprets the bits of the stored word without converting its value, because the same three
// words also hold integers such as the order. The index must be 0 to 2.
float DspObject::ParamFloat(int i) const {
  float f;
  std::memcpy(&f, &params[i], 4);
  return f;
}

void DspObject::SetParamFloat(int i, float value) { std::memcpy(&params[i], &value, 4); }

void WhiteImage::Write(uint8_t* bytes) const {
  // Clears the gaps between fields, so equal settings give equal bytes for the comparison in
  // SameSettings. The buffer must hold kImageSize bytes.
  std::memset(bytes, 0, kImageSize);
  for (int c = 0; c < kChannels; ++c) {
    uint8_t* at = bytes + kChannelsAt + c * kChannelSize;
    const WhiteChannel& ch = channels[c];
    Put8(at, ch.number);
    PutFloat(at + 4, ch.gain);
    Put32(at + 8, static_cast<uint32_t>(ch.delay));
    Put8(at + 12, ch.delayBypass);
    // All 100 entries are stored, including those past filterCount, so they take part in
    // SameSettings too.
    for (int f = 0; f < kMaxFilters; ++f) Put32(at + 16 + 4 * f, ch.filters[f]);
    Put32(at + 416, static_cast<uint32_t>(ch.filterCount));
    Put16(at + 420, static_cast<uint16_t>(ch.selectedFilter));
  }
  for (int k = 0; k < kOutputs; ++k) {
    uint8_t* at = bytes + kOutputsAt + k * kOutputSize;
    const WhiteOutput& o = outputs[k];
    Put8(at, o.mute);
    PutFloat(at + 4, o.polarity);
    Put32(at + 8, o.routing);
    Put32(at + 12, o.hasLowEdge);
    Put32(at + 16, o.lowEdgeObject);
    Put32(at + 20, o.hasHighEdge);
    Put32(at + 24, o.highEdgeObject);
    Put8(at + 28, o.limiterOn);
    PutFloat(at + 32, o.limiterThreshold);
    Put8(at + 36, o.limiterKnee);
    Put8(at + 37, o.limiterRelease);
  }
  for (int i = 0; i < kObjects; ++i) {
    uint8_t* at = bytes + kObjectsAt + i * kObjectSize;
    const DspObject& o = objects[i];
    Put32(at, o.inUse);
    Put8(at + 4, o.channel);
    Put8(at + 5, o.type);
    Put8(at + 6, o.out);
    for (int p = 0; p < 3; ++p) Put32(at + 8 + 4 * p, o.params[p]);
  }
  Put8(bytes + kMasterMuteAt, masterMute);
  PutFloat(bytes + kMasterGainAt, masterGain);
}

// Takes the bytes as they are, without checking counts, indexes or floats; ReadWhiteFile runs
// ImageIsConsistent on the result before using it.
void WhiteImage::Read(const uint8_t* bytes) {
  for (int c = 0; c < kChannels; ++c) {
    const uint8_t* at = bytes + kChannelsAt + c * kChannelSize;
    WhiteChannel& ch = channels[c];
    ch.number = at[0];
    ch.gain = GetFloat(at + 4);
    ch.delay = static_cast<int32_t>(Get32(at + 8));
    ch.delayBypass = at[12];
    for (int f = 0; f < kMaxFilters; ++f) ch.filters[f] = Get32(at + 16 + 4 * f);
    ch.filterCount = static_cast<int32_t>(Get32(at + 416));
    // The cast through int16_t restores the sign, so the stored bytes FF FF become -1 and not
    // 65535.
    ch.selectedFilter = static_cast<int16_t>(Get16(at + 420));
  }
  for (int k = 0; k < kOutputs; ++k) {
    const uint8_t* at = bytes + kOutputsAt + k * kOutputSize;
    WhiteOutput& o = outputs[k];
    o.mute = at[0];
    o.polarity = GetFloat(at + 4);
    o.routing = Get32(at + 8);
    o.hasLowEdge = Get32(at + 12);
    o.lowEdgeObject = Get32(at + 16);
    o.hasHighEdge = Get32(at + 20);
    o.highEdgeObject = Get32(at + 24);
    o.limiterOn = at[28];
    o.limiterThreshold = GetFloat(at + 32);
    o.limiterKnee = at[36];
    o.limiterRelease = at[37];
  }
  for (int i = 0; i < kObjects; ++i) {
    const uint8_t* at = bytes + kObjectsAt + i * kObjectSize;
    DspObject& o = objects[i];
    o.inUse = Get32(at);
    o.channel = at[4];
    o.type = at[5];
    o.out = at[6];
    for (int p = 0; p < 3; ++p) o.params[p] = Get32(at + 8 + 4 * p);
  }
  masterMute = bytes[kMasterMuteAt];
  masterGain = GetFloat(bytes + kMasterGainAt);
}

bool WhiteImage::SameSettings(const WhiteImage& other) const {
  uint8_t mine[kImageSize], theirs[kImageSize];
  Write(mine);
  other.Write(theirs);
  // The first 3632 bytes are the channels (8 * 424) and the outputs (6 * 40). The master values
  // lie behind the objects, so they are compared separately.
  return std::memcmp(mine, theirs, kObjectsAt) == 0 && masterMute == other.masterMute && masterGain == other.masterGain;
}

bool IsOutput(int channel) { return channel >= kInputs && channel < kChannels; }

WhiteOutput* OutputOf(WhiteImage& image, int channel) {
  return IsOutput(channel) ? &image.outputs[channel - kInputs] : nullptr;
}

const WhiteOutput* OutputOf(const WhiteImage& image, int channel) {
  return IsOutput(channel) ? &image.outputs[channel - kInputs] : nullptr;
}

// Empties the channel's list and edges but does not free the objects they named; ClearModel frees
// the whole pool as well.
void ResetChannel(WhiteImage& image, int channel) {
  if (channel < 0 || channel >= kChannels) return;
  image.channels[channel] = WhiteChannel{};
  image.channels[channel].number = static_cast<uint8_t>(channel);
  if (WhiteOutput* o = OutputOf(image, channel)) *o = WhiteOutput{};
}

void ClearModel(WhiteImage& image) {
  for (int c = 0; c < kChannels; ++c) ResetChannel(image, c);
  for (DspObject& o : image.objects) o = DspObject{};
}

// Only inUse is set. Channel, type and parameters keep what the slot held before, so the caller
// has to fill them in and link the object.
int AllocDspObject(WhiteImage& image) {
  for (int i = 0; i < kObjects; ++i) {
    if (!image.objects[i].inUse) {
      image.objects[i].inUse = 1;
      return i;
    }
  }
  return -1;
}

// Crossover edges and kNoFilter have no kind and give -1, just like a free object.
int FilterKind(const WhiteImage& image, uint32_t object) {
  if (object >= static_cast<uint32_t>(kObjects) || !image.objects[object].inUse) return -1;
  switch (image.objects[object].type) {
    case kParametric: return kKindParametric;
    case kLowPass: return kKindLowPass;
    case kHighPass: return kKindHighPass;
    case kLowShelf: return kKindLowShelf;
    case kHighShelf: return kKindHighShelf;
    case kAllPass: return kKindAllPass;
    case kGraphic: return kKindGraphic;
    default: return -1;
  }
}

// Adds fixed costs to those of the objects and drops the fraction: without the option, one limiter
// and two parametric filters make 0.95 + 34 + 2 = 36.95, reported as 36.
int DspUsage(const WhiteModel& model, double extra) {
  double total = extra + 0.95;
  if (model.deviceOption) total += 11.75;
  const int outputs = std::clamp(model.channelCount, 0, kOutputs);
  for (int k = 0; k < outputs; ++k) {
    // The limiter cost is charged once, however many outputs use it, hence the break. Outputs
    // beyond channelCount are not looked at.
    if (model.image.outputs[k].limiterOn) {
      total += 34.0;
      break;
    }
  }
  for (const DspObject& o : model.image.objects)
    if (o.inUse) total += ObjectUnits(o);
  return static_cast<int>(total);
}

int HandleObject(const WhiteImage& image, int channel, int handle) {
  if (channel < 0 || channel >= kChannels) return -1;
  const WhiteChannel& ch = image.channels[channel];
  // A filter handle is a position in the channel's list, not an object index. Positions end at 99,
  // so they cannot collide with the edge handles 100 and 101.
  if (handle >= 0 && handle < std::min(ch.filterCount, kMaxFilters)) {
    const uint32_t object = ch.filters[handle];
    return object < static_cast<uint32_t>(kObjects) ? static_cast<int>(object) : -1;
  }
  const WhiteOutput* o = OutputOf(image, channel);
  if (!o) return -1;
  // kObjects lies just outside the pool and stands for no object, so a missing edge or an unknown
  // handle ends as -1 in the range test below.
  uint32_t object = kObjects;
  if (handle == kLowEdge && o->hasLowEdge) object = o->lowEdgeObject;
  if (handle == kHighEdge && o->hasHighEdge) object = o->highEdgeObject;
  return object < static_cast<uint32_t>(kObjects) ? static_cast<int>(object) : -1;
}

void ForgetObject(WhiteImage& image, int object) {
  for (WhiteChannel& ch : image.channels) {
    // Closes the gap in place, which works because kept never gets ahead of f: 4, 9, 7 without 9
    // becomes 4, 7 with a count of 2. Filters after the removed one get a handle one lower.
    int kept = 0;
    for (int f = 0; f < std::min(ch.filterCount, kMaxFilters); ++f)
      if (ch.filters[f] != static_cast<uint32_t>(object)) ch.filters[kept++] = ch.filters[f];
    ch.filterCount = kept;
  }
  for (WhiteOutput& o : image.outputs) {
    // The flag is cleared along with the index because 0 is itself a valid object; only the flag
    // tells that there is no edge.
    if (o.hasLowEdge && o.lowEdgeObject == static_cast<uint32_t>(object)) o.hasLowEdge = o.lowEdgeObject = 0;
    if (o.hasHighEdge && o.highEdgeObject == static_cast<uint32_t>(object)) o.hasHighEdge = o.highEdgeObject = 0;
  }
}

}  // namespace white
