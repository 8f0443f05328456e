/*
 * Sends MIDI messages through the plug-in's serial port or the host, as m_serial selects, and
 * gathers incoming ones from the serial port. Both mode changes close the port and zero
 * m_received, so bytes from an old line cannot begin a new message.
 */
#include "device_link.h"

namespace plugin {

void DeviceLink::UseSerial(int port, const char* settings) {
  m_serial = true;
  m_port.Close();
  m_received = 0;
  m_port.Open(port, settings);
}

void DeviceLink::UseHost() {
  m_serial = false;
  m_port.Close();
  m_received = 0;
}

void DeviceLink::Close() {
  m_port.Close();
  m_received = 0;
}

bool DeviceLink::SendLong(MIDIHDR* block) {
  if (!block) return false;
  if (m_serial) {
    if (!m_port.QueueLongMessage(reinterpret_cast<const BYTE*>(block->lpData), static_cast<WORD>(block->dwBufferLength)))
      return false;
    // SendNext writes the oldest entry in the ring; the true below reports the queueing, not the
    // write.
    m_port.SendNext();
    return true;
  }
  // The host answers 0 when it took the message (or still holds an earlier one
  // in this block), non-zero when it could not send.
  return m_host && m_host->SendLongMessage(m_cookie, block) == S_OK;
}

bool DeviceLink::SendShort(BYTE channel, BYTE status, BYTE data1, BYTE data2) {
  if (m_serial) {
    if (!m_port.QueueShortMessage(channel, status, data1, data2)) return false;
    m_port.SendNext();
    return true;
  }
  return m_host && m_host->SendShortMessage(m_cookie, channel, status, data1, data2) == S_OK;
}

bool DeviceLink::PollSerial(std::vector<uint8_t>* message) {
  if (!m_serial || m_port.GetInQueue() == 0) return false;
  // A partial message stays in m_buffer and its length in m_received, so the next call resumes
  // there.
  if (!m_port.ReadMIDI(m_buffer, &m_received)) return false;
  message->assign(m_buffer, m_buffer + m_received);
  m_received = 0;
  return true;
}

}  // namespace plugin
