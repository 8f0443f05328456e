// The device object's life: construction, configuration string, opening and
// closing, settings and the program name.
#include "CMyeq.h"

#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace sabine;

CMyeq::CMyeq() : LineDevice(kIdentity, "<No Memory>") {
  KeepFlag("noloadtime", &m_noLoadTime);
  for (int c = 0; c < kChannels; ++c) ResetChannel(&m_image.channel[c], c);
  // Until the first recall or store the snapshot is the start state, so an
  // unchanged unit reads as not modified.
  m_snapshot = m_image;
  m_unitImage = m_image;
  m_lastMemoryNumber = 2;
}

CMyeq::~CMyeq() {
  CloseBeforeDestruction();
  m_port.Close();
}

bool CMyeq::ParsePortDescription(const char* text) {
  if (!text || std::strncmp(text, "COM ", 4) != 0 || !text[4]) return false;
  const int port = text[4] - '0';
  // The digit, the comma and the blank are passed over.
  if (!text[5] || !text[6] || std::strncmp(text + 7, "CHANNELS ", 9) != 0 || !text[16]) return false;
  const int channels = text[16] - '0';
  if (!text[17] || !text[18] || std::strncmp(text + 19, "ID ", 3) != 0) return false;
  // The unit has one or two channels; port 0 and 5 to 9 are kept but never searched.
  if (port < 0 || port > 9 || channels < 1 || channels > kChannels) return false;
  const int unit = static_cast<int16_t>(std::atoi(text + 22));
  m_unitId = unit;
  m_portNumber = port;
  m_channelCount = channels;
  if (port >= 1 && port <= kPorts && m_units[port - 1].empty()) m_units[port - 1].push_back({unit, channels});
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[64];
  std::snprintf(text, sizeof text, "COM %d, CHANNELS %d, ID %d", m_portNumber, m_channelCount, m_unitId);
  return text;
}

bool CMyeq::OpenLine() {
  m_port.Close();
  ResetModel();
  m_receiver.Reset();
  m_port.Open(m_portNumber, kLineSettings);
  RequestState();
  return true;
}

void CMyeq::ResetModel() {
  ResetChannelKeepingSwitches(&Current());
  m_unitImage.channel[m_minorDevice] = Current();
  m_edgeHandles[0] = kLowCut;
  m_edgeHandles[1] = kHighCut;
  m_programPending = true;
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_idTimer = 0;
}

void CMyeq::ReadUnitProgram() {
  RequestState();
}

HRESULT CMyeq::SelectFilter(LONG handle) {
  const EqFilterHandle h = HandleOf(handle);
  if (m_eqMode == 0) Current().selectedGraphic = h;
  else if (m_eqMode == 1) Current().selectedFbx = h;
  m_selected = h;
  UpdatePanel();
  return S_OK;
}
