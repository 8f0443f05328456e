// The device object's life: construction, configuration string, opening,
// connecting and closing, the current channel, settings.
#include "CMyeq.h"

#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace white;

CMyeq::CMyeq() : ConnectedDevice(kIdentity, kNoMemory) {
  KeepFlag("noloadtime", &m_noLoadTimeNote);
  ClearModel(m_model.image);
  m_snapshot = m_model.image;
  m_unitImage.Take(m_model.image);
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

bool CMyeq::ParsePortDescription(const char* text) {
  // "COM p, CHANNELS c, ID u": port and channel count one character each.
  if (!text || std::strncmp(text, "COM ", 4) != 0) return false;
  const char* at = text + 4;
  const char port = at[0];
  if (!port || !at[1] || !at[2]) return false;
  at += 3;
  if (std::strncmp(at, "CHANNELS ", 9) != 0) return false;
  at += 9;
  const char channels = at[0];
  if (!channels || !at[1] || !at[2]) return false;
  at += 3;
  if (std::strncmp(at, "ID ", 3) != 0) return false;
  at += 3;
  const size_t idLength = std::strlen(at);
  if (idLength == 0 || idLength > 3) return false;
  for (size_t i = 0; i < idLength; ++i)
    if (!std::isdigit(static_cast<unsigned char>(at[i]))) return false;
  const int unit = std::atoi(at);
  // The model holds six outputs and the frames carry one byte of unit id.
  if (!std::isdigit(static_cast<unsigned char>(port)) || channels < '0' || channels > '0' + kOutputs || unit > 255)
    return false;
  m_portNumber = port - '0';
  m_model.channelCount = channels - '0';
  m_unitId = unit;
  if (m_portNumber >= 1 && m_portNumber <= kPorts && m_discoveredUnits[m_portNumber - 1].empty())
    m_discoveredUnits[m_portNumber - 1].push_back({m_unitId, m_model.channelCount});
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[48];
  std::snprintf(text, sizeof text, "COM %d, CHANNELS %d, ID %d", m_portNumber, m_model.channelCount, m_unitId);
  return text;
}

const std::vector<DiscoveredUnit>& CMyeq::UnitsOn(int port) const {
  static const std::vector<DiscoveredUnit> kNone;
  return port >= 1 && port <= kPorts ? m_discoveredUnits[port - 1] : kNone;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  ParsePortDescription(config);
  if (minorId < static_cast<DWORD>(kChannels)) m_currentChannel = static_cast<int>(minorId);
  else if (minorId != kMinorDeviceWhole) return -1;
  m_minorDevice = static_cast<BYTE>(m_currentChannel);
  // The EQ window may have been made before any channel was open: it takes this one's name.
  RetitlePanels();
  Connect(config);
  m_active = true;
  // The program opens its last device at start without asking for the identity: the read starts here.
  RequestId();
  return S_OK;
}

bool CMyeq::FullReadWaiting() const {
  // The device-wide option is the last value a full read asks for.
  return std::any_of(m_queue.begin(), m_queue.end(),
                     [](const WhiteMessage& m) { return m.command == kDeviceOption && m.access == kRead; });
}

HRESULT CMyeq::Connect(const char* config) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_port.Close();
  ParsePortDescription(config);
  ReopenPort();
  ResetDevice();
  return S_OK;
}

void CMyeq::ReopenPort() {
  m_port.Close();
  ResetDevice();
  if (!m_port.Open(m_portNumber, kLineSettings))
    _log(128, "CMyeq::ReopenPort: COM%d (%s) did not open\n", m_portNumber, kLineSettings);
}

void CMyeq::ResetDevice() {
  ClearModel(m_model.image);
  m_unitImage.Take(m_model.image);
  m_programPending = true;
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_identifyTimer = 0;
}

HRESULT CMyeq::RequestId() {
  if (!m_active) return -1;
  if (FullReadWaiting()) {
    // A read cancelled halfway (the device reopened on another channel) goes on where it stopped.
    if (m_responseTimer == 0) SendNextMessage();
    return S_OK;
  }
  RequestAllParameters();
  RequestMemoryNames();
  return S_OK;
}

void CMyeq::ReadUnitProgram() {
  RequestAllParameters();
  RequestMemoryNames();
}

HRESULT CMyeq::GetMinorDevice(BYTE* id) {
  if (!id) return -1;
  *id = static_cast<BYTE>(m_currentChannel);
  return S_OK;
}

HRESULT CMyeq::SetMinorDevice(BYTE id) {
  if (id == kMinorDeviceWhole) return S_OK;
  if (id >= kChannels) return -1;
  m_currentChannel = id;
  m_minorDevice = id;
  ResetDevice();
  RequestAllParameters();
  RequestMemoryNames();
  return S_OK;
}

HRESULT CMyeq::SelectFilter(LONG handle) {
  m_model.image.channels[m_currentChannel].selectedFilter = HandleOf(handle);
  return DeviceObject::SelectFilter(handle);
}
