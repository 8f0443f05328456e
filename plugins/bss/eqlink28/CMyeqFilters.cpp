// Filters and crossover edges of the current output and its stereo partner:
// the host's queries and edits, kept in the program image and sent as
// parameter writes.
#include <cstdio>

#include <handle_list.h>

#include "CMyeq.h"
#include "value_tables.h"

using namespace jbl;

namespace {

// An edge is out at either end of its range, at index 0 as well as at kEdgeOut; only the values
// between count as a crossover edge.
bool EdgeOn(const Image& image, int h) { return image[FreqByte(h)] != 0 && image[FreqByte(h)] != kEdgeOut; }

int GainByte(int h) { return FilterByte(h, 2); }
// This byte has two uses: a bell's bandwidth index, or a shelf's slope index (see GetSlopeIndex).
// Code that reads or writes it has to look at the filter's type first.
int BandwidthByte(int h) { return FilterByte(h, 1); }

}  // namespace

// Filter handles run 0 to 15, eight to a side and two to an output. Output B of the right side
// (side 1, k 1) has 8 + 2 = 10 and 11.
void CMyeq::FillFilters(int minor, std::vector<EqFilterHandle>* list) const {
  const int side = SideOfMinor(minor), k = OutputOfMinor(minor);
  list->clear();
  list->push_back(static_cast<EqFilterHandle>(8 * side + 2 * k));
  // The second filter of the first three outputs is listed only while the output's phase-in-use
  // byte is 0; the fourth output lists it regardless.
  if (k == 3 || m_current[SideByte(side, kPhaseInUse + k)] == 0)
    list->push_back(static_cast<EqFilterHandle>(8 * side + 2 * k + 1));
}

void CMyeq::FillEdges(int minor, std::vector<EqFilterHandle>* list) const {
  // Edges follow the filters from handle 16 in the same layout, the low edge even and the high
  // edge odd: output B right has 16 + 8 + 2 = 26 and 27.
  const int low = 16 + 8 * SideOfMinor(minor) + 2 * OutputOfMinor(minor);
  list->clear();
  for (int h : {low, low + 1})
    if (EdgeOn(m_current, h)) list->push_back(static_cast<EqFilterHandle>(h));
}

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  FillFilters(m_minorDevice, &m_filterList);
  return plugin::HandOutList(m_filterList, handles, count);
}

HRESULT CMyeq::GetLinkedFilters(EqFilterHandle** handles, DWORD* count) {
  m_linkedFilterList.clear();
  // Unlinked, the list stays empty after the clear, so the host is told of no partner filters.
  if (m_linked) FillFilters(PartnerMinor(m_minorDevice), &m_linkedFilterList);
  return plugin::HandOutList(m_linkedFilterList, handles, count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  FillEdges(m_minorDevice, &m_edgeList);
  return plugin::HandOutList(m_edgeList, handles, count);
}

HRESULT CMyeq::GetLinkedEdges(EqFilterHandle** handles, DWORD* count) {
  m_linkedEdgeList.clear();
  if (m_linked) FillEdges(PartnerMinor(m_minorDevice), &m_linkedEdgeList);
  return plugin::HandOutList(m_linkedEdgeList, handles, count);
}

namespace {
// Hands out a pointer to the slot itself. The four single-edge queries share m_oneEdge, so the
// handle must be read before the next of them is called.
HRESULT OneEdge(const Image& image, int h, EqFilterHandle* slot, EqFilterHandle** handles, DWORD* count) {
  *slot = static_cast<EqFilterHandle>(h);
  // The unlinked case passes -1; testing the sign first keeps it from being used as an index into
  // the image, and the count becomes 0.
  const bool on = h >= 0 && EdgeOn(image, h);
  if (handles) *handles = slot;
  if (count) *count = on ? 1 : 0;
  return S_OK;
}
int LowEdgeOf(int minor) { return 16 + 8 * SideOfMinor(minor) + 2 * OutputOfMinor(minor); }
}  // namespace

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  return OneEdge(m_current, LowEdgeOf(m_minorDevice) + 1, &m_oneEdge, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  return OneEdge(m_current, LowEdgeOf(m_minorDevice), &m_oneEdge, handles, count);
}

HRESULT CMyeq::GetLinkedUpperEdge(EqFilterHandle** handles, DWORD* count) {
  return OneEdge(m_current, m_linked ? LowEdgeOf(PartnerMinor(m_minorDevice)) + 1 : -1, &m_oneEdge, handles, count);
}

HRESULT CMyeq::GetLinkedLowerEdge(EqFilterHandle** handles, DWORD* count) {
  return OneEdge(m_current, m_linked ? LowEdgeOf(PartnerMinor(m_minorDevice)) : -1, &m_oneEdge, handles, count);
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  return plugin::ReadHandleValue(frequency, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return IndexToFreq(m_current[FreqByte(h)]); });
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  return plugin::ReadHandleValue(gain, handle, [&](int h) { return IsFilter(h); },
                                 [&](int h) { return IndexToGain(m_current[GainByte(h)]); });
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  // An edge is a valid handle but has no bandwidth, so it answers with this fixed value.
  return plugin::ReadHandleValue(bandwidth, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return IsFilter(h) ? IndexToBandwidth(m_current[BandwidthByte(h)]) : -1237.0f; });
}

// Moves both sides or neither. With the filter at 10, its partner at 20 and a new index of 13, the
// partner goes to 23; if hi were 22, nothing would change and the result would be false. The
// offset between linked sides is thus kept.
bool CMyeq::MoveWithPartner(int h, int (*byteOf)(int), int index, int lo, int hi) {
  if (index < lo || index > hi) return false;
  // The step has to be taken from the old value, before either byte is written.
  const int delta = index - m_current[byteOf(h)];
  if (m_linked) {
    const int partner = m_current[byteOf(Partner(h))] + delta;
    if (partner < lo || partner > hi) return false;
    m_current[byteOf(Partner(h))] = static_cast<uint8_t>(partner);
  }
  m_current[byteOf(h)] = static_cast<uint8_t>(index);
  return true;
}

int CMyeq::SetFreqIndex(int h, int index, bool extended) {
  if (!IsHandle(h) || LocksOf(m_current, h).freq) return -1;
  // Only the extended range takes in the two "out" ends, 0 and kEdgeOut; otherwise an edge stays
  // in the audible table from 1 to kFreqHi. A move refused here still returns 0, since -1 is kept
  // for locks and bad handles.
  if (!MoveWithPartner(h, FreqByte, index, extended ? 0 : 1, extended ? kEdgeOut : kFreqHi)) return 0;
  SendFreq(h);
  UpdateModified();
  return 0;
}

int CMyeq::StepFreqIndex(int h, bool up, bool extended) {
  // The handle is checked here as well as in SetFreqIndex, because the current index is read from
  // the image before that call.
  if (!IsHandle(h) || LocksOf(m_current, h).freq) return -1;
  return SetFreqIndex(h, m_current[FreqByte(h)] + (up ? 1 : -1), extended);
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  return SetFreqIndex(h, FreqToIndex(frequency), false);
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return StepFreqIndex(HandleOf(handle), up != 0, false); }

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  // Gain has no lock of its own: it follows the frequency lock, and FillPanel greys the gain
  // controls by the same rule.
  if (!IsFilter(h) || LocksOf(m_current, h).freq) return -1;
  // A gain outside the range, for this filter or its linked partner, changes and sends nothing,
  // yet the call succeeds.
  if (MoveWithPartner(h, GainByte, GainToIndex(gain), 0, kGainHi)) {
    SendGain(h);
    UpdateModified();
  }
  return S_OK;
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (!IsFilter(h) || LocksOf(m_current, h).freq) return -1;
  if (MoveWithPartner(h, GainByte, m_current[GainByte(h)] + (up ? 1 : -1), 0, kGainHi)) {
    SendGain(h);
    UpdateModified();
  }
  return S_OK;
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  const int h = HandleOf(handle);
  // Only a bell takes a bandwidth; on a shelf the write would land in the byte that holds its
  // slope.
  if (!IsFilter(h) || LocksOf(m_current, h).slope || m_current[FilterByte(h, 3)] != kBell) return -1;
  if (MoveWithPartner(h, BandwidthByte, BandwidthToIndex(bandwidth), 0, kBandwidthHi)) {
    SendBandwidth(h);
    UpdateModified();
  }
  return S_OK;
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (!IsFilter(h) || LocksOf(m_current, h).slope) return -1;
  // A shelf steps between 0 and 1, the two entries of the slope list.
  const int bound = m_current[FilterByte(h, 3)] == kBell ? kBandwidthHi + 1 : 1;
  if (MoveWithPartner(h, BandwidthByte, m_current[BandwidthByte(h)] + (up ? 1 : -1), 0, bound)) {
    SendBandwidth(h);
    UpdateModified();
  }
  return S_OK;
}

HRESULT CMyeq::FlattenAll() {
  // Goes through SetGain, so locks and the link apply. A linked partner moves by the same step
  // rather than to 0 dB, and if that step would take it out of range, neither side moves.
  const int first = 8 * SideOfMinor(m_minorDevice) + 2 * OutputOfMinor(m_minorDevice);
  SetGain(first, 0.0f);
  SetGain(first + 1, 0.0f);
  return S_OK;
}

HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (!Detected() || m_local || !IsHandle(h)) return -1;
  // Stops at the first write that fails; those before it have already gone out. Frequency and type
  // are common to filters and edges, the rest depends on the kind.
  if (SendFreq(h) != 1 || SendType(h) != 1) return -1;
  if (IsFilter(h) ? (SendGain(h) != 1 || SendBandwidth(h) != 1) : SendSlope(h) != 1) return -1;
  return S_OK;
}

int CMyeq::SetOutputGain(float db) {
  const int side = SideOfMinor(m_minorDevice), k = OutputOfMinor(m_minorDevice);
  const int own = SideByte(side, kOutputGain + k), other = SideByte(1 - side, kOutputGain + k);
  const int index = FineGainToIndex(db);
  const int partner = m_current[other] + index - m_current[own];
  // Checked before either byte is written, so a partner that cannot follow leaves both outputs
  // unchanged.
  if (m_linked && (partner < 0 || partner > kFineGainHi)) return 0;
  m_current[own] = static_cast<uint8_t>(index);
  if (m_linked) m_current[other] = static_cast<uint8_t>(partner);
  // Right-side parameters lie 256 above the left ones: output C right is 72 + 2 + 256 = 330, and
  // its partner on the left is 74.
  const int number = 72 + k + 256 * side;
  if (!SendCCMessage(number, index, false)) return 0;
  if (m_linked && !SendCCMessage(72 + k + 256 * (1 - side), partner, false)) return 0;
  UpdateModified();
  return 1;
}

int CMyeq::GetTypeIndex(int h) const { return IsHandle(h) ? m_current[TypeByte(h)] : -1; }

int CMyeq::GetSlopeIndex(int h) const {
  if (IsEdge(h)) return m_current[EdgeSlopeByte(h)];
  // A shelf keeps its slope in the bandwidth byte; a bell has no slope and falls through to -1,
  // which blanks the panel's slope list.
  if (IsFilter(h) && m_current[FilterByte(h, 3)] != kBell) return m_current[BandwidthByte(h)];
  return -1;
}

std::string CMyeq::GetFilterName(int h) const {
  if (!IsHandle(h)) return {};
  // Odd handles are the second of a pair: 11 reads "EQ #2" and 27 "High Edge".
  const char* base = IsFilter(h) ? (h % 2 ? "EQ #2%s" : "EQ #1%s") : (h % 2 ? "High Edge%s" : "Low Edge%s");
  char text[32];
  std::snprintf(text, sizeof text, base, LocksOf(m_current, h).Any() ? " (Lock)" : "");
  return text;
}
