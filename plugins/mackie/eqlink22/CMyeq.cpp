// The device object's life: construction, configuration string, opening and
// closing the port, the modified state, settings.
#include "CMyeq.h"

#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mackie_system_control.h"

using namespace mackie;

CMyeq::CMyeq() : LineDevice(kIdentity, "<No Memory>") {
  m_image.Reset();
  m_snapshot = m_image;
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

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

bool CMyeq::OpenLine() {
  m_port.Close();
  m_receiver.Reset();
  if (!m_port.Open(m_portNumber, "115200,n,8,1")) _log(1, "CMyeq::OpenPort: COM%d could not be opened\n", m_portNumber);
  ResetModel();
  return true;
}

void CMyeq::ResetModel() {
  m_image.ResetChannel(m_minorDevice);
  m_unitImage = m_image;
  m_programPending = true;
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_refreshTimer = 0;
}

void CMyeq::ReadUnitProgram() {
  RequestAllParameters();
}
