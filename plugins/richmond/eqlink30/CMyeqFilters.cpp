// The host's access to the bands of the current channel: lists, values in
// Hz, dB and octaves, edits moved only as far as the coefficients stay
// representable, adding, flattening, deleting and retyping bands; mutes and
// delays of the channels.
#include <tqlog.h>

#include <algorithm>
#include <cmath>

#include "CMyeq.h"
#include "richmond_coefficients.h"

using namespace richmond;

// The pointer leads straight into the model, so a write through it is already the edit. The stored
// count is capped at kFilterSlots, so a count beyond the array cannot index past its end. Callers
// must test for null, which is the answer for every handle outside the channel's bands.
RichmondFilter* CMyeq::Band(LONG handle) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= std::min<int>(Current().count, kFilterSlots)) return nullptr;
  return &Current().filters[h];
}

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  int16_t order[kFilterSlots];
  const int n = SortByFrequency(Current(), order);
  // The order is copied to a member because the caller receives a bare pointer to it. That pointer
  // holds only until the next GetFilters call refills the list.
  m_filterList.assign(order, order + n);
  *handles = m_filterList.empty() ? nullptr : m_filterList.data();
  *count = static_cast<DWORD>(m_filterList.size());
  return S_OK;
}

// A handle outside the bands is no error here: it clears the selection to -1. m_selected repeats
// the channel's own value, so the two must be set together.
HRESULT CMyeq::SelectFilter(LONG handle) {
  const int h = HandleOf(handle);
  Current().selected = static_cast<int16_t>(h >= 0 && h < Current().count ? h : -1);
  m_selected = Current().selected;
  PanelChanged();
  return S_OK;
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  const RichmondFilter* f = Band(handle);
  if (!f || !frequency) return -1;
  *frequency = f->frequency;
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  const RichmondFilter* f = Band(handle);
  if (!f || !gain) return -1;
  *gain = f->gain;
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const RichmondFilter* f = Band(handle);
  if (!f || !bandwidth) return -1;
  *bandwidth = static_cast<float>(WidthToOctaves(f->width));
  return S_OK;
}

HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  // A unit not detected is sent no filter: the edit stays in the model until the unit is read again.
  if (!m_detected || m_local || !Band(handle)) return -1;
  // Only the band's number is queued. The coefficients are worked out from the model when the
  // message is sent, so the edit must be in the model before this call. S_OK means queued, not
  // received.
  QueueMessage(kSetCoefficients, CurrentNumber(), h, CurrentIsInput());
  return S_OK;
}

// Every edit of a single band takes this path: change the model, queue the band, refresh the
// modified state. The result of SendFilter is dropped on purpose of the order: an edit counts as
// done even while no unit is there to take it.
template <class Set>
HRESULT CMyeq::EditBand(LONG handle, Set set) {
  RichmondFilter* f = Band(handle);
  if (!f) return -1;
  set(f);
  SendFilter(handle);
  UpdateModified();
  return S_OK;
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  return EditBand(handle, [&](RichmondFilter* f) { SetFilterFreq(f, frequency, true); });
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  return EditBand(handle, [&](RichmondFilter* f) { SetFilterGain(f, gain, true); });
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  return EditBand(handle, [&](RichmondFilter* f) { SetFilterOctaves(f, bandwidth, true); });
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  // The value is rounded to whole Hz before the step, so 99.6 Hz stepped up gives 101 and not
  // 100.6. If the next value is not representable, the search returns the current one.
  return EditBand(handle, [&](RichmondFilter* f) { SetFilterFreq(f, std::floor(f->frequency + 0.5) + (up ? 1 : -1), true); });
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  // Steps are counted in whole tenths, so repeated steps do not pile up float error: 1.5 dB is 15,
  // one step up is 16, stored as 1.6 dB.
  return EditBand(handle,
                  [&](RichmondFilter* f) { SetFilterGain(f, (RoundGainTenths(f->gain) + (up ? 1 : -1)) * 0.1, true); });
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  return EditBand(handle, [&](RichmondFilter* f) { SetFilterWidth(f, std::floor(f->width + 0.5) + (up ? 1 : -1), true); });
}

HRESULT CMyeq::AddFilter(float frequency, float gain, float bandwidth) {
  RichmondChannel& c = Current();
  if (FreeFilters() < 1 || c.count >= kFilterSlots) return -1;
  RichmondFilter& f = c.filters[c.count];
  f.type = kParametric;
  // Frequency and gain are stored without a search, since the slot's old values have no meaning
  // for the new band. The width comes last and is searched, because only then are type, frequency
  // and gain all in place for the test.
  SetFilterFreq(&f, frequency, false);
  SetFilterGain(&f, gain, false);
  SetFilterOctaves(&f, bandwidth, true);
  // The count is raised before anything is queued: messages are built from the model and may go
  // out inside QueueMessage.
  const int band = c.count++;
  QueueMessage(kSetBandCount, CurrentNumber(), 0, CurrentIsInput());
  QueueMessage(kSetCoefficients, CurrentNumber(), band, CurrentIsInput());
  UpdateModified();
  return S_OK;
}

// The limit here is the array, not the channel's count. No search is needed, as 0 dB is
// representable for every type. With send the result also tells whether the band could be queued;
// without it the caller has to send the band.
bool CMyeq::ZeroFilterGain(int band, bool send) {
  if (band < 0 || band >= kFilterSlots) return false;
  Current().filters[band].gain = 0.0f;
  UpdateModified();
  return send ? SendFilter(band) == S_OK : true;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  if (!Band(handle)) return -1;
  return ZeroFilterGain(HandleOf(handle), true) ? S_OK : -1;
}

// The gains are zeroed without sending because DistributeFilters then sends each of these bands
// once, with its new frequency and zero gain together.
HRESULT CMyeq::FlattenAll() {
  for (int b = 0; b < std::min<int>(Current().count, kFilterSlots); ++b) ZeroFilterGain(b, false);
  DistributeFilters();
  return S_OK;
}

void CMyeq::DistributeFilters() {
  _log(128, "CMyeq::distributeFilters enter\n");
  RichmondChannel& c = Current();
  for (int b = 0; b < std::min<int>(c.count, kFilterSlots); ++b) {
    // A band with gain is in use and stays where it is. It still takes up its place in the series:
    // if band 1 is skipped, band 2 goes to 63 Hz all the same.
    if (c.filters[b].gain != 0.0f) continue;
    SetFilterFreq(&c.filters[b], 31.25 * std::pow(2.0, b / 2.0), false);  // 31, 44, 63, 88, 125 Hz ...
    SendFilter(b);
  }
  UpdateModified();
  _log(128, "CMyeq::distributeFilters exit\n");
}

int CMyeq::DeleteSelectedBand() {
  RichmondChannel& c = Current();
  const int selected = c.selected;
  if (c.count < 1 || selected < 0 || selected >= c.count) return -1;
  // The count drops first, so that b + 1 ends at the old last band. Deleting band 1 of 4 leaves a
  // count of 3, copies 2 to 1 and 3 to 2, and queues both before the new count.
  --c.count;
  for (int b = selected; b < c.count; ++b) {
    c.filters[b] = c.filters[b + 1];
    QueueMessage(kSetCoefficients, CurrentNumber(), b, CurrentIsInput());
  }
  // The selection keeps its index and so moves to the band that followed. After the last band is
  // deleted it falls back by one, and to -1 when no band is left.
  if (c.selected >= c.count) c.selected = static_cast<int16_t>(c.count - 1);
  QueueMessage(kSetBandCount, CurrentNumber(), 0, CurrentIsInput());
  UpdateModified();
  return S_OK;
}

int CMyeq::SetSelectedType(int type) {
  RichmondFilter* f = Band(Current().selected);
  if (!f || type < kLowShelf || type > kParametric) return -1;
  SetFilterType(f, type, true);
  SendFilter(Current().selected);
  UpdateModified();
  return S_OK;
}

void CMyeq::SetChannelDelayMs(int minor, int ms) {
  if (minor < 0 || minor >= kChannels) return;
  RichmondChannel& c = m_model.channels[minor];
  // The delay budget is shared by all channels, and this channel's present delay is given back
  // before the limit is taken. With a budget of 100 ms, 90 in use and 30 of them here, 40 are
  // available. The floor of 0 keeps the range valid for clamp when the total is already over the
  // budget.
  const int available = std::max(0, kDelayBudgetMs - TotalDelayMs(m_model) + TimeCodeToMs(c.delay));
  c.delay = MsToTimeCode(std::clamp(ms, 0, available));
  QueueMessage(kSetDelay, minor % kSideChannels, 0, minor < kSideChannels);
}

void CMyeq::ToggleMute(int number) {
  if (number < 0 || number >= kSideChannels) return;
  // The number counts within the side of the current channel, the same side whose mutes the panel
  // shows.
  const bool input = CurrentIsInput();
  RichmondChannel& c = input ? m_model.Input(number) : m_model.Output(number);
  c.mute = c.mute ? 0 : 1;
  QueueMessage(input ? kSetInputMute : kSetOutputMute, number, 0, input);
  UpdateModified();
}
