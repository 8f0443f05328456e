// The device object's life: construction, configuration string, opening,
// connecting and closing, the modified state and the host's notifications,
// settings.
#include "CMyeq.h"

#include <tqlog.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace eaw;

CMyeq::CMyeq() : LineDevice(kIdentity, "<No Memory>") {
  KeepFlag("noloadtime", &m_noLoadTime);
  SetDefaults(&m_model);
  // The modified state starts settled: the defaults are the reference.
  m_reference = m_model;
  m_unitModel.Take(m_model);
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

bool CMyeq::ParsePortDescription(const char* text) {
  // Port, unit and mode change only when the whole text parses.
  if (!text) return false;
  bool serial = false;
  const char* rest = nullptr;
  int port = m_portNumber;
  if (std::strncmp(text, "COM ", 4) == 0) {
    if (!text[4]) return false;
    port = (text[4] >= '0' && text[4] <= '9') ? text[4] - '0' : 0;
    if (!text[5] || !text[6]) return false;
    rest = text + 7;
    serial = true;
  } else if (std::strncmp(text, "MIDI, ", 6) == 0) {
    rest = text + 6;
  } else {
    return false;
  }
  if (std::strncmp(rest, "ID ", 3) != 0) return false;
  // A decimal number, negative too: the dialog takes any whole number as the unit ID.
  const char* digits = rest + 3;
  const char* first = *digits == '-' ? digits + 1 : digits;
  if (*first < '0' || *first > '9') return false;
  // The text comes from the settings: a number beyond an int is refused, not wrapped.
  errno = 0;
  const long id = std::strtol(digits, nullptr, 10);
  if (errno == ERANGE || id < INT_MIN || id > INT_MAX) return false;
  m_serial = serial;
  m_unitId = static_cast<int>(id);
  if (m_serial) m_portNumber = port;
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[40];
  if (m_serial) std::snprintf(text, sizeof text, "COM %d, ID %d", m_portNumber, m_unitId);
  else std::snprintf(text, sizeof text, "MIDI, ID %d", m_unitId);
  return text;
}

bool CMyeq::OpenLine() {
  if (!m_block.Allocate(kMaxMessage)) return false;
  m_link.SetHost(m_host, m_cookie);
  return true;
}

void CMyeq::ReopenLink(const char* config) {
  m_link.Close();
  ParsePortDescription(config);
  if (m_serial) ReopenPort();
  else m_link.UseHost();
}

void CMyeq::ReopenPort() {
  m_link.Close();
  ResetChannel();
  m_link.UseSerial(m_portNumber, kLineSettings);
  SendProgramRequest();
}

void CMyeq::ResetChannel() {
  if (IsInput(m_minorDevice)) SetInputDefaults(&m_model.inputs[m_minorDevice]);
  else if (IsOutput(m_minorDevice)) SetOutputDefaults(&m_model.outputs[m_minorDevice - kInputs], m_minorDevice - kInputs);
  m_programPending = true;
}

HRESULT CMyeq::SetMinorDevice(BYTE id) {
  if (id == kMinorDeviceWhole) return S_OK;
  if (id >= kChannels) return -1;
  m_minorDevice = id;
  m_selected = -1;
  ResetChannel();
  SendIdRequest();
  return S_OK;
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_idTimer = 0;
}

void CMyeq::CloseLink() {
  m_link.Close();
  m_block.Free();
  // Nothing goes out until the host opens the device again; the queue keeps its messages.
  m_active = false;
}

void CMyeq::ReadUnitProgram() {
  SendProgramRequest();
}

HRESULT CMyeq::SetMode(DWORD mode) {
  m_mode = mode & 0x3;
  if (m_mode & 2) SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::ProcessShortMessage(DWORD status, DWORD data1, DWORD data2) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2), 0};
  return ProcessMessage(bytes, sizeof bytes) ? S_OK : -1;
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  _log(128, "CMyeq::ProcessExclusive buf=%p\n", static_cast<void*>(header));
  if (m_serial) return S_OK;
  if (!header || !header->lpData) return -1;
  const size_t length = std::min<size_t>(header->dwBytesRecorded, header->dwBufferLength);
  return ProcessMessage(reinterpret_cast<const uint8_t*>(header->lpData), length) ? S_OK : -1;
}
