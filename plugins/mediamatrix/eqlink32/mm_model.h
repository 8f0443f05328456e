// The settings of one MediaMatrix block as the plug-in keeps them: every
// control a 16-bit code (0..32767, full scale 32767; a switch 0 or 32767) in
// one 330-byte model image, which is also the body of an EQ program file, and
// the conversions between codes and what the user sees (Hz, octaves, dB, ms).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mm_block_types.h"

namespace mm {

constexpr uint16_t kFullScale = 32767;
constexpr uint16_t kZeroLevel = 16383;
constexpr size_t kImageSize = 330;
constexpr size_t kTypeNameField = 49;
constexpr int kEdgeWords = 8;
// A level below every range (the level edit's "n") and a gain below every range ("-inf").
constexpr float kLowestLevel = -1235.0f;
constexpr float kLowestGain = -1234.0f;

// The parts of a filter, in the order they are read and written.
enum FilterPart { kFrequency = 0, kWidth = 1, kLevel = 2, kBypass = 3 };

struct ModelImage {
  char typeChar = '?';
  char typeName[kTypeNameField] = {};
  char unitId = 0;
  uint16_t eqBypass = 0, delayBypass = 0, mute = 0, gain = 0, delay = 0, invert = 0, symmetric = 0;
  std::array<std::array<uint16_t, 4>, kMaxFilters> filters{};
  std::array<uint16_t, kEdgeWords> edges{};

  void SetTypeName(const std::string& name);
  std::string TypeName() const;
  // The 330 bytes, little-endian, as an EQ program file holds them.
  std::array<uint8_t, kImageSize> Encode() const;
  // From 330 bytes; the type name always ends with a zero, and every code is kept within 0..32767.
  void Decode(const uint8_t* bytes);
};

// Conversions. m (the lowest filter level) is -12 dB for a graphic type, else -18 dB.
double CodeToFreq(int code);
int FreqToCode(double hz);
double CodeToWidth(int code);
int WidthToCode(double octaves);
double LowestLevel(const BlockType& type);
double CodeToLevel(int code, const BlockType& type);
int LevelToCode(double db, const BlockType& type);
double CodeToGain(int code, const BlockType& type);
int GainToCode(double db, const BlockType& type);
double CodeToDelay(int code, const BlockType& type);
int DelayToCode(double ms, const BlockType& type);

extern const std::array<double, kMaxFilters> kGraphicFrequencies;

// What the host reads of filter h: Hz, dB and octaves (graphic types: nominal frequency and fixed width).
double FilterFrequency(const ModelImage& model, const BlockType& type, int h);
double FilterLevel(const ModelImage& model, const BlockType& type, int h);
double FilterWidth(const ModelImage& model, const BlockType& type, int h);

// The steps of the spin buttons: the next value up or down.
double SteppedFrequency(double hz, bool up);
double SteppedLevel(double db, bool up, const BlockType& type);
double SteppedWidth(double octaves, bool up);
double SteppedGain(double db, bool up, const BlockType& type);

// The model of a type freshly selected: 0 dB gain, switches off, filters at 125 Hz doubling, 0.33 octave, 0 dB.
void ResetModel(ModelImage& model, const BlockType& type);
// Handles 0..count-1 ordered by their frequency codes (equal codes keep their order).
std::vector<int16_t> HandlesByFrequency(const ModelImage& model, const BlockType& type);

}  // namespace mm
