/*
 * Reads and changes the filters of one input or output channel in the device's byte image. Methods
 * such as FreqByte turn a filter handle into an image offset, where 0 means that the filter has no
 * such value; the getters decode that byte, and the setters and steps choose a new index, store it
 * and queue it for the unit. GetFreqRange supplies the limits and off positions that reading,
 * setting and stepping a frequency share. Inputs are graphic or parametric, which decides the
 * bytes their bands use, while output bands carry a type that decides their limits and whether
 * they have a Q.
 */
#include "ramsa_channel.h"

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

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool IsOff(const std::string& text) { return strcasecmp(text.c_str(), "OFF") == 0; }

}  // namespace

// Text that is no number counts as 0. The clamp keeps later arithmetic within an int: the largest
// gain entry becomes (20000 + 15) * 2 = 40030 before it is limited.
double ParseValue(const std::string& text) { return std::clamp(std::atof(text.c_str()), -20000.0, 20000.0); }

int RoundIndex(double value) { return static_cast<int>(value + 0.5); }

// An input has a high-pass only in graphic mode and no low-pass; an output has both edges or
// neither, depending on the image.
bool CRamsaChannel::IsEdge(int handle) const {
  if (IsInput()) return Graphic() && handle == kHighPassHandle;
  return Image().OutputEdges() && (handle == kHighPassHandle || handle == kLowPassHandle);
}

bool CRamsaChannel::HasFilter(int handle) const { return IsBand(handle) || IsEdge(handle); }

size_t CRamsaChannel::FreqByte(int handle) const {
  if (!HasFilter(handle)) return 0;
  if (IsInput()) {
    if (handle == kHighPassHandle) return InputAt(m_channel) + kInputHighPass;
    // A graphic band has no frequency byte, as its place among the bands fixes it. GetFreq then
    // uses GraphicBandIndex, and SetFreq refuses.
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

size_t CRamsaChannel::QByte(int handle) const {
  if (!IsBand(handle)) return 0;
  // All bands of a graphic input share one Q byte, so changing the bandwidth of one changes it for
  // the others.
  if (IsInput()) return Graphic() ? InputAt(m_channel) + kGraphicQ : ParametricBandAt(m_channel, handle) + kBandQ;
  const size_t band = OutputBandAt(m_channel - kInputs, handle);
  // Only an output band of type 0 has a Q; for other types the bandwidth calls return -1.
  return Image()[band + kBandType] == 0 ? band + kBandQ : 0;
}

size_t CRamsaChannel::TypeByte(int handle) const {
  if (IsInput() || !HasFilter(handle)) return 0;
  const int k = m_channel - kInputs;
  if (handle == kHighPassHandle) return OutputAt(k) + kHighPassShape;
  if (handle == kLowPassHandle) return OutputAt(k) + kLowPassShape;
  return OutputBandAt(k, handle) + kBandType;
}

// Changes one byte of the image; length affects only how much is queued from that offset.
void CRamsaChannel::Write(size_t offset, int value, int length) {
  Edit()[offset] = static_cast<uint8_t>(value);
  m_editor.QueueWrite(offset, length);
}

// Gives frequency indexes in the order lowest, highest, off position at the low end, off position
// at the high end, with -1 for none, and then the step between usable indexes.
FreqRange CRamsaChannel::GetFreqRange(int handle) const {
  if (IsInput()) {
    if (Graphic() && handle == kHighPassHandle) return {3, 107, kLowOff, -1, 2};
    if (Graphic()) return {GraphicBandIndex(handle), GraphicBandIndex(handle), -1, -1, 1};
    return {27, 239, -1, -1, 1};
  }
  const size_t out = OutputAt(m_channel - kInputs);
  // The two edges limit each other so that they cannot cross: with the low-pass at index 151 the
  // high-pass may go from 3 to 151.
  if (handle == kHighPassHandle) return {3, std::min<int>(239, Image()[out + kLowPass]), kLowOff, -1, 2};
  if (handle == kLowPassHandle) {
    // Shapes numbered from kHighPassShapes up exist for the low-pass alone and hold it at index
    // 107 or above.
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
  // An index outside the limits is still valid at or beyond an off position. Any other makes the
  // call fail and leaves hz untouched.
  const bool off = (r.lowOff >= 0 && index <= r.lowOff) || (r.highOff >= 0 && index >= r.highOff);
  if (!inside && !off) return -1;
  *hz = FreqHz(index);
  return 0;
}

std::string CRamsaChannel::FreqText(int handle) const {
  float hz = 0;
  if (GetFreq(handle, &hz) != 0) return {};
  // Off is recognised by the decoded frequency, below 4 or from 40000 Hz up, so callers need not
  // know the off indexes.
  if (hz < 4 || hz >= 40000) return "OFF";
  return Format(hz < 40 ? "%.1f" : "%.0f", hz);
}

int CRamsaChannel::GetGain(int handle, float* db) const {
  const size_t at = GainByte(handle);
  if (!at) return -1;
  *db = GainDb(Image()[at]);
  return 0;
}

std::string CRamsaChannel::GainText(int handle) const {
  float db = 0;
  return GetGain(handle, &db) == 0 ? Format("%.1f", db) : std::string();
}

int CRamsaChannel::GetQ(int handle, float* q) const {
  const size_t at = QByte(handle);
  if (!at) return -1;
  *q = Graphic() ? GraphicQ(Image()[at]) : QValue(Image()[at]);
  return 0;
}

std::string CRamsaChannel::BandwidthText(int handle) const {
  float q = 0;
  if (GetQ(handle, &q) != 0) return {};
  const float octaves = QToOctaves(q);
  if (octaves < 1) return Format("%.2f", octaves);
  // Exactly 10 octaves reads "10.0" on an input and "10" on an output.
  if (octaves < (IsInput() ? 10.01f : 10.0f)) return Format("%.1f", octaves);
  return Format("%.0f", octaves);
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
    const double v = ParseValue(text);
    // Finds the first usable index whose frequency lies above the value, then takes the nearer of
    // it and the one before, the upper on a tie. Between neighbours of 100 and 106 Hz, 102 gives
    // 100 and 103 gives 106. Values beyond either end take the end.
    int i = r.lowest;
    while (i <= r.highest && !(v < FreqHz(i))) i += r.step;
    if (i == r.lowest) index = r.lowest;
    else if (i > r.highest) index = r.highest;
    else index = (v - FreqHz(i - r.step) >= FreqHz(i) - v) ? i : i - r.step;
  }
  Write(at, index);
  return 0;
}

int CRamsaChannel::StepFreq(int handle, bool up) {
  const size_t at = FreqByte(handle);
  if (!at) return -1;
  // The off position acts as one more step past the end: with lowest 3 and step 2, going down from
  // 5 gives 3 and then off, and going up from off gives 3 again. With nowhere to go, nothing is
  // written and -1 is returned.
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
  // Gain is kept in half decibels from -15 dB: 0 dB is index 30, +6 dB is 42, and -20 dB is
  // clamped to 0.
  Write(at, std::clamp(RoundIndex((ParseValue(text) + 15.0) * 2.0), 0, kTopGain));
  // On a graphic input the cursor byte follows the band whose gain was last changed.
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
  // The lower limit keeps an empty or zero entry from asking for a bandwidth of 0, which has no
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
  // Up lowers the index here, the reverse of StepGain.
  const int next = up ? std::max(index - 1, 0) : std::min(index + 1, top);
  if (next == index) return -1;
  Write(at, next);
  return 0;
}

int CRamsaChannel::SetFilterType(int handle, int type) {
  const size_t at = TypeByte(handle);
  if (!at) return -1;
  // Taken as text before the type changes, because the limits that decide whether the index is
  // valid or off depend on the type.
  const std::string frequency = FreqText(handle);
  if (handle == kHighPassHandle) {
    type = std::clamp(type, 0, kHighPassShapes - 1);
  } else if (handle == kLowPassHandle) {
    type = std::clamp(type, 0, kLowPassShapes - 1);
  } else {
    type = std::max(type, 0);
    const int last = Image().FilterCount(m_channel) - 1;
    // The first band takes types 0, 1, 2, 5 and 6, the last 0 to 4 and those between 0 to 2. An
    // unsuitable type becomes 0 on the end bands but 2 on the others, so type 5 gives 0 on the
    // last band and 2 on a middle one.
    if (handle == 0) {
      if (type != 0 && type != 1 && type != 2 && type != 5 && type != 6) type = 0;
    } else if (handle == last) {
      if (type > 4) type = 0;
    } else if (type > 2) {
      type = 2;
    }
  }
  // The type is in the image before SetFreq runs, so that the new limits apply: a band at index 60
  // set to type 2 moves up to 107. The type's own write is queued after the frequency's. A band
  // set to type 0 keeps its frequency byte.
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
  // Low-pass shapes past the table count as having no code. The edge's own bit is added only to a
  // real slope: shape 3 gives 0x110001 for the high-pass and 0x210001 for the low-pass.
  const unsigned shape = value < kHighPassShapes ? kShape[value] : 0;
  *code = shape ? shape | (handle == kHighPassHandle ? 0x100000u : 0x200000u) : 0;
  return 0;
}

// Queues the bytes the filter already has without changing them, except that a graphic band also
// moves the cursor byte to itself.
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
    // Either edge sends the frequencies and shapes of both, as their limits depend on each other.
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

// Moves the bands with no gain to centres an octave apart, counted by band number: band 0 to 40
// Hz, band 1 to 80, band 3 to 320. Bands with gain stay where they are, and graphic bands cannot
// move.
void CRamsaChannel::SpreadFlatBands() {
  const int count = Image().FilterCount(m_channel);
  for (int i = 0; i < count; ++i) {
    float db = 0;
    if (GetGain(i, &db) != 0 || !(db > -0.001f && db < 0.001f)) continue;
    // Type 0 comes first so that SetFreq works with that type's limits.
    if (!IsInput()) Write(OutputBandAt(m_channel - kInputs, i) + kBandType, 0);
    if (!Graphic()) SetFreq(i, Format("%f", 40.0 * std::pow(2.0, i)));
  }
}

}  // namespace ramsa
