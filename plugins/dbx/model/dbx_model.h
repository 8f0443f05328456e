// The model of a dbx processor's program: the block image and the channel
// objects rebuilt from it by walking the block chains, the current channel
// and section, and the filters and crossover edges of the current channel as
// the host sees them (handles 0 to n-1, 32 the lower edge, 33 the upper edge).
// Edits change words of the image and hand the commands that carry them to
// the sink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbx_image.h"
#include "dbx_tables.h"

namespace dbx {

enum class Slot { kNone, kInput, kGraphic, kHouse, kShow, kParametric, kNotch, kDelay,
                  kCrossover, kOutParametric, kDynamics, kOutDelay, kOutput };

// What differs between the 480 and the 240.
struct ModelTraits {
  bool is480;
  int inputs, outputs;
};
extern const ModelTraits k480;
extern const ModelTraits k240;

Slot SlotOfType(const ModelTraits& traits, uint8_t type);

// Where a command goes: the device object's queue.
class CommandSink {
public:
  virtual void QueueCommand(int command, int first, int second) = 0;
  // A write that moves other shown values (an input high-pass frequency): the
  // windows that show the model refresh.
  virtual void ModelMoved() {}

protected:
  ~CommandSink() = default;
};

constexpr int kLowerEdge = 32;
constexpr int kUpperEdge = 33;

struct InputChannel {
  int source = -1;
  uint8_t input = kNoBlock, graphic = kNoBlock, house = kNoBlock, show = kNoBlock, parametric = kNoBlock,
          notch = kNoBlock, delay = kNoBlock;
};

struct OutputChannel {
  int physical = -1;
  uint8_t crossover = kNoBlock, position = 0, parametric = kNoBlock, dynamics = kNoBlock, delay = kNoBlock,
          output = kNoBlock;
  int muted = 0;
};

class DeviceModel {
public:
  DeviceModel(const ModelTraits& traits, CommandSink& sink) : m_traits(traits), m_sink(sink) { Reset(); }

  const ModelTraits& Traits() const { return m_traits; }
  ProgramImage& Image() { return m_image; }
  const ProgramImage& Image() const { return m_image; }

  void Reset();
  // Rebuilds every channel object from the image and counts shared crossovers.
  void Rebuild();

  int CurrentChannel() const { return m_channel; }
  void SetCurrentChannel(int channel) { m_channel = channel; }
  int LastChannel() const { return m_traits.inputs + m_traits.outputs - 1; }
  bool IsInput(int channel) const { return channel >= 0 && channel < m_traits.inputs; }
  bool IsOutput(int channel) const { return channel >= m_traits.inputs && channel <= LastChannel(); }
  int SectionCode() const { return m_section; }
  // The user's choice of input section (the 480 keeps it until the next reset).
  void ChooseSection(int code);
  const InputChannel& Input(int n) const { return m_inputs[n]; }
  const OutputChannel& Output(int n) const { return m_outputs[n]; }
  OutputChannel& EditOutput(int n) { return m_outputs[n]; }

  // Filters of the current section on the current channel.
  int FilterCount() const;
  bool HasEdge(int handle) const;
  // The section block the current handles live in (255 when none).
  int CurrentSectionBlock() const;

  // Values of a handle on the current channel; false when it has none.
  bool GetFreq(int handle, float* hz) const;
  bool GetGain(int handle, float* db) const;
  bool GetBandwidth(int handle, float* octaves) const;
  std::string FrequencyText(int handle) const;
  // The bandwidth or slope as the panel shows it, and its unit; " " and "Oct" without one.
  std::string BandwidthText(int handle, std::string* unit) const;
  std::string FilterName(int handle) const;
  // Edits from text: snapped to the tables, written and queued; false when nothing is there.
  bool SetFreq(int handle, const std::string& text);
  bool SetGain(int handle, const std::string& text);
  bool SetBandwidth(int handle, const std::string& text);
  // allowOff (240 edges): an edge may step beyond its last frequency to out.
  bool StepFreq(int handle, bool up, bool allowOff = false);
  bool StepGain(int handle, bool up);
  bool StepBandwidth(int handle, bool up);
  // Every gain of the current channel's equalizers to 0 dB and the flattened
  // filters to their default frequency and width; the blocks are written.
  bool FlattenAll();
  // Writes one filter of the current section again (148 per word or 145 for the block).
  bool SendFilter(int handle);
  // The mute bits of command 184.
  uint8_t MuteBits() const;

  // Settings of input n that the System Control window edits; false when the
  // processor's configuration lacks the block (nothing is written then).
  enum class InputValue { kLevel, kMixer1, kMixer2, kMixer3, kMixer4, kHighPass, kBoom, kZizz, kDelay };
  // Section on (1 when word 0 of its block is 0): Graphic, House, Show, Parametric, Notch, Delay.
  bool GetSectionOn(int n, Slot section, int* value) const;
  bool SetSectionOn(int n, Slot section, int value);
  bool GetInputText(int n, InputValue what, std::string* text) const;
  bool SetInputText(int n, InputValue what, const std::string& text);
  bool StepInput(int n, InputValue what, bool up);

  // Settings of output n (0-based).
  enum class OutputValue { kDelay, kLevel, kShift, kOverEasy, kThreshold, kRatio, kMakeUp, kPeakstop };
  // Section switches read 1 when the section is on; invert and the limiter 1 when set.
  enum class OutputSwitch { kParametric, kDelay, kLevelShift, kInvert, kDynamics, kLimiter };
  bool GetMuted(int n, int* value) const;
  bool SetMuted(int n, int value);
  // The output whose mute a row of output n shows: the physical output it is routed to.
  int MuteTarget(int n) const;
  // A failing get leaves the value's default (the section switches' "missing" value).
  bool GetOutputSwitch(int n, OutputSwitch which, int* value) const;
  bool SetOutputSwitch(int n, OutputSwitch which, int value);
  bool GetOutputText(int n, OutputValue what, std::string* text) const;
  bool SetOutputText(int n, OutputValue what, const std::string& text);
  bool StepOutput(int n, OutputValue what, bool up);

  // Lists of the type combo: which names an entry counts in.
  enum class TypeList { kNone = 0, kShapes = 1, kBandTypes = 8, kOutputTypes, kShelfTypes, kQModes };
  static const std::vector<const char*>& TypeNames(TypeList list);
  // Type or shape of a handle of the current channel: entry and list; false (-1, kNone) without one.
  bool GetFilterType(int handle, int* entry, TypeList* list) const;
  bool SetFilterType(int handle, int entry);
  // The crossover edges (32 lower, 33 upper) of output n.
  bool GetEdgeFreqText(int n, int handle, std::string* text) const;
  bool SetEdgeFreqText(int n, int handle, const std::string& text);
  bool StepEdgeFreq(int n, int handle, bool up, bool allowOff);
  bool GetEdgeSlopeText(int n, int handle, std::string* text) const;
  bool SetEdgeSlopeText(int n, int handle, const std::string& text);
  bool StepEdgeSlope(int n, int handle, bool up);
  bool GetEdgeType(int n, int handle, int* entry, TypeList* list) const;
  bool SetEdgeType(int n, int handle, int entry);
  // 240: the filter type of a band-pass crossover block ("Wire", "Low Pass", "High Pass", "Band Pass").
  bool GetBandPassType(int n, int* entry) const;
  bool SetBandPassType(int n, int entry);

  // The shown section of the current channel: bypassed (word 0 set) and its switch.
  bool GetSectionBypassed(int* bypassed) const;
  bool ToggleSectionBypass();
  // 480: the section codes the current input has, in the selector's order.
  std::vector<int> SectionCodes() const;

  // The words of one element of the current channel.
  struct Element;

private:
  void BuildInput(int n);
  void BuildOutput(int n);
  // The successor (downstream) or predecessor (upstream) in a chain; kNoBlock at its end.
  int Follow(int current, int channel, bool downstream) const;
  void CountSharedOutputs();
  bool Find(int handle, Element* element) const { return FindOn(m_channel, handle, element); }
  bool FindOn(int channel, int handle, Element* element) const;
  bool FindEdge(int n, int handle, Element* element) const;
  bool SetEdgeFrequency(const Element& e, const std::string& text);
  // 480 shared points: the neighbouring point's frequency the processor may have moved is read back.
  void ReadBackNeighbour(const Element& e);
  bool StepEdgeFrequency(const Element& e, bool up, bool allowOff);
  bool SetEdgeOrder(const Element& e, const std::string& text);
  bool StepEdgeOrder(const Element& e, bool up);
  float EdgeSlopeOf(const Element& e) const;
  std::string EdgeFrequencyText(const Element& e) const;
  bool EdgeType(const Element& e, int* entry, TypeList* list) const;
  bool SetEdgeTypeOf(const Element& e, int entry);
  // Delays span two words: the count and its writing (command 145).
  int DelayCount(int block) const;
  void WriteDelay(int block, int count);
  bool SetWordIndex(const Element& e, int word, int index);
  void EdgeLimits(const Element& e, int* lo, int* hi) const;
  int EdgeFrequencyIndex(const Element& e) const;  // -1 when out
  void WriteEdgeFrequency(const Element& e, int index);
  void WriteInputIndex(int n, InputValue what, int block, int word, int index);

  const ModelTraits& m_traits;
  CommandSink& m_sink;
  ProgramImage m_image;
  InputChannel m_inputs[4];
  OutputChannel m_outputs[8];
  int m_channel = 0;
  int m_section = 0;
  bool m_autoSection = true;
};

}  // namespace dbx
