/*
 * Runs the serial exchanges with the unit, blocking the caller until each one ends. sendMessage
 * drives the rest: it clears old input, sends the wake-up, checks the two-byte answer, sends the
 * request frame and collects a reply whose length follows from the request type. The outcome goes
 * back through the RpeCommDevice interface, which also supplies the address, channel and image to
 * send. The remembered port number lets a later exchange reopen a closed line.
 */
#include "rpe_comm.h"

#include <tqlog.h>

#include "rpe_wire.h"

BOOL CRpeComm::OpenPort(int port) {
  // Kept even if Open fails, so that the next sendMessage tries the port again; ClosePort sets it
  // to 0 to prevent that.
  m_port = port;
  Close();
  return Open(port, kSettings);
}

void CRpeComm::ClosePort() {
  m_port = 0;
  Close();
}

bool CRpeComm::WaitForInput(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetInQueue() == 0) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start >= ms) return false;
    Sleep(1);
  }
  return true;
}

// Bytes left from an earlier reply that came too late would be taken for this
// one's. Only what is waiting now goes, so that a line that keeps bringing
// bytes cannot hold the exchange here: what comes later is read as the
// replies, whose lengths and waits bound the exchange.
void CRpeComm::DropInput() {
  uint8_t byte = 0;
  for (DWORD left = GetInQueue(); left > 0 && Read(&byte, 1); --left) {
  }
}

bool CRpeComm::ReadStart() {
  if (!WaitForInput(kWaitMs)) {
    _log(128, "CRpeComm::sendMessage, timeout waiting for start response\n");
    return false;
  }
  uint8_t start[2] = {};
  if (!Read(start, 2)) {
    _log(128, "CRpeComm::sendMessage, couldn't read start response\n");
    return false;
  }
  if (start[0] != rpe::kWakeReply[0] || start[1] != rpe::kWakeReply[1]) {
    _log(128, "CRpeComm::sendMessage, bad start response (%x %x)\n", start[0], start[1]);
    return false;
  }
  return true;
}

// Only the first byte is waited for here; later ones depend on Read. If one fails, the partial
// reply is dropped and *reply is left as it was.
bool CRpeComm::ReadReply(uint8_t type, std::vector<uint8_t>* reply) {
  if (!WaitForInput(kWaitMs)) {
    _log(128, "CRpeComm::sendMessage, timeout waiting for response\n");
    return false;
  }
  rpe::ReplyReader reader(rpe::ReplyLength(type));
  while (!reader.Complete()) {
    uint8_t byte = 0;
    if (!Read(&byte, 1)) {
      _log(128, "CRpeComm::sendMessage, timeout waiting for read\n");
      return false;
    }
    reader.Take(byte);
  }
  *reply = reader.Bytes();
  return true;
}

int CRpeComm::sendMessage(uint8_t type, uint8_t n) {
  _log(128, "CRpeComm::sendMessage, type=%x param1=%x\n", type, n);
  // Set before anything can fail, so the early returns below leave the poll timer at 3000 ms too.
  if (m_device) m_device->SetPollTimer(3000);
  if (!m_device || (!IsOpen() && (m_port == 0 || !Open(m_port, kSettings)))) {
    _log(128, "CRpeComm::sendMessage, not open, pmyeq=%x\n",
         static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_device)));
    return 0;
  }
  // Counts as done although nothing is sent, and neither ExchangeDone nor ExchangeFailed is
  // called. The port must still be open or open now, or the result is 0.
  if (m_device->LocalOnly()) {
    _log(128, "CRpeComm::sendMessage, bLocal\n");
    return 1;
  }
  DropInput();
  const std::vector<uint8_t> wake = rpe::WakeUp(m_device->Address());
  std::vector<uint8_t> reply;
  bool ok = Write(wake.data(), static_cast<DWORD>(wake.size()));
  if (!ok) _log(128, "CRpeComm::sendMessage, write of start message failed\n");
  ok = ok && ReadStart();
  if (ok) {
    const std::vector<uint8_t> frame =
        rpe::EncodeFrame(rpe::Request(type, m_device->ChannelNumber(), n, m_device->ImageToWrite()));
    _log(128, "CRpeComm::sendMessage request:\n");
    _hexLog(128, frame.data(), static_cast<int>(frame.size()));
    ok = Write(frame.data(), static_cast<DWORD>(frame.size()));
    if (!ok) _log(128, "CRpeComm::sendMessage, couldn't write %d bytes\n", static_cast<int>(frame.size()));
    ok = ok && ReadReply(type, &reply);
  }
  // Reached when a write, the wake-up answer or the reply failed; each step runs only if the one
  // before it succeeded.
  if (!ok) {
    m_device->ExchangeFailed();
    return 0;
  }
  _log(128, "CRpeComm::sendMessage response:\n");
  _hexLog(128, reply.data(), static_cast<int>(reply.size()));
  rpe::Reply decoded;
  // Here the unit did answer, so a refusal or a bad value returns 0 without calling
  // ExchangeFailed.
  switch (rpe::DecodeReply(type, reply, &decoded)) {
    case rpe::ReplyCheck::kOk: break;
    case rpe::ReplyCheck::kRefused:
      _log(128, "CRpeComm::sendMessage eq returned %x\n", reply.back());
      return 0;
    default:
      _log(128, "CRpeComm::sendMessage, program out of range\n");
      return 0;
  }
  // The image is a local of this call, so the device must copy it before returning.
  m_device->ExchangeDone(type, type == rpe::kRead ? &decoded.image : nullptr, decoded.hardware, decoded.firmware);
  return 1;
}
