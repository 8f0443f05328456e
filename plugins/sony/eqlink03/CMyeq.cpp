// The device object's life: construction, configuration string, opening and
// closing, the modified state and the host's notifications, settings.
#include "CMyeq.h"

#include <CConfig.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace sony;

CMyeq::CMyeq() : LineDevice(kIdentity, "<No Memory>") {
  m_keptPlaces = KeptPlaces::kNone;  // an empty rectangle is not written: LoadValues and SaveValues keep them
  m_image.SetDefaults();
  // With both copies equal to the defaults, DiffersFromSnapshot reports no change on a new object.
  m_savedImage = m_image;
  m_unitImage.Take(m_image);
  m_minorDevice = 2;  // Output A
  m_lastMemoryNumber = 2;
}

// The System Control window and the panels work on this object, so they go before the port is
// closed.
CMyeq::~CMyeq() {
  CloseSystemControl();
  m_panels.Destroy();
  CloseDevice();
}

// Takes texts such as "COM 3, ID 12", giving port 3 and unit 12. The port is a single digit: in
// "COM 10, ID 1" the "ID " is not at position 7, so the text is refused. Port and unit change only
// when the whole text is accepted.
bool CMyeq::ParsePortDescription(const char* text) {
  if (!text || std::strncmp(text, "COM ", 4) != 0 || !text[4]) return false;
  const char digit[2] = {text[4], 0};
  const int port = std::atoi(digit);
  // The two characters are tested first so that the comparison at position 7 does not start beyond
  // the end of a short text.
  if (!text[5] || !text[6] || std::strncmp(text + 7, "ID ", 3) != 0) return false;
  // Frames carry the unit as two digits and the name tables hold units 1..99.
  const char* id = text + 10;
  // atoi alone would also take leading blanks or a sign.
  if (*id < '0' || *id > '9') return false;
  const int unit = std::atoi(id);
  if (unit < 1 || unit > kUnits) return false;
  m_portNumber = port;
  m_unitId = unit;
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[40];
  std::snprintf(text, sizeof text, "COM %d, ID %d", m_portNumber, m_unitId);
  return text;
}

// The farewell is queued before parsing, while the port and unit are still the old ones. If the
// new text is refused, those stay and are opened again.
void CMyeq::ReopenLink(const char* config) {
  if (m_port.IsOpen()) {
    QueueCommand(kBye);
    m_port.Close();
  }
  ParsePortDescription(config);
  ReopenPort();
}

void CMyeq::ReopenPort() {
  if (m_port.IsOpen()) {
    QueueCommand(kBye);
    m_port.Close();
  }
  ResetModel();
  m_receiver.Reset();
  m_port.Open(m_portNumber, kLineSettings);
  QueueCommand(kHello);
}

// Resets only the current channel's part of the image, then marks the program as still to be read.
void CMyeq::ResetModel() {
  m_image.ResetChannel(m_minorDevice);
  m_unitImage.Take(m_image);
  m_selectedFilter[m_minorDevice] = -1;
  m_programPending = true;
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_idTimer = 0;
}

void CMyeq::CloseDevice() {
  CancelRequests();
  if (m_port.IsOpen()) {
    QueueCommand(kBye);
    m_port.Close();
  }
  // Writing "bye" set the timers again: a closed device reads nothing more
  // (a write would reopen the port).
  CancelRequests();
}

void CMyeq::ReadUnitProgram() {
  QueueProgramRead();
}

HRESULT CMyeq::SelectFilter(LONG handle) {
  // The selection is kept per channel, and the array has no element for a minor device beyond the
  // last one.
  if (m_minorDevice >= kChannels) return -1;
  m_selectedFilter[m_minorDevice] = HandleOf(handle);
  m_selected = HandleOf(handle);
  PanelChanged();
  return S_OK;
}

void CMyeq::LoadValues(CConfig& config, const char* key) {
  ConnectedDevice::LoadValues(config, key);
  char text[512];
  config.GetCfgStr(key, "mainrect", "", text, sizeof text);
  m_mainPlace.rect = text;
  config.GetCfgStr(key, "controlrect", "", text, sizeof text);
  m_controlPlace.rect = text;
  m_mainPlace.scroll[0] = config.GetCfgInt(key, "mainscrollx", 0);
  m_mainPlace.scroll[1] = config.GetCfgInt(key, "mainscrolly", 0);
  m_controlPlace.scroll[0] = config.GetCfgInt(key, "controlscrollx", 0);
  m_controlPlace.scroll[1] = config.GetCfgInt(key, "controlscrolly", 0);
  m_noLoadTime = config.GetCfgBool(key, "noloadtime", 0) != 0;
}

void CMyeq::SaveValues(CConfig& config, const char* key) {
  ConnectedDevice::SaveValues(config, key);
  // An empty rectangle is skipped, so one already in the configuration is not overwritten with
  // nothing.
  if (!m_mainPlace.rect.empty()) config.SetCfgStr(key, "mainrect", m_mainPlace.rect.c_str());
  if (!m_controlPlace.rect.empty()) config.SetCfgStr(key, "controlrect", m_controlPlace.rect.c_str());
  config.SetCfgInt(key, "mainscrollx", m_mainPlace.scroll[0]);
  config.SetCfgInt(key, "mainscrolly", m_mainPlace.scroll[1]);
  config.SetCfgInt(key, "controlscrollx", m_controlPlace.scroll[0]);
  config.SetCfgInt(key, "controlscrolly", m_controlPlace.scroll[1]);
  config.SetCfgBool(key, "noloadtime", m_noLoadTime);
}
