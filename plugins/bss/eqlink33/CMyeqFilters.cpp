// The filters as the host sees them: the handle lists of the access mode,
// values from the tables, edits by value or by one step (carried to the
// partner while linked), flattening, and the output gains and peak fix.
#include <tqlog.h>

#include <handle_list.h>

#include "CMyeq.h"
#include "value_tables.h"

using namespace varicurve;

// The host gets the filters in ascending frequency, unlike GetNextFilter, which walks them in
// handle order. The list is kept in its own member, apart from the one GetLinkedFilters fills.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  return HandOut(SortedByFrequency(m_model, FilterRange(m_model.access)), &m_filterList, handles, count);
}

// Outside Linked mode LinkedRange is empty, so the host is given a list of no handles.
HRESULT CMyeq::GetLinkedFilters(EqFilterHandle** handles, DWORD* count) {
  return HandOut(SortedByFrequency(m_model, LinkedRange(m_model.access)), &m_linkedList, handles, count);
}

// A handle of -1 starts the walk at the first filter of the mode. A handle the mode does not show
// gives -1 as the next filter, still with S_OK, so the caller has to look at the value too.
HRESULT CMyeq::GetNextFilter(LONG handle, EqFilterHandle* next) {
  if (!next) return -1;
  *next = static_cast<EqFilterHandle>(StepInRange(FilterRange(m_model.access), HandleOf(handle), true));
  return S_OK;
}

HRESULT CMyeq::GetPrevFilter(LONG handle, EqFilterHandle* previous) {
  if (!previous) return -1;
  *previous = static_cast<EqFilterHandle>(StepInRange(FilterRange(m_model.access), HandleOf(handle), false));
  return S_OK;
}

// The record holds a table index and FreqOf turns it into the value. IsHandle accepts all twelve
// handles, so a filter of the channel not shown can be read as well.
HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  return plugin::ReadHandleValue(frequency, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return FreqOf(m_model.records[h].freq); });
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  return plugin::ReadHandleValue(gain, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return GainOf(m_model.records[h].gain); });
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  return plugin::ReadHandleValue(bandwidth, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return BandwidthOf(m_model.records[h].bandwidth); });
}

// The setters by value and the steps end here. With gains 31 and 3 linked, a move to 27 would take
// the partner to -1, so neither filter changes, nothing is sent and the host still gets S_OK.
HRESULT CMyeq::MoveFilter(LONG handle, Field field, int index) {
  const int h = HandleOf(handle);
  if (!IsHandle(h)) return -1;
  UpdateModified();
  // A partner that would leave its table keeps both filters as they were.
  if (!MoveIndex(m_model, h, field, index, m_model.access == kLinked)) return S_OK;
  return SendFilter(h);
}

// A step past either end of the table is no error: it returns S_OK and leaves the model and the
// unit alone.
HRESULT CMyeq::StepFilter(LONG handle, Field field, bool up) {
  const int h = HandleOf(handle);
  if (!IsHandle(h)) return -1;
  const int index = IndexOf(m_model.records[h], field) + (up ? 1 : -1);
  if (index < 0 || index > LastIndex(field)) return S_OK;
  return MoveFilter(h, field, index);
}

// The value becomes a table index first, so the filter takes a value from the table: 1000 Hz typed
// in the panel test reads back as 1002.83.
HRESULT CMyeq::SetFreq(LONG handle, float frequency) { return MoveFilter(handle, Field::kFreq, FreqToIndex(frequency)); }
HRESULT CMyeq::SetGain(LONG handle, float gain) { return MoveFilter(handle, Field::kGain, GainToIndex(gain)); }
HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  return MoveFilter(handle, Field::kBandwidth, BandwidthToIndex(bandwidth));
}
HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return StepFilter(handle, Field::kFreq, up != 0); }
HRESULT CMyeq::StepGain(LONG handle, LONG up) { return StepFilter(handle, Field::kGain, up != 0); }
HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) { return StepFilter(handle, Field::kBandwidth, up != 0); }

// Only the gain changes. In Linked mode the partner is set to 0 dB outright, not moved by the same
// step as in MoveIndex, so a difference between the two gains is gone afterwards.
HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (!IsHandle(h)) return -1;
  UpdateModified();
  m_model.records[h].gain = static_cast<int16_t>(GainToIndex(0.0f));
  if (m_model.access == kLinked) m_model.records[Partner(h)].gain = static_cast<int16_t>(GainToIndex(0.0f));
  return SendFilter(h);
}

// All twelve filters are sent whatever the access mode, three parameters each. The results of the
// sends are not looked at, so the answer is S_OK without a unit too.
HRESULT CMyeq::FlattenAll() {
  ResetModel();
  for (int h = 0; h < kFilters; ++h) {
    m_model.records[h].gain = kZeroGain;
    SendFilterParams(h);
  }
  UpdateModified();
  return S_OK;
}

// The answer -1 means that the unit did not get the filter, not that the edit was refused:
// MoveFilter has already changed the model. In Linked mode the partner follows, but only after the
// filter itself went out.
HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (!IsHandle(h)) return -1;
  UpdateModified();
  if (m_local || !Detected()) return -1;  // the model keeps the change
  if (!SendFilterParams(h)) return -1;
  if (m_model.access == kLinked && !SendFilterParams(Partner(h))) return -1;
  return S_OK;
}

// Mono and Linked show channel 1's entry for both channels.
int CMyeq::ShownOutputGainIndex() const { return m_model.outputGain[m_model.access == kChannel2 ? 1 : 0]; }

bool CMyeq::OutputGainsDiffer() const {
  return m_model.access == kLinked && m_model.outputGain[0] != m_model.outputGain[1];
}

// The index is narrowed to a byte unchecked, so callers pass one inside the output table. Mono and
// Linked write both entries to keep the channels alike.
void CMyeq::SetOutputGainIndex(int channel, int index) {
  UpdateModified();
  const uint8_t value = static_cast<uint8_t>(index);
  if (channel == 0 || m_model.access == kMono || m_model.access == kLinked) m_model.outputGain[0] = value;
  if (channel == 1 || m_model.access == kMono || m_model.access == kLinked) m_model.outputGain[1] = value;
  SendOutputGains();
}

void CMyeq::SetOutputGain(float db) {
  SetOutputGainIndex(m_model.access == kChannel2 ? 1 : 0, OutputGainToIndex(db));
}

// In Linked mode the step starts from channel 1's gain and both channels take the result: 31 and
// 25 stepped down become 30 and 30.
void CMyeq::StepOutputGain(bool up) {
  const int index = ShownOutputGainIndex() + (up ? 1 : -1);
  if (index < 0 || index >= kOutputSteps) return;
  SetOutputGainIndex(m_model.access == kChannel2 ? 1 : 0, index);
}

bool CMyeq::PeakFixShown() const { return m_model.peakFix[m_model.access == kChannel2 ? 1 : 0]; }

// The new state is the opposite of the one shown, and both channels take it in every mode.
void CMyeq::TogglePeakFix() {
  UpdateModified();
  const bool on = !PeakFixShown();
  m_model.peakFix[0] = m_model.peakFix[1] = on;
  SendPeakFix();
}
