// The filter slots: the 28 bands and the two cuts as the host sees them,
// set, stepped and flattened, each change written to the unit whole; the
// levels and switches of the panel.
#include "CMyeq.h"

#include <algorithm>

using namespace rpe;

namespace {
// A band's handle is also its byte in the image, so it can be passed straight to SignedAt and
// SetSigned.
bool IsBand(LONG handle) { return handle >= 0 && handle < kBands; }
// A cut's handle is not its byte: 28 and 29 as bytes are the two levels, so the low cut maps to 31
// and the high cut to 32. Anything but the low cut's handle gives 32, so callers check IsCut
// first.
int CutByte(LONG handle) { return handle == kLowCutHandle ? kLowCut : kHighCut; }
bool IsCut(LONG handle) { return handle == kLowCutHandle || handle == kHighCutHandle; }
}  // namespace

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  std::vector<int16_t> bands(kBands);
  for (int band = 0; band < kBands; ++band) bands[static_cast<size_t>(band)] = static_cast<int16_t>(band);
  return HandOut(bands, &m_filterList, handles, count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  return HandOut(Edges(m_image), &m_edgeList, handles, count);
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  return HighCutOn(m_image) ? HandOut({kHighCutHandle}, &m_oneEdge, handles, count) : NoHandles(handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  return LowCutOn(m_image) ? HandOut({kLowCutHandle}, &m_oneEdge, handles, count) : NoHandles(handles, count);
}

HRESULT CMyeq::GetNextFilter(LONG handle, EqFilterHandle* next) {
  if (!next) return -1;
  *next = static_cast<EqFilterHandle>(NextHandle(m_image, HandleOf(handle)));
  return S_OK;
}

HRESULT CMyeq::GetPrevFilter(LONG handle, EqFilterHandle* previous) {
  if (!previous) return -1;
  *previous = static_cast<EqFilterHandle>(PreviousHandle(m_image, HandleOf(handle)));
  return S_OK;
}

// A cut that is off still answers: index 0 reads as 0 Hz for the low cut and as 21 kHz for the
// high cut, both outside the settable range.
HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  if (!frequency || !IsHandle(handle)) return -1;
  if (IsBand(handle)) *frequency = BandFrequency(handle);
  else if (handle == kLowCutHandle) *frequency = LowCutFrequency(m_image[kLowCut]);
  else *frequency = HighCutFrequency(m_image[kHighCut]);
  return S_OK;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  if (!gain || !IsHandle(handle)) return -1;
  *gain = IsBand(handle) ? GainOfIndex(SignedAt(m_image, handle)) : kEdgeGain;
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  if (!bandwidth || !IsHandle(handle)) return -1;
  *bandwidth = IsBand(handle) ? kBandBandwidth : kEdgeBandwidth;
  return S_OK;
}

// The last step of every set, step and flatten of a single filter. The caller has already changed
// m_image, so -1 from the check here means that the edit was not sent, not that it was undone.
HRESULT CMyeq::SendFilter(LONG handle) {
  // A unit not detected is sent nothing: the edit stays in the program until the unit is read again.
  if (!IsHandle(handle) || m_local || !m_detected) return -1;
  UpdateModified();
  return WriteProgram() ? S_OK : -1;
}

// Bands have fixed frequencies, so they are refused. The index found lies in 1..20, never 0, so
// setting a frequency also switches on a cut that was off. 83 Hz gives the low cut index 8 (80
// Hz); 12400 Hz gives the high cut 21 - 12 = 9 (12 kHz).
HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  if (!IsCut(handle)) return -1;
  m_image[CutByte(handle)] =
      static_cast<uint8_t>(handle == kLowCutHandle ? LowCutToIndex(frequency) : HighCutToIndex(frequency));
  return SendFilter(handle);
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  if (!IsBand(handle)) return -1;
  SetSigned(m_image, handle, GainToIndex(gain));
  return SendFilter(handle);
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  if (!IsCut(handle)) return -1;
  uint8_t& index = m_image[CutByte(handle)];
  // The high cut's index counts down in frequency.
  const int step = (handle == kLowCutHandle) == (up != 0) ? 1 : -1;
  // The sum is an int, so 0 - 1 is clamped as -1 and does not wrap to 255. Stepping cannot switch
  // a cut off, and a cut that was off goes to index 1 in either direction. A high cut at 12 kHz
  // (index 9) stepped up goes to 8, which is 13 kHz.
  index = static_cast<uint8_t>(std::clamp(index + step, kCutMin, kCutMax));
  return SendFilter(handle);
}

// One step is half a dB. At either end, +10 or -10 dB, the value stays put but the program is
// still sent.
HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  if (!IsBand(handle)) return -1;
  SetSigned(m_image, handle, std::clamp(SignedAt(m_image, handle) + (up ? 1 : -1), kGainMin, kGainMax));
  return SendFilter(handle);
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  if (!IsHandle(handle)) return -1;
  // A cut has no gain to flatten, so this succeeds without a change or a write.
  if (!IsBand(handle)) return S_OK;
  SetSigned(m_image, handle, 0);
  UpdateModified();
  return SendFilter(handle);
}

// Resets the whole image, so the levels, mute, bypass and both cuts go back to their defaults
// along with the bands. The host gets S_OK whether or not the write reached the unit.
HRESULT CMyeq::FlattenAll() {
  m_image = DefaultImage();
  UpdateModified();
  WriteProgram();
  return S_OK;
}

// A Level is itself the byte position in the image, 28 or 29, so it serves as the index directly.
int CMyeq::SetLevel(Level level, float db) {
  SetSigned(m_image, level, LevelToIndex(db));
  UpdateModified();
  return WriteProgram();
}

int CMyeq::StepLevel(Level level, bool up) {
  SetSigned(m_image, level, std::clamp(GetLevel(level) + (up ? 1 : -1), kLevelMin, kLevelMax));
  UpdateModified();
  return WriteProgram();
}

int CMyeq::ToggleBypass() {
  // Any non-zero byte counts as on and toggles to 0; ImageInRange does not limit this byte or the
  // mute byte to 0 and 1.
  m_image[kBypass] = m_image[kBypass] ? 0 : 1;
  UpdateModified();
  return WriteProgram();
}

int CMyeq::ToggleMute() {
  m_image[kMute] = m_image[kMute] ? 0 : 1;
  UpdateModified();
  // Mute goes out by its own exchange instead of a write of the whole program, and the host is
  // notified whatever came of it.
  const int sent = SendMute();
  NotifyHost(1);
  return sent;
}

int CMyeq::SwitchCut(int handle, bool on) {
  if (!IsCut(handle)) return 0;
  // The index is the only record of a cut's frequency, so switching off forgets it: a low cut at
  // 80 Hz switched off and on again comes back at 20 Hz.
  m_image[CutByte(handle)] = on ? (handle == kLowCutHandle ? 2 : 1) : 0;
  // A cut switched off is no longer there to be selected.
  if (!on && m_selected == handle) {
    m_selected = -1;
    if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(-1));
  }
  UpdateModified();
  return WriteProgram();
}
