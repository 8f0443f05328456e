// A simulated TC 1128: answers identification with its version bytes and
// a program request with its current program, takes program writes, the
// recall and store of programs 1 to 99 and the range follow-up. It speaks
// through a virtual MIDI port (Tc1128MidiUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>
#include <tc_image.h>

namespace kaunits {

class Tc1128Unit {
public:
  explicit Tc1128Unit(uint8_t device = 0);

  // One message from the program; the answers it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every message the program sent, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // How many messages of a type (byte 3) or command (byte 4 of type 11h) arrived.
  int Count(uint8_t type) const;

  tc::Image& Program() { return m_program; }
  tc::Image& Stored(int number) { return m_stored[number - 1]; }
  void SetSilent(bool silent) { m_silent = silent; }
  void SetVersion(uint8_t first, uint8_t second) { m_version[0] = first, m_version[1] = second; }
  int RangeFollowUps() const { return m_rangeFollowUps; }

private:
  uint8_t m_device;
  uint8_t m_version[2] = {0x02, 0x13};
  bool m_silent = false;
  tc::Image m_program;
  tc::Image m_stored[99];
  int m_rangeFollowUps = 0;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
};

// The unit on virtual MIDI port `port`, answering at once.
class Tc1128MidiUnit : public katesting::MidiPeer {
public:
  Tc1128MidiUnit(Tc1128Unit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
  }

private:
  Tc1128Unit& m_unit;
};

}  // namespace kaunits
