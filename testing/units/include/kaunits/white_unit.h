// A simulated White equalizer: takes the request frames of its binary
// protocol into a model kept in the plug-in's own layout (channels, outputs,
// a pool of 100 DSP objects, 15 memories with names) and answers each with an
// acknowledgement or the value read; answers the discovery query with its
// unit id and output count. It speaks on the master side of a pseudo-terminal
// (WhiteSerialUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>
#include <white_model.h>

namespace kaunits {

class WhiteUnit {
public:
  explicit WhiteUnit(int unitId = 0, int outputs = 6);

  // Takes bytes from the line; the bytes it answers.
  std::vector<uint8_t> Handle(const uint8_t* bytes, size_t count);

  // Every request frame addressed to this unit, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // The same frames as hexadecimal text.
  const std::vector<std::string>& FrameTexts() const { return m_frameTexts; }
  // How many frames of command were received.
  int CountOf(int command) const;

  white::WhiteModel& Model() { return m_model; }
  // Puts an object of type on channel (a filter in its list, or an edge of an output); its index.
  int AddObject(int channel, uint8_t type, uint32_t p0, uint32_t p1, uint32_t p2);
  white::WhiteImage& Memory(int n) { return m_memories[n - 1]; }
  // A silent unit answers nothing (a cable pulled).
  void SetSilent(bool silent) { m_silent = silent; }
  bool Silent() const { return m_silent; }
  // New objects are taken from the top of the pool, so the plug-in must move its own.
  void SetCreateFromTop(bool top) { m_fromTop = top; }
  int UnitId() const { return m_unitId; }

private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);
  std::vector<uint8_t> Reply(uint8_t command, const std::vector<uint8_t>& value) const;
  int NewObject();

  int m_unitId;
  white::WhiteModel m_model;
  white::WhiteImage m_memories[white::kMemories];
  std::vector<uint8_t> m_pending;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
  std::vector<std::string> m_frameTexts;
  int m_selected = -1;
  bool m_silent = false;
  bool m_fromTop = false;
};

// The unit on the master side of a pseudo-terminal.
class WhiteSerialUnit {
public:
  explicit WhiteSerialUnit(WhiteUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many answers.
  int Pump(int waitMs);

private:
  WhiteUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
