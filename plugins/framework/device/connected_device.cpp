#include "connected_device.h"

#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>

namespace plugin {

namespace {
// Mode bit 0: while it is set no program counts as pending.
constexpr DWORD kModeNothingPending = 0x1;
}  // namespace

HRESULT ConnectedDevice::RequestId() {
  if (!Active()) return -1;
  SendIdRequest();
  RequestMemoryNames();
  return S_OK;
}

HRESULT ConnectedDevice::Close() {
  AFX_MANAGE_STATE(ModuleState());
  CancelRequests();
  CloseLink();
  return S_OK;
}

HRESULT ConnectedDevice::Connect(const char* config) {
  AFX_MANAGE_STATE(ModuleState());
  ReopenLink(config);
  ResetModel();
  SendIdRequest();
  return S_OK;
}

HRESULT ConnectedDevice::IsProgramPending() {
  if (m_mode & kModeNothingPending) return -1;
  return m_programPending ? S_OK : -1;
}

HRESULT ConnectedDevice::ProcessExclusive(MIDIHDR* header) {
  if (!header || !header->lpData) return -1;
  _log(128, "CMyeq::ProcessExclusive buf=%p\n", static_cast<void*>(header));
  const size_t length = std::min<size_t>(header->dwBytesRecorded, header->dwBufferLength);
  return ProcessMessage(reinterpret_cast<const uint8_t*>(header->lpData), length) ? S_OK : -1;
}

bool ConnectedDevice::TakeOpeningChannel(DWORD minorId) {
  if (minorId == kMinorDeviceWhole) return true;
  if (minorId < FirstMinorDevice() || minorId > LastMinorDevice()) return false;
  m_minorDevice = static_cast<BYTE>(minorId);
  return true;
}

void ConnectedDevice::MinorDeviceChanged() {
  ResetModel();
  SendIdRequest();
}

}  // namespace plugin
