// A simulated four-channel equalizer: one model for all its channels
// (graphic or parametric), each channel on its MIDI channel with its record,
// mute and 128 programs. It answers a dump request for its own model with
// the channel's dump, takes writes, stores, single filters, controller
// messages and program changes into its state. It speaks on a virtual MIDI
// port (AshlyMidiUnit) or on a pseudo-terminal carrying the same bytes
// (AshlySerialUnit, where a short message is followed by a 0 byte).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <channel_record.h>
#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>
#include <kaunits/pty_peer.h>

namespace kaunits {

class AshlyUnit {
public:
  explicit AshlyUnit(int model = ashly::kModelGraphic, std::array<uint8_t, 4> midiChannels = {0, 1, 2, 3});

  // One whole message from the program (a system-exclusive message or a short message's bytes); the answers.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  ashly::Channel& Channel(int eq) { return m_channels[eq]; }
  ashly::Channel& Program(int eq, int program) { return m_programs[eq][program - 1]; }
  int Model() const { return m_model; }
  void SetSilent(bool silent) { m_silent = silent; }
  // Every message the program sent, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  int DumpRequests() const { return m_dumpRequests; }
  // The dump reply of EQ channel eq.
  std::vector<uint8_t> Dump(int eq) const;

private:
  int EqOf(uint8_t midiChannel) const;
  // What an EQ's change from was to its state now shows, as lines of the last message's changes.
  void AddDifferences(const ashly::Channel& was, int eq);
  void Control(ashly::Channel& channel, int controller, int value);

  int m_model;
  std::array<uint8_t, 4> m_midi;
  ashly::Channel m_channels[4];
  std::vector<ashly::Channel> m_programs[4];
  bool m_silent = false;
  int m_dumpRequests = 0;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
};

// The unit on virtual MIDI port `port`, answering at once.
class AshlyMidiUnit : public katesting::MidiPeer {
public:
  AshlyMidiUnit(AshlyUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
  }

private:
  AshlyUnit& m_unit;
};

// The unit on a pseudo-terminal: a byte stream of MIDI messages.
class AshlySerialUnit {
public:
  explicit AshlySerialUnit(AshlyUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers every message that arrived within waitMs; how many answers.
  int Pump(int waitMs);

private:
  void Feed(uint8_t byte, int* answers);

  AshlyUnit& m_unit;
  PtyPeer m_pty;
  std::vector<uint8_t> m_message;
  size_t m_shortLength = 0;
};

}  // namespace kaunits
