// The device object's life: construction, configuration string, opening and
// closing the port, the modified state, settings.
#include "CMyeq.h"

#include <CConfig.h>
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mackie_system_control.h"

using namespace mackie;

CMyeq::CMyeq() : DeviceObject(kIdentity) {
  m_image.Reset();
  m_snapshot = m_image;
}

CMyeq::~CMyeq() {
  CloseSystemControl();
  m_panels.Destroy();
  Close();
}

bool CMyeq::ParsePortDescription(const char* text) {
  // "COM p, ID u": a one-digit port, two characters between, then "ID ".
  if (!text || std::strncmp(text, "COM ", 4) != 0) return false;
  if (text[4] < '1' || text[4] > '9' || !text[5] || !text[6] || std::strncmp(text + 7, "ID ", 3) != 0) return false;
  m_portNumber = text[4] - '0';
  m_unitId = static_cast<uint16_t>(std::atoi(text + 10));
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[32];
  std::snprintf(text, sizeof text, "COM %d, ID %d", m_portNumber, m_unitId);
  return text;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  ParsePortDescription(config);
  if (minorId < kChannels) m_minorDevice = static_cast<BYTE>(minorId);
  else if (minorId != kMinorDeviceWhole) return -1;
  OpenPort();
  m_panels.Retitle();
  Connect(config);
  m_active = true;
  // What Connect queued goes out now rather than at the next refresh.
  if (m_responseTimer <= 0) SendQueued();
  return S_OK;
}

HRESULT CMyeq::Connect(const char* config) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_port.Close();
  ParsePortDescription(config);
  OpenPort();
  ResetCurrentChannel();
  SendIdRequest();
  return S_OK;
}

void CMyeq::OpenPort() {
  m_port.Close();
  m_receiver.Reset();
  if (!m_port.Open(m_portNumber, "115200,n,8,1")) _log(1, "CMyeq::OpenPort: COM%d could not be opened\n", m_portNumber);
  ResetCurrentChannel();
}

void CMyeq::ResetCurrentChannel() {
  m_image.ResetChannel(m_minorDevice);
  m_programPending = true;
}

void CMyeq::MinorDeviceChanged() {
  ResetCurrentChannel();
  SendIdRequest();
}

HRESULT CMyeq::CancelRequests() {
  m_responseTimer = 0;
  m_refreshTimer = 0;
  return S_OK;
}

HRESULT CMyeq::Close() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CancelRequests();
  m_port.Close();
  return S_OK;
}

HRESULT CMyeq::RequestId() {
  if (!m_active) return -1;
  SendIdRequest();
  RequestMemoryNames();
  return S_OK;
}

HRESULT CMyeq::RequestProgram() {
  RequestAllParameters();
  return S_OK;
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  _log(128, "CMyeq::ProcessExclusive buf=%p\n", static_cast<void*>(header));
  if (!header || !header->lpData) return -1;
  const size_t length = std::min<size_t>(header->dwBytesRecorded, header->dwBufferLength);
  return ProcessMessage(reinterpret_cast<const uint8_t*>(header->lpData), length) ? S_OK : -1;
}

std::string CMyeq::ProgramName(bool* changed) const {
  *changed = m_modified;
  return m_programName;
}

void CMyeq::UpdateModified(bool forced) { SetModifiedState(!(m_image == m_snapshot), forced); }

void CMyeq::TakeSnapshot() {
  m_snapshot = m_image;
  UpdateModified(true);
}

void CMyeq::LoadValues(CConfig& config, const char* key) {
  char text[257];
  config.GetCfgStr(key, "lastopen", "", text, sizeof text);
  m_lastOpenFolder = text;
  m_mainPlace.Load(config, key, "main");
  m_controlPlace.Load(config, key, "control");
}

void CMyeq::SaveValues(CConfig& config, const char* key) {
  config.SetCfgStr(key, "lastopen", m_lastOpenFolder.c_str());
  m_mainPlace.Save(config, key, "main");
  m_controlPlace.Save(config, key, "control");
}
