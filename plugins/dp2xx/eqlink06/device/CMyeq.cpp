// The device object's life: construction, the port description, opening,
// connecting and closing, the timer, MIDI replies and settings.
#include "CMyeq.h"

#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace dp2xx;

namespace dp2xx {
const plugin::DeviceIdentity kIdentity = {"eqlink06 DP2xx", "DP2xx", "4.0.8"};
const CLSID kClassId = {0x690C1068, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
}  // namespace dp2xx

CMyeq::CMyeq() : ConnectedDevice(kIdentity, "<No Program>") {
  // The defaults must be in place before the two copies below, so that model, snapshot and unit
  // program start out equal.
  for (int c = 0; c < dp2xx::kChannels; ++c) m_model.channel[c] = DefaultChannel(c);
  m_snapshot = m_model;
  m_unitProgram = m_model;
  m_unit.inputs = TypeOf(m_unitType).inputs;
  m_unit.outputs = TypeOf(m_unitType).outputs;
  m_protocol.Bind(&m_serial, this);
}

// Closing has to happen here, while the members of this class still exist. In a base destructor
// they would be gone, and virtual calls would no longer reach this class.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// Reads "COM 2, ID 5, TYPE ..." or the same with COM485 or MIDI in front, and returns 1 only if
// all of it parses. Port and mode are reset first and may change even on failure, while unit id
// and type are set together at the end and otherwise keep their old values.
int CMyeq::ParsePort(const char* text) {
  m_port = 0;
  m_portMode = kMidi;
  if (!text) return 0;
  if (std::strncmp(text, "COM485 ", 7) == 0 || std::strncmp(text, "COM ", 4) == 0) {
    const bool rs485 = text[3] == '4';
    text += rs485 ? 7 : 4;
    if (!*text) return 0;
    const char digit[2] = {*text, 0};
    m_port = std::atoi(digit);
    m_portMode = rs485 ? kRs485 : kRs232;
    // Makes sure that the digit, comma and space skipped next lie within the string.
    if (std::strlen(text) < 3) return 0;
    text += 3;
  } else if (std::strncmp(text, "MIDI, ", 6) == 0) {
    text += 6;
  } else {
    return 0;
  }
  if (std::strncmp(text, "ID ", 3) != 0) return 0;
  const char* comma = std::strchr(text, ',');
  if (!comma) return 0;
  const int id = std::atoi(text + 3);
  if ((id & 0xFF) >= 33) return 0;
  if (comma[1] != ' ') return 0;
  text = comma + 2;
  if (std::strncmp(text, "TYPE ", 5) != 0) return 0;
  const int type = TypeCodeOf(text + 5);
  if (!type) return 0;
  m_unitType = type;
  m_unitId = id & 0xFF;
  return 1;
}

// Keeps the punctuation and spacing that ParsePort expects, so the two must change together.
std::string CMyeq::PortDescription() const {
  char text[64];
  const char* type = TypeOf(m_unitType).name;
  if (m_portMode == kRs232)
    std::snprintf(text, sizeof text, "COM %d, ID %d, TYPE %s", m_port, m_unitId, type);
  else if (m_portMode == kRs485)
    std::snprintf(text, sizeof text, "COM485 %d, ID %d, TYPE %s", m_port, m_unitId, type);
  else
    std::snprintf(text, sizeof text, "MIDI, ID %d, TYPE %s", m_unitId, type);
  return text;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  if (!TakeOpeningChannel(minorId)) return -1;
  if (!m_midiBuffer.IsAllocated()) {
    if (!m_midiBuffer.Allocate(kMidiBufferSize)) return -1;
    m_midiBuffer.SetLength(4);
    _log(128, "AllocLock: p=%x size=%lu\n", 0u, 320ul);
  }
  const std::string name = HostMinorDeviceName(m_minorDevice);
  m_title = name.empty() ? m_identity.shortName : name;
  RetitlePanels();
  LARGE_INTEGER frequency{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0)
    m_counterFrequency = static_cast<double>(frequency.QuadPart);
  // Open before the first read, so that the unit is read when it is connected.
  m_active = true;
  // The result is not looked at: the device counts as open even if its COM port is not.
  Connect(config);
  return S_OK;
}

HRESULT CMyeq::Connect(const char* config) {
  m_serial.Close();
  // Saved because ParsePort may overwrite the type. An open System Control window is closed and
  // opened again when the type differs.
  const int configuredType = m_unitType;
  ParsePort(config);
  if (configuredType != m_unitType && IsSystemControlOpen() == S_OK) {
    CloseSystemControl();
    OpenSystemControl();
  }
  m_configCount = 0;
  m_configuration = -1;
  m_unansweredReads = 0;
  m_helloAnswered = false;
  ResetModel();
  if (m_portMode == kRs232 || m_portMode == kRs485) {
    // A port that cannot be opened is only logged, and connecting goes on. MIDI opens no serial
    // port.
    if (!m_serial.Open(m_port, "38400,n,8,1")) _log(1, "CMyeq::Connect: COM%d could not be opened\n", m_port);
  }
  m_protocol.Bind(&m_serial, this);
  DoRequestProgram();
  ResetModel();
  SendIdRequest();
  return S_OK;
}

void CMyeq::StopRequests() {
  while (m_serial.Dequeue()) {
  }
  // With no response pending, ProcessMessage drops a reply that still arrives. Clearing the
  // countdown keeps OnTimer from asking again.
  m_responsePending = false;
  m_rereadMs = 0;
}

void CMyeq::CloseLink() {
  m_serial.Close();
  if (m_midiBuffer.IsAllocated()) _log(128, "FreeLock: p=%x\n", 0u);
  m_midiBuffer.Free();
  m_active = false;
}

void CMyeq::ModeChanged() {
  if (m_mode == 2 || m_mode == 3) SendIdRequest();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  // Zero or less means no reread is due, so a countdown fires once. From 500 with ticks of 200 it
  // goes 300, 100, -100 and then requests.
  if (m_rereadMs > 0) {
    m_rereadMs -= static_cast<int>(elapsedMs);
    if (m_rereadMs <= 0) SendIdRequest();
  }
  return S_OK;
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  DoRequestProgram();
}

HRESULT CMyeq::SendToHost(MIDIHDR* header) {
  if (!m_host) return -1;
  return m_host->SendLongMessage(m_cookie, header);
}

int CMyeq::ProcessMessage(const uint8_t* bytes, size_t size) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(size));
  _hexLog(128, bytes, static_cast<int>(size));
  if (!m_responsePending) {
    _log(128, "CMyeq::ProcessMessage: !bResponsePending\n");
    return 0;
  }
  // One request accepts one message. The flag is cleared before the size test, so an oversized
  // message uses up the request too and returns 0.
  m_responsePending = false;
  if (size > kMaxFrame) return 0;
  m_protocol.StoreReceived(bytes, size);
  return 1;
}
