// The settings of one EQ channel as the unit keeps them: a 39-byte record on
// the graphic model (28 one-third-octave bands) and a 67-byte record on the
// parametric model (12 bells and two shelves). The record is the body of the
// unit's write message byte for byte. Handles name the elements of a channel:
// graphic 0..27 bands, 28 high-pass, 29 low-pass; parametric 0..11 bells, 12
// high shelf, 13 low shelf, 14 high-pass, 15 low-pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ashly {

constexpr int kModelGraphic = 1, kModelParametric = 2;
constexpr size_t kGraphicSize = 39, kParametricSize = 67;
constexpr int kBands = 28, kBells = 12;
constexpr int kHighShelf = 12, kLowShelf = 13;

enum class Element { None, Band, Bell, HighShelf, LowShelf, HighPass, LowPass };

// The element a handle names on a model (None for a refused handle).
Element ElementOf(int model, int handle);
int HighPassHandle(int model);
int LowPassHandle(int model);
inline size_t RecordSize(int model) { return model == kModelGraphic ? kGraphicSize : kParametricSize; }

// Byte offsets of the settings both models have.
struct Layout {
  int panelGain, threshold, ratio, attack, release, highPass, lowPass, switches;
};
const Layout& LayoutOf(int model);

// Switch bits of the switch byte.
constexpr uint8_t kEqIn = 0x01, kLimiterIn = 0x02, kFiltersIn = 0x04, kDelayIn = 0x08, kPreEqOff = 0x10;
// Parametric switch byte: shelf slopes of 12 dB/octave.
constexpr uint8_t kLowShelfSteep = 0x20, kHighShelfSteep = 0x40;
// Parametric enables: byte 65 bells 0..6, byte 66 bells 7..11 and the shelves.
constexpr int kBellEnableLow = 65, kEnableHigh = 66;
constexpr uint8_t kLowShelfIn = 0x20, kHighShelfIn = 0x40;

struct Channel {
  int model = 0;  // 1 graphic, 2 parametric, else unknown
  std::array<uint8_t, kGraphicSize> graphic{};
  std::array<uint8_t, kParametricSize> parametric{};
  bool mute = false;

  uint8_t* Record() { return model == kModelGraphic ? graphic.data() : parametric.data(); }
  const uint8_t* Record() const { return model == kModelGraphic ? graphic.data() : parametric.data(); }
  size_t Size() const { return RecordSize(model); }
  uint8_t& At(int offset) { return Record()[offset]; }
  uint8_t At(int offset) const { return Record()[offset]; }

  // The frequency index of an element with a movable frequency; -1 otherwise.
  int FreqIndex(int handle) const;
  void SetFreqIndex(int handle, int index);
  // The gain index of a band, bell or shelf; -1 otherwise.
  int GainIndex(int handle) const;
  void SetGainIndex(int handle, int index);
  int BandwidthIndex(int bell) const { return parametric[4 * bell + 2]; }
  void SetBandwidthIndex(int bell, int index) { parametric[4 * bell + 2] = static_cast<uint8_t>(index); }

  bool Switch(uint8_t bit) const { return (At(LayoutOf(model).switches) & bit) != 0; }
  void ToggleSwitch(uint8_t bit) { At(LayoutOf(model).switches) ^= bit; }
  void SetSwitch(uint8_t bit, bool on);
  // A parametric bell's or shelf's own enable bit.
  bool ElementIn(int handle) const;
  void ToggleElementIn(int handle);
  // Whether a shelf runs at 12 dB/octave.
  bool ShelfSteep(int handle) const;
  void SetShelfSteep(int handle, bool steep);

  // The delay in samples at 48 kHz (14 bits graphic, 16 bits parametric).
  int Delay() const;
  void SetDelay(int samples);
  int MaxDelay() const { return model == kModelGraphic ? 16383 : 65535; }

  // The settings of a channel the unit was reset to: flat, gains at 0 dB, edges at 20 Hz and 20.1 kHz.
  void SetDefaults();
};

}  // namespace ashly
