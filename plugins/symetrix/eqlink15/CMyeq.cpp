// The device object's life: construction, configuration string, opening and
// closing, the modified state and the host's notifications, settings.
#include "CMyeq.h"

#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace symetrix;

CMyeq::CMyeq() : LineDevice(kIdentity, "<No Memory>") {
  KeepFlag("noloadsavewarn", &m_noLoadSaveWarn);
  m_model.Reset();
  m_savedModel = m_model;
}

// Closing starts here because once the base destructor runs, virtual calls no longer reach this
// class.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

bool CMyeq::ParsePortDescription(const char* text) {
  // "COM p, SPEED sssss, ID u": a one-digit port, a five-digit speed.
  if (!text || std::strncmp(text, "COM ", 4) != 0 || !text[4]) return false;
  // Each length test guards the fixed offset after it: "SPEED " at 7, its digits at 13 to 17, "ID
  // " at 20 and the unit number from 23.
  if (std::strlen(text) < 7 || std::strncmp(text + 7, "SPEED ", 6) != 0) return false;
  if (std::strlen(text) < 20 || std::strncmp(text + 20, "ID ", 3) != 0) return false;
  const char port[2] = {text[4], 0};
  char speed[6] = {};
  std::memcpy(speed, text + 13, 5);
  if (port[0] < '0' || port[0] > '9' || text[23] < '0' || text[23] > '9') return false;
  // Members change only after every check has passed, so a refused text leaves the old settings.
  m_portNumber = std::atoi(port);
  m_speed = std::atoi(speed);
  m_unitId = static_cast<uint16_t>(std::atoi(text + 23));
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[64];
  // The parser reads this back only with a one-digit port and a five-digit speed, since it relies
  // on fixed positions.
  std::snprintf(text, sizeof text, "COM %d, SPEED %d, ID %d", m_portNumber, m_speed, m_unitId);
  return text;
}

bool CMyeq::OpenLine() {
  char settings[32];
  std::snprintf(settings, sizeof settings, "%d,n,8,1", m_speed);
  // Port, receiver and model are cleared before opening, so nothing of an earlier connection
  // remains.
  m_port.Close();
  m_receiver.Reset();
  ResetModel();
  m_port.Open(m_portNumber, settings);
  QueueProgramRead();
  return true;
}

void CMyeq::ResetModel() {
  m_model.Reset();
  m_unitModel = m_model;
  m_programPending = true;
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_idTimer = 0;
}

void CMyeq::ReadUnitProgram() {
  QueueProgramRead();
}
