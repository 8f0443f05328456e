// The filter slots of the host over the current channel's model: handles,
// values in hertz, decibels and octaves, edits and steps within the scales'
// limits, each change sent at once and read back a quarter second later. A
// change the unit did not acknowledge (or that was not sent, the unit being
// lost) goes back to the unit's value and is refused.
#include <tqlog.h>

#include "CMyeq.h"

using namespace dp2xx;

namespace {
bool IsEdge(int handle) { return handle == kHighPass || handle == kLowPass; }
}  // namespace

// The host receives a pointer into the vector, not a copy, so the list must be a member that
// outlives the call. The pointer holds until that list is rebuilt, and the three edge slots share
// m_edgeList, so a call to one replaces what another handed out.
HRESULT CMyeq::Handles(const std::vector<EqFilterHandle>& list, EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  *handles = list.empty() ? nullptr : const_cast<EqFilterHandle*>(list.data());
  *count = static_cast<DWORD>(list.size());
  return S_OK;
}

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  const int channel = m_minorDevice;
  std::vector<EqFilterHandle> left;
  for (int f = 0; f < Current().filterCount; ++f) left.push_back(static_cast<EqFilterHandle>(f));
  m_filterList.clear();
  // Selection sort by frequency; among equal frequencies the first one left goes first.
  while (!left.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < left.size(); ++i) {
      const FilterRecord& a = Filter(channel, left[i]);
      const FilterRecord& b = Filter(channel, left[best]);
      // Indexes of different forms lie on different scales, so they are compared in hertz. The
      // strict comparison keeps ties in handle order: handles 0, 1, 2 at 1000, 250 and 250 Hz come
      // out as 1, 2, 0.
      if (IndexToFreq(a.freq, a.form) < IndexToFreq(b.freq, b.form)) best = i;
    }
    m_filterList.push_back(left[best]);
    left.erase(left.begin() + static_cast<long>(best));
  }
  return Handles(m_filterList, handles, count);
}

// An edge can be present in the channel and still be left out of the host's lists because of its
// position. In the fine form a high-pass counts from index 12 up and a low-pass up to 409; in
// other forms a high-pass always counts and a low-pass does up to 241.
bool CMyeq::HasEdge(bool low) {
  const ChannelRecord& channel = Current();
  if (low) {
    if (!channel.hasHighPass) return false;
    return channel.highPass.form != kFineForm || channel.highPass.freq >= 12;
  }
  if (!channel.hasLowPass) return false;
  return channel.lowPass.freq < (channel.lowPass.form == kFineForm ? 410 : 242);
}

std::vector<EqFilterHandle> CMyeq::EdgeList(bool lower, bool upper) {
  std::vector<EqFilterHandle> list;
  if (lower && HasEdge(true)) list.push_back(kHighPass);
  if (upper && HasEdge(false)) list.push_back(kLowPass);
  return list;
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  m_edgeList = EdgeList(true, true);
  return Handles(m_edgeList, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  m_edgeList = EdgeList(true, false);
  return Handles(m_edgeList, handles, count);
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  m_edgeList = EdgeList(false, true);
  return Handles(m_edgeList, handles, count);
}

// For a filter the code is 0x10000, with the top bit added while it is bypassed; the edges get a
// code made from their shape.
HRESULT CMyeq::GetFilterType(DWORD* type, LONG argument) {
  const int handle = HandleOf(argument);
  if (!type) return -1;
  if (handle == kLowPass) {
    *type = LowPassTypeCode(Current().lowPass.shape);
  } else if (handle == kHighPass) {
    *type = HighPassTypeCode(Current().highPass.shape);
  } else if (IsValidFilter(handle)) {
    *type = Filter(m_minorDevice, handle).bypass ? 0x80010000u : 0x10000u;
  } else {
    return -1;
  }
  return S_OK;
}

// An unknown handle answers 0, the same as an unlocked filter, so callers must check the handle
// separately.
int CMyeq::IsFilterLocked(int handle) {
  if (handle == kHighPass) return Current().highPass.lock;
  if (handle == kLowPass) return Current().lowPass.lock;
  return IsValidFilter(handle) ? Filter(m_minorDevice, handle).lock : 0;
}

int CMyeq::SendFilterOf(int channel, int index) {
  // The protocol object sends what lies in its State(), so the record is copied there first. It
  // numbers filters from 1: index 0 goes out as 1.
  m_protocol.State().filter = Filter(channel, index);
  return m_protocol.SendParametric(channel, index + 1);
}

// All filter edits end here, after the caller has changed the model. S_OK means the unit
// acknowledged the change; -1 also covers an edit that was only kept in the model, during a drag
// or with no unit read.
HRESULT CMyeq::SendFilter(LONG argument) {
  const int handle = HandleOf(argument);
  // A filter dragged on the plot changes here only; it is sent when the drag ends.
  if (m_local) return -1;
  const int channel = m_minorDevice;
  // Filters go out once the unit was read whole; before, and while it is lost, the model keeps them.
  const bool send = m_programValid;
  if (send) PutChannel();
  int sent = 0;
  if (handle == kLowPass) {
    if (send) sent = m_protocol.SendLowPass(channel);
    SettleChannel(channel, sent, &ChannelRecord::lowPass);
  } else if (handle == kHighPass) {
    if (send) sent = m_protocol.SendHighPass(channel);
    SettleChannel(channel, sent, &ChannelRecord::highPass);
  } else if (IsValidFilter(handle)) {
    if (send) sent = SendFilterOf(channel, handle);
    // There are three outcomes: an acknowledged edit becomes the unit's known value, a refused one
    // is overwritten by that value, and one never sent stays in the model. SettleChannel does the
    // same for the edges.
    FilterRecord& unitFilter = m_unitProgram.filters[channel].filter[handle];
    if (sent) unitFilter = Filter(channel, handle);
    else if (send) Filter(channel, handle) = unitFilter;
  } else {
    return -1;
  }
  UpdateModified(false);
  // The reread is scheduled after a refusal too, so the model soon follows what the unit really
  // holds.
  if (m_programValid) m_rereadMs = kRereadMs;
  return sent ? S_OK : -1;
}

HRESULT CMyeq::FlattenFilter(LONG argument) {
  const int handle = HandleOf(argument);
  if (!IsValidFilter(handle)) return -1;
  Filter(m_minorDevice, handle).gain = kZeroGain;
  return SendFilter(handle) == S_OK ? S_OK : -1;
}

HRESULT CMyeq::FlattenAll() {
  if (m_local) return -1;
  // Nothing is sent in this loop. With all gains at zero, DistributeFilters then moves and sends
  // every filter of the channel.
  for (int f = 0; f < Current().filterCount; ++f) Filter(m_minorDevice, f).gain = kZeroGain;
  DistributeFilters();
  return S_OK;
}

void CMyeq::DistributeFilters() {
  _log(128, "CMyeq::distributeFilters enter\n");
  const int count = Current().filterCount;
  // The spacing is an octave below 10 filters, half an octave from 10 to 18 and a third above.
  // From 31.25 Hz, 9 filters thus end at 8000 Hz and 28 at about 16000 Hz.
  const float step = count < 10 ? 2.0f : count <= 18 ? 1.414214f : 1.259921f;
  float hz = 31.25f;
  for (int f = 0; f < count; ++f) {
    FilterRecord& filter = Filter(m_minorDevice, f);
    // Only filters at 0 dB are moved. One with gain stays where it is but still uses up its place,
    // since hz advances outside this test.
    if (IndexToGain(filter.gain) == 0.0f) {
      const Range range = FilterFreqRange(filter.q, filter.form);
      filter.freq = static_cast<uint16_t>(FreqToIndex(hz, filter.form, range.lo, range.hi));
      SendFilter(f);
    }
    hz *= step;
  }
  _log(128, "CMyeq::distributeFilters exit\n");
}

HRESULT CMyeq::GetFreq(float* hz, LONG argument) {
  const int handle = HandleOf(argument);
  if (!hz) return -1;
  if (handle == kHighPass) {
    *hz = IndexToFreq(Current().highPass.freq, Current().highPass.form);
  } else if (handle == kLowPass) {
    *hz = IndexToFreq(Current().lowPass.freq, Current().lowPass.form);
  } else if (IsValidFilter(handle)) {
    const FilterRecord& filter = Filter(m_minorDevice, handle);
    *hz = IndexToFreq(filter.freq, filter.form);
  } else {
    return -1;
  }
  return S_OK;
}

HRESULT CMyeq::GetGain(float* db, LONG argument) {
  const int handle = HandleOf(argument);
  if (!db || !IsValidFilter(handle)) return -1;
  *db = IndexToGain(Filter(m_minorDevice, handle).gain);
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* octaves, LONG argument) {
  const int handle = HandleOf(argument);
  if (!octaves || !IsValidFilter(handle)) return -1;
  *octaves = IndexToBandwidth(Filter(m_minorDevice, handle).q);
  return S_OK;
}

// The index is stored without a range check, so the caller must limit it, as SetFreq does. The
// result is SendFilter's, where success is 0, unlike SendGain and its siblings, where 0 means not
// acknowledged.
int CMyeq::SetFreqIndex(int handle, int index) {
  if (IsFilterLocked(handle)) return -1;
  if (handle == kHighPass)
    Current().highPass.freq = static_cast<int16_t>(index);
  else if (handle == kLowPass)
    Current().lowPass.freq = static_cast<int16_t>(index);
  else if (IsValidFilter(handle))
    Filter(m_minorDevice, handle).freq = static_cast<uint16_t>(index);
  else
    return -1;
  return SendFilter(handle);
}

HRESULT CMyeq::SetFreq(LONG argument, float hz) {
  const int handle = HandleOf(argument);
  if (!IsEdge(handle) && !IsValidFilter(handle)) return -1;
  if (IsFilterLocked(handle)) return -1;
  const ChannelRecord& channel = Current();
  int index = 0;
  if (handle == kHighPass) {
    const Range range = HighPassRange(channel);
    index = FreqToIndex(hz, channel.highPass.form, range.lo, range.hi);
  } else if (handle == kLowPass) {
    const Range range = LowPassRange(channel);
    index = FreqToIndex(hz, channel.lowPass.form, range.lo, range.hi);
  } else {
    // A nonzero filterType fixes the frequencies of the channel's filters, while the edges,
    // handled above, can still be moved.
    if (channel.filterType != 0) return -1;
    const FilterRecord& filter = Filter(m_minorDevice, handle);
    const Range range = FilterFreqRange(filter.q, filter.form);
    index = FreqToIndex(hz, filter.form, range.lo, range.hi);
  }
  return SetFreqIndex(handle, index);
}

HRESULT CMyeq::SetGain(LONG argument, float db) {
  const int handle = HandleOf(argument);
  if (!IsValidFilter(handle) || IsFilterLocked(handle)) return -1;
  FilterRecord& filter = Filter(m_minorDevice, handle);
  // The lower gain limit depends on the filter's q, the upper one does not; StepGain keeps to the
  // same pair.
  filter.gain = static_cast<int16_t>(GainToIndex(db, FilterGainLow(filter.q), kFilterGainHigh));
  return SendFilter(handle);
}

HRESULT CMyeq::SetBandwidth(LONG argument, float octaves) {
  const int handle = HandleOf(argument);
  if (!IsValidFilter(handle) || IsFilterLocked(handle)) return -1;
  Filter(m_minorDevice, handle).q = static_cast<uint16_t>(BandwidthToIndex(octaves));
  return SendFilter(handle);
}

HRESULT CMyeq::StepFreq(LONG argument, LONG up) {
  const int handle = HandleOf(argument);
  if (!IsEdge(handle) && !IsValidFilter(handle)) return -1;
  if (IsFilterLocked(handle)) return -1;
  ChannelRecord& channel = Current();
  // At the end of its range the index stays as it is, and the unchanged value is still sent.
  auto step = [up](int index, Range range) {
    if (up && index < range.hi) return index + 1;
    if (!up && index > range.lo) return index - 1;
    return index;
  };
  if (handle == kHighPass) {
    channel.highPass.freq = static_cast<int16_t>(step(channel.highPass.freq, HighPassRange(channel)));
  } else if (handle == kLowPass) {
    channel.lowPass.freq = static_cast<int16_t>(step(channel.lowPass.freq, LowPassRange(channel)));
  } else {
    if (channel.filterType != 0) return -1;
    FilterRecord& filter = Filter(m_minorDevice, handle);
    filter.freq = static_cast<uint16_t>(step(filter.freq, FilterFreqRange(filter.q, filter.form)));
  }
  return SendFilter(handle);
}

HRESULT CMyeq::StepGain(LONG argument, LONG up) {
  const int handle = HandleOf(argument);
  if (!IsValidFilter(handle) || IsFilterLocked(handle)) return -1;
  FilterRecord& filter = Filter(m_minorDevice, handle);
  if (up && filter.gain < kFilterGainHigh) ++filter.gain;
  if (!up && filter.gain > FilterGainLow(filter.q)) --filter.gain;
  return SendFilter(handle);
}

HRESULT CMyeq::StepBandwidth(LONG argument, LONG up) {
  const int handle = HandleOf(argument);
  if (!IsValidFilter(handle) || IsFilterLocked(handle)) return -1;
  FilterRecord& filter = Filter(m_minorDevice, handle);
  if (up && filter.q < kMaxBellQ) ++filter.q;
  if (!up && filter.q > 0) --filter.q;
  return SendFilter(handle);
}

float CMyeq::GetOutputGain() { return IndexToOutputGain(Current().gain); }

int CMyeq::SetOutputGain(float db) {
  const Range range = IsInputChannel(m_minorDevice) ? InputGainRange(UnitType()) : OutputGainRange(UnitType());
  Current().gain = static_cast<int16_t>(OutputGainToIndex(db, range.lo, range.hi));
  return SendGain();
}

// This index counts downwards from the loudest setting, the reverse of a filter's gain: up takes
// 100 to 99. The quiet end is 550, or 551 for outputs when the code format is 0.
int CMyeq::StepOutputGain(bool up) {
  const bool input = IsInputChannel(m_minorDevice);
  const int lo = input ? InputGainRange(UnitType()).lo : 0;
  const int hi = input ? 550 : (CodeFormat() == 0 ? 551 : 550);
  ChannelRecord& channel = Current();
  if (up && channel.gain > lo) --channel.gain;
  if (!up && channel.gain < hi) ++channel.gain;
  return SendGain();
}

// One part of the current channel to the unit, when it has the part and the unit answers.
int CMyeq::SendChannelPart(int32_t has, int (CSendReceive::*send)(int)) {
  // Returning 0 here makes SettleChannel undo the edit on a unit that has been read, and keep it
  // in the model otherwise.
  if (!has || !UnitAnswers()) return 0;
  PutChannel();
  const int sent = (m_protocol.*send)(m_minorDevice);
  m_rereadMs = kRereadMs;
  return sent;
}

int CMyeq::SendGain() {
  // The value and its form are settled together, because an index can only be read on the scale
  // its form names.
  const int sent = SendChannelPart(Current().hasGain, &CSendReceive::SendGain);
  return SettleChannel(m_minorDevice, sent, &ChannelRecord::gain, &ChannelRecord::gainForm);
}

int CMyeq::SendDelay() {
  const int sent = SendChannelPart(Current().hasDelay, &CSendReceive::SendDelay);
  return SettleChannel(m_minorDevice, sent, &ChannelRecord::delay, &ChannelRecord::delayForm);
}

int CMyeq::SendMute() {
  const int sent = SendChannelPart(Current().hasMute, &CSendReceive::SendMute);
  return SettleChannel(m_minorDevice, sent, &ChannelRecord::muted);
}

int CMyeq::SendPhase() {
  // Phase goes out under the mute's flag: a channel without mute sends no phase either.
  const int sent = SendChannelPart(Current().hasMute, &CSendReceive::SendPhase);
  return SettleChannel(m_minorDevice, sent, &ChannelRecord::phase);
}

int CMyeq::SendChannel(int channel) {
  if (!UnitAnswers()) return 0;
  const ChannelRecord& record = m_model.channel[channel];
  // The record of the channel asked for is loaded, not the current one as PutChannel would do,
  // since a file recall walks through all channels.
  m_protocol.State().channel = record;
  const struct {
    int32_t has;
    int (CSendReceive::*send)(int);
  } parts[] = {{record.hasHighPass, &CSendReceive::SendHighPass}, {record.hasLowPass, &CSendReceive::SendLowPass},
               {record.hasGain, &CSendReceive::SendGain},         {record.hasDelay, &CSendReceive::SendDelay},
               {record.hasMute, &CSendReceive::SendMute}};
  // A part the channel lacks is skipped and is no failure; the first one not acknowledged ends the
  // send with 0.
  for (const auto& part : parts)
    if (part.has && !(m_protocol.*part.send)(channel)) return 0;
  // The second bound caps a filterCount that may have come from a program file.
  for (int f = 0; f < record.filterCount && f < kFilters; ++f)
    if (!SendFilterOf(channel, f)) return 0;
  // The known state of the unit changes only once every part and filter was acknowledged.
  m_unitProgram.channel[channel] = m_model.channel[channel];
  m_unitProgram.filters[channel] = m_model.filters[channel];
  m_rereadMs = kRereadMs;
  return 1;
}
