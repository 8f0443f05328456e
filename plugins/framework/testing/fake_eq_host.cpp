/*
 * Plays the host's side of the callbacks whose answer depends on arguments or on state. Sent
 * messages go to onSend when a test has set it; the other calls count, store or read the public
 * fields, which a test inspects or fills in directly. Optional out pointers may be null.
 */
#include "fake_eq_host.h"

HRESULT FakeEqHost::SendShortMessage(EqHostCookie, DWORD channel, DWORD status, DWORD data1, DWORD data2) {
  // Status and channel are merged into the first byte: 0xB0 with channel 2 gives 0xB2. The third
  // byte is filled in any case, and the count passed to onSend leaves it out for 0xC0 and 0xD0.
  const uint8_t bytes[3] = {static_cast<uint8_t>((status | channel) & 0xFF), static_cast<uint8_t>(data1),
                            static_cast<uint8_t>(data2)};
  // Program change and channel pressure carry one data byte, the other channel messages two.
  const uint8_t kind = bytes[0] & 0xF0;
  if (onSend) onSend(bytes, kind == 0xC0 || kind == 0xD0 ? 2 : 3);
  return S_OK;
}

HRESULT FakeEqHost::SendLongMessage(EqHostCookie, MIDIHDR* header) {
  // A header not marked MHDR_DONE is refused before onSend sees it.
  if (!header || !(header->dwFlags & MHDR_DONE)) return 1;
  if (onSend) onSend(reinterpret_cast<const uint8_t*>(header->lpData), header->dwBufferLength);
  return S_OK;
}

HRESULT FakeEqHost::UpdateEqStatus(EqHostCookie, DWORD setTitle) {
  ++statusUpdates;
  if (setTitle) ++titleUpdates;
  return S_OK;
}

HRESULT FakeEqHost::ShowMessage(const char* text, UINT flags, int* result) {
  messages.emplace_back(text ? text : "");
  messageFlags.push_back(flags);
  if (result) *result = showResult;
  return S_OK;
}

HRESULT FakeEqHost::SetBusy(LONG value, short* previous) {
  // The old value is handed out before it is overwritten, so that a caller can put it back later.
  if (previous) *previous = busy;
  busy = static_cast<short>(value);
  return S_OK;
}

HRESULT FakeEqHost::GetEqCurveMode(short* mode) {
  if (mode) *mode = 0;
  return S_OK;
}

HRESULT FakeEqHost::SetSelectedFilter(DWORD index) {
  selectedFilter = index;
  return S_OK;
}

HRESULT FakeEqHost::ConfigureDevice(EqHostCookie) {
  ++configureRequests;
  return S_OK;
}

HRESULT FakeEqHost::GetMinorDevices(EqHostCookie, WORD* count, MinorDevice** entries) {
  if (count) *count = static_cast<WORD>(minorDevices.size());
  // The pointer leads into the vector itself, so it holds only until minorDevices is changed.
  if (entries) *entries = minorDevices.empty() ? nullptr : minorDevices.data();
  return S_OK;
}
