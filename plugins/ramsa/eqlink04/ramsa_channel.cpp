/*
 * Translates between the bytes of the device image and the values a user sees for one channel: its
 * filters first, then its other settings. A lookup turns a filter handle or Param into an image
 * offset, and offset 0 means the channel has no such value at present. Readers turn the byte found
 * there into units or text; setters turn text into the nearest index, store it in the image and
 * queue it through m_editor. Input mode, configuration and filter type decide which offsets exist,
 * so an offset must be looked up afresh after one of them changes.
 */
#include "ramsa_channel.h"
#include <typed_number.h>
#include <number_text.h>

#include <nearest_index.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace ramsa {
namespace {

constexpr int kGraphicQs = 3;
constexpr int kTopQ = kQIndexes - 1, kTopGain = kGainIndexes - 1;

bool IsOff(const std::string& text) { return strcasecmp(text.c_str(), "OFF") == 0; }

}  // namespace

// The limits keep the later arithmetic within int: the largest delay product is 20000 * 48 =
// 960000.
double ParseValue(const std::string& text) { return std::clamp(plugin::TypedNumber(text.c_str()), -20000.0, 20000.0); }

int RoundIndex(double value) { return static_cast<int>(value + 0.5); }

// An input has a high-pass edge in graphic mode and no low-pass edge; an output has both or
// neither, as the image says.
bool CRamsaChannel::IsEdge(int handle) const {
  if (IsInput()) return Graphic() && handle == kHighPassHandle;
  return Image().OutputEdges() && (handle == kHighPassHandle || handle == kLowPassHandle);
}

bool CRamsaChannel::HasFilter(int handle) const { return IsBand(handle) || IsEdge(handle); }

// Returns 0 both for a handle the channel lacks and for a graphic band, whose frequency follows
// from its position. GetFreq tells the two apart by asking HasFilter first.
size_t CRamsaChannel::FreqByte(int handle) const {
  if (!HasFilter(handle)) return 0;
  if (IsInput()) {
    if (handle == kHighPassHandle) return InputAt(m_channel) + kInputHighPass;
    return Graphic() ? 0 : ParametricBandAt(m_channel, handle) + kBandFreq;
  }
  const int k = m_channel - kInputs;
  if (handle == kHighPassHandle) return OutputAt(k) + kHighPass;
  if (handle == kLowPassHandle) return OutputAt(k) + kLowPass;
  return OutputBandAt(k, handle) + kBandFreq;
}

size_t CRamsaChannel::GainByte(int handle) const {
  if (!IsBand(handle)) return 0;
  if (IsInput()) return Graphic() ? GraphicBandAt(m_channel, handle) : ParametricBandAt(m_channel, handle) + kBandGain;
  return OutputBandAt(m_channel - kInputs, handle) + kBandGain;
}

// The graphic bands of an input share one Q byte, so changing it for one band changes it for the
// others. An output band has a Q just while its type is 0; with another type the bandwidth reads
// as empty and cannot be set.
size_t CRamsaChannel::QByte(int handle) const {
  if (!IsBand(handle)) return 0;
  if (IsInput()) return Graphic() ? InputAt(m_channel) + kGraphicQ : ParametricBandAt(m_channel, handle) + kBandQ;
  const size_t band = OutputBandAt(m_channel - kInputs, handle);
  return Image()[band + kBandType] == 0 ? band + kBandQ : 0;
}

size_t CRamsaChannel::TypeByte(int handle) const {
  if (IsInput() || !HasFilter(handle)) return 0;
  const int k = m_channel - kInputs;
  if (handle == kHighPassHandle) return OutputAt(k) + kHighPassShape;
  if (handle == kLowPassHandle) return OutputAt(k) + kLowPassShape;
  return OutputBandAt(k, handle) + kBandType;
}

// Stores one byte whatever the length says; the length goes to the queue only. For kGraphicCursor
// the callers pass the band index there instead of a byte count.
void CRamsaChannel::Write(size_t offset, int value, int length) {
  Edit()[offset] = static_cast<uint8_t>(value);
  m_editor.QueueWrite(offset, length);
}

// Gives the lowest and highest index, the off index at either end (-1 for none) and the step.
// Edges and pass-type bands use a step of 2, so from 3 they go to 5, 7 and on.
FreqRange CRamsaChannel::GetFreqRange(int handle) const {
  if (IsInput()) {
    if (Graphic() && handle == kHighPassHandle) return {3, 107, kLowOff, -1, 2};
    if (Graphic()) return {GraphicBandIndex(handle), GraphicBandIndex(handle), -1, -1, 1};
    return {27, 239, -1, -1, 1};
  }
  const size_t out = OutputAt(m_channel - kInputs);
  // The two edges limit each other: the high-pass cannot be set above the low-pass, nor the
  // low-pass below the high-pass. A low-pass at its off index does not widen this, as 239 stays
  // the top.
  if (handle == kHighPassHandle) return {3, std::min<int>(239, Image()[out + kLowPass]), kLowOff, -1, 2};
  if (handle == kLowPassHandle) {
    // Shapes from kHighPassShapes on are the "EQ" entries of the low-pass list, and they start at
    // index 107 instead of 3.
    const int lowest = Image()[out + kLowPassShape] >= kHighPassShapes ? 107 : 3;
    return {std::max<int>(lowest, Image()[out + kHighPass]), 239, -1, kHighOff, 2};
  }
  switch (Image()[OutputBandAt(m_channel - kInputs, handle) + kBandType]) {
    case 0: return {27, 239, -1, -1, 1};
    case 1: return {27, 155, -1, -1, 1};
    case 2: return {107, 235, -1, -1, 1};
    case 3: case 4: return {3, 239, -1, kHighOff, 2};
    default: return {3, 239, kLowOff, -1, 2};
  }
}

int CRamsaChannel::GetFreq(int handle, float* hz) const {
  if (!HasFilter(handle)) return -1;
  const size_t at = FreqByte(handle);
  const int index = at ? Image()[at] : GraphicBandIndex(handle);
  const FreqRange r = GetFreqRange(handle);
  const bool inside = index >= r.lowest && index <= r.highest;
  // An off index lies outside lowest and highest but is still a valid reading. Other indexes
  // outside the range make the call fail, and FreqText then gives an empty text.
  const bool off = (r.lowOff >= 0 && index <= r.lowOff) || (r.highOff >= 0 && index >= r.highOff);
  if (!inside && !off) return -1;
  *hz = FreqHz(index);
  return 0;
}

std::string CRamsaChannel::FreqText(int handle) const {
  float hz = 0;
  if (GetFreq(handle, &hz) != 0) return {};
  // Off is told by the frequency, not by the index. Below 40 Hz one decimal is kept, so 31.5 shows
  // as "31.5" and 40 as "40".
  if (hz < 4 || hz >= 40000) return "OFF";
  return plugin::FormatNumber(hz < 40 ? "%.1f" : "%.0f", hz);
}

int CRamsaChannel::GetGain(int handle, float* db) const {
  const size_t at = GainByte(handle);
  if (!at) return -1;
  *db = GainDb(Image()[at]);
  return 0;
}

std::string CRamsaChannel::GainText(int handle) const {
  float db = 0;
  return GetGain(handle, &db) == 0 ? plugin::FormatNumber("%.1f", db) : std::string();
}

int CRamsaChannel::GetQ(int handle, float* q) const {
  const size_t at = QByte(handle);
  if (!at) return -1;
  *q = Graphic() ? GraphicQ(Image()[at]) : QValue(Image()[at]);
  return 0;
}

// The decimals shrink as the band widens. The two limits differ so that exactly 10 octaves shows
// as "10.0" on an input and "10" on an output.
std::string CRamsaChannel::BandwidthText(int handle) const {
  float q = 0;
  if (GetQ(handle, &q) != 0) return {};
  const float octaves = QToOctaves(q);
  if (octaves < 1) return plugin::FormatNumber("%.2f", octaves);
  if (octaves < (IsInput() ? 10.01f : 10.0f)) return plugin::FormatNumber("%.1f", octaves);
  return plugin::FormatNumber("%.0f", octaves);
}

int CRamsaChannel::SetFreq(int handle, const std::string& text) {
  const size_t at = FreqByte(handle);
  if (!at) return -1;  // a graphic band's frequency is fixed
  const FreqRange r = GetFreqRange(handle);
  int index;
  if (IsOff(text)) {
    // A filter without an off position keeps its frequency.
    if (r.highOff >= 0) index = r.highOff;
    else if (r.lowOff >= 0) index = r.lowOff;
    else return -1;
  } else {
    // Walks up to the first index whose frequency is above the typed one, then takes the nearer
    // neighbour, the upper one on a tie: between 100 and 120 Hz, 110 gives 120. Values beyond
    // either end stop at lowest or highest, so a number does not switch the filter off.
    const double v = ParseValue(text);
    int i = r.lowest;
    while (i <= r.highest && !(v < FreqHz(i))) i += r.step;
    if (i == r.lowest) index = r.lowest;
    else if (i > r.highest) index = r.highest;
    else index = (v - FreqHz(i - r.step) >= FreqHz(i) - v) ? i : i - r.step;
  }
  Write(at, index);
  return 0;
}

// The off index is one more stop beyond the end of the range: a high-pass at 3 steps down to
// kLowOff, and from there up to 3 again. Returns -1 when there is nowhere to go, and nothing is
// queued.
int CRamsaChannel::StepFreq(int handle, bool up) {
  const size_t at = FreqByte(handle);
  if (!at) return -1;
  const FreqRange r = GetFreqRange(handle);
  const int index = Image()[at];
  int next = index;
  if (up) {
    if (index < r.lowest && r.lowOff >= 0) next = r.lowest;
    else if (index < r.highest) next = index + r.step;
    else if (index == r.highest && r.highOff >= 0) next = r.highOff;
  } else {
    if (index > r.highest && r.highOff >= 0) next = r.highest;
    else if (index > r.lowest) next = index - r.step;
    else if (index == r.lowest && r.lowOff >= 0) next = r.lowOff;
  }
  if (next == index) return -1;
  Write(at, next);
  return 0;
}

int CRamsaChannel::SetGain(int handle, const std::string& text) {
  const size_t at = GainByte(handle);
  if (!at) return -1;
  // The index counts half decibels from -15 dB: 0 dB is 30, and 3.2 dB gives 36.4, which rounds to
  // 36.
  Write(at, std::clamp(RoundIndex((ParseValue(text) + 15.0) * 2.0), 0, kTopGain));
  // A graphic gain change is followed by a cursor write naming the band. The band index is both
  // the stored value and the length argument.
  if (Graphic()) Write(kGraphicCursor, GraphicBandIndex(handle), GraphicBandIndex(handle));
  return 0;
}

int CRamsaChannel::StepGain(int handle, bool up) {
  const size_t at = GainByte(handle);
  if (!at) return -1;
  const int index = Image()[at];
  const int next = up ? std::min(index + 1, kTopGain) : std::max(index - 1, 0);
  if (next == index) return -1;
  Write(at, next);
  if (Graphic()) Write(kGraphicCursor, GraphicBandIndex(handle), GraphicBandIndex(handle));
  return 0;
}

int CRamsaChannel::SetBandwidth(int handle, const std::string& text) {
  const size_t at = QByte(handle);
  if (!at) return -1;
  // The lower limit keeps zero octaves out of the conversion, since a band of no width has no
  // finite Q.
  const float q = OctavesToQ(static_cast<float>(std::clamp(ParseValue(text), 0.0001, 40.0)));
  if (Graphic()) Write(at, plugin::NearestIndex(q, 0, kGraphicQs - 1, GraphicQ));
  else Write(at, plugin::NearestIndex(q, 0, kTopQ, QValue));
  return 0;
}

int CRamsaChannel::StepBandwidth(int handle, bool up) {
  const size_t at = QByte(handle);
  if (!at) return -1;
  const int index = Image()[at];
  const int top = Graphic() ? kGraphicQs - 1 : kTopQ;
  // Up means a wider band, which is a lower Q, so the index goes down.
  const int next = up ? std::max(index - 1, 0) : std::min(index + 1, top);
  if (next == index) return -1;
  Write(at, next);
  return 0;
}

// Forces the type into what the handle allows, then brings the frequency along. The type byte is
// in the image before SetFreq runs, but it is queued after the frequency.
int CRamsaChannel::SetFilterType(int handle, int type) {
  const size_t at = TypeByte(handle);
  if (!at) return -1;
  // Read before the type changes, because the index may lie outside the new type's range and would
  // then read as empty. A peaking band at index 50 turned into a high shelf, range 107 to 235,
  // ends at 107.
  const std::string frequency = FreqText(handle);
  if (handle == kHighPassHandle) {
    type = std::clamp(type, 0, kHighPassShapes - 1);
  } else if (handle == kLowPassHandle) {
    type = std::clamp(type, 0, kLowPassShapes - 1);
  } else {
    type = std::max(type, 0);
    const int last = Image().FilterCount(m_channel) - 1;
    if (handle == 0) {
      // The first band takes the high-pass types 5 and 6, the last band the low-pass types 3 and
      // 4. A type that does not fit becomes 0 there, but 2 on the bands between.
      if (type != 0 && type != 1 && type != 2 && type != 5 && type != 6) type = 0;
    } else if (handle == last) {
      if (type > 4) type = 0;
    } else if (type > 2) {
      type = 2;
    }
  }
  Edit()[at] = static_cast<uint8_t>(type);
  // The frequency moves into the limits of the new type.
  if ((IsEdge(handle) || type != 0) && !frequency.empty()) SetFreq(handle, frequency);
  m_editor.QueueWrite(at, 1);
  return 0;
}

int CRamsaChannel::GetFilterTypeIndex(int handle, int* type) const {
  const size_t at = TypeByte(handle);
  if (!at) return -1;
  *type = Image()[at];
  return 0;
}

// Builds the type code from a base value and, for an edge, a flag for its side. Types or shapes
// without a code give 0 in *code and still return 0; -1 means the channel lacks the handle.
int CRamsaChannel::FilterTypeCode(int handle, unsigned* code) const {
  if (!HasFilter(handle)) return -1;
  if (IsInput()) {
    *code = handle == kHighPassHandle ? 0x110002u : 0x10000u;
    return 0;
  }
  const int value = Image()[TypeByte(handle)];
  if (IsBand(handle)) {
    static constexpr unsigned kBand[] = {0x10000, 0x40001, 0x20001};
    *code = value < 3 ? kBand[value] : 0;
    return 0;
  }
  // Edge shapes: 0..2 and the EQ shapes are not crossover slopes.
  static constexpr unsigned kShape[kHighPassShapes] = {0,       0,       0,       0x10001, 0x10002, 0x20002,
                                                       0x40002, 0x10003, 0x20003, 0x10004, 0x20004, 0x40004};
  // Shape 4 has the base 0x10002, so it gives 0x110002 as a high-pass, the same code as the
  // graphic input's edge, and 0x210002 as a low-pass.
  const unsigned shape = value < kHighPassShapes ? kShape[value] : 0;
  *code = shape ? shape | (handle == kHighPassHandle ? 0x100000u : 0x200000u) : 0;
  return 0;
}

// Queues the bytes of a filter as they stand in the image, without changing its settings; for a
// graphic band the cursor byte is also set.
int CRamsaChannel::QueueFilter(int handle) {
  if (!HasFilter(handle)) return -1;
  if (IsInput()) {
    if (Graphic()) {
      if (handle == kHighPassHandle) {
        m_editor.QueueWrite(FreqByte(handle), 1);
      } else {
        m_editor.QueueWrite(GainByte(handle), 1);
        Write(kGraphicCursor, GraphicBandIndex(handle), GraphicBandIndex(handle));
      }
    } else {
      m_editor.QueueWrite(FreqByte(handle), 1);
      m_editor.QueueWrite(GainByte(handle), 1);
      m_editor.QueueWrite(QByte(handle), 1);
    }
    return 0;
  }
  const int k = m_channel - kInputs;
  if (IsEdge(handle)) {
    // Either edge handle queues frequency and shape of both edges.
    for (size_t b : {kHighPass, kLowPass, kHighPassShape, kLowPassShape}) m_editor.QueueWrite(OutputAt(k) + b, 1);
    return 0;
  }
  const size_t band = OutputBandAt(k, handle);
  m_editor.QueueWrite(band + kBandType, 1);
  m_editor.QueueWrite(band + kBandFreq, 1);
  m_editor.QueueWrite(band + kBandGain, 1);
  if (Image()[band + kBandType] == 0) m_editor.QueueWrite(band + kBandQ, 1);
  return 0;
}

void CRamsaChannel::SpreadFlatBands() {
  const int count = Image().FilterCount(m_channel);
  for (int i = 0; i < count; ++i) {
    float db = 0;
    // The gain is a float, so zero is tested with a small margin. Bands with a boost or cut keep
    // their place.
    if (GetGain(i, &db) != 0 || !(db > -0.001f && db < 0.001f)) continue;
    // The type must be 0 before the frequency is set, because SetFreq takes its limits from the
    // type byte.
    if (!IsInput()) Write(OutputBandAt(m_channel - kInputs, i) + kBandType, 0);
    // Doubles from 40 Hz per band: band 0 goes to 40, band 3 to 320. Graphic bands are left out,
    // as their frequencies are fixed.
    if (!Graphic()) SetFreq(i, plugin::FormatNumber("%f", 40.0 * std::pow(2.0, i)));
  }
}

}  // namespace ramsa

namespace ramsa {
namespace {

bool IsDelay(Param p) { return p == Param::kDelay || p == Param::kDelayB; }
bool IsFlag(Param p) {
  return p == Param::kEqOn || p == Param::kCompOn || p == Param::kGateOn || p == Param::kPhase || p == Param::kMute;
}
bool IsLevel(Param p) { return p == Param::kLevel || p == Param::kSendLevelA || p == Param::kSendLevelB; }

// The highest index of a setting kept as one byte.
int TopIndex(Param p) {
  switch (p) {
    // With half decibels from -15 dB, 54 is +12 dB and the bottom index 6 is -12 dB, a narrower
    // span than SetGain allows.
    case Param::kGraphicGain: return 54;
    case Param::kGraphicQ: return 2;
    case Param::kThreshold: return kThresholds - 1;
    case Param::kRatio: return kRatios - 1;
    case Param::kAttack: return kAttacks - 1;
    case Param::kRelease: case Param::kGateRelease: return kReleases - 1;
    case Param::kGateLevel: return 51;
    case Param::kLevel: case Param::kSendLevelA: case Param::kSendLevelB: return kLevelIndexes - 1;
    default: return 1;
  }
}

int BottomIndex(Param p) {
  if (p == Param::kGraphicGain) return 6;
  if (p == Param::kGateLevel) return 1;
  return 0;
}

float OutputDelayMs(uint32_t samples) {
  // Takes a little off for the samples beyond a whole millisecond, which can tip the second
  // decimal: 18 samples are 0.375 ms, become about 0.3745 and show as "0.37".
  return static_cast<float>(samples / 48.0 - (samples % 48) * 0.0013 / 48.0);
}

}  // namespace

bool CRamsaChannel::HasParam(Param param) const { return ParamByte(param) != 0; }

// Maps a setting to its offset under the current configuration, 0 when the channel lacks it.
// Compressors belong to the inputs in configurations 0, 3 and 5 and to the outputs otherwise. In
// configuration 5 an output has a delay and a send level for each input, kept in that input's
// block.
size_t CRamsaChannel::ParamByte(Param param) const {
  const int c = Image().Configuration();
  const bool compressorsOnInputs = c == 0 || c == 3 || c == 5;
  if (IsInput()) {
    const size_t in = InputAt(m_channel);
    switch (param) {
      case Param::kLevel: return in + kInputLevel;
      case Param::kDelay: return (m_channel == 1 && c == 4) ? 0 : in + kInputDelay;
      case Param::kEqOn: return in + kInputEqOn;
      case Param::kGraphicGain: return Graphic() ? in + kGraphicGain : 0;
      case Param::kGraphicQ: return Graphic() ? in + kGraphicQ : 0;
      case Param::kCompOn: case Param::kThreshold: case Param::kRatio: case Param::kAttack: case Param::kRelease:
        // Relies on kCompOn to kRelease standing in Param in the same unbroken order as their
        // bytes in the image; the output case below does too.
        return compressorsOnInputs ? in + kInputCompressor + static_cast<size_t>(param) - static_cast<size_t>(Param::kCompOn)
                                   : 0;
      default: return 0;
    }
  }
  const int k = m_channel - kInputs;
  const size_t out = OutputAt(k);
  switch (param) {
    case Param::kLevel: return out + kOutputLevel;
    case Param::kSendLevelA: return c == 5 ? InputAt(0) + kSendLevel + k : 0;
    case Param::kSendLevelB: return c == 5 ? InputAt(1) + kSendLevel + k : 0;
    // A delay takes three bytes, hence the 3 * k between outputs.
    case Param::kDelay: return c == 5 ? InputAt(0) + kOutputDelays + 3 * k : out + kOutputDelay;
    case Param::kDelayB: return c == 5 ? InputAt(1) + kOutputDelays + 3 * k : 0;
    case Param::kEqOn: return c == 1 ? 0 : out + kOutputEqOn;
    case Param::kCompOn: case Param::kThreshold: case Param::kRatio: case Param::kAttack: case Param::kRelease:
      return compressorsOnInputs ? 0
                                 : out + kOutputCompressor + static_cast<size_t>(param) - static_cast<size_t>(Param::kCompOn);
    case Param::kGateOn: return out + kGateOn;
    case Param::kGateLevel: return out + kGateLevel;
    case Param::kGateRelease: return out + kGateRelease;
    case Param::kPhase: return out + kPhase;
    case Param::kMute: return kMute + k;
    default: return 0;
  }
}

// Call it only for a setting that HasParam accepts: offset 0 is not caught here and would read the
// first byte of the image.
int CRamsaChannel::ParamIndex(Param param) const {
  const size_t at = ParamByte(param);
  return IsDelay(param) ? static_cast<int>(Image().U24(at)) : Image()[at];
}

std::string CRamsaChannel::ParamText(Param param) const {
  if (!HasParam(param)) return {};
  const int index = ParamIndex(param);
  if (IsFlag(param)) return index ? "1" : "0";
  if (IsLevel(param)) return index == 0 ? "OFF" : plugin::FormatNumber("%.1f", LevelDb(index));
  switch (param) {
    case Param::kDelay:
      // Delays are kept in samples, 48 to the millisecond, so 4800 shows as "100" on an input.
      if (IsInput()) return plugin::FormatNumber("%.0f", index / 48.0);
      return plugin::FormatNumber("%.2f", OutputDelayMs(static_cast<uint32_t>(index)));
    case Param::kDelayB: return plugin::FormatNumber("%.2f", OutputDelayMs(static_cast<uint32_t>(index)));
    case Param::kGraphicGain: return plugin::FormatNumber("%.1f", GainDb(index));
    case Param::kGraphicQ: return plugin::FormatNumber("%.2f", GraphicQ(index));
    case Param::kThreshold: return plugin::FormatNumber("%.1f", ThresholdDb(index));
    case Param::kRatio: {
      const float ratio = Ratio(index);
      if (ratio > 15) return "Inf:1";
      return plugin::FormatNumber(ratio > 1.5f ? "%.0f:1" : "%.1f:1", ratio);
    }
    case Param::kAttack: return plugin::FormatNumber("%.2f", AttackMs(index));
    case Param::kRelease: case Param::kGateRelease: return plugin::FormatNumber("%.0f", ReleaseMs(index));
    // Index 1 is -90 and 51 is -40; an index outside these shows as an empty text.
    case Param::kGateLevel: return index < 1 || index > 51 ? std::string() : plugin::FormatNumber("%.0f", index - 91.0);
    default: return {};
  }
}

// Stores the index without checking its range, so callers clamp first. An unchanged value counts
// as success but queues nothing.
int CRamsaChannel::SetParamIndex(Param param, int index) {
  const size_t at = ParamByte(param);
  if (!at) return -1;
  if (ParamIndex(param) == index) return 0;
  if (IsDelay(param)) {
    Edit().SetU24(at, static_cast<uint32_t>(index));
    m_editor.QueueWrite(at, 3);
  } else {
    Write(at, index);
  }
  return 0;
}

int CRamsaChannel::SetParam(Param param, const std::string& text) {
  if (!HasParam(param) || param == Param::kRatio) return -1;  // the ratio only steps
  if (IsFlag(param)) return SetParamIndex(param, ParseValue(text) != 0 ? 1 : 0);
  if (IsLevel(param)) {
    if (IsOff(text)) return SetParamIndex(param, 0);
    // The search starts at 1 because index 0 is off: however low the number typed, it gives the
    // lowest real level, and "OFF" is needed for 0.
    return SetParamIndex(param, plugin::NearestIndex(static_cast<float>(ParseValue(text)), 1, kLevelIndexes - 1, LevelDb));
  }
  const double v = ParseValue(text);
  switch (param) {
    case Param::kDelay:
      // An input delay is rounded to whole milliseconds before it becomes samples: 2.6 gives 3,
      // stored as 144. Outputs fall through to single samples.
      if (IsInput()) return SetParamIndex(param, std::clamp(RoundIndex(v), 0, 1000) * 48);
      [[fallthrough]];
    // Takes back the text ParamText shows: 0.37 * 48 is 17.76, which rounds to 18 samples.
    case Param::kDelayB: return SetParamIndex(param, std::clamp(RoundIndex(v * 48.0), 0, int{kMaxOutputDelay}));
    case Param::kGraphicGain: return SetParamIndex(param, std::clamp(RoundIndex((v + 15.0) * 2.0), 6, 54));
    case Param::kGraphicQ: return SetParamIndex(param, plugin::NearestIndex(static_cast<float>(v), 0, 2, GraphicQ));
    // The index falls as the threshold rises: 24 dB is index 0 and 20 dB is 8.
    case Param::kThreshold: return SetParamIndex(param, std::clamp(RoundIndex((24.0 - v) * 2.0), 0, kThresholds - 1));
    case Param::kAttack:
      return SetParamIndex(param, plugin::NearestIndex(static_cast<float>(v), 0, kAttacks - 1, AttackMs));
    case Param::kRelease: case Param::kGateRelease:
      return SetParamIndex(param, plugin::NearestIndex(static_cast<float>(v), 0, kReleases - 1, ReleaseMs));
    case Param::kGateLevel: return SetParamIndex(param, std::clamp(RoundIndex(v + 91.0), 1, 51));
    default: return -1;
  }
}

// Moves a setting by one index and returns -1 at the end of its range, with nothing queued. It is
// the one way here to change the ratio, which SetParam refuses; flags are refused because they do
// not step.
int CRamsaChannel::StepParam(Param param, bool up) {
  if (!HasParam(param) || IsFlag(param)) return -1;
  const int index = ParamIndex(param);
  int next;
  if (IsDelay(param)) {
    // One step is a whole millisecond on an input and a single sample on an output.
    const int step = IsInput() ? 48 : 1;
    const int top = static_cast<int>(IsInput() ? kMaxInputDelay : kMaxOutputDelay);
    next = std::clamp(index + (up ? step : -step), 0, top);
  } else if (param == Param::kThreshold) {
    next = std::clamp(index + (up ? -1 : 1), 0, TopIndex(param));  // up is the higher level
  } else {
    next = std::clamp(index + (up ? 1 : -1), BottomIndex(param), TopIndex(param));
  }
  if (next == index) return -1;
  return SetParamIndex(param, next);
}

}  // namespace ramsa
