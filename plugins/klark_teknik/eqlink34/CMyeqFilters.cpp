// The filters as the host sees them: the current channel's faders, notches
// and edges, values from the tables, edits by value or by one step (carried
// to the other channel while linked), flattening, output gain and status.
#include <handle_list.h>

#include "CMyeq.h"
#include "kt_tables.h"

using namespace kt;

// Shows the settings image to the host as filter handles and turns edits of those handles into
// changed image bytes. A handle carries its channel and a local number, from which FreqByte and
// GainByte find the byte. Edits go into the image first, to the other channel too while linked,
// and then through SendHandle or a Send method to the unit. The image therefore changes even when
// the unit cannot be written and the call reports -1.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  return HandOut(SortedFilters(m_image, Current()), &m_filterList, handles, count);
}

HRESULT CMyeq::GetLinkedFilters(EqFilterHandle** handles, DWORD* count) {
  // Unlinked channels give an empty list, not an error.
  return HandOut(Linked() ? SortedFilters(m_image, 1 - Current()) : std::vector<int16_t>{}, &m_linkedList, handles,
                    count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  // Handles of the second channel are those of the first plus kChannelHandles.
  const int16_t base = static_cast<int16_t>(Current() * kChannelHandles);
  return HandOut({static_cast<int16_t>(base + kHighPassHandle), static_cast<int16_t>(base + kLowPassHandle)},
                    &m_edgeList, handles, count);
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  return HandOut({static_cast<int16_t>(Current() * kChannelHandles + kLowPassHandle)}, &m_oneEdge, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  return HandOut({static_cast<int16_t>(Current() * kChannelHandles + kHighPassHandle)}, &m_oneEdge, handles, count);
}

HRESULT CMyeq::GetFilterType(DWORD* type, LONG handle) {
  return plugin::ReadHandleValue(type, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return HandleType(h); });
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  return plugin::ReadHandleValue(frequency, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return HandleFreq(m_image, h); });
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  return plugin::ReadHandleValue(gain, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return HandleGain(m_image, h); });
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  return plugin::ReadHandleValue(bandwidth, handle, [&](int h) { return IsHandle(h); },
                                 [&](int h) { return HandleBandwidth(h); });
}

namespace {
// The image byte of a handle's frequency index (edges and notches).
int FreqByte(int h) {
  const int block = BlockOf(ChannelOfHandle(h));
  if (Local(h) == kHighPassHandle) return block + kHighPass;
  if (Local(h) == kLowPassHandle) return block + kLowPass;
  return NotchFreqByte(h);
}
// The image byte of a handle's gain index (faders and notch depths).
int GainByte(int h) { return IsFader(h) ? BlockOf(ChannelOfHandle(h)) + Local(h) : DepthByte(h); }
// The same setting in the other channel's block: byte 3 gives 3 + kBlockSize, and that gives 3
// again. It holds only for bytes inside the two channel blocks, not for shared ones such as
// kBypass.
int Other(int byte) { return byte < kBlockSize ? byte + kBlockSize : byte - kBlockSize; }
}  // namespace

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  if (!IsHandle(h) || IsFader(h)) return -1;
  const int index = Local(h) == kHighPassHandle  ? HighPassToIndex(frequency)
                    : Local(h) == kLowPassHandle ? LowPassToIndex(frequency)
                                                 : NotchToIndex(frequency);
  m_image[FreqByte(h)] = static_cast<uint8_t>(index);
  // Linked frequencies are made equal, unlike gains, which keep their distance.
  if (Linked()) m_image[Other(FreqByte(h))] = static_cast<uint8_t>(index);
  return SendHandle(h);
}

void CMyeq::FollowGain(int byte, int oldIndex, float (*valueOf)(int), int (*toIndex)(float)) {
  if (!Linked()) return;
  // Call this after the new index is in the image, with the index it replaced. If the edited fader
  // goes from 0 to +3 dB, the other one at -2 dB is aimed at +1 dB. The sum is done in dB, not in
  // indices, and then turned back into an index.
  const float moved = valueOf(m_image[Other(byte)]) + (valueOf(m_image[byte]) - valueOf(oldIndex));
  m_image[Other(byte)] = static_cast<uint8_t>(toIndex(moved));
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  if (!IsHandle(h) || IsEdge(h)) return -1;
  // The old index must be read before the byte is overwritten, because FollowGain needs it for the
  // difference.
  const int byte = GainByte(h), old = m_image[byte];
  if (IsFader(h)) {
    m_image[byte] = static_cast<uint8_t>(FaderToIndex(gain));
    FollowGain(byte, old, FaderGain, FaderToIndex);
  } else {
    m_image[byte] = static_cast<uint8_t>(DepthToIndex(gain));
    FollowGain(byte, old, NotchDepth, DepthToIndex);
  }
  return SendHandle(h);
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (!IsHandle(h) || IsFader(h)) return -1;
  // The edge tables run from high to low frequency: a step up is an index down.
  const int step = IsEdge(h) ? (up ? -1 : 1) : (up ? 1 : -1);
  const int last = IsEdge(h) ? kEdgeSteps : kNotchSteps;
  const int index = m_image[FreqByte(h)] + step;
  // Indices run from 1 to last. A step beyond either end leaves the image alone but still sends
  // the present value: an edge at index 1 stepped up would become 0 and stays 1.
  if (index < 1 || index > last) return SendHandle(h);
  m_image[FreqByte(h)] = static_cast<uint8_t>(index);
  // The other channel takes the resulting index rather than a step of its own, so frequencies that
  // differed become equal.
  if (Linked()) m_image[Other(FreqByte(h))] = static_cast<uint8_t>(index);
  return SendHandle(h);
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  const int h = HandleOf(handle);
  if (!IsHandle(h) || IsEdge(h)) return -1;
  // Deeper notches have higher indices: a step up is an index down.
  const int step = IsFader(h) ? (up ? 1 : -1) : (up ? -1 : 1);
  const int last = IsFader(h) ? kFaderSteps : kDepthSteps;
  const int byte = GainByte(h);
  // The -1 stands for no second channel. Each channel is held to the range by itself: with one
  // fader at its last step and the other below, a step up moves only the lower one and the
  // distance between them shrinks.
  for (int b : {byte, Linked() ? Other(byte) : -1}) {
    if (b < 0) continue;
    const int index = m_image[b] + step;
    if (index >= 1 && index <= last) m_image[b] = static_cast<uint8_t>(index);
  }
  return SendHandle(h);
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (!IsHandle(h) || IsEdge(h)) return -1;
  // While linked, the other channel moves by the same amount instead of going to 0: flattening a
  // fader at +4 dB aims a linked one at +6 dB for +2 dB.
  return SetGain(h, 0.0f);
}

HRESULT CMyeq::FlattenAll() {
  ResetChannel(m_image, Current());
  if (Linked()) ResetChannel(m_image, 1 - Current());
  SendAll();
  // SendAll stops before its own UpdateModified when the unit is not writable, so the change is
  // accounted for here as well.
  UpdateModified();
  return S_OK;
}

HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (!IsHandle(h) || !Writable()) return -1;
  return SendHandle(h);
}

HRESULT CMyeq::SendHandle(int h) {
  // Done before the check below, so that edits made without a writable unit are counted too.
  UpdateModified();
  if (!Writable()) return -1;
  const bool both = Linked();
  int sent = 0;
  if (IsFader(h)) sent = SendFaders(both);
  else if (Local(h) == kHighPassHandle) sent = SendHipass(both);
  else if (Local(h) == kLowPassHandle) sent = SendLopass(both);
  else sent = SendNotch(Local(h) == kNotch1Handle ? 1 : 2, both);
  return sent ? S_OK : -1;
}

void CMyeq::SetOutputGain(float db) {
  const int byte = BlockOf(Current()) + kOutputGain, old = m_image[byte];
  m_image[byte] = static_cast<uint8_t>(OutputGainToIndex(db));
  FollowGain(byte, old, OutputGain, OutputGainToIndex);
  SendGain(Linked());
}

void CMyeq::StepOutputGain(bool up) {
  const int byte = BlockOf(Current()) + kOutputGain;
  for (int b : {byte, Linked() ? Other(byte) : -1}) {
    if (b < 0) continue;
    const int index = m_image[b] + (up ? 1 : -1);
    // Output gain indices start at 0, where faders, notches and edges start at 1.
    if (index >= 0 && index <= kOutputSteps) m_image[b] = static_cast<uint8_t>(index);
  }
  SendGain(Linked());
}

void CMyeq::SetQ360(bool on) {
  for (int c = 0; c < 2; ++c) {
    if (c != Current() && !Linked()) continue;
    uint8_t& status = m_image[BlockOf(c) + kStatus];
    status = static_cast<uint8_t>(on ? status | kStatusQ360 : status & ~kStatusQ360);
  }
  // Both status bytes go out even when unlinked; the other channel's is then sent unchanged.
  SendStatus(true);
  NotifyHost(1);
}

void CMyeq::ToggleMoreEq() {
  // The new state is taken from the current channel and given to both while linked, not flipped in
  // each. If the bit is clear in A and set in B, toggling from A sets it in both.
  const bool out = !(m_image[BlockOf(Current()) + kStatus] & kStatusMoreEqOut);
  for (int c = 0; c < 2; ++c) {
    if (c != Current() && !Linked()) continue;
    uint8_t& status = m_image[BlockOf(c) + kStatus];
    status = static_cast<uint8_t>(out ? status | kStatusMoreEqOut : status & ~kStatusMoreEqOut);
  }
  SendStatus(Linked());
  NotifyHost(1);
}

void CMyeq::ToggleLink() {
  // The link bit is kept in the second channel's status byte whichever channel is current, so both
  // bytes are sent to be sure that one goes.
  m_image[BlockOf(1) + kStatus] ^= kStatusLinked;
  SendStatus(true);
  NotifyHost(1);
}

void CMyeq::ToggleBypass() {
  // Channel 0 has bit 0x01 and channel 1 has 0x02. Linked with channel 0 current, 0x02 becomes
  // 0x03 because bit 0x01 was clear, and the next toggle gives 0x00.
  const uint8_t bit = static_cast<uint8_t>(1 << Current());
  const bool on = !(m_image[kBypass] & bit);
  const uint8_t bits = Linked() ? 0x03 : bit;
  m_image[kBypass] = static_cast<uint8_t>(on ? m_image[kBypass] | bits : m_image[kBypass] & ~bits);
  SendBypass();
  NotifyHost(1);
}
