/*
 * Turns the model image into its bytes and back, and control codes into frequencies, widths,
 * levels, gains and delays and back. Each conversion to a code makes a first guess by formula and
 * lets Nearest settle it against the opposite conversion, so the two directions agree. The Stepped
 * functions work on the quantities, not on codes. The block type supplies the limits for level,
 * gain and delay.
 */
#include "mm_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mm {

const std::array<double, kMaxFilters> kGraphicFrequencies = {
    16,   20,   25,   31.5, 40,   50,   63,   80,   100,   125,   160,   200,   250,   315,   400,  500,
    630,  800,  1000, 1250, 1600, 2000, 2500, 3150, 4000,  5000,  6300,  8000,  10000, 12500, 16000};

void ModelImage::SetTypeName(const std::string& name) {
  // Clearing first leaves no tail of a longer old name, and the last byte stays zero as the
  // terminator.
  std::memset(typeName, 0, sizeof typeName);
  std::memcpy(typeName, name.data(), std::min(name.size(), sizeof typeName - 1));
}

std::string ModelImage::TypeName() const { return std::string(typeName, strnlen(typeName, sizeof typeName)); }

namespace {

void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint16_t Code(const uint8_t* at) { return std::min<uint16_t>(Get16(at), kFullScale); }

// The code nearest to wanted among first and its neighbours; a tie keeps first, then the lower neighbour.
template <class ToQuantity>
int Nearest(long first, double wanted, ToQuantity quantity) {
  // Clamping lets callers pass guesses outside the range. Checking both neighbours makes up for a
  // guess that truncation left one off.
  int best = static_cast<int>(std::clamp<long>(first, 0, kFullScale));
  double distance = std::fabs(quantity(best) - wanted);
  const int candidates[] = {best - 1, best + 1};
  for (int c : candidates) {
    if (c < 0 || c > kFullScale) continue;
    const double d = std::fabs(quantity(c) - wanted);
    if (d < distance) {
      distance = d;
      best = c;
    }
  }
  return best;
}

long Truncated(double value) {
  // Converting a double too large for a long is undefined, so such values are replaced first. NaN
  // fails this comparison too and gives -1, which Nearest clamps to 0.
  if (!(value > -1e9)) return -1;
  if (!(value < 1e9)) return kFullScale + 1;
  return static_cast<long>(value);
}

// With at least -60 here, the divisor in GainToCode, this value less 20 plus 100, is never below
// 20.
double MaximumGain(const BlockType& type) { return std::clamp<double>(type.maximumGain, -60.0, 60.0); }

}  // namespace

std::array<uint8_t, kImageSize> ModelImage::Encode() const {
  std::array<uint8_t, kImageSize> bytes{};
  bytes[0] = static_cast<uint8_t>(typeChar);
  std::memcpy(&bytes[1], typeName, kTypeNameField);
  bytes[50] = static_cast<uint8_t>(unitId);
  uint8_t* at = &bytes[52];
  // Seven words from offset 52, so the filters start at 66. Decode must read in the same order.
  for (uint16_t code : {eqBypass, delayBypass, mute, gain, delay, invert, symmetric}) {
    Put16(at, code);
    at += 2;
  }
  for (const auto& filter : filters)
    for (uint16_t code : filter) {
      Put16(at, code);
      at += 2;
    }
  for (uint16_t word : edges) {
    Put16(at, word);
    at += 2;
  }
  return bytes;
}

void ModelImage::Decode(const uint8_t* bytes) {
  typeChar = static_cast<char>(bytes[0]);
  std::memcpy(typeName, &bytes[1], kTypeNameField);
  // The bytes may hold a name without a terminator.
  typeName[kTypeNameField - 1] = '\0';
  unitId = static_cast<char>(bytes[50]);
  const uint8_t* at = &bytes[52];
  // Codes above full scale are lowered to it, while the edge words below are taken as they are.
  for (uint16_t* code : {&eqBypass, &delayBypass, &mute, &gain, &delay, &invert, &symmetric}) {
    *code = Code(at);
    at += 2;
  }
  for (auto& filter : filters)
    for (uint16_t& code : filter) {
      code = Code(at);
      at += 2;
    }
  for (uint16_t& word : edges) {
    word = Get16(at);
    at += 2;
  }
}

// Logarithmic: code 0 is 10 Hz and 32767 is 22000 Hz.
double CodeToFreq(int code) { return 10.0 * std::pow(2200.0, code / 32767.0); }

int FreqToCode(double hz) {
  long first = 0;
  // Written with a negation so that NaN also ends at code 0.
  if (!(hz >= 10.0)) first = 0;
  else if (hz > 22000.0) first = kFullScale;
  else first = Truncated(std::log10(hz / 10.0) / std::log10(2200.0) * 32767.0 + 0.5);
  return Nearest(first, hz, [](int c) { return CodeToFreq(c); });
}

double CodeToWidth(int code) { return 0.05 + (2.0 - 0.05) * code / 32767.0; }

int WidthToCode(double octaves) {
  long first = 0;
  if (!(octaves >= 0.05)) first = 0;
  else if (octaves > 2.0) first = kFullScale;
  else first = Truncated((octaves - 0.05) / (2.0 - 0.05) * 32767.0 + 0.5);
  return Nearest(first, octaves, [](int c) { return CodeToWidth(c); });
}

double LowestLevel(const BlockType& type) { return type.IsGraphic() ? -12.0 : -18.0; }

double CodeToLevel(int code, const BlockType& type) {
  // Two straight lines meet at 0 dB, code 16383. The upper one climbs 16384 codes to +12 dB at
  // 32767; the lower one starts from the type's lowest level at code 0.
  if (code > 16382) return (code - 16383) * 0.000732421875;
  return LowestLevel(type) * (1.0 - code / 16383.0);
}

int LevelToCode(double db, const BlockType& type) {
  const double m = LowestLevel(type);
  long first = 0;
  if (!(db >= m)) first = 0;
  else if (db > 12.0) first = kFullScale;
  else if (db >= 0.0) first = Truncated(db * 16384.0 / 12.0 + 16383.0);
  else first = Truncated((db - m) * 16383.0 / -m);
  // For a graphic type, -3 dB gives 9 * 16383 / 12 = 12287.25, so 12287 is tried first and kept.
  return Nearest(first, db, [&type](int c) { return CodeToLevel(c, type); });
}

double CodeToGain(int code, const BlockType& type) {
  // The upper half of the codes covers the top 20 dB. With a maximum of 12, code 0 is -100 dB,
  // 16383 is -8 dB and 32767 is 12 dB.
  const double x = MaximumGain(type) - 20.0;
  if (code > 16382) return x + (code - 16383) * 0.001220703125;
  return (x + 100.0) * code / 16383.0 - 100.0;
}

int GainToCode(double db, const BlockType& type) {
  const double x = MaximumGain(type) - 20.0;
  long first = 0;
  if (std::isnan(db)) first = 0;
  else if (db >= x) first = Truncated((db - x) * 16384.0 * 0.05 + 16383.0);
  else first = Truncated((db + 100.0) * 16383.0 / (x + 100.0));
  // With a maximum of 12, 0 dB gives 22936.6, truncated to 22936; Nearest then moves to 22937,
  // which lies closer.
  return Nearest(first, db, [&type](int c) { return CodeToGain(c, type); });
}

double CodeToDelay(int code, const BlockType& type) { return type.maximumDelay * code / 32767.0; }

int DelayToCode(double ms, const BlockType& type) {
  // A type without delay would otherwise divide by zero.
  if (type.maximumDelay == 0) return 0;
  const long first = std::isnan(ms) ? 0 : Truncated(ms / type.maximumDelay * 32767.0 + 0.5);
  return Nearest(first, ms, [&type](int c) { return CodeToDelay(c, type); });
}

double FilterFrequency(const ModelImage& model, const BlockType& type, int h) {
  // Graphic types have fixed bands, so the model's code is not used. The handle h is not checked
  // and must be a valid filter index.
  if (type.IsGraphic()) return kGraphicFrequencies[static_cast<size_t>(h)];
  return CodeToFreq(model.filters[static_cast<size_t>(h)][kFrequency]);
}

double FilterLevel(const ModelImage& model, const BlockType& type, int h) {
  return CodeToLevel(model.filters[static_cast<size_t>(h)][kLevel], type);
}

double FilterWidth(const ModelImage& model, const BlockType& type, int h) {
  if (type.IsGraphic()) return type.graphicWidth;
  return CodeToWidth(model.filters[static_cast<size_t>(h)][kWidth]);
}

namespace {
constexpr int kGridPoints = 202;
// The last point, n = 201, lies near 14.9 kHz.
double GridFrequency(int n) { return 20.0 * std::pow(1.033445, n); }
}  // namespace

double SteppedFrequency(double hz, bool up) {
  // Finds the first grid point above hz, then takes the one below if it is at least as near by the
  // test here, and steps from there. At 20 Hz the point is 0: up gives about 20.67 Hz, down gives
  // 10 Hz. From the last point up goes straight to 22000 Hz.
  int n = 0;
  while (n < kGridPoints && !(GridFrequency(n) > hz)) ++n;
  int index = kGridPoints - 1;
  if (n < kGridPoints) {
    index = n;
    if (n >= 1 && GridFrequency(n) - hz > hz - GridFrequency(n - 1)) index = n - 1;
  }
  if (up) return index == kGridPoints - 1 ? 22000.0 : GridFrequency(index + 1);
  return index == 0 ? 10.0 : GridFrequency(index - 1);
}

double SteppedLevel(double db, bool up, const BlockType& type) {
  return std::clamp(db + (up ? 0.5 : -0.5), LowestLevel(type), 12.0);
}

double SteppedWidth(double octaves, bool up) { return std::clamp(octaves + (up ? 0.05 : -0.05), 0.05, 2.0); }

double SteppedGain(double db, bool up, const BlockType& type) {
  return std::clamp(db + (up ? 1.0 : -1.0), -100.0, MaximumGain(type));
}

void ResetModel(ModelImage& model, const BlockType& type) {
  model.gain = static_cast<uint16_t>(GainToCode(0.0, type));
  // The delay bypass, the symmetric flag, the type and the unit ID keep their values.
  model.delay = model.mute = model.eqBypass = model.invert = 0;
  model.edges[1] = model.edges[2] = model.edges[6] = 0;
  model.edges[5] = 211;
  const uint16_t width = static_cast<uint16_t>(WidthToCode(0.33));
  for (int k = 0; k < type.filterCount; ++k) {
    auto& filter = model.filters[static_cast<size_t>(k)];
    // Octaves from 125 Hz: k = 3 is 1000 Hz, and from k = 8, 32000 Hz, the code stays at full
    // scale.
    filter[kFrequency] = static_cast<uint16_t>(FreqToCode(125.0 * std::pow(2.0, k)));
    filter[kWidth] = width;
    filter[kLevel] = kZeroLevel;
  }
}

std::vector<int16_t> HandlesByFrequency(const ModelImage& model, const BlockType& type) {
  std::vector<int16_t> handles;
  for (int h = 0; h < type.filterCount; ++h) handles.push_back(static_cast<int16_t>(h));
  // Codes rise with frequency, so comparing them is enough, and equal ones stay in handle order:
  // codes 900, 300, 900 give 1, 0, 2.
  std::stable_sort(handles.begin(), handles.end(), [&model](int16_t a, int16_t b) {
    return model.filters[static_cast<size_t>(a)][kFrequency] < model.filters[static_cast<size_t>(b)][kFrequency];
  });
  return handles;
}

}  // namespace mm
