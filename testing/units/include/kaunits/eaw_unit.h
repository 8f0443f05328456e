// A simulated 8750 processor: answers a program request with a dump of its
// program, takes every write into its program and acknowledges it, and can
// be silenced or made to refuse. It speaks on the master side of a
// pseudo-terminal (EawSerialUnit) or on a virtual MIDI port (EawMidiUnit,
// in the process under test).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <eaw_model.h>
#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>
#include <kaunits/pty_peer.h>

namespace kaunits {

class EawUnit {
public:
  EawUnit();

  // Takes bytes from the line (whole messages or pieces); the answers, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every complete message that reached the unit, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  eaw::EawModel& Program() { return m_program; }
  void SetSilent(bool silent) { m_silent = silent; }
  void SetRefusing(bool refusing) { m_refusing = refusing; }

private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& message);

  eaw::EawModel m_program;
  std::vector<uint8_t> m_pending;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
  bool m_silent = false;
  bool m_refusing = false;
};

class EawSerialUnit {
public:
  explicit EawSerialUnit(EawUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many answers.
  int Pump(int waitMs);

private:
  EawUnit& m_unit;
  PtyPeer m_pty;
};

class EawMidiUnit : public katesting::MidiPeer {
public:
  EawMidiUnit(EawUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
  }

private:
  EawUnit& m_unit;
};

}  // namespace kaunits
