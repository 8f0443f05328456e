// The filters the host draws and edits: the handles of the current channel
// (graphic and parametric bands of an output, the two shelves of every
// channel), their values through the scales, set and step by index,
// flattening, and the steps of the mixer and compressor values.
#include <algorithm>

#include <handle_list.h>

#include "CMyeq.h"
#include "mackie_tables.h"

using namespace mackie;

namespace {
// Handles 0 to 30 are the 31 graphic bands, 31 to 35 the five parametric bands, 36 and 37 the
// shelves.
bool IsGraphic(int h) { return h >= 0 && h < kFirstParametric; }
bool IsParametric(int h) { return h >= kFirstParametric && h < kLowShelf; }
bool IsShelf(int h) { return h == kLowShelf || h == kHighShelf; }
}  // namespace

// Every getter and setter here goes through this to learn whether a handle has a value on the
// current channel. After false the three results must not be used: the channel may already have
// been written.
bool CMyeq::AddressOf(int h, Value which, uint8_t* type, uint8_t* channel, uint8_t* parameter) const {
  const int c = m_minorDevice;
  if (c < 0 || c >= kChannels) return false;
  // Shelves are the only filters an input channel has. The low shelf's gain and frequency are
  // parameters 1 and 2, the high shelf's 3 and 4.
  if (IsShelf(h)) {
    if (which == Value::kWidth) return false;
    *type = IsOutput(c) ? kOutputTone : kInputTone;
    *channel = static_cast<uint8_t>(IsOutput(c) ? c - kOutputA + 1 : c + 1);
    *parameter = static_cast<uint8_t>((h == kLowShelf ? 1 : 3) + (which == Value::kFreq ? 1 : 0));
    return true;
  }
  if (!IsOutput(c)) return false;
  *channel = static_cast<uint8_t>(c - kOutputA + 1);
  if (IsGraphic(h)) {
    if (which != Value::kGain) return false;
    *type = kGraphicEq;
    *parameter = static_cast<uint8_t>(h + 2);
    return true;
  }
  if (!IsParametric(h)) return false;
  *type = kParametricEq;
  // Each parametric band takes three parameters in the order gain, frequency, width, starting at
  // 2. The frequency of handle 32 is therefore 3 * 1 + 2 + 1 = 6.
  const int part = which == Value::kGain ? 0 : which == Value::kFreq ? 1 : 2;
  *parameter = static_cast<uint8_t>(3 * (h - kFirstParametric) + 2 + part);
  return true;
}

// Rebuilds the list on each call from the current channel and the Show boxes. Hidden filters are
// only left out of the list; their handles still work in the getters and setters.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  m_filterList.clear();
  if (IsOutput(m_minorDevice)) {
    if (m_show[kShowGraphic])
      for (int h = 0; h < kFirstParametric; ++h) m_filterList.push_back(static_cast<EqFilterHandle>(h));
    if (m_show[kShowParametric])
      for (int h = kFirstParametric; h < kLowShelf; ++h) m_filterList.push_back(static_cast<EqFilterHandle>(h));
  }
  if (m_show[kShowShelf]) m_filterList.insert(m_filterList.end(), {kLowShelf, kHighShelf});
  plugin::SortByFrequency(m_filterList, *this);
  return plugin::HandOutList(m_filterList, handles, count);
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  const int h = HandleOf(handle);
  if (!frequency) return -1;
  // A graphic band's frequency is fixed by its position and has no place in the image, so it is
  // answered before AddressOf, which would refuse it.
  if (IsGraphic(h) && IsOutput(m_minorDevice)) {
    *frequency = GraphicBandFrequency(h);
    return S_OK;
  }
  uint8_t type = 0, channel = 0, p = 0;
  if (!AddressOf(h, Value::kFreq, &type, &channel, &p)) return -1;
  // The mackie:: prefix is needed, since the member AddressOf hides the free function that turns a
  // line address into an image field. The result is used unchecked, so every address the member
  // gives must be one the free function knows.
  const int index = m_image.Get(*mackie::AddressOf(type, channel, p));
  *frequency = h == kLowShelf    ? LowShelfFreqFromIndex(index)
               : h == kHighShelf ? HighShelfFreqFromIndex(index)
                                 : ParametricFreqFromIndex(index);
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  uint8_t type = 0, channel = 0, p = 0;
  if (!gain || !AddressOf(HandleOf(handle), Value::kGain, &type, &channel, &p)) return -1;
  *gain = GainFromIndex(m_image.Get(*mackie::AddressOf(type, channel, p)));
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const int h = HandleOf(handle);
  if (!bandwidth) return -1;
  if (IsGraphic(h) && IsOutput(m_minorDevice)) {
    *bandwidth = kGraphicBandwidth;
    return S_OK;
  }
  uint8_t type = 0, channel = 0, p = 0;
  if (!AddressOf(h, Value::kWidth, &type, &channel, &p)) return -1;
  *bandwidth = BandwidthFromIndex(m_image.Get(*mackie::AddressOf(type, channel, p)));
  return S_OK;
}

// Callers have already written the image, so -1 from here means that the change was not sent, not
// that it was not made.
int CMyeq::QueueIfLive(uint8_t type, uint8_t channel, uint8_t parameter) {
  if (RefuseChange(kParmEdit) || m_local) return -1;
  QueueParmEdit(type, channel, parameter);
  return S_OK;
}

int CMyeq::SetIndex(int h, Value which, int index) {
  uint8_t type = 0, channel = 0, p = 0;
  if (!AddressOf(h, which, &type, &channel, &p)) return -1;
  // Clamped before the cast, as an index of -1 would otherwise wrap to 255.
  m_image.Set(*mackie::AddressOf(type, channel, p), static_cast<uint8_t>(std::clamp(index, 0, kScaleTop)));
  return QueueIfLive(type, channel, p);
}

// A step at either end of the scale leaves the value as it is but still queues an edit.
int CMyeq::StepIndex(int h, Value which, bool up) {
  uint8_t type = 0, channel = 0, p = 0;
  if (!AddressOf(h, which, &type, &channel, &p)) return -1;
  const Field f = *mackie::AddressOf(type, channel, p);
  m_image.Set(f, static_cast<uint8_t>(std::clamp(m_image.Get(f) + (up ? 1 : -1), 0, kScaleTop)));
  return QueueIfLive(type, channel, p);
}

// Graphic handles fall into the parametric conversion too, but that index is dropped: SetIndex
// finds no frequency address for them and returns -1.
HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  const int index = h == kLowShelf    ? LowShelfFreqToIndex(frequency)
                    : h == kHighShelf ? HighShelfFreqToIndex(frequency)
                                      : ParametricFreqToIndex(frequency);
  return SetIndex(h, Value::kFreq, index);
}

HRESULT CMyeq::SetGain(LONG handle, float gain) { return SetIndex(HandleOf(handle), Value::kGain, GainToIndex(gain)); }

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  return SetIndex(HandleOf(handle), Value::kWidth, BandwidthToIndex(bandwidth));
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return StepIndex(HandleOf(handle), Value::kFreq, up != 0); }
HRESULT CMyeq::StepGain(LONG handle, LONG up) { return StepIndex(HandleOf(handle), Value::kGain, up != 0); }
HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) { return StepIndex(HandleOf(handle), Value::kWidth, up != 0); }

// With send false only the image changes, which lets FlattenAll leave the sending to a later step.
int CMyeq::ZeroFilterGain(int h, bool send) {
  uint8_t type = 0, channel = 0, p = 0;
  if (!AddressOf(h, Value::kGain, &type, &channel, &p)) return -1;
  m_image.Set(*mackie::AddressOf(type, channel, p), kGainFlat);
  UpdateModified();
  return send ? SendFilterParams(h) : S_OK;
}

HRESULT CMyeq::FlattenFilter(LONG handle) { return ZeroFilterGain(HandleOf(handle), true) == S_OK ? S_OK : -1; }

HRESULT CMyeq::SendFilter(LONG handle) { return SendFilterParams(HandleOf(handle)); }

// Queues whatever values the handle has: three for a parametric band, two for a shelf, one for a
// graphic band. A handle without any on this channel gives -1.
int CMyeq::SendFilterParams(int h) {
  if (RefuseChange(kParmEdit) || m_local) return -1;
  uint8_t type = 0, channel = 0, p = 0;
  bool any = false;
  for (Value which : {Value::kGain, Value::kFreq, Value::kWidth}) {
    if (!AddressOf(h, which, &type, &channel, &p)) continue;
    QueueParmEdit(type, channel, p);
    any = true;
  }
  return any ? S_OK : -1;
}

// Gains must be flattened first. Graphic bands are sent at once; the parametric bands and shelves
// wait for ResetFlatFrequencies, which finds them flat, centres their frequency and sends gain and
// frequency together. On an input channel the handles below the shelves are refused and skipped.
HRESULT CMyeq::FlattenAll() {
  for (int h = 0; h < kHandles; ++h) ZeroFilterGain(h, IsGraphic(h));
  ResetFlatFrequencies();
  return S_OK;
}

void CMyeq::ResetFlatFrequencies() {
  // A band or shelf left flat goes back to the middle of its range.
  for (int h = IsOutput(m_minorDevice) ? kFirstParametric : kLowShelf; h < kHandles; ++h) {
    uint8_t type = 0, channel = 0, p = 0;
    // Filters with any boost or cut keep their frequency and are not sent.
    if (!AddressOf(h, Value::kGain, &type, &channel, &p) || m_image.Get(*mackie::AddressOf(type, channel, p)) != kGainFlat)
      continue;
    AddressOf(h, Value::kFreq, &type, &channel, &p);
    m_image.Set(*mackie::AddressOf(type, channel, p), kGainMiddle);
    SendFilterParams(h);
  }
}

// Line channels count from 1, so Output A is sent as channel 1.
int CMyeq::SetOutputGain(int index) {
  if (!IsOutput(m_minorDevice)) return -1;
  const int o = m_minorDevice - kOutputA;
  m_image.At(OutputOffset(o, field::kGain)) = static_cast<uint8_t>(std::clamp(index, 0, kScaleTop));
  return QueueIfLive(kOutputGain, static_cast<uint8_t>(o + 1), 1);
}

int CMyeq::StepOutputGain(bool up) {
  if (!IsOutput(m_minorDevice)) return -1;
  uint8_t& gain = m_image.At(OutputOffset(m_minorDevice - kOutputA, field::kGain));
  gain = static_cast<uint8_t>(std::clamp(gain + (up ? 1 : -1), 0, kScaleTop));
  // Queued directly and not through QueueIfLive, so local mode is not looked at here, unlike in
  // SetOutputGain.
  QueueParmEdit(kOutputGain, static_cast<uint8_t>(m_minorDevice - kOutputA + 1), 1);
  return S_OK;
}

int CMyeq::StepMixLevel(int input, int output, bool up) {
  if (input < 0 || input >= kInputs || output < 0 || output >= kOutputs) return -1;
  uint8_t& level = m_image.At(FaderOffset(input, output));
  level = static_cast<uint8_t>(std::clamp(level + (up ? 1 : -1), 0, kScaleTop));
  // A fader is addressed by its output as the channel and its input as the parameter: input 0 on
  // output 1 goes out as channel 2, parameter 1.
  QueueParmEdit(kFader, static_cast<uint8_t>(output + 1), static_cast<uint8_t>(input + 1));
  return S_OK;
}

int CMyeq::StepCompressor(int output, int offset, bool up) {
  // Indexed by the distance from kThreshold, so this order must match the order of the compressor
  // fields in the image.
  static constexpr int kTops[] = {kThresholdTop, kRatioTop, kAttackTop, kReleaseTop, kMakeupTop};
  if (output < 0 || output >= kOutputs || offset < field::kThreshold || offset > field::kMakeup) return -1;
  uint8_t& value = m_image.At(OutputOffset(output, offset));
  const int top = kTops[offset - field::kThreshold];
  // A stored value above its top is brought down to the top before the step: with a top of 10, a
  // 12 stepped down becomes 9 and stepped up becomes 10.
  value = static_cast<uint8_t>(std::clamp(std::min<int>(value, top) + (up ? 1 : -1), 0, top));
  QueueParmEdit(kCompressor, static_cast<uint8_t>(output + 1), static_cast<uint8_t>(offset - field::kThreshold + 2));
  return S_OK;
}
