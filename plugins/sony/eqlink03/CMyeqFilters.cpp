// Filters, edges and the other values of the image: what each handle
// offers, index access with its "$" write, the host's values in Hz, dB and
// octaves, the filter and edge lists, flattening.
#include <algorithm>

#include <handle_list.h>

#include "CMyeq.h"
#include "sony_scales.h"

using namespace sony;

namespace {

// What a filter of each type lets the user change (bits 1, 2, 4: frequency,
// bandwidth, gain settable; 8, 16, 32: shown but fixed).
int CapsOfType(uint8_t type) {
  // The sums read as follows: type 1 gives 7 = 1+2+4, everything settable; types 2 and 5 give 35 =
  // 1+2+32, so gain is fixed; types 3 and 4 give 21 = 1+4+16, so bandwidth is fixed; type 0 gives
  // 56 = 8+16+32, all shown and none settable. An unknown type offers nothing.
  switch (type) {
    case 0: return 56;
    case 1: return 7;
    case 2: case 5: return 35;
    case 3: case 4: return 21;
    default: return 0;
  }
}

// The argument follows the byte order of a filter record (frequency, gain, bandwidth), while the
// caps bits run frequency, bandwidth, gain. That is why 1 maps to 4 and 2 to 2.
int Bit(int which) { return which == 0 ? 1 : which == 1 ? 4 : 2; }  // freq, gain, bandwidth

}  // namespace

// The pointer leads straight into m_image, so a write through the non-const overload changes the
// image at once, and the writer must call MarkEdited itself. Null means that the handle has no
// filter record on this channel, as with every handle of an input in graphic mode.
const uint8_t* CMyeq::FilterRecord(int channel, int handle) const {
  if (channel < 0 || channel >= kChannels) return nullptr;
  if (IsOutput(channel)) {
    if (handle >= 0 && handle < kOutputFilters) return m_image.bytes + OutputFilterAt(channel - kInputs, handle);
    return nullptr;
  }
  if (Graphic()) return nullptr;
  if (handle >= 0 && handle < kParametricBands) return m_image.bytes + PeqFilterAt(handle, channel);
  if (handle == kSideEq) return m_image.bytes + SideEqAt(channel);
  return nullptr;
}

uint8_t* CMyeq::FilterRecord(int channel, int handle) {
  // The inner cast picks the const overload, which would otherwise call itself here; the outer one
  // drops the const again, as this object is not const.
  return const_cast<uint8_t*>(static_cast<const CMyeq*>(this)->FilterRecord(channel, handle));
}

int CMyeq::GetFilterCaps(int channel, int handle) const {
  if (handle < 0 || channel < 0 || channel >= kChannels) return 0;
  // An edge offers its frequency and nothing else, so it is answered before the record lookup.
  if (IsOutput(channel) && (handle == kLowCut || handle == kHighCut)) return 1;
  // 28 = 4+8+16: a graphic band's gain can be set, while its frequency and bandwidth are shown but
  // fixed.
  if (!IsOutput(channel) && Graphic()) return handle < kGraphicBands ? 28 : 0;
  const uint8_t* record = FilterRecord(channel, handle);
  return record ? CapsOfType(record[kFilterType]) : 0;
}

// Finds the image byte of a value and returns the parameter number it is queued under, or -1 with
// the offset left alone. Record bytes and numbers both run frequency, gain, bandwidth, so the gain
// of an output filter is byte 2 of its record and number 46 + 1 = 47.
int CMyeq::ValueByte(int channel, int handle, Value which, size_t* offset) const {
  if (channel < 0 || channel >= kChannels || handle < 0) return -1;
  if (IsOutput(channel)) {
    const int k = channel - kInputs;
    // The comma operator stores the offset first and then returns the number.
    if (which == Value::kFreq && handle == kLowCut) return *offset = OutputAt(k) + kLowCutFreq, 42;
    if (which == Value::kFreq && handle == kHighCut) return *offset = OutputAt(k) + kHighCutFreq, 44;
    if (handle >= kOutputFilters) return -1;
    *offset = OutputFilterAt(k, handle) + 1 + static_cast<int>(which);
    return 46 + static_cast<int>(which);
  }
  if (Graphic()) {
    // Only the gain of a graphic band has a byte in the image. Its frequency and bandwidth end in
    // -1 here, and GetFreq and GetBandwidth supply them without the image.
    if (which != Value::kGain || handle >= kGraphicBands) return -1;
    *offset = GeqGainAt(handle, channel);
    return 12;
  }
  if (handle == kSideEq) return *offset = SideEqAt(channel) + 1 + static_cast<int>(which), 29 + static_cast<int>(which);
  if (handle >= kParametricBands) return -1;
  *offset = PeqFilterAt(handle, channel) + 1 + static_cast<int>(which);
  return 22 + static_cast<int>(which);
}

namespace {
int Get(const CMyeq& eq, int caps, int bit, bool found, const uint8_t* bytes, size_t offset, int* index) {
  (void)eq;
  // Shifting by 3 turns a settable bit into its "shown but fixed" partner (1 to 8, 2 to 16, 4 to
  // 32). Either one is enough for reading, while SetValueIndex insists on the settable bit.
  if (!found || !(caps & (bit | bit << 3)) || !index) return -1;
  *index = bytes[offset];
  return 0;
}
}  // namespace

int CMyeq::GetFreqIndex(int channel, int handle, int* index) const {
  size_t at = 0;
  // Parameter numbers are all positive, so anything else means failure. The offset is then still
  // 0, and the found flag keeps Get from reading byte 0 as if it were the value.
  const bool found = ValueByte(channel, handle, Value::kFreq, &at) > 0;
  return Get(*this, GetFilterCaps(channel, handle), 1, found, m_image.bytes, at, index);
}
int CMyeq::GetGainIndex(int channel, int handle, int* index) const {
  size_t at = 0;
  const bool found = ValueByte(channel, handle, Value::kGain, &at) > 0;
  return Get(*this, GetFilterCaps(channel, handle), 4, found, m_image.bytes, at, index);
}
int CMyeq::GetBandwidthIndex(int channel, int handle, int* index) const {
  size_t at = 0;
  const bool found = ValueByte(channel, handle, Value::kBandwidth, &at) > 0;
  return Get(*this, GetFilterCaps(channel, handle), 2, found, m_image.bytes, at, index);
}

// All index setters for filters come through here: check, clamp, write the image, mark the byte,
// queue the parameter. An index out of range is clamped and still succeeds; -1 means that the
// value doesn't exist or is fixed.
int CMyeq::SetValueIndex(int channel, int handle, Value which, int index) {
  size_t at = 0;
  const int number = ValueByte(channel, handle, which, &at);
  if (number < 0 || !(GetFilterCaps(channel, handle) & Bit(static_cast<int>(which)))) return -1;
  const int top = which == Value::kFreq ? kFreqHighOff : which == Value::kGain ? kGainMax : kBandwidthMax;
  index = std::clamp(index, 0, top);
  if (which == Value::kFreq) {
    if (const uint8_t* record = FilterRecord(channel, handle)) {
      // Types 3 and 4 accept only part of the frequency scale, so index 115 on a type 3 filter is
      // stored as 110. NormalizeFilter holds the same two limits for a change of type; keep them
      // in step.
      if (record[kFilterType] == 3 && index > 110) index = 110;
      if (record[kFilterType] == 4 && index < 12) index = 12;
    }
  }
  m_image[at] = static_cast<uint8_t>(index);
  MarkEdited(at, 1);
  const bool output = IsOutput(channel);
  // The side EQ and edge handles are not band numbers, so they are queued with band 0. Outputs are
  // also counted from 0 in the queue: channel kInputs becomes output 0.
  const int band = (handle == kSideEq || (output && handle >= kOutputFilters)) ? 0 : handle;
  QueueParameter(number, output ? channel - kInputs : channel, band);
  return 0;
}

int CMyeq::SetFreqIndex(int channel, int handle, int index) { return SetValueIndex(channel, handle, Value::kFreq, index); }
int CMyeq::SetGainIndex(int channel, int handle, int index) { return SetValueIndex(channel, handle, Value::kGain, index); }
int CMyeq::SetBandwidthIndex(int channel, int handle, int index) {
  return SetValueIndex(channel, handle, Value::kBandwidth, index);
}

int CMyeq::StepFreqIndex(int channel, int handle, bool up, bool allowOff) {
  int index = 0;
  if (GetFreqIndex(channel, handle, &index) != 0) return -1;
  // The positions beyond kFreqFirst and kFreqLast can be reached only by the matching edge, and
  // only with allowOff. At a stop the index doesn't move, but it is still written and queued
  // again.
  const int top = (handle == kHighCut && allowOff) ? kFreqHighOff : kFreqLast;
  const int bottom = (handle == kLowCut && allowOff) ? kFreqLowOff : kFreqFirst;
  if (up && index < top) ++index;
  if (!up && index > bottom) --index;
  return SetFreqIndex(channel, handle, index);
}
int CMyeq::StepGainIndex(int channel, int handle, bool up) {
  int index = 0;
  if (GetGainIndex(channel, handle, &index) != 0) return -1;
  // The setter's clamp provides the end stops: a step down from 0 passes -1, which is stored as 0.
  return SetGainIndex(channel, handle, index + (up ? 1 : -1));
}
int CMyeq::StepBandwidthIndex(int channel, int handle, bool up) {
  int index = 0;
  if (GetBandwidthIndex(channel, handle, &index) != 0) return -1;
  return SetBandwidthIndex(channel, handle, index + (up ? -1 : 1));  // up is wider
}

// Every change of the image has to be reported here, since m_edited records byte by byte what was
// changed on this side. RecallFromFile relies on this to keep reports from the unit from replacing
// a freshly loaded image.
void CMyeq::MarkEdited(size_t offset, size_t count) {
  m_recallRead.Edited();
  // The second bound cuts off a range that would run past the end of the image.
  for (size_t i = offset; i < offset + count && i < kImageSize; ++i) m_edited.set(i);
}

// Channel-wide values.

int CMyeq::GetLevelIndex(int channel, int* index) const {
  if (channel < 0 || channel >= kChannels || !index) return -1;
  if (IsOutput(channel)) *index = m_image[OutputAt(channel - kInputs) + kOutputGain];
  else *index = m_image[(Graphic() ? kGeqLevel : kPeqLevel) + channel];
  return 0;
}
int CMyeq::SetLevelIndex(int channel, int index) {
  if (channel < 0 || channel >= kChannels) return -1;
  index = std::clamp(index, 0, kLevelMax);
  if (IsOutput(channel)) {
    const size_t at = OutputAt(channel - kInputs) + kOutputGain;
    m_image[at] = static_cast<uint8_t>(index);
    MarkEdited(at, 1);
    QueueParameter(49, channel - kInputs);
  } else {
    const size_t at = (Graphic() ? kGeqLevel : kPeqLevel) + channel;
    m_image[at] = static_cast<uint8_t>(index);
    MarkEdited(at, 1);
    // The number must follow the same mode test as the offset above: 13 goes with kGeqLevel and 25
    // with kPeqLevel.
    QueueParameter(Graphic() ? 13 : 25, channel);
  }
  return 0;
}
int CMyeq::StepLevelIndex(int channel, bool up) {
  int index = 0;
  if (GetLevelIndex(channel, &index) != 0) return -1;
  return SetLevelIndex(channel, index + (up ? 1 : -1));
}

int CMyeq::GetDelay(int channel, uint32_t* steps) const {
  if (channel < 0 || channel >= kChannels || !steps) return -1;
  *steps = m_image.U32(IsOutput(channel) ? OutputAt(channel - kInputs) + kOutputDelay : kInputDelay + 4 * channel);
  return 0;
}
int CMyeq::SetDelay(int channel, uint32_t steps) {
  if (channel < 0 || channel >= kChannels) return -1;
  const bool output = IsOutput(channel);
  // Each input delay takes four bytes, so input 1 starts at kInputDelay + 4. All four are marked
  // as edited below, even if only one of them changes.
  const size_t at = output ? OutputAt(channel - kInputs) + kOutputDelay : kInputDelay + 4 * channel;
  m_image.SetU32(at, std::min(steps, kMaxDelay));
  MarkEdited(at, 4);
  QueueParameter(output ? 51 : 38, output ? channel - kInputs : channel);
  return 0;
}
int CMyeq::StepDelay(int channel, bool up) {
  uint32_t steps = 0;
  if (GetDelay(channel, &steps) != 0) return -1;
  // steps is unsigned: 0 - 1 would wrap to 4294967295, and SetDelay would cut that down to
  // kMaxDelay, turning a step down into the longest delay.
  if (!up && steps == 0) return SetDelay(channel, 0);
  return SetDelay(channel, up ? steps + 1 : steps - 1);
}

namespace {
// offset is the byte of input 0, and the other inputs follow one byte apart. upLowers is set where
// a step up has to reduce the index.
struct DynamicsField {
  size_t offset;
  int number, top;
  bool upLowers;
};
DynamicsField FieldOf(CMyeq::Dynamics which) {
  switch (which) {
    case CMyeq::Dynamics::kAttack: return {kCompAttack, 32, kAttackMax, false};
    case CMyeq::Dynamics::kRelease: return {kCompRelease, 33, kReleaseMax, false};
    case CMyeq::Dynamics::kThreshold: return {kCompThreshold, 34, kThresholdMax, true};
    case CMyeq::Dynamics::kRatio: return {kCompRatio, 35, kRatioMax, false};
    // Compressor gain leaves the switch for the final return, which also gives a value outside the
    // enum a defined result.
    case CMyeq::Dynamics::kCompGain: break;
  }
  return {kCompGain, 36, kCompGainMax, false};
}
}  // namespace

int CMyeq::GetDynamicsIndex(Dynamics which, int input, int* index) const {
  if (input < 0 || input >= kInputs || !index) return -1;
  *index = m_image[FieldOf(which).offset + input];
  return 0;
}
int CMyeq::SetDynamicsIndex(Dynamics which, int input, int index) {
  if (input < 0 || input >= kInputs) return -1;
  const DynamicsField field = FieldOf(which);
  m_image[field.offset + input] = static_cast<uint8_t>(std::clamp(index, 0, field.top));
  MarkEdited(field.offset + input, 1);
  QueueParameter(field.number, input);
  return 0;
}
int CMyeq::StepDynamicsIndex(Dynamics which, int input, bool up) {
  int index = 0;
  if (GetDynamicsIndex(which, input, &index) != 0) return -1;
  // The comparison flips the direction for fields with upLowers. Threshold up is true != true, so
  // -1; ratio up is true != false, so +1.
  return SetDynamicsIndex(which, input, index + ((up != FieldOf(which).upLowers) ? 1 : -1));
}

int CMyeq::GetLimiterIndex(int channel, int* index) const {
  if (!IsOutput(channel) || !index) return -1;
  *index = m_image[OutputAt(channel - kInputs) + kLimiter];
  return 0;
}
int CMyeq::SetLimiterIndex(int channel, int index) {
  if (!IsOutput(channel)) return -1;
  const size_t at = OutputAt(channel - kInputs) + kLimiter;
  m_image[at] = static_cast<uint8_t>(std::clamp(index, 0, kLimiterMax));
  MarkEdited(at, 1);
  QueueParameter(50, channel - kInputs);
  return 0;
}
int CMyeq::StepLimiterIndex(int channel, bool up) {
  int index = 0;
  if (GetLimiterIndex(channel, &index) != 0) return -1;
  return SetLimiterIndex(channel, index + (up ? -1 : 1));  // up is a higher threshold
}

// Brings a record into line after its type has changed: types with fixed gain go to kGainZero, so
// a gain left from the earlier type doesn't linger, and types 3 and 4 get their frequency limits.
// It only edits the bytes; marking and queueing stay with the caller.
void CMyeq::NormalizeFilter(uint8_t* record) {
  const uint8_t type = record[kFilterType];
  if (type == 2 || type == 5) record[kFilterGain] = kGainZero;
  if (type == 3) record[kFilterFreq] = std::min<uint8_t>(record[kFilterFreq], 110);
  if (type == 4) record[kFilterFreq] = std::max<uint8_t>(record[kFilterFreq], 12);
}

// The host's face: Hz, dB and octaves on the current channel.

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  const int h = HandleOf(handle);
  const int channel = m_minorDevice;
  if (!frequency) return -1;
  // A graphic band stores no frequency, so GetFreqIndex would fail; the value comes from the band
  // number instead.
  if (!IsOutput(channel) && Graphic() && h >= 0 && h < kGraphicBands) {
    *frequency = static_cast<float>(GraphicBandFreq(h));
    return S_OK;
  }
  int index = 0;
  if (GetFreqIndex(channel, h, &index) != 0) return -1;
  const double hz = IndexToFreq(index);
  // An index without a positive frequency counts as a failure, which GetEdges uses to leave such
  // an edge out of its list.
  if (hz <= 0) return -1;
  *frequency = static_cast<float>(hz);
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  int index = 0;
  if (!gain || GetGainIndex(m_minorDevice, HandleOf(handle), &index) != 0) return -1;
  *gain = static_cast<float>(IndexToGain(std::clamp(index, 0, kGainMax)));
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const int h = HandleOf(handle);
  if (!bandwidth) return -1;
  // Graphic bands report a constant 0.33 octaves, as the image has no bandwidth byte for them.
  if (!IsOutput(m_minorDevice) && Graphic() && h >= 0 && h < kGraphicBands) {
    *bandwidth = 0.33f;
    return S_OK;
  }
  int index = 0;
  if (GetBandwidthIndex(m_minorDevice, h, &index) != 0) return -1;
  *bandwidth = static_cast<float>(IndexToBandwidth(index));
  return S_OK;
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  // Host values are turned into a scale index before they are stored, so GetFreq later returns the
  // frequency of that index, which need not equal the one passed in. Gain and bandwidth work the
  // same way.
  return SetFreqIndex(m_minorDevice, HandleOf(handle), FreqToIndex(frequency)) == 0 ? S_OK : -1;
}
HRESULT CMyeq::SetGain(LONG handle, float gain) {
  return SetGainIndex(m_minorDevice, HandleOf(handle), GainToIndex(gain)) == 0 ? S_OK : -1;
}
HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  return SetBandwidthIndex(m_minorDevice, HandleOf(handle), BandwidthToIndex(bandwidth)) == 0 ? S_OK : -1;
}
HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  // With allowOff false, steps from the host stop at kFreqFirst and kFreqLast and never move an
  // edge into its off position.
  return StepFreqIndex(m_minorDevice, HandleOf(handle), up != 0, false) == 0 ? S_OK : -1;
}
HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  return StepGainIndex(m_minorDevice, HandleOf(handle), up != 0) == 0 ? S_OK : -1;
}
HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  return StepBandwidthIndex(m_minorDevice, HandleOf(handle), up != 0) == 0 ? S_OK : -1;
}
HRESULT CMyeq::FlattenFilter(LONG handle) {
  // This fails for filters whose gain is fixed (types 0, 2 and 5), because SetValueIndex refuses
  // them.
  return SetGainIndex(m_minorDevice, HandleOf(handle), kGainZero) == 0 ? S_OK : -1;
}

// Lists.

void CMyeq::FillFilterList(std::vector<EqFilterHandle>* list) {
  list->clear();
  const int channel = m_minorDevice;
  if (!m_active || channel >= kChannels) return;  // nothing to show before the device is opened
  if (!IsOutput(channel) && Graphic()) {
    // Graphic bands are listed in handle order and skip the sort below.
    for (int b = 0; b < kGraphicBands; ++b) list->push_back(static_cast<EqFilterHandle>(b));
    return;
  }
  const int count = IsOutput(channel) ? kOutputFilters : kParametricBands;
  for (int f = 0; f < count; ++f) list->push_back(static_cast<EqFilterHandle>(f));
  if (!IsOutput(channel)) list->push_back(kSideEq);
  // A filter whose frequency can't be read counts as 100000 Hz, which puts it at the end and still
  // gives the sort a value to compare.
  auto frequency = [this](EqFilterHandle h) {
    float hz = 0;
    return GetFreq(&hz, h) == S_OK && hz < 100000 ? hz : 100000.0f;
  };
  // The stable sort keeps filters of equal frequency in handle order, so they don't swap places
  // from one call to the next.
  std::stable_sort(list->begin(), list->end(),
                   [&](EqFilterHandle a, EqFilterHandle b) { return frequency(a) < frequency(b); });
}

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  // The host receives a pointer into m_filterList, not a copy. It holds only until the next call
  // refills the vector, and the memory stays with this object.
  FillFilterList(&m_filterList);
  *handles = m_filterList.data();
  *count = static_cast<DWORD>(m_filterList.size());
  return S_OK;
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  m_edgeList.clear();
  // An inactive device or an input channel gives an empty list and still S_OK.
  if (m_active && IsOutput(m_minorDevice)) {
    float hz = 0;
    if (GetFreq(&hz, kLowCut) == S_OK) m_edgeList.push_back(kLowCut);
    if (GetFreq(&hz, kHighCut) == S_OK) m_edgeList.push_back(kHighCut);
  }
  *handles = m_edgeList.data();
  *count = static_cast<DWORD>(m_edgeList.size());
  return S_OK;
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  float hz = 0;
  if (!IsOutput(m_minorDevice) || GetFreq(&hz, kHighCut) != S_OK) return NoHandles(handles, count);
  // GetLowerEdge uses this member too, so the later of the two calls overwrites what the earlier
  // one put there.
  m_oneEdge = kHighCut;
  return plugin::HandOutOne(&m_oneEdge, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  float hz = 0;
  if (!IsOutput(m_minorDevice) || GetFreq(&hz, kLowCut) != S_OK) return NoHandles(handles, count);
  m_oneEdge = kLowCut;
  return plugin::HandOutOne(&m_oneEdge, handles, count);
}

// Sending and flattening.

HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  // Sending queues values that are already in the image and changes none of them, so nothing is
  // marked as edited here.
  if (!m_online || m_local || h < 0) return -1;
  const int channel = m_minorDevice;
  if (IsOutput(channel) && (h == kLowCut || h == kHighCut)) {
    QueueParameter(h == kLowCut ? 42 : 44, channel - kInputs);
    return S_OK;
  }
  if (!IsOutput(channel) && Graphic()) {
    if (h < kGraphicBands) QueueParameter(12, channel, h);
    return S_OK;
  }
  const uint8_t* record = FilterRecord(channel, h);
  if (!record) return S_OK;
  // These are the frequency numbers from ValueByte; gain is one higher and bandwidth two.
  const int first = IsOutput(channel) ? 46 : h == kSideEq ? 29 : 22;
  const int ch = IsOutput(channel) ? channel - kInputs : channel;
  const int band = h == kSideEq ? 0 : h;
  const uint8_t type = record[kFilterType];
  // The flags match the settable bits of CapsOfType, so fixed values are not sent. A type 3 filter
  // on an output queues 46 and 47 but not 48; type 0 queues nothing and still returns S_OK.
  const bool freq = type >= 1 && type <= 5, gain = type == 1 || type == 3 || type == 4;
  const bool bandwidth = type == 1 || type == 2 || type == 5;
  if (freq) QueueParameter(first, ch, band);
  if (gain) QueueParameter(first + 1, ch, band);
  if (bandwidth) QueueParameter(first + 2, ch, band);
  return S_OK;
}

HRESULT CMyeq::FlattenAll() {
  const int channel = m_minorDevice;
  if (channel >= kChannels) return -1;
  // Type 1 makes all three values settable, which lets SpreadFlatFilters move the frequency
  // afterwards. All four record bytes are marked, including the frequency that is left alone here,
  // and the pointer difference gives the record's offset in the image.
  auto flat = [this](uint8_t* record) {
    record[kFilterType] = 1;
    record[kFilterGain] = kGainZero;
    record[kFilterBandwidth] = 40;
    MarkEdited(static_cast<size_t>(record - m_image.bytes), 4);
  };
  if (IsOutput(channel)) {
    for (int f = 0; f < kOutputFilters; ++f) {
      flat(m_image.bytes + OutputFilterAt(channel - kInputs, f));
      // Type, gain and bandwidth change together, so a single number covers the filter (45 here,
      // 21 and 28 for inputs) in place of one for each value.
      QueueParameter(45, channel - kInputs, f);
    }
  } else if (Graphic()) {
    for (int b = 0; b < kGraphicBands; ++b) {
      m_image[GeqGainAt(b, channel)] = kGainZero;
      MarkEdited(GeqGainAt(b, channel), 1);
      QueueParameter(12, channel, b);
    }
  } else {
    for (int b = 0; b < kParametricBands; ++b) {
      flat(m_image.bytes + PeqFilterAt(b, channel));
      QueueParameter(21, channel, b);
    }
    flat(m_image.bytes + SideEqAt(channel));
    QueueParameter(28, channel);
  }
  // This has to follow the loops, since it moves only filters whose gain is at kGainZero, and the
  // loops have just put them there.
  SpreadFlatFilters();
  return S_OK;
}

void CMyeq::SpreadFlatFilters() {
  const int channel = m_minorDevice;
  if (channel >= kChannels || (!IsOutput(channel) && Graphic())) return;
  auto spread = [this, channel](int handle, int index) {
    int gain = 0;
    // Filters with a gain in use keep their frequency. A gain that is fixed but shown can be read
    // as well, so types 2 and 5 also count as flat at kGainZero; a frequency that isn't settable
    // is refused by SetFreqIndex.
    if (GetGainIndex(channel, handle, &gain) == 0 && gain == kGainZero) SetFreqIndex(channel, handle, index);
  };
  if (IsOutput(channel)) {
    const int indexes[kOutputFilters] = {45, 69, 93};  // 250, 1000, 4000 Hz
    for (int f = 0; f < kOutputFilters; ++f) spread(f, indexes[f]);
    return;
  }
  // Twelve index steps make an octave, so the bands land on 1, 13, 25 and so on. The output table
  // agrees: 250 to 1000 Hz is two octaves, and 69 - 45 = 24.
  for (int b = 0; b < kParametricBands; ++b) spread(b, 1 + 12 * b);  // 20 Hz doubled each time
  spread(kSideEq, 69);
}
