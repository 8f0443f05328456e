// The device object's life: construction, port text, opening and closing,
// settings.
#include "CMyeq.h"

#include "CEqPanel.h"

#include <CConfig.h>
#include <bss_sysex.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace jbl;

CMyeq::CMyeq() : DeviceObject(kBuild.names) {
  m_current = DefaultImage();
  m_reference = m_current;
}

CMyeq::~CMyeq() {
  CloseSystemControl();
  m_panels.Destroy();
  Close();
}

HRESULT CMyeq::GetMaxMessageSize(DWORD* size) {
  if (!size) return -1;
  *size = 1024;
  return S_OK;
}

// "MIDI n", n = 1..16.
bool CMyeq::ParsePort(const char* config) {
  if (!config || std::strncmp(config, "MIDI ", 5) != 0) return false;
  const char* digits = config + 5;
  if (!*digits) return false;
  for (const char* p = digits; *p && *p != ','; ++p)
    if (*p < '0' || *p > '9') return false;
  const int channel = std::atoi(digits);
  if (channel < 1 || channel > 16) return false;
  m_channel = static_cast<uint8_t>(channel - 1);
  return true;
}

std::string CMyeq::PortDescription() const { return "MIDI " + std::to_string(m_channel + 1); }

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  if (!ParsePort(config)) {
    Close();
    return -1;
  }
  if (!m_requestBlock.Allocate(kRequestSize) || !m_programBlock.Allocate(kDumpSize)) {
    Close();
    return -1;
  }
  _log(128, "AllocLock: p=%x size=%lu\n", 0u, static_cast<unsigned long>(kRequestSize + kDumpSize));
  const uint8_t request[kRequestSize] = {0xF0, 0x00, 0x20, 0x18, m_channel, kFunctionId, 0x01, 0xF7};
  std::memcpy(m_requestBlock.Message(), request, kRequestSize);
  m_requestBlock.SetLength(kRequestSize);
  const uint8_t dump[] = {0xF0, 0x00, 0x20, 0x18, m_channel, kFunctionDump};
  std::memcpy(m_programBlock.Message(), dump, sizeof dump);
  m_programBlock.SetLength(kDumpSize);
  m_link.SetHost(m_host, m_cookie);
  m_link.UseHost();
  if (SetMinorDevice(static_cast<BYTE>(minorId)) != S_OK) {
    Close();
    return -1;
  }
  SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::Connect(const char* config) {
  ParsePort(config);  // a text that does not parse keeps the channel
  m_programPending = true;
  SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::RequestId() {
  if (!Active()) return -1;
  SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::CancelRequests() {
  m_cycle.Cancel();
  m_nameRequest = 0;
  return S_OK;
}

HRESULT CMyeq::Close() {
  CancelRequests();
  if (Active()) _log(128, "FreeLock: p=%x\n", 0u);
  m_requestBlock.Free();
  m_programBlock.Free();
  return S_OK;
}

HRESULT CMyeq::IsProgramPending() {
  if (m_mode & 1) return -1;
  return m_programPending ? S_OK : -1;
}

HRESULT CMyeq::RequestProgram() {
  SendProgramRequest(0);
  return S_OK;
}

std::string CMyeq::ProgramName(bool* changed) const {
  if (!Detected()) return {};
  *changed = m_modified;
  return bss::FromDeviceName(m_current.bytes + kName);
}

std::string CMyeq::GetScratchProgramName() const {
  const std::string name = bss::FromDeviceName(m_scratch.bytes + kName);
  return name == "        " || m_scratch[kName] == 0 ? "<None>" : name;
}

void CMyeq::UpdateModifiedFlag(bool force) {
  const bool modified = !(m_current == m_reference);
  const bool changed = modified != m_modified;
  m_modified = modified;
  if (force || changed) Report(1);
}

void CMyeq::TakeReference() {
  m_reference = m_current;
  UpdateModifiedFlag(true);
}

void CMyeq::Report(DWORD setTitle) {
  if (m_statusReporting && m_host) m_host->UpdateEqStatus(m_cookie, setTitle);
}

void CMyeq::LoadValues(CConfig& config, const char* key) {
  char text[256] = "";
  config.GetCfgStr(key, "lastopen", "", text, sizeof text);
  m_lastFolder = text;
  m_mainPlace.Load(config, key, "main");
  m_controlPlace.Load(config, key, "control");
}

void CMyeq::SaveValues(CConfig& config, const char* key) {
  config.SetCfgStr(key, "lastopen", m_lastFolder.c_str());
  m_mainPlace.Save(config, key, "main");
  m_controlPlace.Save(config, key, "control");
}
