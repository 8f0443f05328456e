// A simulated 280 processor (or FDS-388): answers identification with its
// type, sends its edit program or a memory as a nibble dump with checksum,
// takes program dumps (0 the edit program, 1..60 a memory), program changes
// and NRPN parameter writes into its state. It speaks through a virtual MIDI
// port (JblMidiUnit).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>

namespace kaunits {

using JblImage = std::array<uint8_t, 272>;

class JblUnit {
public:
  explicit JblUnit(uint8_t type = 'X', uint8_t channel = 0) : m_type(type), m_channel(channel) {}

  // One message from the program; the answers it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every message the program sent, in order (short messages as their bytes).
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // The NRPN writes received since ClearReceived: (number, data entry MSB, LSB).
  struct Nrpn {
    int number, cc6, cc38;
    bool operator==(const Nrpn&) const = default;
  };
  std::vector<Nrpn> Nrpns() const;

  JblImage& Edit() { return m_edit; }
  JblImage& Memory(int n) { return m_memories[n - 1]; }
  // A silent unit answers nothing and takes nothing (a cable pulled); what was sent to it is still
  // among Received().
  void SetSilent(bool silent) { m_silent = silent; }
  // Dumps sent with a wrong checksum.
  void SetBadChecksum(bool bad) { m_badChecksum = bad; }
  void SetType(uint8_t type) { m_type = type; }
  int IdRequests() const { return m_idRequests; }

  // A program named name (8 characters of the unit's set) with every EQ filter at freqIndex.
  static JblImage MakeProgram(const char* name, uint8_t freqIndex);
  std::vector<uint8_t> Dump(const JblImage& image, uint8_t number) const;

private:
  void ApplyNrpn(int number, int cc6, int cc38);
  // Every filter and output of a program taken, as lines of the last message's changes.
  void AddProgram(const JblImage& image);
  static std::string NameOf(const JblImage& image);

  uint8_t m_type, m_channel;
  uint8_t m_version = 2;
  bool m_silent = false;
  bool m_badChecksum = false;
  JblImage m_edit{};
  JblImage m_memories[60]{};
  int m_idRequests = 0;
  int m_nrpn[4] = {0, 0, 0, 0};  // CC 98, 99, 6, 38
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
};

// The unit on virtual MIDI port `port`, answering at once.
class JblMidiUnit : public katesting::MidiPeer {
public:
  JblMidiUnit(JblUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
  }

private:
  JblUnit& m_unit;
};

}  // namespace kaunits
