// The filters as the host sees them: the handle list in frequency order, the
// values, the setters and steppers with their sending, flattening; the
// block's gain, delay and switches.
#include <handle_list.h>

#include "CMyeq.h"

using namespace mm;

// The list is rebuilt from the model at each call and kept in m_handles, so a filter whose
// frequency has changed takes its new place at the next call.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  m_handles = HandlesByFrequency(m_model, m_type);
  return plugin::HandOutList(m_handles, handles, count);
}

// The caller puts the new value into m_model first. m_unitModel holds the values the block last
// took or reported, and a refused filter falls back to them. S_OK means that the block took the
// filter; an edit kept for a block not found still answers -1.
HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (m_local || !ValidHandle(h)) return -1;
  // While the block is not found the model keeps the edit as the user's, and nothing is sent.
  if (!m_detected) {
    UpdateModified();
    return -1;
  }
  auto& filter = m_model.filters[static_cast<size_t>(h)];
  auto& held = m_unitModel.filters[static_cast<size_t>(h)];
  // Sent and not taken (the block stopped answering): the filter shows the block's values again.
  if (!m_comm.SetFilter(h)) {
    // All parts of the filter go back, not just the one that was set. OnTimer then refreshes the
    // windows at its next tick, and the shortened poll timer brings a full read that finds out
    // whether the block is still there.
    filter = held;
    m_showUnitModel = true;
    m_pollTimer = kAfterWriteMs;
    return -1;
  }
  // The values just taken become the ones a later refused write falls back to.
  held = filter;
  UpdateModified();
  m_pollTimer = kAfterWriteMs;
  return S_OK;
}

// Without send the zero stays in the model and the answer is S_OK. With it the answer is that of
// SendFilter, so a block not found gives -1 although the model was changed.
int CMyeq::ZeroFilterLevel(int h, bool send) {
  if (!ValidHandle(h)) return -1;
  m_model.filters[static_cast<size_t>(h)][kLevel] = static_cast<uint16_t>(LevelToCode(0.0, m_type));
  UpdateModified();
  return send ? SendFilter(h) : S_OK;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (!ValidHandle(h)) return -1;
  return ZeroFilterLevel(h, true) == S_OK ? S_OK : -1;
}

// The single results are not looked at: one filter that is refused does not keep the others from
// being flattened.
HRESULT CMyeq::FlattenAll() {
  for (int h = 0; h < m_type.filterCount; ++h) ZeroFilterLevel(h, true);
  return S_OK;
}

// This and the two getters below answer from the model and ask the block nothing.
HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  return plugin::ReadHandleValue(frequency, handle, [&](int h) { return ValidHandle(h); },
                                 [&](int h) { return static_cast<float>(FilterFrequency(m_model, m_type, h)); });
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  return plugin::ReadHandleValue(gain, handle, [&](int h) { return ValidHandle(h); },
                                 [&](int h) { return static_cast<float>(FilterLevel(m_model, m_type, h)); });
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  return plugin::ReadHandleValue(bandwidth, handle, [&](int h) { return ValidHandle(h); },
                                 [&](int h) { return static_cast<float>(FilterWidth(m_model, m_type, h)); });
}

// The handle and the type's flag are checked before the model is touched, so a refused call
// changes nothing. The part names the slot in the filter and the flag the right to set it; the two
// must belong together, as in the three setters below.
HRESULT CMyeq::SetFilterCode(LONG handle, FilterPart part, FilterFlag flag, int code) {
  const int h = HandleOf(handle);
  if (!ValidHandle(h) || !m_type.Has(flag)) return -1;
  m_model.filters[static_cast<size_t>(h)][part] = static_cast<uint16_t>(code);
  return SendFilter(h);
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  return SetFilterCode(handle, kFrequency, kFlagFrequency, FreqToCode(frequency));
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  return SetFilterCode(handle, kLevel, kFlagLevel, LevelToCode(gain, m_type));
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  return SetFilterCode(handle, kWidth, kFlagWidth, WidthToCode(bandwidth));
}

// The step starts from the frequency the model's code stands for, not from the value last asked
// for. Going through SetFreq leaves the flag check and the sending in one place.
HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (!ValidHandle(h)) return -1;
  const double now = CodeToFreq(m_model.filters[static_cast<size_t>(h)][kFrequency]);
  return SetFreq(handle, static_cast<float>(SteppedFrequency(now, up != 0)));
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (!ValidHandle(h)) return -1;
  return SetGain(handle, static_cast<float>(SteppedLevel(FilterLevel(m_model, m_type, h), up != 0, m_type)));
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (!ValidHandle(h)) return -1;
  const double now = CodeToWidth(m_model.filters[static_cast<size_t>(h)][kWidth]);
  return SetBandwidth(handle, static_cast<float>(SteppedWidth(now, up != 0)));
}

// Handles count from 0 and labels from 1: handle 0 is "Filter 1".
std::string CMyeq::GetFilterLabel(int h) const { return "Filter " + std::to_string(h + 1); }

// UpdateModified comes after the send, so that it judges the model as the send left it.
void CMyeq::SetOutputGain(double db) {
  m_model.gain = static_cast<uint16_t>(GainToCode(db, m_type));
  SendGain();
  UpdateModified();
}

void CMyeq::StepOutputGain(bool up) { SetOutputGain(SteppedGain(GetOutputGain(), up, m_type)); }

void CMyeq::SetDelayMs(double ms) {
  m_model.delay = static_cast<uint16_t>(DelayToCode(ms, m_type));
  SendDelay();
  UpdateModified();
}

// A switch is stored as 0 or kFullScale, and a nonzero code of another value also turns to 0. The
// member pointer chooses the send, so a new switch needs its own branch here, or it would change
// in the model alone.
void CMyeq::ToggleSwitch(uint16_t ModelImage::*code) {
  m_model.*code = m_model.*code == 0 ? kFullScale : 0;
  if (code == &ModelImage::mute) SendMute();
  else if (code == &ModelImage::invert) SendInvert();
  else if (code == &ModelImage::eqBypass) SendEqBypass();
  else if (code == &ModelImage::symmetric) SendSymmetric();
  else if (code == &ModelImage::delayBypass) SendDelayBypass();
  UpdateModified();
}

void CMyeq::ToggleFilterBypass(int h) {
  if (!ValidHandle(h) || !m_type.Has(kFlagBypass)) return;
  uint16_t& bypass = m_model.filters[static_cast<size_t>(h)][kBypass];
  bypass = bypass == 0 ? kFullScale : 0;
  SendFilter(h);
}
