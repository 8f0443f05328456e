// A simulated two-channel graphic equalizer on a MIDI line of several units:
// answers its selection with a full dump of its settings image, takes
// parameter writes, fader blocks, bypass bits, memory saves and recalls
// into its state, and answers a renumber. It speaks through a virtual MIDI
// port (KtMidiUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>

#include "kt_image.h"
#include "kt_wire.h"

namespace kaunits {

class KtUnit {
public:
  explicit KtUnit(uint8_t address = 1);

  // One message from the program; the answers it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }

  kt::Image& Settings() { return m_image; }
  kt::Image& Memory(int n) { return m_memories[n - 1]; }
  const std::string& MemoryName(int n) const { return m_names[n - 1]; }
  // A silent unit answers and takes nothing (a cable pulled); what reached it is still recorded.
  void SetSilent(bool silent) { m_silent = silent; }
  int Selections() const { return m_selections; }

private:
  uint8_t m_address;
  bool m_silent = false;
  int m_selections = 0;
  kt::Image m_image;
  kt::Image m_memories[kt::kMemories];
  std::string m_names[kt::kMemories];
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
};

// The unit on virtual MIDI port `port`, answering at once.
class KtMidiUnit : public katesting::MidiPeer {
public:
  KtMidiUnit(KtUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
  }

private:
  KtUnit& m_unit;
};

}  // namespace kaunits
