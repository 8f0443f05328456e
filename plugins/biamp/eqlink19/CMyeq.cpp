// The device object's life: construction, configuration string, opening and
// closing, the program snapshot and the modified state, settings.
#include "CMyeq.h"

#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace biamp;

CMyeq::CMyeq() : LineDevice(kIdentity, "<No Memory>") {
  KeepFlag("noloadsavewarn", &m_noLoadSaveWarn);
  m_model.Reset(m_unitType);
  // With both copies equal, a new object does not count as modified.
  m_snapshot = m_model;
}

// Closing has to happen here, while virtual calls such as CloseLink still reach this class; in the
// base destructor they no longer would.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// The members are assigned after the last check, so a refused text leaves the previous settings
// intact.
bool CMyeq::ParsePortDescription(const char* text) {
  // "COM p, SPEED sssss, TYPE t, ID u": one-digit port and type, a five-digit speed.
  if (!text || std::strlen(text) < 32) return false;
  if (std::strncmp(text, "COM ", 4) != 0 || std::strncmp(text + 7, "SPEED ", 6) != 0 ||
      std::strncmp(text + 20, "TYPE ", 5) != 0 || std::strncmp(text + 28, "ID ", 3) != 0)
    return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (int i = 13; i < 18; ++i)
    if (!digit(text[i])) return false;
  if (!digit(text[4]) || text[25] < '0' || text[25] > '2' || !digit(text[31])) return false;
  char speed[6] = {};
  std::memcpy(speed, text + 13, 5);
  m_portNumber = text[4] - '0';
  m_speed = std::atoi(speed);
  m_unitType = text[25] - '0';
  // The ID may have several digits and is cut to one byte, so 256 becomes 0.
  m_unitId = std::atoi(text + 31) & 0xFF;
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[64];
  // The speed is padded to five digits because the parser expects fixed columns: 9600 is written
  // as 09600.
  std::snprintf(text, sizeof text, "COM %d, SPEED %05d, TYPE %d, ID %d", m_portNumber, m_speed, m_unitType, m_unitId);
  return text;
}

bool CMyeq::OpenLine() {
  m_port.Close();
  ResetModel();
  char settings[32];
  std::snprintf(settings, sizeof settings, "%d,n,8,1", m_speed);
  // A failed open is logged and does not fail the call; the requests are queued regardless.
  if (!m_port.Open(m_portNumber, settings)) _log(1, "CMyeq::OpenPort: COM%d cannot be opened\n", m_portNumber);
  RequestAllParameters();
  return true;
}

void CMyeq::ResetModel() {
  m_model.Reset(m_unitType);
  // No change is waiting for the unit after a reset.
  m_unitModel = m_model;
  m_programPending = true;
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_pollTimer = 0;
}

void CMyeq::ReadUnitProgram() {
  RequestAllParameters();
}
