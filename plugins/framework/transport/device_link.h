// The wire to a device, behind one seam: MIDI messages go either through the
// host's MIDI ports (IEqHost) or through the plug-in's own serial port
// (CMIDIComm). Protocol code sends and receives through it only, so it runs
// the same against a unit on a virtual MIDI port or a pseudo-terminal.
#pragma once

#include <plugins/eq_host.h>

#include <cstdint>
#include <vector>

#include "midi_comm.h"

namespace plugin {

class DeviceLink {
public:
  void SetHost(IEqHost* host, EqHostCookie cookie) {
    m_host = host;
    m_cookie = cookie;
  }
  // Serial: closes the port, then opens port (1 to 9) with settings.
  // Host MIDI: closes the port.
  void UseSerial(int port, const char* settings);
  void UseHost();
  bool IsSerial() const { return m_serial; }
  void Close();

  // A system-exclusive message in a block the caller owns (it must stay
  // valid until sent). True when it went out (host) or was queued (serial).
  bool SendLong(MIDIHDR* block);
  // A short message: status with the channel in its low nibble.
  bool SendShort(BYTE channel, BYTE status, BYTE data1, BYTE data2);
  // Serial only: continues gathering a message from the port; true when one
  // is complete in message (the gathered state is then reset).
  bool PollSerial(std::vector<uint8_t>* message);
  // Forgets a partly gathered serial message.
  void ResetReceive() { m_received = 0; }

  CMIDIComm& Serial() { return m_port; }

private:
  IEqHost* m_host = nullptr;
  EqHostCookie m_cookie = 0;
  bool m_serial = false;
  CMIDIComm m_port;
  BYTE m_buffer[CMIDIComm::kMaxMessage] = {};
  DWORD m_received = 0;
};

}  // namespace plugin
