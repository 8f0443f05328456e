// The filters of the current EQ channel as the host sees them: lists, values,
// edits and steps of bands, bells, shelves and the two edges, their type codes
// and the shelves' response curves.
#include <handle_list.h>

#include "CMyeq.h"

#include "shelf_response.h"
#include "value_tables.h"

using namespace ashly;

namespace {

// The top bit of a type code marks a filter that is switched out; the lower bits keep the type. A
// bell of type 0x10000 that is out is reported as 0x80010000.
constexpr DWORD kSwitchedOut = 0x80000000u;

}  // namespace

// Hands out the handles of bands, or of bells and shelves; the edges have lists of their own. An
// unknown model gives an empty list.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  m_filterList.clear();
  if (m_channel.model == kModelGraphic) {
    for (int b = 0; b < kBands; ++b) m_filterList.push_back(static_cast<EqFilterHandle>(b));
  } else if (m_channel.model == kModelParametric) {
    // By ascending frequency; of equal frequencies the later handle first.
    std::vector<EqFilterHandle> left;
    for (int h = 0; h <= kLowShelf; ++h) left.push_back(static_cast<EqFilterHandle>(h));
    while (!left.empty()) {
      size_t best = 0;
      float bestHz = 0;
      for (size_t i = 0; i < left.size(); ++i) {
        float hz = 0;
        GetFreq(&hz, left[i]);
        // The "or equal" lets a later handle win a tie. With handles 0, 1, 2 at 500, 100 and 100
        // Hz the passes pick 2, then 1, then 0.
        if (i == 0 || hz <= bestHz) {
          best = i;
          bestHz = hz;
        }
      }
      m_filterList.push_back(left[best]);
      // Erasing keeps the remaining handles in ascending order, on which the tie rule of the next
      // pass depends.
      left.erase(left.begin() + static_cast<long>(best));
    }
  }
  return plugin::HandOutList(m_filterList, handles, count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  m_edgeList.clear();
  if (m_channel.model == kModelGraphic || m_channel.model == kModelParametric) {
    const int highPass = HighPassHandle(m_channel.model), lowPass = LowPassHandle(m_channel.model);
    // Frequency index 0 means that an edge is off, and an edge that is off is not listed.
    if (m_channel.FreqIndex(highPass) != 0) m_edgeList.push_back(static_cast<EqFilterHandle>(highPass));
    if (m_channel.FreqIndex(lowPass) != 0) m_edgeList.push_back(static_cast<EqFilterHandle>(lowPass));
  }
  return plugin::HandOutList(m_edgeList, handles, count);
}

// Uses the same member list as GetLowerEdge, so a call to either replaces what the other left
// there.
HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  m_oneEdge.clear();
  if (m_channel.model == kModelGraphic || m_channel.model == kModelParametric) {
    const int lowPass = LowPassHandle(m_channel.model);
    if (m_channel.FreqIndex(lowPass) != 0) m_oneEdge.push_back(static_cast<EqFilterHandle>(lowPass));
  }
  return plugin::HandOutList(m_oneEdge, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  m_oneEdge.clear();
  if (m_channel.model == kModelGraphic || m_channel.model == kModelParametric) {
    const int highPass = HighPassHandle(m_channel.model);
    if (m_channel.FreqIndex(highPass) != 0) m_oneEdge.push_back(static_cast<EqFilterHandle>(highPass));
  }
  return plugin::HandOutList(m_oneEdge, handles, count);
}

// The index that stands for 0 dB differs between bands, bells and shelves, hence the separate
// constants. Edges have no gain to flatten and return -1 unchanged. Otherwise the record is
// flattened even if the result reports that nothing was sent.
HRESULT CMyeq::FlattenFilter(LONG handle) {
  switch (ElementOf(handle)) {
  case Element::Band: m_channel.SetGainIndex(HandleOf(handle), kGraphicGainZero); break;
  case Element::Bell: m_channel.SetGainIndex(HandleOf(handle), kBellGainZero); break;
  case Element::LowShelf:
  case Element::HighShelf: m_channel.SetGainIndex(HandleOf(handle), kShelfGainZero); break;
  default: return -1;
  }
  UpdateModified();
  return SendFilter(handle);
}

HRESULT CMyeq::FlattenAll() {
  // The model is kept across SetDefaults because it decides how the record is laid out and which
  // message SendWholeEq sends.
  const int model = m_channel.model;
  m_channel.SetDefaults();
  m_channel.model = model;
  SendWholeEq();
  return S_OK;
}

// Sends one element's current values from the record, so callers change the record first. Bands,
// shelves and edges go as controller messages, a bell as a single long message.
HRESULT CMyeq::SendFilter(LONG handle) {
  const Element element = ElementOf(handle);
  // WriteAllowed comes last so that it is not asked when there is nothing to write.
  if (m_local || element == Element::None || !WriteAllowed()) return -1;
  UpdateModified();
  const int h = HandleOf(handle);
  const Layout& layout = LayoutOf(m_channel.model);
  int sent = 0;
  switch (element) {
  case Element::HighPass: sent = SendSetting(&Controllers::highPass, layout.highPass); break;
  case Element::LowPass: sent = SendSetting(&Controllers::lowPass, layout.lowPass); break;
  // A band's handle doubles as its controller number. The mask keeps the gain index within the
  // seven bits of a MIDI data byte.
  case Element::Band: sent = SendCC(static_cast<uint8_t>(h), static_cast<uint8_t>(m_channel.GainIndex(h) & 0x7F)); break;
  case Element::LowShelf:
  case Element::HighShelf: {
    const bool low = element == Element::LowShelf;
    sent = SendCC(low ? kCcLowShelfFreq : kCcHighShelfFreq, static_cast<uint8_t>(m_channel.FreqIndex(h) & 0x7F));
    // A shelf needs two messages. The gain goes only after the frequency was sent, and success
    // means that both went.
    if (sent) sent = SendCC(low ? kCcLowShelfGain : kCcHighShelfGain, static_cast<uint8_t>(m_channel.GainIndex(h)));
    break;
  }
  case Element::Bell: sent = SendLong(m_filterBlock, FilterMessage(m_channel, MidiChannel(), h)) ? 1 : 0; break;
  default: break;
  }
  return sent ? S_OK : -1;
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  const Element element = ElementOf(handle);
  if (!frequency || element == Element::None) return -1;
  // A band's frequency follows from its handle alone; the other elements look up the index held in
  // the record.
  const int h = HandleOf(handle);
  *frequency = element == Element::Band ? BandFreq(h) : IndexToFreq(element, m_channel.FreqIndex(h));
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  const Element element = ElementOf(handle);
  if (!gain || element == Element::None) return -1;
  // Edges hold no gain in the record, so a fixed value is reported for them.
  if (element == Element::HighPass || element == Element::LowPass) {
    *gain = -24.0f;
  } else {
    *gain = IndexToGain(element, m_channel.GainIndex(HandleOf(handle)));
  }
  return S_OK;
}

// Only a bell has a bandwidth in the record. Bands and edges answer with constants, shelves with
// -1.
HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const Element element = ElementOf(handle);
  if (!bandwidth) return -1;
  switch (element) {
  case Element::Band: *bandwidth = 0.33f; return S_OK;
  case Element::Bell: *bandwidth = Bandwidth(m_channel.BandwidthIndex(HandleOf(handle))); return S_OK;
  case Element::HighPass:
  case Element::LowPass: *bandwidth = -1237.0f; return S_OK;
  default: return -1;
  }
}

// An edge's new index, kept at least nine steps from the other edge.
int CMyeq::SetEdgeIndex(int handle, float hz) {
  const int highPassHandle = HighPassHandle(m_channel.model), lowPassHandle = LowPassHandle(m_channel.model);
  const int highPass = m_channel.FreqIndex(highPassHandle), lowPass = m_channel.FreqIndex(lowPassHandle);
  if (handle == lowPassHandle) {
    int index = FreqToIndex(Element::LowPass, hz);
    // Index 0 is off and is exempt from both limits. With the high pass at 40, a wanted 45 becomes
    // 49. The lower limit that follows can only raise the index further, so it cannot break the
    // gap.
    if (index != 0 && index < highPass + kEdgeGap) index = highPass + kEdgeGap;
    if (index != 0 && index < kLowPassLo) index = kLowPassLo;
    m_channel.SetFreqIndex(handle, index);
  } else {
    int index = FreqToIndex(Element::HighPass, hz);
    // The mirrored case moves the high pass down: with the low pass at 60, a wanted 55 becomes 51.
    // The upper limit after it only lowers the index, which keeps the gap. A low pass that is off
    // sets no limit.
    if (lowPass != 0 && lowPass < index + kEdgeGap) index = lowPass - kEdgeGap;
    if (index > kHighPassHi) index = kHighPassHi;
    m_channel.SetFreqIndex(handle, index);
  }
  return SendFilter(handle);
}

// Bands are refused because their frequencies are fixed. Edges take the way through SetEdgeIndex,
// which keeps them apart.
HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const Element element = ElementOf(handle);
  const int h = HandleOf(handle);
  switch (element) {
  case Element::HighPass:
  case Element::LowPass: return SetEdgeIndex(h, frequency);
  case Element::Bell:
  case Element::LowShelf:
  case Element::HighShelf: m_channel.SetFreqIndex(h, FreqToIndex(element, frequency)); return SendFilter(handle);
  default: return -1;
  }
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const Element element = ElementOf(handle);
  if (element == Element::None || element == Element::HighPass || element == Element::LowPass) return -1;
  m_channel.SetGainIndex(HandleOf(handle), GainToIndex(element, gain));
  // The result of sending is dropped: S_OK says that the record took the gain, not that the unit
  // received it. SetBandwidth does the same.
  SendFilter(handle);
  return S_OK;
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  if (ElementOf(handle) != Element::Bell) return -1;
  m_channel.SetBandwidthIndex(HandleOf(handle), BandwidthToIndex(bandwidth));
  SendFilter(handle);
  return S_OK;
}

// The host's steps cannot switch an edge off, but they can bring one back that is off.
HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return StepFreqIndex(HandleOf(handle), up != 0, false); }

// An edge's "off" lies just beyond its outer end: above the highest low pass index and below the
// lowest high pass index. Stepping outwards from that end reaches 0 only with edgeOffAllowed;
// stepping inwards from 0 returns to that end.
int CMyeq::StepFreqIndex(int handle, bool up, bool edgeOffAllowed) {
  const Element element = ashly::ElementOf(m_channel.model, handle);
  const int highPassHandle = HighPassHandle(m_channel.model), lowPassHandle = LowPassHandle(m_channel.model);
  const int index = m_channel.FreqIndex(handle);
  int next = index;
  switch (element) {
  case Element::LowPass:
    if (up) {
      if (index == kLowPassHi && edgeOffAllowed) next = 0;
      else if (index != 0 && index < kLowPassHi) next = index + 1;
    } else {
      // Apart from the return from off, a step down must leave the gap intact: with the high pass
      // at 30 the low pass goes from 40 to 39 and then stays, unless its own lower limit stops it
      // earlier.
      if (index == 0) next = kLowPassHi;
      else if (index > kLowPassLo && index > m_channel.FreqIndex(highPassHandle) + kEdgeGap) next = index - 1;
    }
    break;
  case Element::HighPass: {
    const int lowPass = m_channel.FreqIndex(lowPassHandle);
    if (up) {
      if (index == 0) {
        // A low pass at its lowest index keeps the high pass from being switched on.
        if (lowPass != kLowPassLo) next = kHighPassLo;
      } else if (index <= kHighPassHi - 1 && !(lowPass != 0 && lowPass <= index + kEdgeGap)) {
        // With the low pass at 50, index 40 still moves to 41, but 41 stays because 41 plus the
        // gap of nine already reaches 50.
        next = index + 1;
      }
    } else {
      if (index == kHighPassLo && edgeOffAllowed) next = 0;
      else if (index > kHighPassLo) next = index - 1;
    }
    break;
  }
  case Element::LowShelf:
  case Element::HighShelf:
    next = up ? (index < kShelfFreqHi ? index + 1 : index) : (index > 0 ? index - 1 : index);
    break;
  case Element::Bell: next = up ? (index < kBellFreqHi ? index + 1 : index) : (index > 0 ? index - 1 : index); break;
  default: return -1;
  }
  // At a limit next equals index; the unchanged value is still written and sent, and the step
  // counts as done.
  m_channel.SetFreqIndex(handle, next);
  SendFilter(handle);
  return S_OK;
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  const Element element = ElementOf(handle);
  const int h = HandleOf(handle);
  int lo = 0, hi = kParamGainHi, step = 1;
  if (element == Element::Band) {
    lo = kGraphicGainLo;
    hi = kGraphicGainHi;
    // Bands move two indexes at a time, bells and shelves one.
    step = 2;
  } else if (element != Element::Bell && element != Element::LowShelf && element != Element::HighShelf) {
    return -1;
  }
  const int index = m_channel.GainIndex(h);
  const int next = index + (up ? step : -step);
  // A step that would leave the range is dropped, not cut to the limit: a band one index below its
  // upper limit stays there on a step up. The current value is sent all the same.
  if (next >= lo && next <= hi) m_channel.SetGainIndex(h, next);
  return SendFilter(handle);
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  if (ElementOf(handle) != Element::Bell) return -1;
  const int h = HandleOf(handle);
  const int index = m_channel.BandwidthIndex(h);
  if (up && index < kBandwidthHi + 1) m_channel.SetBandwidthIndex(h, index + 1);
  if (!up && index > 0) m_channel.SetBandwidthIndex(h, index - 1);
  SendFilter(handle);
  return S_OK;
}

HRESULT CMyeq::GetFilterType(DWORD* type, LONG handle) {
  const Element element = ElementOf(handle);
  if (!type || element == Element::None) return -1;
  const int h = HandleOf(handle);
  DWORD code = 0;
  bool in = true;
  switch (element) {
  case Element::HighPass:
  case Element::LowPass:
    // The two edges have different codes but share one switch, so they are always reported in or
    // out together.
    code = element == Element::HighPass ? 0x110004 : 0x210004;
    in = m_channel.Switch(kFiltersIn);
    break;
  case Element::Band:
  case Element::Bell:
    // A band is in when the common EQ switch is in; a bell needs its own switch as well.
    code = 0x10000;
    in = m_channel.Switch(kEqIn) && (element == Element::Band || m_channel.ElementIn(h));
    break;
  case Element::HighShelf:
  case Element::LowShelf:
    // The low digit tells the slope, 2 for steep and 1 otherwise. A steep high shelf that is in
    // gives 0x20002, a gentle low shelf that is out gives 0x80040001.
    code = (element == Element::HighShelf ? 0x20000 : 0x40000) + (m_channel.ShelfSteep(h) ? 2 : 1);
    in = m_channel.ElementIn(h);
    break;
  default: break;
  }
  *type = code | (in ? 0 : kSwitchedOut);
  return S_OK;
}

// The bandwidth is ignored. The caller supplies the array behind result, with room for count
// values.
HRESULT CMyeq::ComputeResponse(double f0, double gain, double, DWORD type, LONG count, const double* hz,
                               double** result) {
  // Tested before the pointers, so an empty request succeeds even with null arguments.
  if (count <= 0) return S_OK;
  if (!hz || !result || !*result) return -1;
  return ShelfResponse(f0, gain, type, count, hz, *result) ? S_OK : -1;
}
