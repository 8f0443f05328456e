// The DFR11EQ's settings as the plug-in keeps them: one program image (also
// the body of an EQ program file) with 32 filter records, the output and
// delay section, the mode and the limiter, and the rules by which the host's
// setters, the steppers and the panel change them. Graphic mode has 30 bands
// at fixed frequencies and two roll-offs that are switched on or off;
// parametric mode has 10 bells and two edges that are each a shelf or a
// roll-off.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dfr {

constexpr int kBands = 30;
constexpr int kParametricFilters = 10;
constexpr int kRecords = 32;
constexpr int kLowEdge = 30, kHighEdge = 31;
// Bandwidth markers of an edge, the gain text "Notch" and the muted output gain.
constexpr float kShelf = -1236.0f, kRollOff = -1237.0f, kNotch = -1235.0f;
constexpr double kMuted = -1234.0;
constexpr size_t kImageSize = 944;
constexpr size_t kImageSizeWithoutLimiter = 912;
constexpr size_t kModeOffset = 904;
constexpr const char* kDeviceTag = "DFR11EQ";

extern const std::array<double, kBands> kNominalFrequencies;

struct FilterRecord {
  float frequency = 0;
  float bandwidth = 0;  // octaves, or kShelf / kRollOff for an edge
  float gain = 0;       // dB, or the slope of a roll-off
  int16_t handle = 0;
  float savedShelfGain = 0;  // edges: kept while the edge is a roll-off
  float savedSlope = 0;      // edges: kept while the edge is a shelf
  bool operator==(const FilterRecord&) const = default;
};

struct Model {
  // The image.
  uint8_t header[104] = {};  // magic, device tag, comment
  FilterRecord filter[kRecords] = {};
  double delaySamples = 0;  // at 48 kHz
  double outputGain = 0;    // dB
  int32_t flag4 = 0;        // bit 4 of the unit's output flags, no control of its own
  int32_t eqBypass = 0, mute = 0, delayBypass = 0;
  int32_t graphic = 1;
  uint8_t lowOn = 0, highOn = 0;  // graphic roll-offs switched on
  double threshold = 20, attack = 1, decay = 50;
  int32_t limiterBypass = 0;

  // Outside the image: the filter list the host is given.
  int count = kBands;
  std::array<int16_t, kBands> handles{};
  std::array<int16_t, 2> edges{kLowEdge, kHighEdge};

  bool Graphic() const { return graphic != 0; }
  // Defaults of every value; graphic mode.
  void Reset();
  // Count and handle list of the current mode, and every filter and edge at its start.
  void ResetFilters();
  // Count and handles as ResetFilters; filters at exactly 0 dB back at their nominal frequency.
  void RestoreNominalFrequencies();
  double NominalFrequency(int filter) const;
  bool IsFilter(int h) const { return h >= 0 && h < count; }
  bool IsEdge(int h) const { return h == kLowEdge || h == kHighEdge; }
  bool Valid(int h) const { return IsFilter(h) || IsEdge(h); }
  bool EdgeOn(int h) const { return h == kLowEdge ? lowOn != 0 : highOn != 0; }
  // An edge the host sees: every edge in parametric mode, those switched on in graphic mode.
  bool EdgeShown(int h) const { return !Graphic() || EdgeOn(h); }

  // The setters: each clamps as the mode and the handle want; false when refused.
  bool SetFreq(int h, double x);
  bool SetGain(int h, double x);
  // Handles whose records changed (all 30 bands for a graphic band); empty when refused.
  std::vector<int> SetBandwidth(int h, double x);
  // The value a step leads to (refused: false).
  bool SteppedFreq(int h, bool up, double* value) const;
  bool SteppedGain(int h, bool up, double* value) const;
  bool SteppedBandwidth(int h, bool up, double* value) const;
  // 0 dB; a parametric roll-off becomes a shelf. False for an invalid handle.
  bool ZeroGain(int h);
  // The handle list ascending by frequency (earliest first on ties).
  void SortByFreq();
  // The panel's order through filters and edges (-1 when none).
  int NextFilter(int h) const;
  int PrevFilter(int h) const;
  std::string FilterLabel(int h) const;

  // Output gain: kMuted while muted.
  double OutputGain() const { return mute ? kMuted : outputGain; }
  void SetOutputGain(double db);
  void StepOutputGain(bool up);

  // The 944-byte image, little-endian.
  std::vector<uint8_t> Encode() const;
  // Takes size bytes of an image (at least the 912 without the limiter section; a shorter
  // image leaves the limiter as it is). Values are kept within what the model can hold.
  bool Decode(const uint8_t* bytes, size_t size);
  std::string Comment() const;
  void SetHeader(const std::string& comment);
};

// A scene typed into the panel: 1..10 as 0..9 (0, empty or no number: the first).
int SceneFromText(const char* text);
// A frequency read from the unit or a file, kept within 20 Hz .. 24 kHz.
double SaneFrequency(double hz);

}  // namespace dfr
