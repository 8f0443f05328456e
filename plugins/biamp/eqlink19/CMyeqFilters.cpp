// The filters the host draws and edits: graphic bands and EQ records of the
// current channel, the edges, their values through the unit's tables, the
// edit operations and steps with the messages they queue, and the unit's
// memories.
#include <algorithm>
#include <cstdio>

#include <handle_list.h>

#include <unanswered_memory.h>

#include "CMyeq.h"
#include "biamp_tables.h"
#include "biamp_wire.h"

using namespace biamp;

namespace {

bool IsEqType(int type) { return type == kParametric || type == kLowShelf || type == kHighShelf; }
// Graphic bands are left out on purpose. GetGain and SetGain handle them by band, and
// StepFilterGain names that type separately.
bool HasGain(int type) { return IsEqType(type) || type == kCdHornFilter; }

}  // namespace

// A graphic record keeps its band number in the freq field, so the search compares that field with
// the band. It returns a record index, or -1 for a band without a record, which the callers treat
// as flat.
int CMyeq::GraphicRecord(int band) const {
  const ChannelRecord& r = Current();
  // The count is capped at the array size so that an oversized filterCount cannot lead the loop
  // past the records.
  const int count = static_cast<int>(std::min<uint32_t>(r.filterCount, kRecords));
  for (int i = 0; i < count; ++i)
    if (r.filters[i].type == kGraphicBand && r.filters[i].freq == band) return i;
  return -1;
}

// Turns a handle into a record of the current channel, or null for graphic bands and numbers
// outside the array. It does not compare with filterCount, so the fixed records, such as the
// crossover and CD horn, are reachable too.
const FilterRecord* CMyeq::Record(int handle) const {
  if (IsGraphicHandle(handle) || handle < 0 || handle >= kRecords) return nullptr;
  return &Current().filters[handle];
}

FilterRecord* CMyeq::Record(int handle) {
  return const_cast<FilterRecord*>(static_cast<const CMyeq*>(this)->Record(handle));
}

// Returns 0 when there is no filter behind the handle; FillPanel relies on that to mean nothing is
// selected.
int CMyeq::TypeOfHandle(int handle) const {
  if (IsGraphicHandle(handle)) return kGraphicBand;
  const FilterRecord* f = Record(handle);
  return f ? f->type : 0;
}

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  m_filterList.clear();
  if (m_graphicMode) {
    // Each band is listed whether or not it has a record, so the host can also draw and edit the
    // flat ones.
    for (int b = 0; b < kGraphicBands; ++b) m_filterList.push_back(static_cast<EqFilterHandle>(b));
  } else {
    const ChannelRecord& r = Current();
    const int n = static_cast<int>(std::min<uint32_t>(r.filterCount, Capacity()));
    for (int i = 0; i < n; ++i)
      if (IsEqType(r.filters[i].type)) m_filterList.push_back(static_cast<EqFilterHandle>(i));
    // The CD horn record has a fixed index and is not found by the loop's type test, so it is
    // added by hand, and only for the first output of a two-channel unit.
    if (TwoChannels() && m_minorDevice == 0) m_filterList.push_back(kCdHorn);
    plugin::SortByFrequency(m_filterList, *this);
  }
  return plugin::HandOutList(m_filterList, handles, count);
}

// Builds the list behind the three edge queries. The crossover counts as the lower edge of output
// 0 and the upper edge of output 1: asking output 0 for its upper edge gives the low pass alone,
// while asking for both edges includes the crossover on either output.
HRESULT CMyeq::Edges(bool lower, bool upper, EqFilterHandle** handles, DWORD* count) {
  m_edgeList.clear();
  if (lower) m_edgeList.push_back(kHighPass);
  if (upper) m_edgeList.push_back(kLowPass);
  if (TwoChannels() && ((lower && upper) || (lower && m_minorDevice == 0) || (upper && m_minorDevice == 1)))
    m_edgeList.push_back(kCrossover);
  plugin::SortByFrequency(m_edgeList, *this);
  return plugin::HandOutList(m_edgeList, handles, count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) { return Edges(true, true, handles, count); }
HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) { return Edges(false, true, handles, count); }
HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) { return Edges(true, false, handles, count); }

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  const int h = HandleOf(handle);
  if (!frequency) return -1;
  if (IsGraphicHandle(h)) {
    *frequency = GraphicBandCentre(h);
    return S_OK;
  }
  // Outside graphic mode a handle can still lead to a graphic record. Its freq field is a band
  // number, so it goes through the band centres and not the frequency codes.
  const FilterRecord* f = Record(h);
  if (!f) return -1;
  *frequency = f->type == kGraphicBand ? GraphicBandCentre(f->freq) : FrequencyOfCode(f->freq);
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  const int h = HandleOf(handle);
  if (!gain) return -1;
  if (IsGraphicHandle(h)) {
    // A band without a record reads as 0 dB and is not an error.
    const int r = GraphicRecord(h);
    *gain = r < 0 ? 0.0f : GainOfCode(Current().filters[r].gain);
    return S_OK;
  }
  const FilterRecord* f = Record(h);
  if (!f || !HasGain(f->type)) return -1;
  *gain = GainOfCode(f->gain);
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const int h = HandleOf(handle);
  if (!bandwidth) return -1;
  if (IsGraphicHandle(h)) {
    *bandwidth = 0.33f;
    return S_OK;
  }
  const FilterRecord* f = Record(h);
  if (!f || f->type != kParametric) return -1;
  *bandwidth = BandwidthOfCode(f->bandwidth);
  return S_OK;
}

// Expects a record index, not a band. Graphic callers translate with GraphicRecord first, as
// SendFilter does.
int CMyeq::SendFilterParams(int index) {
  if (index < 0 || index >= kRecords) return -1;
  return QueueChecked(kWriteFilter, m_minorDevice, index);
}

HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (IsGraphicHandle(h)) {
    const int r = GraphicRecord(h);
    return r < 0 ? -1 : SendFilterParams(r);
  }
  return SendFilterParams(h);
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  FilterRecord* f = Record(h);
  // Writing a frequency code into a graphic record would overwrite its band number, and
  // GraphicRecord could no longer find it.
  if (!f || f->type == kCdHornFilter || f->type == kGraphicBand) return -1;
  f->freq = static_cast<uint16_t>(FrequencyToCode(frequency));
  return SendFilterParams(h);
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  if (IsGraphicHandle(h)) return SetGraphicGain(h, GainToCode(gain, kGraphicBand), false, false);
  FilterRecord* f = Record(h);
  if (!f || !HasGain(f->type)) return -1;
  f->gain = static_cast<int16_t>(GainToCode(gain, f->type));
  return SendFilterParams(h);
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  const int h = HandleOf(handle);
  FilterRecord* f = Record(h);
  if (!f || f->type != kParametric) return -1;
  f->bandwidth = static_cast<uint16_t>(BandwidthToCode(bandwidth));
  return SendFilterParams(h);
}

// Adds a record for a band at the end of the used ones and returns its index, or -1 when the
// channel is full. The old count is the new index: with 3 records in use, the band goes to index 3
// and the count becomes 4.
int CMyeq::AppendGraphicRecord(int band, int code) {
  ChannelRecord& r = Current();
  if (r.filterCount >= static_cast<uint32_t>(Capacity())) return -1;
  const int index = static_cast<int>(r.filterCount);
  r.filters[index] = {kGraphicBand, kLinkwitzRiley, 4, 48, static_cast<int16_t>(code), static_cast<uint16_t>(band), 0};
  QueueMessage(kWriteFilter, m_minorDevice, index);
  ++r.filterCount;
  QueueMessage(kSetFilterCount, m_minorDevice);
  return index;
}

// With step set, code is ignored and up gives the direction; otherwise code becomes the band's
// gain and up is ignored. The result is S_OK or -1, never the record index.
int CMyeq::SetGraphicGain(int band, int code, bool step, bool up) {
  int index = GraphicRecord(band);
  if (index < 0) {
    // A step on a flat band starts from a new record at code 0, which StepFilterGain then moves,
    // so the first step up leads from 0 to 2.
    index = AppendGraphicRecord(band, step ? 0 : code);
    if (index < 0) return -1;
    if (!step) return RefuseChange(kWriteFilter) ? -1 : S_OK;  // made in the model only, while not found
  }
  if (step) return StepFilterGain(m_minorDevice, index, up);
  Current().filters[index].gain = static_cast<int16_t>(code);
  // A band set to 0 dB needs no record, so its place is given back to the channel.
  if (code == 0) return RemoveFilter(band);
  return SendFilterParams(index);
}

int CMyeq::StepFilterFreq(int channel, int index, bool up) {
  if (index < 0 || index >= kRecords) return -1;
  FilterRecord& f = m_model.channel[channel & 1].filters[index];
  if (f.type == kCdHornFilter || f.type == kGraphicBand) return -1;
  // The code moves by one and stops at kFreqTop or kFreqLow. At a limit it stays as it is, but the
  // record is still queued below.
  if (up && f.freq < kFreqTop) ++f.freq;
  else if (!up && f.freq >= kFreqLow + 1) --f.freq;
  return QueueChecked(kWriteFilter, channel & 1, index);
}

int CMyeq::StepFilterGain(int channel, int index, bool up) {
  if (index < 0 || index >= kRecords) return -1;
  FilterRecord& f = m_model.channel[channel & 1].filters[index];
  if (!HasGain(f.type) && f.type != kGraphicBand) return -1;
  // Gain moves two codes at a time, and the margin of one keeps a step from passing the limit: if
  // the top were 30, code 28 would go to 30 and 29 would stay. The CD horn has its floor at 0, so
  // 2 steps down to 0 and 1 stays.
  if (up && f.gain < GainTop(f.type) - 1) f.gain = static_cast<int16_t>(f.gain + 2);
  else if (!up && f.gain > (f.type == kCdHornFilter ? 1 : kGainLow + 1)) f.gain = static_cast<int16_t>(f.gain - 2);
  // A graphic band back at 0 dB gives up its record.
  if (f.type == kGraphicBand && f.gain == 0 && (channel & 1) == m_minorDevice && m_graphicMode)
    return RemoveFilter(f.freq);
  return QueueChecked(kWriteFilter, channel & 1, index);
}

// Code 1 is the narrow end of the steps and the rest go by two. Upwards from 1 the codes run 2, 4,
// 6 and so on, capped at kBandwidthTop; downwards 4 gives 2, and both 3 and 2 give 1. Codes 0 and
// 1 do not step down.
int CMyeq::StepFilterBandwidth(int index, bool up) {
  FilterRecord* f = Record(index);
  if (!f || f->type != kParametric) return -1;
  uint16_t& b = f->bandwidth;
  if (up) {
    if (b <= 1) b = 2;
    else if (b < kBandwidthTop) b = static_cast<uint16_t>(std::min(b + 2, kBandwidthTop));
  } else {
    if (b == 2) b = 1;
    else if (b >= 3) b = static_cast<uint16_t>(b - 2);
  }
  return SendFilterParams(index);
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (IsGraphicHandle(h)) return -1;
  return StepFilterFreq(m_minorDevice, h, up != 0);
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  // The 0 passed as code has no effect, since a step works from the band's present gain.
  if (IsGraphicHandle(h)) return SetGraphicGain(h, 0, true, up != 0);
  if (!Record(h)) return -1;
  return StepFilterGain(m_minorDevice, h, up != 0);
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (IsGraphicHandle(h)) return -1;
  return StepFilterBandwidth(h, up != 0);
}

// Adds a parametric filter after the used records, keeping them contiguous from index 0, and makes
// it the selection. It refuses in graphic mode and when the channel is at capacity.
HRESULT CMyeq::AddFilter(float frequency, float gain, float bandwidth) {
  ChannelRecord& r = Current();
  if (m_graphicMode || r.filterCount >= static_cast<uint32_t>(Capacity())) return -1;
  const int index = static_cast<int>(r.filterCount);
  r.filters[index] = {kParametric,
                      kLinkwitzRiley,
                      4,
                      static_cast<uint16_t>(BandwidthToCode(bandwidth)),
                      static_cast<int16_t>(GainToCode(gain, kParametric)),
                      static_cast<uint16_t>(FrequencyToCode(frequency)),
                      0};
  ++r.filterCount;
  QueueMessage(kWriteFilter, m_minorDevice, index);
  QueueMessage(kSetFilterCount, m_minorDevice);
  // The host's selection and the device's own are separate, so both are moved to the new record.
  if (m_host) m_host->SetSelectedFilter(index);
  SelectFilter(index);
  return S_OK;
}

// Accepts a band in graphic mode or a record index otherwise. The fixed edge and CD horn records
// cannot be removed here unless their index lies below filterCount.
int CMyeq::RemoveFilter(int handle) {
  ChannelRecord& r = Current();
  int index = handle;
  if (IsGraphicHandle(handle)) {
    index = GraphicRecord(handle);
    if (index < 0) return S_OK;  // nothing to remove
  } else if (handle < 0 || static_cast<uint32_t>(handle) >= r.filterCount || handle >= kRecords) {
    return -1;
  }
  const int last = static_cast<int>(r.filterCount) - 1;
  --r.filterCount;
  // The last record fills the gap so that the used ones stay contiguous. Removing index 1 of 4
  // copies record 3 to index 1, sends it, and leaves a count of 3. The moved filter thereby gets a
  // new handle, so handles held from before may now mean another filter.
  if (index != last) {
    r.filters[index] = r.filters[last];
    if (SendFilterParams(index) != S_OK) return -1;
  }
  QueueMessage(kSetFilterCount, m_minorDevice);
  UpdateModified();
  return S_OK;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  // A graphic band is flattened by dropping its record, while other filters keep theirs with the
  // gain at 0 dB. Edge filters have no gain, so SetGain refuses them and the result is -1.
  const HRESULT result = IsGraphicHandle(h) ? RemoveFilter(h) : SetGain(h, 0.0f);
  UpdateModified();
  return result == S_OK ? S_OK : -1;
}

HRESULT CMyeq::FlattenAll() {
  // Only the count is reset. The old records stay in the array but are no longer listed, because
  // the searches stop at filterCount.
  Current().filterCount = 0;
  QueueMessage(kSetFilterCount, m_minorDevice);
  UpdateModified();
  return S_OK;
}

int CMyeq::StepInputGain(int channel, bool up) {
  uint8_t& code = m_model.channel[channel & 1].inputGain;
  // Input gain codes run backwards: stepping up lowers the code, and 0 is the highest gain. Output
  // gain codes rise with the gain.
  if (up && code > 0) --code;
  else if (!up && code < kInputGainTop) ++code;
  return QueueChecked(kSetInputGain, channel & 1, 0);
}

int CMyeq::StepOutputGain(int channel, bool up) {
  uint8_t& code = m_model.channel[channel & 1].outputGain;
  if (up && code < kOutputGainTop) ++code;
  else if (!up && code > 0) --code;
  return QueueChecked(kSetOutputGain, channel & 1, 0);
}

int CMyeq::StepThreshold(int channel, int which, bool up) {
  ChannelRecord& r = m_model.channel[channel & 1];
  // A value of which that names neither the limiter nor the compressor selects the leveler. The
  // message id further down repeats this choice, so the two must be changed together.
  uint8_t* code = which == kLimiterThreshold ? &r.limiter : which == kCompressorThreshold ? &r.compressor : &r.leveler;
  // A higher threshold has a lower code, so up decrements, and the code stays between
  // kThresholdLow and kThresholdTop.
  if (up && *code >= kThresholdLow + 1) --*code;
  else if (!up && *code <= kThresholdTop - 1) ++*code;
  const int id = which == kLimiterThreshold ? kSetLimiter : which == kCompressorThreshold ? kSetCompressor : kSetLeveler;
  return QueueChecked(id, channel & 1, 0);
}

int CMyeq::StepDelay(int channel, bool up) {
  uint32_t& code = m_model.channel[channel & 1].delay;
  if (up && code < static_cast<uint32_t>(kDelayTop)) ++code;
  else if (!up && code > 0) --code;
  return QueueChecked(kSetDelay, channel & 1, 0);
}

int CMyeq::StepMatrixGain(int channel, int matrix, int input, bool up) {
  // Each channel has four matrix gains in pairs, two inputs to a matrix: matrix 1 with input 0 is
  // entry 2.
  const int entry = 2 * (matrix & 1) + (input & 1);
  uint8_t& code = m_model.channel[channel & 1].matrixGain[entry];
  if (up) {
    // Codes rise as the gain falls, and the off state lies just below the quietest code. Stepping
    // up from off gives kMatrixTop and then counts down to 0; stepping down from kMatrixTop
    // switches the entry off.
    if (code == kMatrixOff) code = kMatrixTop;
    else if (code > 0) --code;
  } else {
    if (code == kMatrixTop) code = kMatrixOff;
    else if (code < kMatrixTop) ++code;
  }
  return QueueChecked(kSetMatrixGain, channel & 1, entry);
}

int CMyeq::RecallMemory(int memory) {
  // Memories are numbered from 1. This method and StoreMemory answer 1 for success and 0 for
  // refusal, unlike the filter methods with S_OK and -1.
  if (memory < 1 || memory > kMemories) return 0;
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "recalled", TypeName(m_unitType)), MB_ICONEXCLAMATION);
    return 0;
  }
  // The recall is queued for each output separately, with the memory number as the message's
  // index.
  for (int c = 0; c < Outputs(); ++c) QueueMessage(kRecallMemory, c, memory);
  m_recallRead.Sent();
  m_recallAnswered = false;
  m_programName = "Program " + std::to_string(memory);
  TakeSnapshot();
  return 1;
}

int CMyeq::StoreMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  // Refused aloud while the unit is not found; named only until the unit fails to acknowledge it.
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "stored", TypeName(m_unitType)), MB_ICONEXCLAMATION);
    return 0;
  }
  // The previous name must be kept before it is overwritten below, or there would be nothing to go
  // back to if the store is not acknowledged.
  m_nameBeforeStore = m_programName;
  for (int c = 0; c < Outputs(); ++c) {
    QueueMessage(kStoreMemory, c, memory);
    QueueMessage(kAfterStore, c);
  }
  m_programName = "Program " + std::to_string(memory);
  TakeSnapshot();
  return 1;
}
