// The device object's life: construction, configuration string, opening and
// closing the port, the stored copy and the program name, settings.
#include "CMyeq.h"

#include <afx/ModuleState.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace dfr;

// Sets up the device, takes port number and unit ID from a configuration string, and opens or
// closes the serial link. OpenDevice parses the string, finds the title and calls OpenPort, which
// resets the model and starts a full read with an identity request. A port that does not open is
// only logged, so OpenDevice still answers S_OK.
CMyeq::CMyeq() : ConnectedDevice(kIdentity, "<No Program>") {
  m_keptPlaces = KeptPlaces::kMain;  // no System Control window
  m_minorDevice = kMinorDeviceWhole;
  m_lastTransmission = GetTickCount();
  m_model.Reset();
  m_unitModel = m_model;
  m_stored = m_model;
  m_stored.SetHeader("<No Program>");
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// Both fixed parts are checked before a member is written, so a refused text leaves port and ID as
// they were. "COM 2, ID 5" gives port 2 and unit 5; atoi stops at the comma and gives 0 where no
// digits stand.
bool CMyeq::ParsePort(const char* text) {
  if (!text) return false;
  const char* comma = std::strchr(text, ',');
  if (!comma || std::strncmp(text, "COM ", 4) != 0 || std::strncmp(comma + 1, " ID ", 4) != 0) return false;
  m_portNumber = std::atoi(text + 4);
  m_unitId = std::atoi(comma + 5);
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[48];
  std::snprintf(text, sizeof text, "COM %d, ID %d", m_portNumber, m_unitId);
  return text;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  // The answer is not needed: after a text that does not parse, the port and ID already held are
  // used.
  ParsePort(config);
  m_title = kDeviceTag;
  WORD count = 0;
  MinorDevice* entries = nullptr;
  if (m_host && m_host->GetMinorDevices(m_cookie, &count, &entries) == S_OK && entries) {
    for (WORD i = 0; i < count; ++i) {
      if (entries[i].id == static_cast<BYTE>(minorId)) {
        // The length is bounded because a name that fills its field has no terminator.
        m_title.assign(entries[i].name, strnlen(entries[i].name, sizeof entries[i].name));
        break;
      }
    }
  }
  RetitlePanels();
  m_line.SetUnitId(static_cast<uint8_t>(m_unitId));
  OpenPort();
  return S_OK;
}

void CMyeq::OpenPort() {
  m_port.Close();
  ResetModel();
  // The unit's ID and port come from the configuration; an unknown port number is not a port to open.
  if (m_portNumber < 1 || m_portNumber > 9) {
    _log(1, "CMyeq::OpenPort: no port COM%d\n", m_portNumber);
    return;
  }
  if (!m_port.Open(m_portNumber, "19200,n,8,1")) {
    _log(1, "CMyeq::OpenPort: COM%d cannot be opened\n", m_portNumber);
    return;
  }
  m_received = 0;
  RequestProgramRead();
}

void CMyeq::ResetModel() {
  m_model.Reset();
  m_programPending = true;
  // The "?" in the first entry makes the next identity reply ask for the versions again, even from
  // a unit already detected.
  for (std::string& version : m_versions) version = "?";
}

void CMyeq::StopRequests() {
  m_line.Clear();
  m_cycle.Cancel();
}

void CMyeq::CloseLink() {
  m_port.Close();
  ResetModel();
}

HRESULT CMyeq::RequestId() {
  CancelRequests();
  if (IsActive() != S_OK) return -1;
  // A full read still owed starts over from the identity request.
  if (m_readAfterId) RequestProgramRead();
  else m_cycle.PollIn(kPollMs);
  return S_OK;
}

void CMyeq::ReadUnitProgram() {
  RequestProgramRead();
}

HRESULT CMyeq::Connect(const char* config) { return Open(config, 0, m_mainWindow); }

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  _log(128, "CMyeq::ProcessExclusive buf=%p\n", static_cast<void*>(header));
  return S_OK;
}

std::string CMyeq::ProgramName(bool* changed) const {
  *changed = m_modified;
  return m_stored.Comment();
}
