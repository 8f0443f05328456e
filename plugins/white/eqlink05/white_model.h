// The White equalizer's settings as the plug-in models them: two inputs, up
// to six outputs and a pool of 100 DSP objects (filters and crossover edges)
// shared out among the channels, with the settings image that mirrors them
// byte for byte (also the body of the EQ program files).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace white {

constexpr int kChannels = 8;   // 0, 1 the inputs; 2..7 outputs A..F
constexpr int kInputs = 2;
constexpr int kOutputs = 6;
constexpr int kObjects = 100;
constexpr int kMaxFilters = 100;  // entries of a channel's filter list
constexpr int kHostFilters = 50;  // what the host is shown of one channel
constexpr int kMemories = 15;
constexpr int kMemoryNameMax = 12;
constexpr int kLowEdge = 100;   // handle of an output's high-pass edge
constexpr int kHighEdge = 101;  // handle of an output's low-pass edge
constexpr int kMaxDelay = 216000;  // samples at 48 kHz
constexpr int kSmallUnitDelayBudget = 37000;

// Image layout.
constexpr size_t kChannelSize = 424, kOutputSize = 40, kObjectSize = 20;
constexpr size_t kChannelsAt = 0, kOutputsAt = 3392, kObjectsAt = 3632, kMasterMuteAt = 5632, kMasterGainAt = 5636;
constexpr size_t kImageSize = 5640;

enum ObjectType : uint8_t {
  kParametric = 3,
  kLowPass = 4,
  kHighPass = 5,
  kLowShelf = 6,
  kHighShelf = 7,
  kCrossLowPass = 8,   // upper edge
  kCrossHighPass = 9,  // lower edge
  kGraphic = 10,
  kNoFilter = 11,
  kAllPass = 12,
};

// Filter kinds the host and the panel see.
enum FilterKind { kKindParametric = 0, kKindLowPass, kKindHighPass, kKindLowShelf, kKindHighShelf, kKindAllPass, kKindGraphic };

struct WhiteChannel {
  uint8_t number = 0;
  float gain = 1.0f;
  int32_t delay = 0;
  uint8_t delayBypass = 0;
  uint32_t filters[kMaxFilters] = {};
  int32_t filterCount = 0;
  int16_t selectedFilter = -1;
};

struct WhiteOutput {
  uint8_t mute = 0;
  float polarity = 1.0f;
  uint32_t routing = 0;  // bit 0 Input 1, bit 1 Input 2
  uint32_t hasLowEdge = 0, lowEdgeObject = 0;
  uint32_t hasHighEdge = 0, highEdgeObject = 0;
  uint8_t limiterOn = 0;
  float limiterThreshold = 0.0f;  // 1.0 = +22 dBu
  uint8_t limiterKnee = 0;
  uint8_t limiterRelease = 0;
};

struct DspObject {
  uint32_t inUse = 0;
  uint8_t channel = 0;
  uint8_t type = 0;
  uint8_t out = 0;
  uint32_t params[3] = {};

  float ParamFloat(int i) const;
  void SetParamFloat(int i, float value);
};

struct WhiteImage {
  WhiteChannel channels[kChannels];
  WhiteOutput outputs[kOutputs];
  DspObject objects[kObjects];
  uint8_t masterMute = 1;
  float masterGain = 0.0f;

  // The image in its stored layout (little-endian, padding zero).
  void Write(uint8_t* bytes) const;
  void Read(const uint8_t* bytes);
  // Channels, outputs, master mute and gain equal (the objects are not compared).
  bool SameSettings(const WhiteImage& other) const;
};

// Everything the protocol reads and writes besides the image.
struct WhiteModel {
  WhiteImage image;
  uint8_t deviceOption = 0;
  std::array<std::string, kMemories> memoryNames;
  int channelCount = 6;  // outputs of the unit, 0..6
};

// A channel back to its defaults (outputs also their output record).
void ResetChannel(WhiteImage& image, int channel);
// Every channel reset and every object freed; master values kept.
void ClearModel(WhiteImage& image);
// The lowest free object, now in use; -1 when none is free.
int AllocDspObject(WhiteImage& image);
// The kind 0-6 of an object index, -1 for a free object, an index outside the pool or a type without kind.
int FilterKind(const WhiteImage& image, uint32_t object);
// The DSP capacity in use (100 available), with extra units added.
int DspUsage(const WhiteModel& model, double extra);
// The object behind a handle of channel: a filter entry or an existing edge; -1 when none.
int HandleObject(const WhiteImage& image, int channel, int handle);
bool IsOutput(int channel);
// The output record of channel, or nullptr for an input or a channel out of range.
WhiteOutput* OutputOf(WhiteImage& image, int channel);
const WhiteOutput* OutputOf(const WhiteImage& image, int channel);
// Removes object from every channel list and edge (the object itself is left as it is).
void ForgetObject(WhiteImage& image, int object);

}  // namespace white
