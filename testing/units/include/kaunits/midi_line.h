// A simulated MIDI unit on the master side of a pseudo-terminal that the
// program opens as a raw MIDI device (linked as midiC<card>D<device> in the
// folder $KA_RAWMIDI_DIR): the byte stream cut into whole messages, each
// handed to the unit as a virtual MIDI port would hand it, and the unit's
// answers written back.
#pragma once

#include <kaunits/pty_peer.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kaunits {

// Cuts a MIDI byte stream into whole messages: system exclusive from F0 to
// F7, channel messages with their data bytes (running status kept), system
// common and real-time messages alone. Stray data bytes are dropped.
class MidiStreamSplitter {
public:
  // The messages the bytes complete, in order.
  std::vector<std::vector<uint8_t>> Feed(const uint8_t* bytes, size_t count);

private:
  std::vector<uint8_t> m_pending;
  uint8_t m_status = 0;
  size_t m_needed = 0;  // the length of the message being built; 0 for system exclusive
};

class MidiLine {
public:
  // One message from the program; the answers to it, in order.
  using Handler = std::function<std::vector<std::vector<uint8_t>>(const uint8_t* bytes, size_t count)>;
  explicit MidiLine(Handler handler) : m_handler(std::move(handler)) {}

  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers every message that arrived within waitMs; how many answers.
  int Pump(int waitMs);
  // A message of the unit's own (a program change asked for at the unit).
  void Send(const std::vector<uint8_t>& message) { m_pty.Send(message); }
  // The next unit on the MIDI line, chained behind this one (a terminal open for reading and
  // writing): everything the program sends goes on to it, and its answers come back to the program.
  void SetThru(int fd) { m_thru = fd; }

private:
  Handler m_handler;
  MidiStreamSplitter m_splitter;
  PtyPeer m_pty;
  int m_thru = -1;
  MidiStreamSplitter m_thruSplitter;
};

// A unit with Handle(bytes, count) returning its answers, on a raw MIDI line.
template <class Unit>
class MidiLineUnit : public MidiLine {
public:
  explicit MidiLineUnit(Unit& unit)
      : MidiLine([&unit](const uint8_t* bytes, size_t count) { return unit.Handle(bytes, count); }) {}
};

}  // namespace kaunits
