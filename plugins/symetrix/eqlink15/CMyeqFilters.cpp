// The filters the host draws and edits: handles of the current output's
// equalizer bands and cut filters, their values through the device's tables,
// set and step by index, flattening, and the steps of the other values.
#include <algorithm>

#include <handle_list.h>

#include "CMyeq.h"

using namespace symetrix;

namespace {

// Compressor band fields in the order of their parameters (157 to 163).
int WireOffset(BandField field) {
  // BandByte adds this offset to the first parameter of a compressor band. Fields without a case
  // take the last offset; that is how the kCompGain of StepLevel gets 6, parameter 163 in the
  // first band.
  switch (field) {
    case kAttack: return 0;
    case kRelease: return 1;
    case kBandKept: return 2;
    case kThreshold: return 3;
    case kRatio: return 4;
    case kKnee: return 5;
    default: return 6;
  }
}

// A byte beyond its range is brought to the nearest end before it is stepped. With a top of 100, a
// stored 200 steps down to 99; without this it would only be clamped to 100 and the step would
// seem lost.
uint8_t Held(uint8_t v, int lo, int hi) { return static_cast<uint8_t>(std::clamp<int>(v, lo, hi)); }

}  // namespace

// Rebuilds the list at each call from the equalizers that are routed to the current output and
// shown. The first index of m_show is the equalizer here, not the output. Band 3 of equalizer B is
// handle 31 + 2 = 33.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  m_filterList.clear();
  for (int b = 0; b < kChannels; ++b) {
    if (!Routed(m_model.eq[b].route) || !m_show[b][kShowEq]) continue;
    // A parametric equalizer uses only the first kParametricBands of its 31 handles; the rest are
    // never listed and have no values.
    const int bands = m_model.eq[b].graphic ? kGraphicBands : kParametricBands;
    for (int k = 0; k < bands; ++k) m_filterList.push_back(static_cast<EqFilterHandle>(kHandlesPerEq * b + k));
  }
  plugin::SortByFrequency(m_filterList, *this);
  return plugin::HandOutList(m_filterList, handles, count);
}

// The lower edge means the high pass filters and the upper edge the low pass ones. The three
// public calls share m_edgeList, so each of them replaces what the one before had listed.
HRESULT CMyeq::Edges(bool lower, bool upper, EqFilterHandle** handles, DWORD* count) {
  m_edgeList.clear();
  for (int c = 0; c < kChannels; ++c) {
    if (lower && Routed(m_model.highPass[c].route) && m_show[c][kShowHighPass])
      m_edgeList.push_back(static_cast<EqFilterHandle>(kHighPassA + c));
    if (upper && Routed(m_model.lowPass[c].route) && m_show[c][kShowLowPass])
      m_edgeList.push_back(static_cast<EqFilterHandle>(kLowPassA + c));
  }
  plugin::SortByFrequency(m_edgeList, *this);
  return plugin::HandOutList(m_edgeList, handles, count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) { return Edges(true, true, handles, count); }
HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) { return Edges(false, true, handles, count); }
HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) { return Edges(true, false, handles, count); }

// The one place that ties a handle to its model byte, parameter and index range; reading, setting
// and stepping all go through it. The parameters of equalizer B lie 65 above those of A: handle 33
// on a parametric equalizer is b = 1, k = 2, so its gain is 55 + 65 + 2 = 122. On null the three
// outputs are left untouched.
uint8_t* CMyeq::ValueByte(int h, Value which, int* parameter, int* lo, int* hi) {
  if (h >= 0 && h < kHighPassA) {
    const int b = h / kHandlesPerEq, k = h % kHandlesPerEq;
    EqBlock& e = m_model.eq[b];
    if (e.graphic) {
      // Graphic bands sit at fixed frequencies, so there is no byte to change; GetFreq answers for
      // them before it comes here.
      if (which == Value::kFreq) return nullptr;
      if (which == Value::kGain) {
        *parameter = 4 + 65 * b + k, *lo = 0, *hi = kGraphicGainTop;
        return &e.graphicGain[k];
      }
      *parameter = 3 + 65 * b, *lo = kQLow, *hi = kQTop;
      // One Q serves the whole graphic equalizer, so a bandwidth set through any of its bands
      // changes them all.
      return &e.q;
    }
    if (k >= kParametricBands) return nullptr;
    switch (which) {
      case Value::kFreq: *parameter = 35 + 65 * b + k, *lo = 0, *hi = kFrequencyTop; return &e.freq[k];
      case Value::kGain: *parameter = 55 + 65 * b + k, *lo = 0, *hi = kParametricGainTop; return &e.gain[k];
      case Value::kBandwidth: *parameter = 45 + 65 * b + k, *lo = 0, *hi = kBandwidthTop; return &e.bandwidth[k];
    }
  }
  // Cut filters have only a frequency here; their slope goes through StepSlope. The parameters do
  // not follow the order of the handles: low pass A is 131, high pass A 134, low pass B 137 and
  // high pass B 140.
  if (h >= kHighPassA && h <= kLowPassB && which == Value::kFreq) {
    *lo = 0, *hi = kFrequencyTop;
    if (h <= kHighPassB) {
      *parameter = h == kHighPassA ? 134 : 140;
      return &m_model.highPass[h - kHighPassA].freq;
    }
    *parameter = h == kLowPassA ? 131 : 137;
    return &m_model.lowPass[h - kLowPassA].freq;
  }
  return nullptr;
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  const int h = HandleOf(handle);
  if (!frequency) return -1;
  // The range test has to come first, because IsGraphic uses handle / 31 as an index into the two
  // equalizers.
  if (h >= 0 && h < kHighPassA && IsGraphic(h)) {
    *frequency = GraphicBandFrequency(h % kHandlesPerEq);
    return S_OK;
  }
  int parameter = 0, lo = 0, hi = 0;
  const uint8_t* index = ValueByte(h, Value::kFreq, &parameter, &lo, &hi);
  if (!index) return -1;
  *frequency = FrequencyFromIndex(*index);
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  const int h = HandleOf(handle);
  int parameter = 0, lo = 0, hi = 0;
  const uint8_t* index = gain ? ValueByte(h, Value::kGain, &parameter, &lo, &hi) : nullptr;
  // A null index also covers the edge handles, which have no gain. Only after this test may
  // IsGraphic be called: handle 62 would index a third equalizer.
  if (!index) return -1;
  *gain = IsGraphic(h) ? GraphicGainFromIndex(*index) : ParametricGainFromIndex(*index);
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const int h = HandleOf(handle);
  int parameter = 0, lo = 0, hi = 0;
  const uint8_t* index = bandwidth ? ValueByte(h, Value::kBandwidth, &parameter, &lo, &hi) : nullptr;
  // Past this point the handle is a band. A graphic equalizer stores a Q, which is turned into
  // octaves because that is the unit the parametric bands answer in.
  if (!index) return -1;
  *bandwidth = IsGraphic(h) ? OctavesOfQ(GraphicQFromIndex(*index)) : BandwidthFromIndex(*index);
  return S_OK;
}

// Callers change the model before they call this, so -1 means only that nothing was queued, not
// that the value stayed as it was.
int CMyeq::QueueIfLive(int parameter) {
  if (RefuseChange(kParameterWrite) || m_local) return -1;
  QueueWrite(parameter);
  return S_OK;
}

// An index outside the range is clamped, not refused. The byte must be set before queueing,
// because the queued command names only the parameter and the value is read from the model when it
// is sent.
int CMyeq::SetIndex(int handle, Value which, int index) {
  int parameter = 0, lo = 0, hi = 0;
  uint8_t* byte = ValueByte(handle, which, &parameter, &lo, &hi);
  if (!byte) return -1;
  *byte = static_cast<uint8_t>(std::clamp(index, lo, hi));
  return QueueIfLive(parameter);
}

// A step at the end of the range leaves the byte as it is but still queues the write. Negative
// handles get null from ValueByte and never reach IsGraphic.
int CMyeq::StepIndex(int handle, Value which, bool up) {
  int parameter = 0, lo = 0, hi = 0;
  uint8_t* byte = ValueByte(handle, which, &parameter, &lo, &hi);
  if (!byte) return -1;
  if (which == Value::kBandwidth && handle < kHighPassA && IsGraphic(handle)) {
    // The graphic bands' Q: up is the widest, down the narrowest.
    *byte = static_cast<uint8_t>(up ? kQLow : kQTop);
  } else {
    *byte = static_cast<uint8_t>(std::clamp(Held(*byte, lo, hi) + (up ? 1 : -1), lo, hi));
  }
  return QueueIfLive(parameter);
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  if (h >= 0 && h < kHighPassA && IsGraphic(h)) return -1;
  return SetIndex(h, Value::kFreq, FrequencyToIndex(frequency));
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  // Edges are turned away here and not left to ValueByte, because IsGraphic is evaluated for the
  // conversion before SetIndex runs.
  if (h < 0 || h >= kHighPassA) return -1;
  return SetIndex(h, Value::kGain, IsGraphic(h) ? GraphicGainToIndex(gain) : ParametricGainToIndex(gain));
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= kHighPassA) return -1;
  // The reverse of GetBandwidth: octaves become a Q index for a graphic equalizer and a bandwidth
  // index for a parametric one.
  return SetIndex(h, Value::kBandwidth,
                  IsGraphic(h) ? GraphicQToIndex(QOfOctaves(bandwidth)) : BandwidthToIndex(bandwidth));
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return StepIndex(HandleOf(handle), Value::kFreq, up != 0); }
HRESULT CMyeq::StepGain(LONG handle, LONG up) { return StepIndex(HandleOf(handle), Value::kGain, up != 0); }
HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  return StepIndex(HandleOf(handle), Value::kBandwidth, up != 0);
}

int CMyeq::StepFrequencyIndex(int handle, bool up) {
  // Two negative handles stand for the split frequencies of the compressors: kSplitB gives -1 + 2
  // = 1, compressor B. Its parameter 175 is 156 + 19, the same distance between compressors as in
  // BandByte.
  if (handle == kSplitA || handle == kSplitB) {
    const int c = handle - kSplitA;
    uint8_t& v = m_model.comp[c].splitFreq;
    v = static_cast<uint8_t>(std::clamp(Held(v, kSplitLow, kSplitTop) + (up ? 1 : -1), kSplitLow, kSplitTop));
    return QueueIfLive(c == 0 ? 156 : 175);
  }
  return StepIndex(handle, Value::kFreq, up);
}

int CMyeq::StepSlope(int handle, bool up) {
  if (handle < kHighPassA || handle > kLowPassB) return -1;
  const bool high = handle <= kHighPassB;
  const int c = high ? handle - kHighPassA : handle - kLowPassA;
  uint8_t& slope = high ? m_model.highPass[c].slope : m_model.lowPass[c].slope;
  if (up && slope == 0) slope = 1;
  else if (!up && slope != 0) --slope;
  // Each slope parameter directly follows the frequency parameter of its filter: 134 and 135 for
  // high pass A, 137 and 138 for low pass B.
  return QueueIfLive(high ? (c == 0 ? 135 : 141) : (c == 0 ? 132 : 138));
}

int CMyeq::StepDelay(int channel, bool up) {
  if (channel < 0 || channel >= kChannels) return -1;
  uint32_t& samples = m_model.delay[channel].samples;
  // A count above the maximum is cut back first, so that a step down starts from the maximum. The
  // count is unsigned, so the test for zero below keeps a step down from wrapping to a huge delay.
  samples = std::min(samples, kMaxDelaySamples);
  if (up && samples < kMaxDelaySamples) ++samples;
  else if (!up && samples > 0) --samples;
  return QueueIfLive(channel == 0 ? 145 : 149);
}

// Selectors 0 and 1 are the input gains (142, 143), 2 and 3 the output gains (191, 193), and -4 to
// -1 the compressor columns 0 to 3. Selector -2 is column 2, the low band of B, with parameter 152
// + 19 + 5 + 6 = 182. The same -2 means a split frequency in StepFrequencyIndex, so the two
// numberings must not be mixed.
int CMyeq::StepLevel(int selector, bool up) {
  uint8_t* level = nullptr;
  int parameter = 0;
  if (selector == 0 || selector == 1) level = &m_model.inputGain[selector], parameter = 142 + selector;
  else if (selector == 2 || selector == 3) level = &m_model.outputGain[selector - 2], parameter = 191 + 2 * (selector - 2);
  else if (selector >= -4 && selector <= -1) level = BandByte(selector + 4, kCompGain, &parameter);
  if (!level) return -1;
  *level = static_cast<uint8_t>(std::clamp(Held(*level, 0, kLevelTop) + (up ? 1 : -1), 0, kLevelTop));
  return QueueIfLive(parameter);
}

// Columns run A low, A high, B low, B high. The field serves twice, as index into the band's bytes
// and through WireOffset as parameter offset, as the two orders are kept apart. The threshold of
// column 3 is 152 + 19 + 5 + 7 + 3 = 186.
uint8_t* CMyeq::BandByte(int column, BandField field, int* parameter) {
  if (column < 0 || column > 3) return nullptr;
  const int c = column / 2, band = column % 2;
  *parameter = 152 + 19 * c + 5 + 7 * band + WireOffset(field);
  return &m_model.comp[c].band[band][field];
}

// Common step of the compressor values: one index up or down within lo to hi, then a write of that
// one parameter.
int CMyeq::StepBand(int column, BandField field, int lo, int hi, bool up) {
  int parameter = 0;
  uint8_t* v = BandByte(column, field, &parameter);
  if (!v) return -1;
  *v = static_cast<uint8_t>(std::clamp(Held(*v, lo, hi) + (up ? 1 : -1), lo, hi));
  return QueueIfLive(parameter);
}

int CMyeq::StepThreshold(int column, bool up) { return StepBand(column, kThreshold, kThresholdLow, kThresholdTop, up); }
int CMyeq::StepRatio(int column, bool up) { return StepBand(column, kRatio, 0, kRatioTop, up); }
// The knee steps towards "Hard" when the flag is set.
int CMyeq::StepKnee(int column, bool up) { return StepBand(column, kKnee, 0, 2, !up); }
int CMyeq::StepAttack(int column, bool up) { return StepBand(column, kAttack, kAttackLow, kAttackTop, up); }
int CMyeq::StepRelease(int column, bool up) { return StepBand(column, kRelease, kReleaseLow, kReleaseTop, up); }

// Returns 1 when the gain was flattened and, if asked for, queued. A 0 can mean that the handle
// has no gain, or that the model was flattened but the write was not queued; FlattenFilter then
// reports -1 although the gain is already flat.
int CMyeq::ZeroFilterGain(int handle, bool send) {
  if (handle < 0 || handle >= kHighPassA) return 0;
  const int b = handle / kHandlesPerEq, k = handle % kHandlesPerEq;
  EqBlock& e = m_model.eq[b];
  if (e.graphic) e.graphicGain[k] = kGraphicGainFlat;
  else if (k < kParametricBands) e.gain[k] = kParametricGainFlat;
  else return 0;
  // Done before the sending, so that it also happens when the write is refused.
  UpdateModified();
  if (send && SendFilterParams(handle) != S_OK) return 0;
  return 1;
}

HRESULT CMyeq::FlattenFilter(LONG handle) { return ZeroFilterGain(HandleOf(handle), true) == 1 ? S_OK : -1; }

HRESULT CMyeq::SendFilter(LONG handle) { return SendFilterParams(HandleOf(handle)); }

int CMyeq::SendFilterParams(int h) {
  if (h < 0 || h > kLowPassB || RefuseChange(kParameterWrite) || m_local) return -1;
  if (h < kHighPassA) {
    const int b = h / kHandlesPerEq, k = h % kHandlesPerEq;
    // For a graphic band only the gain is its own: the frequency is fixed and the Q belongs to the
    // whole equalizer.
    if (IsGraphic(h)) {
      QueueWrite(4 + 65 * b + k);
      return S_OK;
    }
    if (k >= kParametricBands) return -1;
    // Frequency, bandwidth and gain of the band; handle 33 queues 102, 112 and 122.
    QueueWrite(35 + 65 * b + k);
    QueueWrite(45 + 65 * b + k);
    QueueWrite(55 + 65 * b + k);
    return S_OK;
  }
  // The rows follow the handles from kHighPassA on, frequency before slope: handle 64, low pass A,
  // is row 2 with 131 and 132.
  static const int kCutParameters[4][2] = {{134, 135}, {140, 141}, {131, 132}, {137, 138}};
  QueueWrite(kCutParameters[h - kHighPassA][0]);
  QueueWrite(kCutParameters[h - kHighPassA][1]);
  return S_OK;
}

// Only equalizers routed to the current output are flattened. Both sets of gains are cleared
// whatever the mode, so the equalizer is also flat after a change between graphic and parametric.
HRESULT CMyeq::FlattenAll() {
  for (EqBlock& e : m_model.eq) {
    if (!Routed(e.route)) continue;
    std::fill(std::begin(e.gain), std::end(e.gain), static_cast<uint8_t>(kParametricGainFlat));
    std::fill(std::begin(e.graphicGain), std::end(e.graphicGain), static_cast<uint8_t>(kGraphicGainFlat));
  }
  SpreadFlatFilters();
  return S_OK;
}

// Parametric bands with no gain are spread over the frequency table at indices 7, 16, 25 and so
// on; bands with a gain keep their place. After FlattenAll every parametric band of the routed
// equalizers is therefore moved.
void CMyeq::SpreadFlatFilters() {
  int last = -1;
  for (int b = 0; b < kChannels; ++b) {
    EqBlock& e = m_model.eq[b];
    if (!Routed(e.route)) continue;
    for (int k = 0; k < kParametricBands; ++k)
      if (e.gain[k] == kParametricGainFlat) e.freq[k] = static_cast<uint8_t>(9 * k + 7);
    last = b;
  }
  // The first write names the first band frequency of the last routed equalizer, 100 = 35 + 65 for
  // B, otherwise 35. The whole image follows because several bands may have moved, and only if the
  // first write could be queued.
  if (QueueIfLive(last == 1 ? 100 : 35) == S_OK) QueueWrite(kWholeImage);
}
