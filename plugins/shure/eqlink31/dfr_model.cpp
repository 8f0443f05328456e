/*
 * Holds the settings of one unit, limits each change to what the current mode allows, and converts
 * the whole to and from the program image. The mode decides the number of filters, their ranges
 * and what an edge may be, so it has to be set before the filters are reset or decoded. The
 * Stepped methods only compute a proposed value, and the Set methods apply the limits and store
 * it. Handles are indexes into the filter array, and the edges have handles of their own.
 */
#include "dfr_model.h"

#include <eqp_header.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dfr {

static_assert(std::endian::native == std::endian::little, "the image is kept in the machine's byte order");

const std::array<double, kBands> kNominalFrequencies = {
    25,   31.5, 40,   50,   63,   80,   100,  125,  160,  200,   250,   315,   400,   500,   630,
    800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

namespace {

// Records of 24 bytes from offset 104 leave room for 32 before the delay at 872.
constexpr size_t kRecordsOffset = 104, kRecordSize = 24;

// NaN passes through unchanged, so callers test for finite input first.
double Clamp(double x, double lo, double hi) { return x <= lo ? lo : (x >= hi ? hi : x); }

// Copying bytes avoids alignment trouble at any offset. Neither Put nor Get checks bounds, so the
// caller must know that the value fits.
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <class T>
T Get(const uint8_t* bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// A value from outside kept finite and within lo..hi (fallback when not a number).
double Kept(double x, double lo, double hi, double fallback) { return std::isfinite(x) ? Clamp(x, lo, hi) : fallback; }

}  // namespace

double SaneFrequency(double hz) { return Kept(hz, 20.0, 24000.0, 1000.0); }

void Model::Reset() {
  delaySamples = 0;
  outputGain = 0;
  threshold = 20;
  attack = 1;
  decay = 50;
  mute = eqBypass = delayBypass = limiterBypass = flag4 = 0;
  // The mode must be set before ResetFilters, which takes the count and the defaults from it.
  graphic = 1;
  ResetFilters();
  lowOn = highOn = 0;
}

// Parametric filters take every third band: 25, 50, 100 Hz and so on.
double Model::NominalFrequency(int i) const { return kNominalFrequencies[Graphic() ? i : 3 * i]; }

void Model::ResetFilters() {
  count = Graphic() ? kBands : kParametricFilters;
  for (int i = 0; i < count; ++i) {
    handles[i] = static_cast<int16_t>(i);
    FilterRecord& r = filter[i];
    r.handle = static_cast<int16_t>(i);
    r.frequency = static_cast<float>(NominalFrequency(i));
    r.bandwidth = Graphic() ? 0.65f : 0.32f;
    r.gain = 0;
  }
  // An edge's bandwidth is not a width but a marker for its type, roll-off or shelf. Its gain is
  // then a slope or a shelf gain, and the saved fields hold the value for the type not in use.
  for (int h : {kLowEdge, kHighEdge}) {
    FilterRecord& r = filter[h];
    r.frequency = h == kLowEdge ? 25.0f : 20000.0f;
    r.handle = static_cast<int16_t>(h);
    r.bandwidth = Graphic() ? kRollOff : kShelf;
    r.gain = Graphic() ? -12.0f : 0.0f;
    r.savedShelfGain = 0;
    r.savedSlope = -12;
  }
  edges = {kLowEdge, kHighEdge};
}

void Model::RestoreNominalFrequencies() {
  count = Graphic() ? kBands : kParametricFilters;
  // A filter with a nonzero gain keeps its frequency.
  for (int i = 0; i < count; ++i)
    if (filter[i].gain == 0.0f) filter[i].frequency = static_cast<float>(NominalFrequency(i));
}

// Returns false and changes nothing for a bad handle, a value that is not finite, or a graphic
// band, whose frequency is fixed.
bool Model::SetFreq(int h, double x) {
  if (!std::isfinite(x)) return false;
  double value = 0;
  if (IsFilter(h)) {
    if (Graphic()) return false;
    value = Clamp(x, 25, 20000);
  } else if (h == kLowEdge) {
    // Parametric edges cannot cross: with the high edge at 8000 Hz, a low edge set to 10000 stops
    // at 8000.
    value = Graphic() ? Clamp(x, 25, 500) : std::min<double>(Clamp(x, 25, 20000), filter[kHighEdge].frequency);
  } else if (h == kHighEdge) {
    value = Graphic() ? Clamp(x, 2000, 20000) : std::max<double>(Clamp(x, 25, 20000), filter[kLowEdge].frequency);
  } else {
    return false;
  }
  filter[h].frequency = static_cast<float>(value);
  return true;
}

// An edge's range depends on its type, so the type has to be set before the gain.
bool Model::SetGain(int h, double x) {
  if (!std::isfinite(x) || !Valid(h)) return false;
  double value = 0;
  if (IsFilter(h)) value = Graphic() ? Clamp(x, -12, 6) : Clamp(x, -18, 6);
  else if (Graphic()) value = -12;
  else if (filter[h].bandwidth == kShelf) value = Clamp(x, -18, 6);
  else value = Clamp(x, -24, -6);
  filter[h].gain = static_cast<float>(value);
  return true;
}

// Returns the handles affected, for the caller to act on. In graphic mode the bands share one
// width, so a change to one changes them all.
std::vector<int> Model::SetBandwidth(int h, double x) {
  if (!std::isfinite(x) || !Valid(h)) return {};
  if (IsFilter(h)) {
    if (!Graphic()) {
      filter[h].bandwidth = static_cast<float>(Clamp(x, 0.1, 2));
      return {h};
    }
    std::vector<int> all;
    for (int i = 0; i < kBands; ++i) {
      // The step and the interface pass a float: 0.65 arrives as 0.6499999762.
      filter[i].bandwidth = static_cast<float>(x) < 0.65f ? 0.32f : 0.65f;
      all.push_back(i);
    }
    return all;
  }
  FilterRecord& r = filter[h];
  const float type = !Graphic() && static_cast<float>(x) == kShelf ? kShelf : kRollOff;
  // Swaps gain and slope only when the type really changes; otherwise the saved value would be
  // overwritten. A shelf at +3 dB becomes a roll-off at -12 with 3 saved, and switching back
  // restores the 3.
  if (type != r.bandwidth) {
    if (type == kShelf) {
      r.savedSlope = r.gain;
      r.gain = r.savedShelfGain;
    } else {
      r.savedShelfGain = r.gain;
      r.gain = r.savedSlope;
    }
    r.bandwidth = type;
  }
  return {h};
}

// Steps along the grid 20 * r^n, starting from the first point at or above the current frequency.
// From 1000 Hz that is n = 119, so up gives about 1036 Hz (n = 120) and down about 939 Hz (n =
// 117). The cap on n ends the search in any case.
bool Model::SteppedFreq(int h, bool up, double* value) const {
  if (!Valid(h) || (Graphic() && IsFilter(h))) return false;
  constexpr double r = 1.033445;
  const double f = filter[h].frequency;
  int n = 1;
  while (20.0 * std::pow(r, n) < f && n < 1000) ++n;
  if (up) *value = 20.0 * std::pow(r, n + 1);
  else *value = n - 2 <= 0 ? 20.0 : 20.0 * std::pow(r, n - 2);
  return true;
}

bool Model::SteppedGain(int h, bool up, double* value) const {
  if (!Valid(h)) return false;
  // A roll-off moves in slopes of 6 dB, everything else in half decibels.
  const double step = filter[h].bandwidth == kRollOff || (Graphic() && IsEdge(h)) ? 6.0 : 0.5;
  *value = filter[h].gain + (up ? step : -step);
  return true;
}

bool Model::SteppedBandwidth(int h, bool up, double* value) const {
  if (!Valid(h)) return false;
  // An edge has just two types, so both directions toggle a parametric one.
  if (IsEdge(h)) *value = Graphic() ? kRollOff : (filter[h].bandwidth == kShelf ? kRollOff : kShelf);
  else if (Graphic()) *value = up ? 0.65 : 0.32;
  else *value = filter[h].bandwidth + (up ? 0.1 : -0.1);
  return true;
}

bool Model::ZeroGain(int h) {
  if (!Valid(h)) return false;
  FilterRecord& r = filter[h];
  if (IsEdge(h) && Graphic()) return true;  // a graphic roll-off has its fixed slope
  // A roll-off has no zero gain, so it becomes a flat shelf. Its slope is saved first, so that
  // SetBandwidth can bring it back.
  if (IsEdge(h) && r.bandwidth == kRollOff) {
    r.savedSlope = r.gain;
    r.bandwidth = kShelf;
  }
  r.gain = 0;
  return true;
}

// Selection sort over the handles alone. The records stay in place, so a handle still finds its
// filter afterwards. Frequencies of 100000 and above go to the end.
void Model::SortByFreq() {
  for (int i = 0; i < count; ++i) {
    int best = i;
    for (int j = i; j < count; ++j) {
      const float f = filter[handles[j]].frequency;
      if (f < 100000.0f && (filter[handles[best]].frequency >= 100000.0f || f < filter[handles[best]].frequency))
        best = j;
    }
    std::swap(handles[i], handles[best]);
  }
}

// The cycle runs through the filters, then the high edge, the low edge and back to 0. Graphic mode
// skips an edge that is off: with only the low one on, the last band leads to it. -1 starts the
// cycle, and an unknown handle returns -1. PrevFilter walks the same cycle backwards and must be
// changed along with it.
int Model::NextFilter(int h) const {
  if (h == -1) return 0;
  if (h == count - 1) return !Graphic() || highOn ? kHighEdge : (lowOn ? kLowEdge : 0);
  if (h == kHighEdge) return !Graphic() || lowOn ? kLowEdge : 0;
  if (h == kLowEdge) return 0;
  return h >= 0 && h <= count - 2 ? h + 1 : -1;
}

int Model::PrevFilter(int h) const {
  if (h == -1) return count - 1;
  if (h == 0) return !Graphic() || lowOn ? kLowEdge : (highOn ? kHighEdge : count - 1);
  if (h == kLowEdge) return !Graphic() || highOn ? kHighEdge : count - 1;
  if (h == kHighEdge) return count - 1;
  return h >= 1 && h <= count - 1 ? h - 1 : -1;
}

std::string Model::FilterLabel(int h) const {
  if (h == kLowEdge) return Graphic() ? "Low Roll-Off" : "Low Shelf/Roll-Off";
  if (h == kHighEdge) return Graphic() ? "High Roll-Off" : "High Shelf/Roll-Off";
  char text[32];
  std::snprintf(text, sizeof text, "Filter %d", h + 1);
  return text;
}

void Model::SetOutputGain(double db) {
  if (!std::isfinite(db)) return;
  // kMuted is a marker, not a level. outputGain keeps its old value while muted.
  if (db == kMuted) {
    mute = 1;
  } else {
    mute = 0;
    outputGain = db;
  }
}

// Mute acts as the step below -12 dB: down from exactly -12 mutes, and up from mute returns to
// -12. The top is 12.
void Model::StepOutputGain(bool up) {
  if (up) {
    if (mute) {
      mute = 0;
      outputGain = -12;
    } else {
      outputGain = outputGain >= 11.5 ? 12 : outputGain + 0.5;
    }
  } else if (!mute) {
    if (outputGain == -12) mute = 1;
    else outputGain = outputGain > -11.5 ? outputGain - 0.5 : -12;
  }
}

// The buffer starts as zeros, so the gaps between fields are written as zero. The size written
// follows each member's type, so changing a type changes the file layout, and Decode must match.
std::vector<uint8_t> Model::Encode() const {
  std::vector<uint8_t> bytes(kImageSize, 0);
  std::memcpy(bytes.data(), header, sizeof header);
  for (int i = 0; i < kRecords; ++i) {
    const size_t at = kRecordsOffset + kRecordSize * i;
    const FilterRecord& r = filter[i];
    Put(bytes, at, r.frequency);
    Put(bytes, at + 4, r.bandwidth);
    Put(bytes, at + 8, r.gain);
    Put(bytes, at + 12, r.handle);
    Put(bytes, at + 16, r.savedShelfGain);
    Put(bytes, at + 20, r.savedSlope);
  }
  Put(bytes, 872, delaySamples);
  Put(bytes, 880, outputGain);
  Put(bytes, 888, flag4);
  Put(bytes, 892, eqBypass);
  Put(bytes, 896, mute);
  Put(bytes, 900, delayBypass);
  Put(bytes, kModeOffset, graphic);
  bytes[908] = lowOn;
  bytes[909] = highOn;
  Put(bytes, 912, threshold);
  Put(bytes, 920, attack);
  Put(bytes, 928, decay);
  Put(bytes, 936, limiterBypass);
  return bytes;
}

// A null or short image is refused before anything is changed. count, handles and edges are not in
// the image and stay as they are.
bool Model::Decode(const uint8_t* bytes, size_t size) {
  if (!bytes || size < kImageSizeWithoutLimiter) return false;
  auto flag = [&](size_t offset) { return Get<int32_t>(bytes, offset) != 0 ? 1 : 0; };
  std::memcpy(header, bytes, sizeof header);
  // Ends the header text even if the file did not.
  header[sizeof header - 1] = 0;
  // Read before the records, because the fallback bandwidth depends on the mode.
  graphic = flag(kModeOffset);
  for (int i = 0; i < kRecords; ++i) {
    const size_t at = kRecordsOffset + kRecordSize * i;
    FilterRecord& r = filter[i];
    const bool edge = IsEdge(i);
    r.frequency = static_cast<float>(SaneFrequency(Get<float>(bytes, at)));
    const float bandwidth = Get<float>(bytes, at + 4);
    // Any edge marker other than a shelf is taken as a roll-off.
    r.bandwidth = edge ? (bandwidth == kShelf ? kShelf : kRollOff)
                       : static_cast<float>(Kept(bandwidth, 0.025, 4.0, Graphic() ? 0.65 : 0.32));
    r.gain = static_cast<float>(Kept(Get<float>(bytes, at + 8), -24, 6, 0));
    r.handle = static_cast<int16_t>(i);  // the plug-in's own handles, whatever the file says
    // Only the edges use the kept shelf gain and slope.
    r.savedShelfGain = static_cast<float>(Kept(Get<float>(bytes, at + 16), edge ? -18 : -24, 6, 0));
    r.savedSlope = static_cast<float>(Kept(Get<float>(bytes, at + 20), -24, edge ? -6 : 6, edge ? -12 : 0));
  }
  // This is the longer of the two delay limits. DelayToUnit cuts it further for a unit that takes
  // less.
  delaySamples = Kept(Get<double>(bytes, 872), 0, 62400, 0);
  outputGain = Kept(Get<double>(bytes, 880), -100, 24, 0);
  flag4 = flag(888);
  eqBypass = flag(892);
  mute = flag(896);
  delayBypass = flag(900);
  lowOn = bytes[908] ? 1 : 0;
  highOn = bytes[909] ? 1 : 0;
  // A shorter image has no limiter section, so the current limiter settings stay.
  if (size >= kImageSize) {
    threshold = Kept(Get<double>(bytes, 912), -40, 20, 20);
    attack = Kept(Get<double>(bytes, 920), 1, 200, 1);
    decay = Kept(Get<double>(bytes, 928), 50, 1000, 50);
    limiterBypass = flag(936);
  }
  return true;
}

std::string Model::Comment() const { return plugin::EqpComment(header); }

void Model::SetHeader(const std::string& comment) { plugin::WriteEqpHeader(header, kDeviceTag, comment); }

// Turns a scene number from 1 to 10 into an index from 0 to 9: "3" gives 2. The value is cut to 8
// bits before the limits apply, so "256" becomes 0 and gives index 0, while "-1" becomes 255 and
// gives 9.
int SceneFromText(const char* text) {
  int scene = static_cast<uint8_t>(std::atoi(text ? text : ""));
  if (scene > 10) scene = 10;
  if (scene == 0) scene = 1;
  return scene - 1;
}

}  // namespace dfr
