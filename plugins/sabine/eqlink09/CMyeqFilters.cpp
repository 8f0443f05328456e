// What the host's plot reads and edits: the current channel's graphic bands
// (EQ mode 0) or FBX filters (EQ mode 1), and its Low Cut and High Cut edges,
// in the unit's own steps; each change is stored and its command queued.
#include <tqlog.h>

#include <algorithm>
#include <cstdio>

#include <handle_list.h>

#include "CMyeq.h"
#include "sabine_scales.h"

using namespace sabine;

namespace {

// A value at or beyond the bound it is stepped towards stays as it is; one outside the range moves
// back a single step at a time.
template <class T>
void Step(T* value, bool up, int lo, int hi) {
  if (up && *value < hi) ++*value;
  else if (!up && *value > lo) --*value;
}

}  // namespace

// With -1 the h >= FilterCount() checks refuse each handle from 0 up, and the loop in FlattenAll
// does not run.
int CMyeq::FilterCount() const {
  if (m_eqMode == 0) return kBands;
  if (m_eqMode == 1) return kFbxFilters;
  return -1;
}

// Hands out the object's own array, so the list holds until the next call rewrites it. A handle is
// the index of the band or filter.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  int n = 0;
  if (m_eqMode == 0) {
    for (; n < kBands; ++n) m_filterHandles[n] = static_cast<EqFilterHandle>(n);
  } else if (m_eqMode == 1) {
    const SabineChannel& c = Current();
    for (int i = 0; i < kFbxFilters; ++i)
      if (c.fbx[i].frequency != 0) m_filterHandles[n++] = static_cast<EqFilterHandle>(i);
    // Filters in use are listed by rising frequency while their handles stay slot indexes: slot 0
    // at 500 Hz and slot 3 at 100 Hz give 3, 0. Equal frequencies stay in slot order.
    std::stable_sort(m_filterHandles, m_filterHandles + n,
                     [&](EqFilterHandle a, EqFilterHandle b) { return c.fbx[a].frequency < c.fbx[b].frequency; });
  }
  *handles = m_filterHandles;
  *count = static_cast<DWORD>(n);
  return S_OK;
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  const SabineChannel& c = Current();
  *handles = nullptr;
  *count = 0;
  // m_edgeHandles holds Low Cut and then High Cut, so each case is a pointer into it and a length:
  // both, the first alone or the second alone.
  if (c.lowCutFreq != 0) {
    *handles = m_edgeHandles;
    *count = c.highCutFreq != 0 ? 2 : 1;
  } else if (c.highCutFreq != 0) {
    *handles = m_edgeHandles + 1;
    *count = 1;
  }
  return S_OK;
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  if (Current().highCutFreq == 0) return NoHandles(handles, count);
  return plugin::HandOutOne(m_edgeHandles + 1, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  if (Current().lowCutFreq == 0) return NoHandles(handles, count);
  return plugin::HandOutOne(m_edgeHandles, handles, count);
}

// Queues the command for settings the caller has already stored in the model; -1 means that
// nothing was queued. The command is given a channel and no filter, which is why SpreadFbxFilters
// can pass handle 0 after changing several.
int CMyeq::SendFilterOf(int channel, int mode, int handle) {
  if (handle < 0 || RefuseChange(kSetEq) || m_local) return -1;
  int code = 0;
  // The cuts are tested before the mode because they belong to the channel whatever the EQ mode
  // is.
  if (handle == kLowCut) code = kSetHighPass;
  else if (handle == kHighCut) code = kSetLowPass;
  else if (mode == 1 && handle < kFbxFilters) code = kSetFbx;
  else if (mode == 0 && handle < kBands) code = kSetEq;
  else return -1;
  QueueMessage(code, channel);
  return 0;
}

HRESULT CMyeq::SendFilter(LONG handle) { return SendFilterOf(m_minorDevice, m_eqMode, HandleOf(handle)); }

HRESULT CMyeq::AddFilter(float frequency, float gain, float bandwidth) {
  if (m_eqMode != 1) return -1;
  SabineChannel& c = Current();
  for (int i = 0; i < kFbxFilters; ++i) {
    SabineFilter& f = c.fbx[i];
    // Frequency 0 marks a free slot, and storing a frequency puts the filter in use. With all
    // slots taken the call answers -1.
    if (f.frequency != 0) continue;
    f.type = 'P';
    f.depth = static_cast<int16_t>(DepthToDevice(gain, 'P', c.maxFbxDepth));
    f.width = static_cast<int16_t>(WidthToDevice(bandwidth));
    f.frequency = static_cast<int16_t>(FreqToDevice(frequency, i));
    QueueMessage(kSetFbx, m_minorDevice);
    return Taken();
  }
  return -1;
}

// Answers 1 or 0, not an HRESULT. The handle indexes the arrays unchecked, so callers keep it from
// 0 to below FilterCount(). Without send only the model changes, which lets FlattenAll follow many
// edits with one command.
int CMyeq::ZeroFilterGain(int handle, bool send) {
  SabineChannel& c = Current();
  if (m_eqMode == 1) c.fbx[handle].depth = static_cast<int16_t>(DepthToDevice(0, c.fbx[handle].type, c.maxFbxDepth));
  else c.bands[handle] = kBandFlat;
  UpdateModified();
  if (!send) return 1;
  return SendFilterOf(m_minorDevice, m_eqMode, handle) < 0 ? 0 : 1;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= FilterCount()) return -1;
  return ZeroFilterGain(h, true) ? S_OK : -1;
}

HRESULT CMyeq::FlattenAll() {
  for (int h = 0; h < FilterCount(); ++h) ZeroFilterGain(h, false);
  SpreadFbxFilters();
  return S_OK;
}

void CMyeq::SpreadFbxFilters() {
  if (m_eqMode == 1) {
    float at = 31.5f;
    for (SabineFilter& f : Current().fbx) {
      // The frequency moves on for skipped filters too, so each slot has its own fixed place: slot
      // 0 at 31.5 Hz, slot 1 near 47.2, slot 2 near 70.7. Filters that are not flat keep their
      // frequency.
      if (f.depth == kDepthFlat) f.frequency = static_cast<int16_t>(FreqToDevice(at, 0));
      at *= 1.498f;
    }
  }
  SendFilterOf(m_minorDevice, m_eqMode, 0);
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  if (!frequency) return -1;
  const int h = HandleOf(handle);
  const SabineChannel& c = Current();
  if (h == kLowCut) *frequency = c.lowCutFreq;
  else if (h == kHighCut) *frequency = c.highCutFreq;
  else if (m_eqMode == 1 && h >= 0 && h < kFbxFilters) *frequency = c.fbx[h].frequency;
  else if (m_eqMode == 0 && h >= 0 && h < kBands) *frequency = GraphicBandFrequency(h);
  else return -1;
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  const int h = HandleOf(handle);
  if (!gain || h < 0 || h >= FilterCount()) return -1;
  const SabineChannel& c = Current();
  *gain = static_cast<float>(m_eqMode == 0 ? BandFromDevice(c.bands[h], m_sliderRange)
                                           : DepthFromDevice(c.fbx[h].depth));
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const int h = HandleOf(handle);
  if (!bandwidth || h < 0 || h >= FilterCount()) return -1;
  const SabineChannel& c = Current();
  int hundredths = c.programEqWidth;
  // Only a filter of type 'P' has a width of its own; the other types share the channel's
  // fbxWidth, and the graphic bands share programEqWidth.
  if (m_eqMode == 1) hundredths = c.fbx[h].type == 'P' ? c.fbx[h].width : c.fbxWidth;
  *bandwidth = static_cast<float>(HundredthsToOctaves(hundredths));
  return S_OK;
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  SabineChannel& c = Current();
  if (h == kLowCut) c.lowCutFreq = static_cast<int16_t>(FreqToDevice(frequency, h));
  else if (h == kHighCut) c.highCutFreq = static_cast<int16_t>(FreqToDevice(frequency, h));
  else if (m_eqMode == 1 && h >= 0 && h < kFbxFilters) c.fbx[h].frequency = static_cast<int16_t>(FreqToDevice(frequency, h));
  else return -1;
  // The model already has the new value, and Taken() decides the answer: while m_local is set that
  // is S_OK although nothing is queued here.
  SendFilterOf(m_minorDevice, m_eqMode, h);
  return Taken();
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= FilterCount()) return -1;
  SabineChannel& c = Current();
  if (m_eqMode == 0) c.bands[h] = static_cast<int16_t>(BandToDevice(gain, m_sliderRange));
  else c.fbx[h].depth = static_cast<int16_t>(DepthToDevice(gain, c.fbx[h].type, c.maxFbxDepth));
  SendFilter(h);
  return Taken();
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  const int h = HandleOf(handle);
  if (m_eqMode != 1 || h < 0 || h >= kFbxFilters || Current().fbx[h].type != 'P') return -1;
  Current().fbx[h].width = static_cast<int16_t>(WidthToDevice(bandwidth));
  SendFilter(h);
  return Taken();
}

// Graphic bands have fixed frequencies, so outside FBX mode only the cuts can be stepped. With
// allowOff false a step stops at the end of the range and does not switch the filter off.
HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (m_eqMode != 1 && h != kLowCut && h != kHighCut) return -1;
  return StepFilterFreq(m_minorDevice, h, up != 0, false) < 0 ? -1 : S_OK;
}

int CMyeq::StepFilterFreq(int channel, int handle, bool up, bool allowOff) {
  // Refuses the gap between the last FBX slot and the cuts, which would index past the filter
  // array.
  if (handle < 0 || (handle >= kFbxFilters && handle < kLowCut) || handle > kHighCut) return -1;
  SabineChannel& c = m_image.channel[channel];
  if (handle == kLowCut) {
    int16_t& f = c.lowCutFreq;
    // Off lies below the range: a step up from 0 enters at 21, and a step down from 21 reaches 0
    // if allowOff is set, else stays at 21.
    if (up) f = f == 0 ? 21 : std::min<int16_t>(f + 1, 1000);
    else if (f > 21) --f;
    else if (allowOff) f = 0;
  } else if (handle == kHighCut) {
    int16_t& f = c.highCutFreq;
    if (up) {
      // Here off lies above the range: 19799 steps up to 19800, the next step up gives 0 if
      // allowed, and a step down from 0 enters at 19800. The lowest value is 3000.
      if (f != 0 && f <= 19799) ++f;
      else if (allowOff) f = 0;
    } else {
      f = f == 0 ? 19800 : std::max<int16_t>(f - 1, 3000);
    }
  } else {
    int16_t& f = c.fbx[handle].frequency;
    if (up) f = f == 0 ? 20 : std::min<int16_t>(f + 1, 20000);
    else if (f > 20) --f;
    else if (allowOff) f = 0;
  }
  return SendFilterOf(channel, m_eqMode, handle);
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= FilterCount()) return -1;
  SabineChannel& c = Current();
  if (m_eqMode == 0) {
    Step(&c.bands[h], up != 0, 0, kBandMax);
  } else {
    SabineFilter& f = c.fbx[h];
    // These are the unit's own steps, not decibels. The lower bound depends on the filter's type
    // and the channel's maxFbxDepth, the upper one on the type alone.
    Step(&f.depth, up != 0, DepthFloor(static_cast<char>(f.type), c.maxFbxDepth), DepthCeiling(static_cast<char>(f.type)));
  }
  SendFilter(h);
  return Taken();
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (m_eqMode != 1 || h < 0 || h >= kFbxFilters || Current().fbx[h].type != 'P') return -1;
  Step(&Current().fbx[h].width, up != 0, 1, 1000);
  SendFilter(h);
  return Taken();
}

void CMyeq::SetOutputLevel(int value) {
  Current().outputLevel = static_cast<int16_t>(value);
  QueueMessage(kSetLimiter, m_minorDevice);
}

void CMyeq::StepSetting(int channel, Setting setting, bool up) {
  SabineChannel& c = m_image.channel[channel];
  // Stays as it is for the limiter settings; a case whose value travels in another command
  // replaces it after the comma. The command is queued even when the value was at its bound and
  // did not move.
  int code = kSetLimiter;
  switch (setting) {
    case Setting::kOutputLevel: Step(&c.outputLevel, up, kLevelMin, kLevelMax); break;
    case Setting::kDelay: Step(&c.delay, up, 0, kDelayMax), code = kSetDelay; break;
    case Setting::kAttack: Step(&c.attack, up, 1, 99); break;
    case Setting::kKnee: Step(&c.knee, up, 1, 40); break;
    case Setting::kLimit: Step(&c.limit, up, 0, kThresholdOff); break;
    case Setting::kRatio: Step(&c.ratio, up, 0, kRatioMax); break;
    case Setting::kRelease: Step(&c.release, up, 1, 100); break;
    case Setting::kThreshold: Step(&c.threshold, up, 0, kThresholdOff); break;
    case Setting::kProgramEqWidth: Step(&c.programEqWidth, up, 50, 100), code = kSetGlobal; break;
    case Setting::kMaxFbxDepth: Step(&c.maxFbxDepth, up, 0, kMaxFbxDepthMax), code = kSetGlobal; break;
    case Setting::kFbxPersistence: Step(&c.fbxPersistence, up, 1, 5), code = kSetGlobal; break;
    case Setting::kFbxSensitivity: Step(&c.fbxSensitivity, up, 0, 10), code = kSetGlobal; break;
    case Setting::kFbxWidth: Step(&c.fbxWidth, up, 1, 100), code = kSetGlobal; break;
  }
  QueueMessage(code, channel);
}

std::string CMyeq::FilterName(int handle) const {
  if (handle == kLowCut) return "Low Cut";
  if (handle == kHighCut) return "High Cut";
  char text[40];
  // Handles count from 0 and the names from 1. The free count is that of the current channel's FBX
  // filters, whatever the EQ mode.
  std::snprintf(text, sizeof text, "EQ %d (%d free)", handle + 1, FreeFbxFilters(Current()));
  return text;
}
