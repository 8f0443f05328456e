// The far end of a virtual MIDI port, for simulated units and tests in the same process.
//
// The program opens MIDI out device n and MIDI in device n (n below
// W32_MIDI_VIRTUAL_PORTS; the ports are named "Virtual MIDI n+1"). A peer on
// port n receives, on the program's thread and before midiOutShortMsg or
// midiOutLongMsg returns, each short message as its 1 to 3 bytes and each
// long message as the whole buffer, one call each. What the peer sends
// reaches the program's in device n at once, as MM_MIM_DATA for short
// messages and in the program's queued buffers (MM_MIM_LONGDATA) for system
// exclusive ones; it is lost while that device is closed or not started, as
// on a real cable. A peer may send from inside OnMessage (an answer). One
// peer per port; a new one replaces the old, and destroying it detaches it.
// Link the test or simulator with w32mm.
#pragma once

#include <win32/mm.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace katesting {

class MidiPeer {
 public:
  explicit MidiPeer(UINT port) : port_(port) { W32MidiAttachPeer(port, &MidiPeer::Deliver, this); }
  virtual ~MidiPeer() { W32MidiAttachPeer(port_, nullptr, nullptr); }
  MidiPeer(const MidiPeer &) = delete;
  MidiPeer &operator=(const MidiPeer &) = delete;

  UINT Port() const { return port_; }
  // Hands bytes (whole messages or pieces of them) to the program's in device.
  bool Send(const std::vector<uint8_t> &bytes) const {
    return W32MidiPeerSend(port_, bytes.data(), DWORD(bytes.size())) != FALSE;
  }

 protected:
  // One message the program sent.
  virtual void OnMessage(const uint8_t *bytes, size_t count) = 0;

 private:
  static void Deliver(void *context, UINT, const BYTE *bytes, DWORD count) {
    static_cast<MidiPeer *>(context)->OnMessage(bytes, count);
  }
  const UINT port_;
};

}  // namespace katesting
