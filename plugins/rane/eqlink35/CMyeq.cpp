// The device object's life: construction, port text, opening and closing,
// the current channel, the exchanges with the unit, polling, the snapshot.
#include <unit_presence.h>

#include "CMyeq.h"

#include <unanswered_memory.h>

#include <tqlog.h>

#include <cstdio>
#include <cstring>

#include "rpe_wire.h"

using namespace rpe;

const plugin::DeviceIdentity CMyeq::kIdentity = {"Rane RPE 228", "Rane RPE", "4.0.5"};

CMyeq::CMyeq() : UnitEqDevice(kIdentity) {}

// Closing happens here because virtual calls no longer reach this class once the base destructor
// runs.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

bool CMyeq::ParsePort(const char* config) {
  int port = 0, address = 0, end = 0;
  // %n stores how many characters were read and is not counted in the result, so 2 means both
  // numbers were found. The test for the end then rejects trailing text such as "COM 3, Addr 5x".
  if (!config || std::sscanf(config, "COM %d, Addr %d%n", &port, &address, &end) != 2 || config[end] != '\0')
    return false;
  if (port < 1 || port > 9 || address < 1 || address > 250) return false;
  // Assigned only after every check has passed, so a rejected text leaves the earlier port and
  // address in force.
  m_port = port;
  m_address = static_cast<uint8_t>(address);
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[32];
  std::snprintf(text, sizeof text, "COM %d, Addr %d", m_port, m_address);
  return text;
}

// Both copies get the same defaults, so there is no difference between them until the unit's
// program arrives.
void CMyeq::MarkProgramPending() {
  m_image = DefaultImage();
  m_unitImage = m_image;
  m_programPending = true;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  // 0 and 1 choose a channel, 2 to 254 are refused, and a higher value such as 255 keeps the
  // current channel.
  if (minorId >= 2 && minorId <= 254) return -1;
  if (minorId <= 1) m_minorDevice = static_cast<BYTE>(minorId);
  ParsePort(config);
  MarkProgramPending();
  m_snapshotNeeded = true;
  OpenPort();
  TakePanelTitle(m_minorDevice);
  RetitlePanels();
  m_pollTimer = 250;
  return S_OK;
}

void CMyeq::OpenPort() {
  MarkProgramPending();
  if (!m_comm.OpenPort(m_port)) _log(128, "CMyeq::OpenPort: COM%d could not be opened\n", m_port);
  ReadProgram();
}

void CMyeq::ReopenLink(const char* config) {
  m_comm.ClosePort();
  ParsePort(config);
  OpenPort();
}

HRESULT CMyeq::RequestId() {
  if (IsActive() != S_OK) return -1;
  m_pollTimer = 250;
  return S_OK;
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  _log(128, "CMyeq::ProcessExclusive buf=%x\n",
       static_cast<unsigned>(reinterpret_cast<uintptr_t>(header ? header->lpData : nullptr)));
  return -1;
}

// The new channel shows defaults at first; about 100 ms later the timer queries the unit and, if
// it answers, reads the program.
HRESULT CMyeq::SetMinorDevice(BYTE id) {
  if (id == kMinorDeviceWhole) return S_OK;
  if (id > 1) return -1;
  m_minorDevice = id;
  MarkProgramPending();
  m_snapshotNeeded = true;
  m_pollTimer = 100;
  return S_OK;
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  if (m_pollTimer <= 0) return S_OK;
  m_pollTimer -= static_cast<int>(elapsedMs);
  if (m_pollTimer <= 0) {
    // Cleared before sending, so the timer fires once and a delay set during the exchange
    // survives. With 250 and ticks of 100 it runs 150, 50, -50 and fires on the third tick.
    m_pollTimer = 0;
    SendIdRequest();
  }
  return S_OK;
}

void CMyeq::SetDetected(bool detected) {
  if (detected == m_detected) return;
  m_detected = detected;
  NotifyHost(1);
}

void CMyeq::ExchangeFailed() {
  m_programPending = true;
  SetDetected(false);
}

// A read replaces both the working image and the copy of what the unit holds; a query only brings
// the version numbers. Whatever the type, success marks the unit as detected.
void CMyeq::ExchangeDone(uint8_t type, const rpe::Image* image, int hardware, int firmware) {
  if (type == kRead && image) {
    m_image = *image;
    m_unitImage = m_image;
    // A program freshly read from the unit (after opening, a channel change or a memory) counts as unmodified.
    plugin::TakeUnitProgram(*this, m_snapshotNeeded);
  } else if (type == kQuery) {
    m_hardware = hardware;
    m_firmware = firmware;
  }
  m_programPending = false;
  SetDetected(true);
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  if (m_comm.sendMessage(kQuery, 0)) ReadProgram();
}

int CMyeq::ReadProgram() {
  if (!m_comm.sendMessage(kRead, 0)) return 0;
  NotifyHost(1);
  return 1;
}

int CMyeq::WriteProgram() {
  // Noted before sending because ExchangeFailed clears m_detected. Only a unit that was there
  // before counts as having refused; otherwise the edits stay.
  const bool found = m_detected;
  if (!m_comm.sendMessage(kWrite, 0)) return found ? Refused() : 0;
  m_unitImage = m_image;  // the unit acknowledged the program
  m_pollTimer = 250;
  return 1;
}

int CMyeq::SendMute() {
  const bool found = m_detected;
  if (!m_comm.sendMessage(m_image[kMute] ? kMuteOn : kMuteOff, 0)) return found ? Refused() : 0;
  // Only the mute byte was sent, so only that byte is copied; other edits still differ from the
  // unit's copy.
  m_unitImage[kMute] = m_image[kMute];
  m_pollTimer = 250;
  return 1;
}

int CMyeq::RecallProgram(int program) {
  if (program < 0 || program > kMemories) return 0;
  if (!m_comm.sendMessage(kRecall, static_cast<uint8_t>(program))) return 0;
  // Has to be set before the read, whose completion uses it to take the new snapshot.
  m_snapshotNeeded = true;
  return ReadProgram();
}

int CMyeq::StoreProgram(int program) {
  if (program < 1 || program > kMemories) return 0;
  if (!m_comm.sendMessage(kWrite, static_cast<uint8_t>(program))) return 0;
  // Recalls the memory just written, so success needs the store, the recall and the read to work.
  return RecallProgram(program);
}

int CMyeq::RecallOnUnit(int program) { return OnUnit(program, "recalled", &CMyeq::RecallProgram); }

int CMyeq::StoreOnUnit(int program) { return OnUnit(program, "stored", &CMyeq::StoreProgram); }

int CMyeq::OnUnit(int program, const char* action, int (CMyeq::*exchange)(int)) {
  // With no unit detected and m_local unset, the exchange is not even tried. The message appears
  // only for numbers from 1 to kMemories; a failed recall of 0 returns 0 silently.
  if ((m_detected || m_local) && (this->*exchange)(program)) return 1;
  if (program >= 1 && program <= kMemories)
    ShowMessage(plugin::UnansweredMemoryText("Program", program, action, m_identity.shortName), MB_ICONEXCLAMATION);
  return 0;
}

// Puts back the last program the unit is known to hold, except when m_local is set, where the
// edits stay. The result is 0 either way, so callers can return it directly.
int CMyeq::Refused() {
  if (m_local) return 0;
  _log(128, "CMyeq: the unit did not take what was sent, the program is the unit's again\n");
  m_image = m_unitImage;
  UpdateModified();
  RefreshPanels();
  return 0;
}
