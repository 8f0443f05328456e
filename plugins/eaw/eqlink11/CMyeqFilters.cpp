// The processor's values in its own steps: getters, clamping setters that
// queue their messages, steps, and the host's filter calls in Hz, dB and
// octaves on the current channel.
#include <afx/ModuleState.h>

#include <algorithm>
#include <cmath>

#include "CMyeq.h"

using namespace eaw;

namespace {
// Text and plot values are rounded to the thousandth before the nearest step is searched.
double Rounded3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

// Reuses the bounds check of the const overload. Casting const away is legitimate because this
// object is not const here, and a null result passes through unchanged.
EawBand* CMyeq::Band(int channel, int band) {
  return const_cast<EawBand*>(static_cast<const CMyeq*>(this)->Band(channel, band));
}

// Null means the channel has no such band. Callers try this first and then compare with kHighPass
// and kLowPass, so those two handles must stay outside the band numbers. Outputs are stored from
// 0: channel 2 is outputs[0].
const EawBand* CMyeq::Band(int channel, int band) const {
  if (band < 0 || band >= FilterCount(channel)) return nullptr;
  return IsInput(channel) ? &m_model.inputs[channel].bands[band] : &m_model.outputs[channel - kInputs].bands[band];
}

// Bands and crossover edges share one handle space here. On -1 the caller's index is left
// untouched.
int CMyeq::GetFilterFreqIndex(int channel, int handle, int* index) const {
  if (const EawBand* band = Band(channel, handle)) {
    *index = band->freq;
    return 0;
  }
  if (!IsOutput(channel) || (handle != kHighPass && handle != kLowPass)) return -1;
  const EawOutputChannel& out = m_model.outputs[channel - kInputs];
  *index = handle == kHighPass ? out.hpFreq : out.lpFreq;
  return 0;
}

// Only type 0 has a bandwidth to read. The -1 for the other types also stops StepFilterBandwidth
// and leaves such a band unchanged.
int CMyeq::GetFilterBandwidthIndex(int channel, int band, int* index) const {
  const EawBand* b = Band(channel, band);
  if (!b || b->type != 0) return -1;
  *index = b->bandwidth;
  return 0;
}

int CMyeq::GetFilterGainIndex(int channel, int band, int* index) const {
  const EawBand* b = Band(channel, band);
  if (!b) return -1;
  *index = b->gain;
  return 0;
}

// An index out of range is clamped, not refused; -1 means only that the channel lacks the handle.
int CMyeq::SetFilterFreqIndex(int channel, int handle, int index) {
  int lo = 0, hi = 0;
  if (EawBand* band = Band(channel, handle)) {
    // The allowed range depends on both the band's number and its type, so the type must be set
    // before the frequency.
    FreqRange(handle, band->type, &lo, &hi);
    band->freq = static_cast<uint16_t>(std::clamp(index, lo, hi));
    // The message names the channel and handle but not the value, so the model has to hold the new
    // value before this call. The other setters keep the same order.
    QueueMessage(kBandWrite, channel, handle);
    return 0;
  }
  if (!IsOutput(channel) || (handle != kHighPass && handle != kLowPass)) return -1;
  EawOutputChannel& out = m_model.outputs[channel - kInputs];
  (handle == kHighPass ? out.hpFreq : out.lpFreq) = static_cast<uint16_t>(std::clamp(index, kFreqMin, kFreqMax));
  QueueMessage(kCrossoverWrite, channel, handle);
  return 0;
}

int CMyeq::SetFilterBandwidthIndex(int channel, int band, int index) {
  EawBand* b = Band(channel, band);
  if (!b) return -1;
  b->bandwidth = static_cast<uint16_t>(std::clamp(index, 0, kBandwidthMax));
  QueueMessage(kBandWrite, channel, band);
  return 0;
}

int CMyeq::SetFilterGainIndex(int channel, int band, int index) {
  EawBand* b = Band(channel, band);
  if (!b) return -1;
  // The lower gain limit depends on the band's type, while the upper limit is common to all types.
  b->gain = static_cast<uint16_t>(std::clamp(index, GainMin(b->type), kBandGainMax));
  QueueMessage(kBandWrite, channel, band);
  return 0;
}

// Reads the index, moves it by one and lets the setter clamp. A step beyond the end therefore
// stores the same index again and still queues a write.
int CMyeq::StepFilterFreq(int channel, int handle, bool up) {
  int index = 0;
  if (GetFilterFreqIndex(channel, handle, &index) != 0) return -1;
  return SetFilterFreqIndex(channel, handle, index + (up ? 1 : -1));
}

int CMyeq::StepFilterBandwidth(int channel, int band, bool up) {
  int index = 0;
  if (GetFilterBandwidthIndex(channel, band, &index) != 0) return -1;
  return SetFilterBandwidthIndex(channel, band, index + (up ? 1 : -1));
}

int CMyeq::StepFilterGain(int channel, int band, bool up) {
  int index = 0;
  if (GetFilterGainIndex(channel, band, &index) != 0) return -1;
  return SetFilterGainIndex(channel, band, index + (up ? 1 : -1));
}

int CMyeq::GetChannelDelay(int channel, int* samples) const {
  if (IsInput(channel)) *samples = static_cast<int>(m_model.inputs[channel].delay);
  else if (IsOutput(channel)) *samples = static_cast<int>(m_model.outputs[channel - kInputs].delay);
  else return -1;
  return 0;
}

int CMyeq::SetChannelDelay(int channel, int samples) {
  if (!IsInput(channel) && !IsOutput(channel)) return -1;
  // Clamping comes before the cast to unsigned: a step down from 0 gives -1, which becomes 0 and
  // not a huge delay. The upper limit depends on the channel.
  const auto value = static_cast<uint32_t>(std::clamp(samples, 0, DelayMax(channel)));
  (IsInput(channel) ? m_model.inputs[channel].delay : m_model.outputs[channel - kInputs].delay) = value;
  QueueMessage(kDelayWrite, channel);
  return 0;
}

int CMyeq::StepChannelDelay(int channel, bool up) {
  int samples = 0;
  if (GetChannelDelay(channel, &samples) != 0) return -1;
  return SetChannelDelay(channel, samples + (up ? 1 : -1));
}

int CMyeq::GetChannelGain(int channel, int* index) const {
  if (IsInput(channel)) *index = m_model.inputs[channel].gain;
  else if (IsOutput(channel)) *index = m_model.outputs[channel - kInputs].gain;
  else return -1;
  return 0;
}

int CMyeq::SetChannelGain(int channel, int index) {
  if (!IsInput(channel) && !IsOutput(channel)) return -1;
  // Clamped as an int before narrowing to 16 bits, so an oversized index ends at the maximum and
  // does not wrap.
  const auto value = static_cast<uint16_t>(std::clamp(index, kChannelGainMin, kChannelGainMax));
  (IsInput(channel) ? m_model.inputs[channel].gain : m_model.outputs[channel - kInputs].gain) = value;
  QueueMessage(kGainWrite, channel);
  return 0;
}

int CMyeq::StepChannelGain(int channel, bool up) {
  int index = 0;
  if (GetChannelGain(channel, &index) != 0) return -1;
  return SetChannelGain(channel, index + (up ? 1 : -1));
}

int CMyeq::GetLimiter(Limiter which, int channel, int* code) const {
  if (!IsOutput(channel)) return -1;
  const EawOutputChannel& out = m_model.outputs[channel - kInputs];
  // The order must match the Limiter enumeration, whose value is the array index: kAttack is 2 and
  // picks out.attack.
  const uint16_t values[4] = {out.threshold, out.ratio, out.attack, out.release};
  *code = values[static_cast<int>(which)];
  return 0;
}

// Outputs only; an input or unknown channel gives -1. Threshold is a plain range, while ratio and
// the two times go through their own clamping functions.
int CMyeq::SetLimiter(Limiter which, int channel, int code) {
  if (!IsOutput(channel)) return -1;
  EawOutputChannel& out = m_model.outputs[channel - kInputs];
  switch (which) {
    case Limiter::kThreshold: out.threshold = static_cast<uint16_t>(std::clamp(code, kThresholdMin, kThresholdMax)); break;
    case Limiter::kRatio: out.ratio = static_cast<uint16_t>(ClampRatio(code)); break;
    case Limiter::kAttack: out.attack = static_cast<uint16_t>(ClampTime(code)); break;
    case Limiter::kRelease: out.release = static_cast<uint16_t>(ClampTime(code)); break;
  }
  // The four limiter message kinds must be consecutive and in the order of Limiter: kRelease is 3,
  // so it queues kThresholdWrite + 3.
  QueueMessage(kThresholdWrite + static_cast<int>(which), channel);
  return 0;
}

// Threshold moves by one code. Ratio and times take their next code from StepRatio and StepTime,
// so adding 1 to those codes here would bypass their stepping rules.
int CMyeq::StepLimiter(Limiter which, int channel, bool up) {
  int code = 0;
  if (GetLimiter(which, channel, &code) != 0) return -1;
  switch (which) {
    case Limiter::kThreshold: return SetLimiter(which, channel, code + (up ? 1 : -1));
    case Limiter::kRatio: return SetLimiter(which, channel, StepRatio(code, up));
    default: return SetLimiter(which, channel, StepTime(code, up));
  }
}

// For a band, type is the filter type up to kTypeMax; for a crossover edge it is the shape up to
// kShapeMax. Values out of range are refused with -1, not clamped.
int CMyeq::SetFilterType(int channel, int handle, int type) {
  if (EawBand* band = Band(channel, handle)) {
    if (type < 0 || type > kTypeMax) return -1;
    // The frequency is taken in Hz before the type changes, so that it can be looked up again
    // under the new type's limits.
    const double hz = IndexToFreq(band->freq);
    band->type = static_cast<uint8_t>(type);
    QueueMessage(kBandWrite, channel, handle);
    const int index = FreqToIndex(hz, handle, type);
    // A second write goes out only when the new type moves the frequency to another index.
    if (index != band->freq) SetFilterFreqIndex(channel, handle, index);
    return 0;
  }
  if (!IsOutput(channel) || (handle != kHighPass && handle != kLowPass) || type < 0 || type > kShapeMax) return -1;
  EawOutputChannel& out = m_model.outputs[channel - kInputs];
  (handle == kHighPass ? out.hpShape : out.lpShape) = static_cast<uint8_t>(type);
  QueueMessage(kCrossoverWrite, channel, handle);
  return 0;
}

// Channels that are not outputs are ignored without an error.
void CMyeq::SetMute(int output, bool muted) {
  if (!IsOutput(output)) return;
  m_model.outputs[output - kInputs].mute = muted ? 1 : 0;
  QueueMessage(kMuteWrite, output);
}

void CMyeq::SetEqActive(int channel, bool active) {
  if (IsInput(channel)) m_model.inputs[channel].eqActive = active ? 1 : 0;
  else if (IsOutput(channel)) m_model.outputs[channel - kInputs].eqActive = active ? 1 : 0;
  else return;
  // Unlike the band and gain writes, the switch write is queued without a channel number.
  QueueMessage(kSwitchWrite);
}

// Resends what the model already holds, without changing it. It refuses while the unit is not
// detected, while m_local is set, or for a negative handle. The value setters queue their messages
// without this check.
int CMyeq::SendFilterParams(int channel, int handle) {
  if (IsDetected() != S_OK || m_local || handle < 0) return -1;
  if (Band(channel, handle)) QueueMessage(kBandWrite, channel, handle);
  else if (IsOutput(channel) && (handle == kHighPass || handle == kLowPass)) QueueMessage(kCrossoverWrite, channel, handle);
  return 0;
}

// The model changes before any sending is tried, so a -1 from SendFilterParams does not undo the
// zero gain. With send false the caller must send the band itself, as FlattenAll does through
// SpreadFlatBands.
int CMyeq::ZeroFilterGain(int band, bool send) {
  EawBand* b = Band(m_minorDevice, band);
  if (!b) return -1;
  b->gain = kZeroGain;
  UpdateModified();
  return send ? SendFilterParams(m_minorDevice, band) : 0;
}

// Lays the flat bands of the current channel out one octave apart, from 31.5 Hz: band 0 gets 31.5,
// band 1 63, band 2 126, each with type 0 and half an octave of bandwidth.
void CMyeq::SpreadFlatBands() {
  double hz = 31.5;
  for (int k = 0; k < FilterCount(m_minorDevice); ++k, hz *= 2.0) {
    EawBand* b = Band(m_minorDevice, k);
    // A band with gain keeps its settings but still uses up its octave, since the loop doubles hz
    // on continue too. If band 1 is skipped, band 2 still gets 126 Hz.
    if (b->gain != kZeroGain) continue;
    b->type = 0;
    b->freq = static_cast<uint16_t>(FreqToIndex(hz, k, 0));
    b->bandwidth = static_cast<uint16_t>(BandwidthToIndex(0.5, 0.0));
    SendFilterParams(m_minorDevice, k);
  }
}

bool CMyeq::ValidHandle(int handle) const {
  return Band(m_minorDevice, handle) || (IsOutput(m_minorDevice) && (handle == kHighPass || handle == kLowPass));
}

// Lists the band handles by rising frequency through repeated selection: bands at 1000, 100 and
// 1000 Hz give 1, 0, 2. The pointer handed out refers to m_filterList and holds until the next
// call.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (m_minorDevice >= kChannels || !handles || !count) return -1;
  m_filterList.clear();
  const int n = FilterCount(m_minorDevice);
  std::vector<bool> taken(n, false);
  for (int pass = 0; pass < n; ++pass) {
    // Of equal frequencies the lower handle comes first.
    double lowest = 100000.0;
    int pick = -1;
    for (int h = 0; h < n; ++h) {
      const double hz = IndexToFreq(Band(m_minorDevice, h)->freq);
      if (!taken[h] && hz < lowest) {
        lowest = hz;
        pick = h;
      }
    }
    // Reached without a pick only if no remaining band lies below the starting limit of 100000 Hz.
    if (pick < 0) break;
    taken[pick] = true;
    m_filterList.push_back(static_cast<EqFilterHandle>(pick));
  }
  *handles = m_filterList.data();
  *count = static_cast<DWORD>(m_filterList.size());
  return S_OK;
}

// Puts the edge with the lower frequency first, and the high-pass first when both are equal.
// Inputs have no edges and answer through NoHandles.
HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  if (!IsOutput(m_minorDevice)) return NoHandles(handles, count);
  const EawOutputChannel& out = m_model.outputs[m_minorDevice - kInputs];
  const bool inOrder = out.hpFreq <= out.lpFreq;
  m_edges[0] = inOrder ? kHighPass : kLowPass;
  m_edges[1] = inOrder ? kLowPass : kHighPass;
  *handles = m_edges;
  *count = 2;
  return S_OK;
}

// The upper edge is the low-pass whatever the two frequencies are, unlike the sorted order in
// GetEdges.
HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  if (m_minorDevice >= kChannels) return -1;
  if (!IsOutput(m_minorDevice)) return NoHandles(handles, count);
  m_oneEdge = kLowPass;
  *handles = &m_oneEdge;
  *count = 1;
  return S_OK;
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  if (m_minorDevice >= kChannels) return -1;
  if (!IsOutput(m_minorDevice)) return NoHandles(handles, count);
  // GetUpperEdge hands out the same member, so a caller must read one handle before asking for the
  // other.
  m_oneEdge = kHighPass;
  *handles = &m_oneEdge;
  *count = 1;
  return S_OK;
}

HRESULT CMyeq::GetFilterType(DWORD* type, LONG handle) {
  const int h = HandleOf(handle);
  if (!type || m_minorDevice >= kChannels) return -1;
  if (const EawBand* band = Band(m_minorDevice, h)) {
    static const DWORD kCodes[5] = {0x10000, 0x40001, 0x20001, 0x40002, 0x20002};
    // Guards the lookup in kCodes, which has five entries; a new type needs an entry there as well
    // as a higher kTypeMax.
    if (band->type > kTypeMax) return -1;
    // The top bit marks a band whose channel has its EQ switched off: type 0 then gives
    // 0x80010000. Crossover edges do not carry this bit.
    const bool active = IsInput(m_minorDevice) ? m_model.inputs[m_minorDevice].eqActive
                                               : m_model.outputs[m_minorDevice - kInputs].eqActive;
    *type = kCodes[band->type] | (active ? 0 : 0x80000000u);
    return S_OK;
  }
  if (!IsOutput(m_minorDevice) || (h != kHighPass && h != kLowPass)) return -1;
  const EawOutputChannel& out = m_model.outputs[m_minorDevice - kInputs];
  const int shape = h == kHighPass ? out.hpShape : out.lpShape;
  // Keeps the shape within the eight entries below. The result joins the edge bit and the shape: a
  // low-pass with shape 7 gives 0x240004, a fourth-order Linkwitz-Riley.
  if (shape > kShapeMax) return -1;
  // Shape bits: 0x10000 Butterworth, 0x20000 Bessel, 0x40000 Linkwitz-Riley; then the order.
  static const DWORD kShapes[8] = {0x10002, 0x20002, 0x40002, 0x10003, 0x20003, 0x10004, 0x20004, 0x40004};
  *type = (h == kHighPass ? 0x100000u : 0x200000u) | kShapes[shape];
  return S_OK;
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  int index = 0;
  if (!frequency || GetFilterFreqIndex(m_minorDevice, HandleOf(handle), &index) != 0) return -1;
  *frequency = static_cast<float>(IndexToFreq(index));
  return S_OK;
}

// Crossover edges have no gain and give -1. The band's type is needed for the conversion as well
// as the index.
HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  const EawBand* band = Band(m_minorDevice, HandleOf(handle));
  if (!gain || !band) return -1;
  *gain = static_cast<float>(IndexToGain(band->gain, band->type));
  return S_OK;
}

// The conversion to octaves takes the band's gain too, so the bandwidth reported can change when
// only the gain was changed.
HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const EawBand* band = Band(m_minorDevice, HandleOf(handle));
  float gain = 0;
  if (!bandwidth || !band || GetGain(&gain, handle) != S_OK || band->type != 0) return -1;
  *bandwidth = static_cast<float>(IndexToBandwidth(band->bandwidth, gain));
  return S_OK;
}

// The host's value is rounded to the nearest step, then clamped by the setter. Rounding first
// removes float noise: 0.7f widens to about 0.69999999 and becomes 0.7 again. An edge has no band
// type and passes 0.
HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  if (!ValidHandle(h)) return -1;
  const EawBand* band = Band(m_minorDevice, h);
  return SetFilterFreqIndex(m_minorDevice, h, FreqToIndex(Rounded3(frequency), h, band ? band->type : 0)) == 0 ? S_OK : -1;
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  const EawBand* band = Band(m_minorDevice, h);
  if (!band) return -1;
  return SetFilterGainIndex(m_minorDevice, h, GainToIndex(Rounded3(gain), band->type)) == 0 ? S_OK : -1;
}

// The octaves are converted at the band's present gain, so a host that sets both should set the
// gain first.
HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  const int h = HandleOf(handle);
  float gain = 0;
  if (!Band(m_minorDevice, h) || GetGain(&gain, handle) != S_OK) return -1;
  return SetFilterBandwidthIndex(m_minorDevice, h, BandwidthToIndex(Rounded3(bandwidth), gain)) == 0 ? S_OK : -1;
}

// Any nonzero value of up steps upwards; zero steps down.
HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return StepFilterFreq(m_minorDevice, HandleOf(handle), up != 0) == 0 ? S_OK : -1; }

HRESULT CMyeq::StepGain(LONG handle, LONG up) { return StepFilterGain(m_minorDevice, HandleOf(handle), up != 0) == 0 ? S_OK : -1; }

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  return StepFilterBandwidth(m_minorDevice, HandleOf(handle), up != 0) == 0 ? S_OK : -1;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= FilterCount(m_minorDevice)) return -1;
  return ZeroFilterGain(h, true) == 0 ? S_OK : -1;
}

// Gains are zeroed first without sending, because SpreadFlatBands handles only flat bands and then
// sends each one. This way a band goes out once, complete, and not twice. The result is S_OK even
// when nothing could be sent.
HRESULT CMyeq::FlattenAll() {
  for (int b = 0; b < FilterCount(m_minorDevice); ++b) ZeroFilterGain(b, false);
  SpreadFlatBands();
  return S_OK;
}

HRESULT CMyeq::SendFilter(LONG handle) { return SendFilterParams(m_minorDevice, HandleOf(handle)) == 0 ? S_OK : -1; }
