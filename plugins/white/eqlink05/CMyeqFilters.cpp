// The host's filter slots and the model's operations on filters, crossover
// edges and channel values: each change goes into the model and its write
// into the queue.
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <handle_list.h>

#include "CMyeq.h"
#include "white_convert.h"

using namespace white;

namespace {

// Parameter order for QueueNewObject: frequency, Q index, then gain.
constexpr int kParamsAll[3] = {0, 1, 2};

}  // namespace

// A handle is a place on the channel, not an object index; HandleObject translates it and a
// negative result means no object. The pointer leads into the live model, so writing through it
// changes the settings at once, while the unit learns of it only through a queued write.
DspObject* CMyeq::ObjectOf(int channel, int handle) {
  const int object = HandleObject(m_model.image, channel, handle);
  return object >= 0 ? &m_model.image.objects[object] : nullptr;
}

// Knows only the channel's filter list: a handle outside it gives -1, which the gain and bandwidth
// methods treat as a refusal. Taking the smaller of filterCount and kMaxFilters bounds the index
// even if the count is larger.
int CMyeq::KindOf(int channel, int handle) const {
  const WhiteChannel& ch = m_model.image.channels[channel];
  if (handle < 0 || handle >= std::min(ch.filterCount, kMaxFilters)) return -1;
  return FilterKind(m_model.image, ch.filters[handle]);
}

// extra is the load of objects not yet in the model; 0.0 weighs the model as it stands. A usage of
// exactly 100 still fits. A refusal shows a message box, so call this only where the user should
// be told.
bool CMyeq::CapacityAllows(double extra) {
  if (GetDspUsage(extra) <= 100) return true;
  ShowMessage("Insufficient DSP Capacity.", MB_ICONEXCLAMATION);
  return false;
}

// No value is passed, only the object and parameter numbers, so callers put the new value into the
// model first. The parameter write sits between selecting the object and committing it; keep the
// three together and in this order.
void CMyeq::QueueObjectWrite(int object, int param) {
  QueueMessage(kSelectObject, kWrite, object);
  QueueMessage(kObjectParam, kWrite, object, param);
  QueueMessage(kCommitObject, kWrite, object);
}

// Queues eight messages: create, channel, type, output, three parameters and commit. paramOrder
// must point to three parameter numbers, and the object's fields must be filled in before the
// call.
void CMyeq::QueueNewObject(int object, const int* paramOrder) {
  QueueMessage(kCreateObject, kRead, object);
  QueueMessage(kObjectChannel, kWrite, object);
  QueueMessage(kObjectType, kWrite, object);
  QueueMessage(kObjectOutInit, kWrite, object);
  for (int i = 0; i < 3; ++i) QueueMessage(kObjectParam, kWrite, object, paramOrder[i]);
  QueueMessage(kCommitObject, kWrite, object);
}

// Hands out the current channel's handles by rising frequency without reordering the model.
// Filters at 1000, 250 and 4000 Hz with handles 0, 1 and 2 come back as 1, 0, 2. The array belongs
// to this object and the next call rewrites it, so the caller must not free it or keep it.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  const WhiteChannel& ch = m_model.image.channels[m_currentChannel];
  const int n = std::clamp(ch.filterCount, 0, kHostFilters);
  m_sortedHandles.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) m_sortedHandles[i] = static_cast<EqFilterHandle>(i);
  // A handle without an object counts as 100000, which is never below the starting bound, so it is
  // not picked ahead of a real filter.
  auto frequency = [&](EqFilterHandle h) -> uint32_t {
    const int object = HandleObject(m_model.image, m_currentChannel, h);
    return object >= 0 ? m_model.image.objects[object].params[0] : 100000;
  };
  // Selection sort: each pass swaps the lowest remaining frequency into place i. The strict
  // comparison keeps the first one found when frequencies are equal.
  for (int i = 0; i < n; ++i) {
    int lowest = i;
    uint32_t bound = 100000;
    for (int j = i; j < n; ++j) {
      if (frequency(m_sortedHandles[j]) < bound) {
        bound = frequency(m_sortedHandles[j]);
        lowest = j;
      }
    }
    std::swap(m_sortedHandles[i], m_sortedHandles[lowest]);
  }
  *handles = m_sortedHandles.data();
  *count = static_cast<DWORD>(n);
  return S_OK;
}

// A channel without an output has no edges, which is a success with a count of 0. The low edge
// comes before the high one, and the array stays valid only until the next call.
HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  m_edgeHandles.clear();
  if (const WhiteOutput* o = OutputOf(m_model.image, m_currentChannel)) {
    if (o->hasLowEdge) m_edgeHandles.push_back(kLowEdge);
    if (o->hasHighEdge) m_edgeHandles.push_back(kHighEdge);
  }
  *handles = m_edgeHandles.data();
  *count = static_cast<DWORD>(m_edgeHandles.size());
  return S_OK;
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  // Static because its address is given to HandOutOne, and a local would be gone once this method
  // returns.
  static EqFilterHandle upper = kHighEdge;
  const WhiteOutput* o = OutputOf(m_model.image, m_currentChannel);
  if (!o || !o->hasHighEdge) return NoHandles(handles, count);
  return plugin::HandOutOne(&upper, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  static EqFilterHandle lower = kLowEdge;
  const WhiteOutput* o = OutputOf(m_model.image, m_currentChannel);
  if (!o || !o->hasLowEdge) return NoHandles(handles, count);
  return plugin::HandOutOne(&lower, handles, count);
}

// The new filter's handle is the old filterCount: with three filters present it becomes handle 3.
// No capacity, a full list or no free object gives -1 before the list or the queue is touched.
HRESULT CMyeq::AddFilter(float frequency, float gain, float bandwidth) {
  // An infinite or NaN frequency is replaced by 1000 Hz first, since clamping would let NaN
  // through to the integer conversion.
  const double hz = std::clamp(std::isfinite(frequency) ? double(frequency) : 1000.0, 20.0, 20000.0);
  WhiteChannel& ch = m_model.image.channels[m_currentChannel];
  if (!CapacityAllows(1.0) || ch.filterCount >= kMaxFilters) return -1;
  const int object = AllocDspObject(m_model.image);
  if (object < 0) return -1;
  DspObject& o = m_model.image.objects[object];
  o.channel = static_cast<uint8_t>(m_currentChannel);
  o.type = kParametric;
  o.out = 0;
  o.params[0] = static_cast<uint32_t>(ClampFreq(Round(hz)));
  o.params[1] = static_cast<uint32_t>(BandwidthToQIndex(bandwidth));
  // Parameters are stored as 32-bit words; the gain goes in as a float in the unit's scale for
  // this kind, not in dB.
  o.SetParamFloat(2, GainToDevice(gain, kKindParametric));
  ch.filters[ch.filterCount] = static_cast<uint32_t>(object);
  QueueNewObject(object, kParamsAll);
  ++ch.filterCount;
  return S_OK;
}

int CMyeq::AddGraphicEqs(int lowHz, int highHz, int spacing, double widthOct) {
  std::vector<int> bands;
  // Searching on from f + 1 moves past the centre just taken; from f itself the loop could find
  // the same one again.
  for (int f = NextIsoCenter(lowHz, spacing); f <= highHz && f <= 20000; f = NextIsoCenter(f + 1, spacing)) bands.push_back(f);
  // The whole set is weighed before any band is made, at 1.25 each, so ten bands ask for 12.5 and
  // either all fit or none is added.
  if (bands.empty() || !CapacityAllows(1.25 * static_cast<double>(bands.size()))) return 0;
  WhiteChannel& ch = m_model.image.channels[m_currentChannel];
  int added = 0;
  for (int f : bands) {
    // A list that fills up midway ends the loop, and the bands already made stay. The result can
    // therefore be smaller than the number of centres found.
    if (ch.filterCount >= kMaxFilters) break;
    const int object = AllocDspObject(m_model.image);
    if (object < 0) continue;
    DspObject& o = m_model.image.objects[object];
    o.channel = static_cast<uint8_t>(m_currentChannel);
    o.type = kGraphic;
    o.out = 0;
    o.params[0] = static_cast<uint32_t>(f);
    o.params[1] = static_cast<uint32_t>(BandwidthToQIndex(widthOct));
    o.SetParamFloat(2, GainToDevice(0.0, kKindGraphic));
    ch.filters[ch.filterCount++] = static_cast<uint32_t>(object);
    QueueNewObject(object, kParamsAll);
    ++added;
  }
  return added;
}

// Gain is parameter 2 for parametric and graphic filters but parameter 1 for shelves. Other kinds
// have no gain here and give -1, as does a handle outside the list. With send false only the model
// changes and nothing is queued.
int CMyeq::ZeroFilterGain(int handle, bool send) {
  const int kind = KindOf(m_currentChannel, handle);
  DspObject* o = ObjectOf(m_currentChannel, handle);
  int param = -1;
  if (kind == kKindParametric || kind == kKindGraphic) param = 2;
  if (kind == kKindLowShelf || kind == kKindHighShelf) param = 1;
  if (!o || param < 0) return -1;
  o->SetParamFloat(param, GainToDevice(0.0, kind));
  UpdateModified();
  if (send) QueueObjectWrite(HandleObject(m_model.image, m_currentChannel, handle), param);
  return 1;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= m_model.image.channels[m_currentChannel].filterCount) return -1;
  // The result is ignored, so a listed filter without a gain, such as a low pass, is left alone
  // and still answers S_OK.
  ZeroFilterGain(h, true);
  return S_OK;
}

HRESULT CMyeq::FlattenAll() {
  for (int h = 0; h < m_model.image.channels[m_currentChannel].filterCount; ++h) ZeroFilterGain(h, true);
  return S_OK;
}

// Sends an object as the model holds it, and only to a detected unit while not working locally;
// otherwise it gives -1 and queues nothing. A parametric filter takes five messages: select, three
// parameters, commit. Recreating adds four more, placed before the parameters.
int CMyeq::SendObject(int channel, int handle, bool recreate) {
  if (!m_detected || m_local) return -1;
  const int object = HandleObject(m_model.image, channel, handle);
  if (object < 0) return -1;
  QueueMessage(kSelectObject, kWrite, object);
  if (recreate) {
    QueueMessage(kRecreateObject, kRead, object);
    QueueMessage(kObjectType, kWrite, object);
    QueueMessage(kObjectChannel, kWrite, object);
    QueueMessage(kObjectOutInit, kWrite, object);
  }
  const uint8_t type = m_model.image.objects[object].type;
  // These four types have a third parameter; the others stop after the second.
  const bool third = type == kParametric || type == kCrossLowPass || type == kCrossHighPass || type == kGraphic;
  for (int p = 0; p < (third ? 3 : 2); ++p) QueueMessage(kObjectParam, kWrite, object, p);
  QueueMessage(kCommitObject, kWrite, object);
  return 0;
}

HRESULT CMyeq::SendFilter(LONG handle) { return SendObject(m_currentChannel, HandleOf(handle), false) == 0 ? S_OK : -1; }

// KindOf is not asked, because parameter 0 is the frequency whatever the kind, so a handle outside
// the filter list answers too if it has an object.
HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  const DspObject* o = ObjectOf(m_currentChannel, HandleOf(handle));
  if (!frequency || !o) return -1;
  *frequency = static_cast<float>(o->params[0]);
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  const int h = HandleOf(handle);
  const int kind = KindOf(m_currentChannel, h);
  const DspObject* o = ObjectOf(m_currentChannel, h);
  // A bad handle is an error, whereas a listed filter without a gain answers 0 dB with S_OK below.
  if (!gain || !o || kind < 0) return -1;
  if (kind == kKindParametric || kind == kKindGraphic) *gain = static_cast<float>(GainFromDevice(o->ParamFloat(2), kind));
  else if (kind == kKindLowShelf || kind == kKindHighShelf) *gain = static_cast<float>(GainFromDevice(o->ParamFloat(1), kind));
  else *gain = 0.0f;
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const int h = HandleOf(handle);
  const int kind = KindOf(m_currentChannel, h);
  if (!bandwidth || (kind != kKindParametric && kind != kKindGraphic)) return -1;
  *bandwidth = static_cast<float>(QIndexToBandwidth(static_cast<int>(ObjectOf(m_currentChannel, h)->params[1])));
  return S_OK;
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  DspObject* o = ObjectOf(m_currentChannel, h);
  // Graphic bands stay on the centre they were made for, so their frequency is refused. Handles
  // from kLowEdge up are edges and skip the kind test.
  if (!o || (h < kLowEdge && KindOf(m_currentChannel, h) == kKindGraphic)) return -1;
  const double hz = std::clamp(std::isfinite(frequency) ? double(frequency) : 1000.0, 20.0, 20000.0);
  o->params[0] = static_cast<uint32_t>(Round(hz));
  QueueObjectWrite(HandleObject(m_model.image, m_currentChannel, h), 0);
  // A change answers 1 rather than S_OK, here and in the other setters and steps.
  return 1;
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  const int kind = KindOf(m_currentChannel, h);
  DspObject* o = ObjectOf(m_currentChannel, h);
  int param = -1;
  if (kind == kKindParametric || kind == kKindGraphic) param = 2;
  if (kind == kKindLowShelf || kind == kKindHighShelf) param = 1;
  if (!o || param < 0) return -1;
  o->SetParamFloat(param, GainToDevice(gain, kind));
  QueueObjectWrite(HandleObject(m_model.image, m_currentChannel, h), param);
  return 1;
}

// The order is written into the model first, because GetDspUsage works from the model; the saved
// copy puts it back if the load does not fit. A refusal for capacity still returns 1, and -1 means
// only that there is no object.
int CMyeq::ChangeOrder(int channel, int handle, uint32_t order) {
  DspObject* o = ObjectOf(channel, handle);
  if (!o) return -1;
  const DspObject before = *o;
  const int usageBefore = GetDspUsage(0.0);
  o->params[1] = order;
  // Only an order that costs more is held against the capacity.
  if (GetDspUsage(0.0) > usageBefore && !CapacityAllows(0.0)) {
    *o = before;
    return 1;
  }
  // An order change re-creates the object instead of writing one parameter. The result is ignored,
  // so without a detected unit the model still keeps the new order.
  SendObject(channel, handle, true);
  return 1;
}

// The meaning of value depends on the kind: a bandwidth for parametric and graphic filters, six
// times the order for low and high pass, the order itself for all pass. A low pass given 24 gets
// order 4, and 60 is held to order 8.
HRESULT CMyeq::SetBandwidth(LONG handle, float value) {
  const int h = HandleOf(handle);
  const int kind = KindOf(m_currentChannel, h);
  DspObject* o = ObjectOf(m_currentChannel, h);
  if (!o || !std::isfinite(value)) return -1;
  const int object = HandleObject(m_model.image, m_currentChannel, h);
  switch (kind) {
    case kKindParametric:
    case kKindGraphic: o->params[1] = static_cast<uint32_t>(BandwidthToQIndex(value)); break;
    case kKindLowPass:
    case kKindHighPass: return ChangeOrder(m_currentChannel, h, static_cast<uint32_t>(Round(std::clamp(value / 6.0, 1.0, 8.0))));
    case kKindAllPass: o->params[1] = value < 1.5f ? 1 : 2; break;
    default: return -1;
  }
  QueueObjectWrite(object, 1);
  return 1;
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return StepFilterFreq(m_currentChannel, HandleOf(handle), up != 0); }
HRESULT CMyeq::StepGain(LONG handle, LONG up) { return StepFilterGain(m_currentChannel, HandleOf(handle), up != 0); }
HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) { return StepFilterBandwidth(m_currentChannel, HandleOf(handle), up != 0); }

int CMyeq::StepFilterFreq(int channel, int handle, bool up) {
  DspObject* o = ObjectOf(channel, handle);
  if (!o || (handle < kLowEdge && KindOf(channel, handle) == kKindGraphic)) return -1;
  // The cap keeps a large unsigned value within the range of int before the cast.
  o->params[0] = static_cast<uint32_t>(StepFrequency(static_cast<int>(std::min<uint32_t>(o->params[0], 100000)), up));
  QueueObjectWrite(HandleObject(m_model.image, channel, handle), 0);
  return 1;
}

int CMyeq::StepFilterGain(int channel, int handle, bool up) {
  const int kind = KindOf(channel, handle);
  DspObject* o = ObjectOf(channel, handle);
  int param = -1;
  if (kind == kKindParametric || kind == kKindGraphic) param = 2;
  if (kind == kKindLowShelf || kind == kKindHighShelf) param = 1;
  if (!o || param < 0) return -1;
  // The step is made in dB and converted back, so it is 0.1 dB at whatever gain the filter has.
  const double db = GainFromDevice(o->ParamFloat(param), kind) + (up ? 0.1 : -0.1);
  o->SetParamFloat(param, GainToDevice(db, kind));
  QueueObjectWrite(HandleObject(m_model.image, channel, handle), param);
  return 1;
}

int CMyeq::StepFilterBandwidth(int channel, int handle, bool up) {
  const int kind = KindOf(channel, handle);
  DspObject* o = ObjectOf(channel, handle);
  if (!o) return -1;
  uint32_t& value = o->params[1];
  switch (kind) {
    case kKindParametric:
    case kKindGraphic:
      // The index runs against the bandwidth: up takes 40 to 39, down takes it to 41. It stops at
      // 1 and 1000, where the unchanged value is still queued.
      if (up && value > 1) --value;
      else if (!up && value < 1000) ++value;
      break;
    case kKindLowPass:
    case kKindHighPass: {
      // Works on a copy, since ChangeOrder saves the object as it finds it and must still see the
      // old order to restore it.
      uint32_t order = value;
      if (up && order < 8) ++order;
      else if (!up && order > 1) --order;
      return ChangeOrder(channel, handle, order);
    }
    case kKindAllPass:
      if (up && value == 1) value = 2;
      else if (!up && value == 2) value = 1;
      break;
    default: return -1;
  }
  QueueObjectWrite(HandleObject(m_model.image, channel, handle), 1);
  return 1;
}

void CMyeq::SetChannelGain(double db) {
  m_model.image.channels[m_currentChannel].gain = ChannelGainToLinear(db, m_currentChannel);
  QueueMessage(kChannelGain, kWrite, m_currentChannel);
}

// A negative channel means the master gain, which uses the limits of channel index kInputs. Both
// gains are stored linear, so the 0.1 dB step goes through dB and back.
void CMyeq::StepChannelGain(int channel, bool up) {
  if (channel >= kChannels) return;
  const int limits = channel < 0 ? kInputs : channel;
  float& gain = channel < 0 ? m_model.image.masterGain : m_model.image.channels[channel].gain;
  gain = ChannelGainToLinear(ChannelGainToDb(gain, limits) + (up ? 0.1 : -0.1), limits);
  if (channel < 0) QueueMessage(kMasterGain, kWrite, 0);
  else QueueMessage(kChannelGain, kWrite, channel);
}

void CMyeq::StepChannelDelay(int channel, bool up) {
  if (channel < 0 || channel >= kChannels) return;
  int32_t& delay = m_model.image.channels[channel].delay;
  if (!up && delay > 0) --delay;
  if (up && delay < kMaxDelay) {
    long long total = 0;
    for (const WhiteChannel& ch : m_model.image.channels) total += ch.delay;
    // The budget is shared by all channels, and units with fewer than three have a smaller one.
    // Once the sum reaches it, a delay can grow only after another has shrunk; stepping down is
    // never held back by it.
    const int budget = m_model.channelCount < 3 ? kSmallUnitDelayBudget : kMaxDelay;
    if (total < budget) ++delay;
  }
  QueueMessage(kChannelDelay, kWrite, channel);
}

void CMyeq::StepLimiterThreshold(int channel, bool up) {
  WhiteOutput* o = OutputOf(m_model.image, channel);
  // Only channels with an output have a limiter; for others nothing changes and nothing is queued.
  if (!o) return;
  o->limiterThreshold = ThresholdToLinear(ThresholdToDbu(o->limiterThreshold) + (up ? 0.1 : -0.1));
  QueueMessage(kLimiterThreshold, kWrite, channel);
}

std::string CMyeq::GetFilterName(int handle) const {
  if (handle == kLowEdge) return "Low Edge";
  if (handle == kHighEdge) return "High Edge";
  char text[40];
  // Handles count from 0 but names from 1: handle 0 at a usage of 37 reads "EQ 1 (63 free)". The
  // free figure is for the whole unit, so a filter's name changes as others come and go, and it
  // stays at 0 when usage passes 100.
  std::snprintf(text, sizeof text, "EQ %d (%d free)", handle + 1, std::max(0, 100 - GetDspUsage(0.0)));
  return text;
}
