// The device object's life: construction, configuration string, opening and
// closing, the modified state and the host's notifications, settings.
#include "CMyeq.h"

#include <tqlog.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ramsa;

CMyeq::CMyeq() : LineDevice(kIdentity, kNoMemory) {
  m_image.SetDefaults();
  // Reference and unit copy start equal to the defaults, so a new device does not count as
  // modified.
  m_reference = m_image;
  m_unitImage.Take(m_image);
  for (int c = 0; c < kChannels; ++c) m_channels[c] = std::make_unique<CRamsaChannel>(static_cast<ImageEditor&>(*this), c);
}

CMyeq::~CMyeq() {
  // The windows go before the line is closed and while the members they show still exist.
  m_panels.Destroy();
  CloseSystemControl();
  Close();
}

namespace {

// count digits at text; false when one is missing.
bool Digits(const char* text, size_t count) {
  // The closing zero is not a digit, so a short text ends the loop before anything past it is
  // read.
  for (size_t i = 0; i < count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace

bool CMyeq::ParsePortDescription(const char* text) {
  // "COM p, SPEED sssss, ID u": the port one digit, the speed five.
  if (!text || std::strncmp(text, "COM ", 4) != 0 || !Digits(text + 4, 1)) return false;
  // The two separators may be any characters but must exist, otherwise the comparison at offset 7
  // would start past the end of the text.
  if (!text[5] || !text[6] || std::strncmp(text + 7, "SPEED ", 6) != 0 || !Digits(text + 13, 5)) return false;
  if (!text[18] || !text[19] || std::strncmp(text + 20, "ID ", 3) != 0) return false;
  const char* id = text + 23;
  const size_t idLength = std::strlen(id);
  if (idLength == 0 || idLength > 5 || !Digits(id, idLength)) return false;
  const int unit = std::atoi(id);
  // Copying five characters keeps a digit in the separator's place out of the speed.
  const int speed = std::atoi(std::string(text + 13, 5).c_str());
  // Five digits reach 99999, but the ID must fit 16 bits. The members are set after the last
  // check, so a refused text leaves the old port, speed and ID.
  if (unit > 0xFFFF || speed <= 0) return false;
  m_portNumber = text[4] - '0';
  m_speed = speed;
  m_unitId = unit;
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[48];
  // The speed is padded to the five digits ParsePortDescription demands: 9600 is written as 09600.
  std::snprintf(text, sizeof text, "COM %d, SPEED %05d, ID %d", m_portNumber, m_speed, m_unitId);
  return text;
}

bool CMyeq::OpenLine() {
  char settings[32];
  std::snprintf(settings, sizeof settings, "%d,e,8,1", m_speed);
  // The old port, model and half-finished exchange are cleared before the new line opens, so no
  // leftover bytes or state mix with its first reply.
  m_port.Close();
  ResetModel();
  m_sender = kIdle;
  m_receiver.Reset();
  if (!m_port.Open(m_portNumber, settings))
    _log(128, "CMyeq::OpenPort: COM%d (%s) did not open\n", m_portNumber, settings);
  RequestImage();
  return true;
}

void CMyeq::ResetModel() {
  m_image.SetDefaults();
  m_unitImage.Take(m_image);
  m_programPending = true;
  // No list kind is -1, so the type list is filled afresh the next time.
  m_typeListKind = -1;
}

void CMyeq::ModeChanged() {
  if (m_mode & 2) SendIdRequest();
}

void CMyeq::StopRequests() {
  // With the response timer at 0, SendWaiting may send again. The other timer also carries
  // ReadBackSoon's delay, so a pending read back is dropped too.
  m_responseTimer = 0;
  m_idTimer = 0;
}

void CMyeq::ReadUnitProgram() {
  RequestImage();
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  _log(128, "CMyeq::ProcessExclusive buf=%p\n", header ? static_cast<void*>(header->lpData) : nullptr);
  return S_OK;
}

std::string CMyeq::FilterName(int handle) const {
  // Negative handles and the two edges are sorted out first; what remains is a band counted from
  // 0, so handle 0 reads "PEQ 1".
  if (handle < 0) return "No Filter Selected";
  if (handle == kHighPassHandle) return "High Pass";
  if (handle == kLowPassHandle) return "Low Pass";
  const bool graphic = m_minorDevice < kInputs && !m_image.ParametricInputs();
  char text[16];
  std::snprintf(text, sizeof text, graphic ? "GEQ %d" : "PEQ %d", handle + 1);
  return text;
}
