// The filter and edge slots: lists for the host, values in Hz, dB and
// octaves, and every edit made in table indexes, moved with its stereo-linked
// partner and sent as parameter messages.
#include <algorithm>
#include <cstring>
#include <utility>

#include <handle_list.h>

#include "CMyeq.h"
#include "value_tables.h"

using namespace dms;

namespace {

// What GetBandwidth reports for an edge, which has no width of its own. Being negative, it can't
// be confused with a width in octaves.
constexpr float kEdgeBandwidth = -1237.0f;

// The handle is kept in a member of the caller so that the returned pointer outlives the call. A
// value of -1 means no handle and gives a null pointer with count 0; either output pointer may be
// null.
HRESULT OneHandle(EqFilterHandle* slot, EqFilterHandle value, EqFilterHandle** handles, DWORD* count) {
  *slot = value;
  if (handles) *handles = value == -1 ? nullptr : slot;
  if (count) *count = value == -1 ? 0 : 1;
  return S_OK;
}

}  // namespace

bool CMyeq::EdgeOn(int output, bool upper) const {
  // The sign test must come first: an input channel has a negative output index, which must not
  // reach Output().
  return output >= 0 && m_model.EdgeOn(m_model.Output(output)[upper ? L().out.upperFreq : L().out.lowerFreq]);
}

// Each output owns two consecutive handles. With six outputs there are twelve, and the one at
// offset 5 belongs to output 2.
bool CMyeq::IsEdgeHandle(int h) const { return h >= kFirstEdgeHandle && h < kFirstEdgeHandle + 2 * L().outputs; }

float CMyeq::FreqOf(int index) const { return IndexToFreq(index, L().freqHi); }

void CMyeq::FillFilterList(int minorDevice, std::vector<EqFilterHandle>* list) const {
  list->clear();
  // A channel without a partner passes -1 here and gets an empty list.
  if (minorDevice < 0) return;
  // A handle is the index of the filter's record in the model, so it holds just as long as the
  // records keep their places.
  for (int i : m_model.FiltersOf(L().ChannelCode(minorDevice))) list->push_back(static_cast<EqFilterHandle>(i));
  // Selection sort by frequency; of equal frequencies the first met stays first.
  for (size_t pos = 0; pos < list->size(); ++pos) {
    // Starts above any audio frequency so that the first entry looked at is taken. For 500, 100,
    // 200 Hz the first pass swaps to 100, 500, 200 and the second to 100, 200, 500.
    float lowest = 100000.0f;
    size_t at = pos;
    for (size_t j = pos; j < list->size(); ++j) {
      const float f = FreqOf(m_model.Filter((*list)[j])[L().filter.freq]);
      if (f < lowest) {
        lowest = f;
        at = j;
      }
    }
    std::swap((*list)[pos], (*list)[at]);
  }
}

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  FillFilterList(m_minorDevice, &m_filterList);
  return plugin::HandOutList(m_filterList, handles, count);
}

HRESULT CMyeq::GetLinkedFilters(EqFilterHandle** handles, DWORD* count) {
  FillFilterList(m_partner, &m_linkedFilterList);
  return plugin::HandOutList(m_linkedFilterList, handles, count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  m_edgeList.clear();
  // An edge that is switched off is left out although it has a handle. On an input channel the
  // index is negative, both tests fail and the list is empty.
  const int out = CurrentOutput();
  if (EdgeOn(out, false)) m_edgeList.push_back(m_edges[0]);
  if (EdgeOn(out, true)) m_edgeList.push_back(m_edges[1]);
  return plugin::HandOutList(m_edgeList, handles, count);
}

HRESULT CMyeq::GetLinkedEdges(EqFilterHandle** handles, DWORD* count) {
  m_linkedEdgeList.clear();
  // The lower handle stands for the pair: if it is -1 there is no linked output to ask about.
  if (m_linkedEdges[0] != -1) {
    if (EdgeOn(PartnerOutput(), false)) m_linkedEdgeList.push_back(m_linkedEdges[0]);
    if (EdgeOn(PartnerOutput(), true)) m_linkedEdgeList.push_back(m_linkedEdges[1]);
  }
  return plugin::HandOutList(m_linkedEdgeList, handles, count);
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  // The pointer aims at m_edgeOne, which GetLowerEdge uses too, so the handle has to be read
  // before the other slot is called.
  return OneHandle(&m_edgeOne, EdgeOn(CurrentOutput(), true) ? m_edges[1] : -1, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  return OneHandle(&m_edgeOne, EdgeOn(CurrentOutput(), false) ? m_edges[0] : -1, handles, count);
}

HRESULT CMyeq::GetLinkedUpperEdge(EqFilterHandle** handles, DWORD* count) {
  const bool on = m_linkedEdges[1] != -1 && EdgeOn(PartnerOutput(), true);
  return OneHandle(&m_linkedEdgeOne, on ? m_linkedEdges[1] : -1, handles, count);
}

HRESULT CMyeq::GetLinkedLowerEdge(EqFilterHandle** handles, DWORD* count) {
  const bool on = m_linkedEdges[0] != -1 && EdgeOn(PartnerOutput(), false);
  return OneHandle(&m_linkedEdgeOne, on ? m_linkedEdges[0] : -1, handles, count);
}

// Both stored handles are -1 until a channel with edges sets them; without the first test a handle
// of -1 would match them.
bool CMyeq::IsEdgeOfThisChannel(int handle) const { return handle != -1 && (handle == m_edges[0] || handle == m_edges[1]); }

bool CMyeq::IsLinkedEdge(int handle) const {
  return handle != -1 && (handle == m_linkedEdges[0] || handle == m_linkedEdges[1]);
}

// The lowest bit of the handle picks the upper or lower edge and the output is passed separately.
// A handle of this channel can therefore address the same edge of the partner output, which
// SendWithPartner and ChangeValue rely on.
const uint8_t* CMyeq::EdgeByte(int output, int handle, bool shape) const {
  const bool upper = handle & 1;
  const auto& out = L().out;
  return m_model.Output(output) + (upper ? (shape ? out.upperShape : out.upperFreq) : (shape ? out.lowerShape : out.lowerFreq));
}

uint8_t* CMyeq::EdgeByte(int output, int handle, bool shape) {
  // Adding const selects the overload above, so the offsets are chosen in one place. Casting it
  // away again is legal because this object is not const.
  return const_cast<uint8_t*>(std::as_const(*this).EdgeByte(output, handle, shape));
}

HRESULT CMyeq::GetFreq(float* frequency, LONG argument) {
  const int h = HandleOf(argument);
  if (!frequency) return -1;
  if (h >= 0 && h < m_model.filterCount) {
    *frequency = FreqOf(m_model.Filter(h)[L().filter.freq]);
    return S_OK;
  }
  // The output is worked out from the handle and not from the open channel, so the partner's edges
  // read their own record: offset 3 gives output 1.
  if (IsEdgeOfThisChannel(h) || IsLinkedEdge(h)) {
    *frequency = FreqOf(*EdgeByte((h - kFirstEdgeHandle) / 2, h, false));
    return S_OK;
  }
  return -1;
}

HRESULT CMyeq::GetGain(float* gain, LONG argument) {
  const int h = HandleOf(argument);
  // Edges have no gain, so their handles are refused here, unlike in GetFreq and GetBandwidth.
  if (!gain || h < 0 || h >= m_model.filterCount) return -1;
  *gain = L().gain.Value(m_model.Filter(h)[L().filter.gain]);
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG argument) {
  const int h = HandleOf(argument);
  if (!bandwidth) return -1;
  if (h >= 0 && h < m_model.filterCount) {
    *bandwidth = IndexToBandwidth(m_model.Filter(h)[L().filter.bandwidth]);
    return S_OK;
  }
  if (IsEdgeOfThisChannel(h) || IsLinkedEdge(h)) {
    *bandwidth = kEdgeBandwidth;
    return S_OK;
  }
  return -1;
}

HRESULT CMyeq::GetFilterType(DWORD* typeCode, LONG argument) {
  const int h = HandleOf(argument);
  if (!typeCode) return -1;
  if (h >= 0 && h < m_model.filterCount) {
    // The last digit is 1 for the two 6 types and 2 for the two 12 types. Any other type, kBell
    // included, is reported as 0x10000.
    switch (m_model.Filter(h)[L().filter.type]) {
      case kLow6: *typeCode = 0x40001; break;
      case kLow12: *typeCode = 0x40002; break;
      case kHigh6: *typeCode = 0x20001; break;
      case kHigh12: *typeCode = 0x20002; break;
      default: *typeCode = 0x10000; break;
    }
    return S_OK;
  }
  const int out = CurrentOutput();
  if (out >= 0 && (IsEdgeOfThisChannel(h) || IsLinkedEdge(h))) {
    // Linked outputs carry the same shapes: this channel's record speaks for both.
    const uint8_t shape = *EdgeByte(out, h, true);
    *typeCode = ((h & 1) ? 0x200000u : 0x100000u) | L().shape[shape < L().shapes ? shape : 0].bits;
    return S_OK;
  }
  return -1;
}

void CMyeq::SendFilterParameter(int record, int number, int index) {
  // The channel code is taken from the record itself, so a partner filter is addressed on its own
  // channel without the caller having to say so.
  const uint8_t code = m_model.Filter(record)[L().filter.channel];
  // The filter's ordinal goes in the upper byte and the table index in the lower: ordinal 2 with
  // index 40 is sent as 552.
  SendParam(number, code, static_cast<uint32_t>(m_model.FilterOrdinal(record) * 256 + index));
}

// Sends one field of a filter record (offset) or of this channel's edge
// (shape or frequency) as parameter number, and the same for its linked partner.
void CMyeq::SendWithPartner(int h, int number, int offset, bool shape) {
  // A filter uses offset and ignores shape; an edge uses shape and ignores offset.
  if (h >= 0 && h < m_model.filterCount) {
    SendFilterParameter(h, number, m_model.Filter(h)[offset]);
    // PartnerFilter gives back the handle itself when there is no other record. The partner is
    // sent just when the program link is on and bit 0 of this filter's linked byte is set as well.
    const int partner = m_model.PartnerFilter(h);
    if (m_model.LinkOn() && (m_model.Filter(h)[L().filter.linked] & 1) && partner != h)
      SendFilterParameter(partner, number, m_model.Filter(partner)[offset]);
    return;
  }
  const int out = CurrentOutput();
  // Handles of other outputs, and any edge on an input channel, are dropped without a message.
  if (out < 0 || !IsEdgeOfThisChannel(h)) return;
  SendParam(number, L().ChannelCode(m_minorDevice), *EdgeByte(out, h, shape));
  if (PartnerOutput() >= 0) SendParam(number, L().ChannelCode(m_partner), *EdgeByte(PartnerOutput(), h, shape));
}

int CMyeq::FieldOf(Value which) const {
  return which == Value::kFreq ? L().filter.freq : which == Value::kGain ? L().filter.gain : L().filter.bandwidth;
}

void CMyeq::SendElement(int h, Value which, bool commit) {
  const bool filter = h >= 0 && h < m_model.filterCount;
  const int base = CurrentOutput() < 0 ? L().inputFilterParameter : L().outputFilterParameter;
  // The order of Value is part of the protocol here: frequency is base + 1, gain base + 2 and
  // bandwidth base + 3, while base itself is the type that SendType sends. Reordering the enum
  // would send values under the wrong numbers.
  const int number = filter ? base + 1 + static_cast<int>(which) : ((h & 1) ? L().upperFreqParameter : L().lowerFreqParameter);
  SendWithPartner(h, number, FieldOf(which), false);
  if (filter && commit) Commit();
}

void CMyeq::SendType(int h) {
  const bool filter = h >= 0 && h < m_model.filterCount;
  const int base = CurrentOutput() < 0 ? L().inputFilterParameter : L().outputFilterParameter;
  const int number = filter ? base : ((h & 1) ? L().upperShapeParameter : L().lowerShapeParameter);
  SendWithPartner(h, number, L().filter.type, true);
}

// Sends parameter 154 for this channel and its linked partner. Gain edits end with it through
// SendElement, and FlattenAll calls it once after all its filters.
void CMyeq::Commit() {
  SendParam(154, L().ChannelCode(m_minorDevice), 0);
  if (m_model.LinkOn() && m_partner >= 0) SendParam(154, L().ChannelCode(m_partner), 0);
  m_pollTimer = 250;
}

HRESULT CMyeq::SendFilter(LONG argument) {
  const int h = HandleOf(argument);
  if (!Detected() || m_local) return -1;
  SendType(h);
  SendElement(h, Value::kFreq, false);
  // An edge is finished after its shape and frequency; a filter also has gain and bandwidth to
  // send.
  if (h >= 0 && h < m_model.filterCount) {
    SendElement(h, Value::kGain, true);
    SendElement(h, Value::kBandwidth, false);
  }
  return S_OK;
}

// One edit in table indexes: newIndex from the old one, the partner moved by
// the same difference (or to 0 dB), everything undone when the partner would
// leave its range.
int CMyeq::ChangeValue(LONG argument, Value which, int newIndex, bool exactZero) {
  // Callers must have checked the handle and its lock with KindOf and IsLocked: whatever is not a
  // filter is taken as an edge of the current output, with no further test.
  const int h = HandleOf(argument);
  uint8_t* element = nullptr;
  uint8_t* partner = nullptr;
  // The frequency range is the default, and it is right for edges too, as frequency is the one
  // value of theirs that callers change here.
  int lo = kFreqLo, hi = L().freqHi;
  if (h >= 0 && h < m_model.filterCount) {
    uint8_t* rec = m_model.Filter(h);
    const int offset = FieldOf(which);
    element = rec + offset;
    if (which == Value::kGain) lo = L().gain.lo, hi = L().gain.hi;
    if (which == Value::kBandwidth) lo = kBandwidthLo, hi = kBandwidthHi;
    const int p = m_model.PartnerFilter(h);
    if (m_model.LinkOn() && (rec[L().filter.linked] & 1) && p != h) partner = m_model.Filter(p) + offset;
  } else {
    element = EdgeByte(CurrentOutput(), h, false);
    if (PartnerOutput() >= 0) partner = EdgeByte(PartnerOutput(), h, false);
  }
  const int old = *element;
  // Clamping comes before the partner's move so that both shift by the step really made. With a
  // top of 100, going from 98 to a requested 110 gives 100, and the partner moves by 2, not 12.
  newIndex = std::clamp(newIndex, lo, hi);
  if (partner) {
    // The partner keeps its distance: if this value goes from 10 to 13, a partner at 20 goes to
    // 23. With exactZero it goes to 0 dB too, whatever the distance was.
    const int moved = exactZero ? L().gain.zero : *partner + (newIndex - old);
    // This leaves before either byte is written or sent, so the pair stays as it was. The result
    // is still S_OK; a caller sees that nothing moved by reading the value back.
    if (moved < lo || moved > hi) return S_OK;
    *partner = static_cast<uint8_t>(moved);
  }
  *element = static_cast<uint8_t>(newIndex);
  SendElement(h, which, which == Value::kGain);
  return S_OK;
}

// An edge of the linked output counts as kOtherEdge, the same as one of an unrelated output.
CMyeq::Element CMyeq::KindOf(int h) const {
  if (h >= 0 && h < m_model.filterCount) return Element::kFilter;
  if (IsEdgeOfThisChannel(h)) return Element::kThisEdge;
  if (IsEdgeHandle(h)) return Element::kOtherEdge;
  return Element::kNone;
}

HRESULT CMyeq::SetFreq(LONG argument, float frequency) {
  const int h = HandleOf(argument);
  const Element kind = KindOf(h);
  if (kind == Element::kNone || (kind != Element::kOtherEdge && m_model.IsLocked(h, m_minorDevice))) return -1;
  // An unlocked edge of another output is accepted but left unchanged; a linked one moves when its
  // counterpart on the open channel is edited.
  if (kind == Element::kOtherEdge) return m_model.IsLocked(h, m_minorDevice) ? -1 : S_OK;
  return ChangeValue(argument, Value::kFreq, FreqToIndex(frequency, L().freqHi), false);
}

HRESULT CMyeq::StepFreq(LONG argument, LONG up) {
  const int h = HandleOf(argument);
  const Element kind = KindOf(h);
  if (kind == Element::kNone || kind == Element::kOtherEdge || m_model.IsLocked(h, m_minorDevice)) return -1;
  const int old = kind == Element::kFilter ? m_model.Filter(h)[L().filter.freq] : *EdgeByte(CurrentOutput(), h, false);
  int next = old;
  // At the end of the range next stays equal to old, and ChangeValue then sends the same value
  // again.
  if (up && old < L().freqHi) ++next;
  if (!up && old > kFreqLo) --next;
  return ChangeValue(argument, Value::kFreq, next, false);
}

HRESULT CMyeq::SetGain(LONG argument, float gain) {
  const int h = HandleOf(argument);
  if (KindOf(h) != Element::kFilter || m_model.IsLocked(h, m_minorDevice)) return -1;
  // Asking for exactly 0 dB is passed on as exactZero, so a linked pair is flattened together even
  // if its gains differed.
  return ChangeValue(argument, Value::kGain, L().gain.Index(gain), gain == 0.0f);
}

HRESULT CMyeq::StepGain(LONG argument, LONG up) {
  const int h = HandleOf(argument);
  if (KindOf(h) != Element::kFilter || m_model.IsLocked(h, m_minorDevice)) return -1;
  int next = m_model.Filter(h)[L().filter.gain];
  if (up && next < L().gain.hi) ++next;
  if (!up && next > L().gain.lo) --next;
  // With zero at index 30, a step up from 29 goes to 31 and one down from 31 goes to 29. The
  // linked partner moves by the same two indexes.
  if (next == L().gain.zero) next += up ? 1 : -1;  // a step never lands on 0 dB
  return ChangeValue(argument, Value::kGain, next, false);
}

HRESULT CMyeq::SetBandwidth(LONG argument, float bandwidth) {
  const int h = HandleOf(argument);
  // Bandwidth can be set on bell filters alone; the other types are refused here and in
  // StepBandwidth.
  if (KindOf(h) != Element::kFilter || m_model.IsLocked(h, m_minorDevice) ||
      m_model.Filter(h)[L().filter.type] != kBell)
    return -1;
  return ChangeValue(argument, Value::kBandwidth, BandwidthToIndex(bandwidth), false);
}

HRESULT CMyeq::StepBandwidth(LONG argument, LONG up) {
  const int h = HandleOf(argument);
  if (KindOf(h) != Element::kFilter || m_model.IsLocked(h, m_minorDevice) ||
      m_model.Filter(h)[L().filter.type] != kBell)
    return -1;
  int next = m_model.Filter(h)[L().filter.bandwidth];
  if (up && next < kBandwidthHi) ++next;
  if (!up && next > kBandwidthLo) --next;
  return ChangeValue(argument, Value::kBandwidth, next, false);
}

HRESULT CMyeq::FlattenAll() {
  for (int h : m_model.FiltersOf(L().ChannelCode(m_minorDevice))) {
    // Locked filters keep their gain and don't stop the rest from being flattened.
    if (m_model.IsLocked(h, m_minorDevice)) continue;
    uint8_t* rec = m_model.Filter(h);
    // Gains are written directly and not through ChangeValue, so each filter is sent without a
    // commit and the single Commit after the loop serves them all.
    rec[L().filter.gain] = static_cast<uint8_t>(L().gain.zero);
    const int p = m_model.PartnerFilter(h);
    if (m_model.LinkOn() && (rec[L().filter.linked] & 1) && p != h)
      m_model.Filter(p)[L().filter.gain] = static_cast<uint8_t>(L().gain.zero);
    SendElement(h, Value::kGain, false);
  }
  Commit();
  return S_OK;
}

HRESULT CMyeq::AddFilter(float frequency, float gain, float bandwidth) {
  bool canAdd = false;
  m_model.FreeFilters(m_minorDevice, &canAdd);
  const bool linked = m_model.LinkOn() && m_partner >= 0;
  // A linked pair needs two free records. With room for 60 and 59 in use, a single filter still
  // fits, but a pair would make 61 and is refused before anything is sent.
  if (!canAdd || m_model.filterCount + (linked ? 2 : 1) > L().MaxFilters()) return -1;
  const uint8_t code = L().ChannelCode(m_minorDevice);
  SendParam(154, code, 0);
  if (linked) SendParam(154, L().ChannelCode(m_partner), 0);
  SendParam(151, code, 0);
  // Must be counted before the append: with three filters on the channel it is 3, the new filter's
  // place counted from 0.
  m_selectAfterAdd = m_model.CountFilters(code);
  const int first = m_model.filterCount;
  const auto& f = L().filter;
  auto append = [&](uint8_t channelCode) {
    // Takes the first unused record and raises the count in one step. The record is then cleared,
    // so fields not set below are 0 and not left over from an earlier filter.
    uint8_t* rec = m_model.Filter(m_model.filterCount++);
    std::memset(rec, 0, 16);
    rec[f.channel] = channelCode;
    rec[f.type] = kBell;
    rec[f.freq] = static_cast<uint8_t>(FreqToIndex(frequency, L().freqHi));
    rec[f.gain] = static_cast<uint8_t>(L().gain.Index(gain));
    rec[f.bandwidth] = static_cast<uint8_t>(BandwidthToIndex(bandwidth));
    // Sets bit 0, the one that edits test before moving a partner along.
    if (linked) rec[f.linked] = 1;
  };
  append(code);
  if (linked) append(L().ChannelCode(m_partner));
  NotifyHost(0);
  // Works just after the append, because SendFilter treats a handle as a filter if it is below
  // filterCount. The program is then requested from the unit.
  SendFilter(first);
  SendProgramRequest(0);
  return S_OK;
}

int CMyeq::SetOutputGain(float db) {
  const int out = CurrentOutput();
  if (out < 0 || m_model.OutputGainLocked(m_minorDevice)) return -1;
  const Scale& scale = L().outputGain;
  const int old = m_model.OutputGain(out);
  const int next = scale.Index(db);
  const int number = L().outputGainParameter;
  if (PartnerOutput() >= 0) {
    const int moved = m_model.OutputGain(PartnerOutput()) + (next - old);
    // Checked before either gain is written: if the partner would leave the scale, neither output
    // changes and the call still returns 0. Otherwise both move by the same step, such as 50 to 53
    // and 60 to 63.
    if (moved < scale.lo || moved > scale.hi) return 0;
    m_model.SetOutputGainIndex(PartnerOutput(), moved);
    SendParam(number, L().ChannelCode(m_partner), static_cast<uint32_t>(moved));
  }
  m_model.SetOutputGainIndex(out, next);
  SendParam(number, L().ChannelCode(m_minorDevice), static_cast<uint32_t>(next));
  return 0;
}

int CMyeq::StepOutputGain(bool up) {
  const int out = CurrentOutput();
  if (out < 0) return -1;
  int index = m_model.OutputGain(out);
  if (up && index < L().outputGain.hi) ++index;
  if (!up && index > L().outputGain.lo) --index;
  // The lock and the partner are handled in SetOutputGain. The index goes there as dB and is
  // converted back, so Value and Index of the scale must agree on every step.
  return SetOutputGain(L().outputGain.Value(index));
}

float CMyeq::GetOutputGain() const {
  const int out = CurrentOutput();
  // An input channel has no output gain and reads as 0 dB.
  return out < 0 ? 0.0f : L().outputGain.Value(m_model.OutputGain(out));
}
