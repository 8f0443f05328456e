// A simulated DFR11EQ: answers its identity request, keeps the data bytes of
// every code as its writes leave them (filters, edges, output, limiter,
// mode) and answers each read, write, version, scene query and scene recall
// with the reply of its serial protocol. It speaks on the master side of a
// pseudo-terminal (DfrSerialUnit).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>

namespace kaunits {

class DfrUnit {
public:
  // model: 2 graphic, 3 parametric, 7 both modes with limiter and scenes.
  explicit DfrUnit(int unitId = 1, int model = 7);

  // Takes bytes from the line; the replies it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every complete message addressed to this unit, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // The codes of the writes received since the last clear, in order.
  std::vector<int> WrittenCodes() const;
  int BadChecks() const { return m_badChecks; }

  // The data bytes the unit holds for a code (what a read of it answers).
  std::array<uint8_t, 7>& Data(int code) { return m_data[code]; }
  bool Graphic() const { return m_graphic; }
  // Another mode: every filter and edge back at its start.
  void SetGraphic(bool graphic);
  int& Scene() { return m_scene; }
  // The model byte of the identity reply (any value, to try unknown ones).
  void SetModel(int model) { m_model = static_cast<uint8_t>(model); }
  // A silent unit answers and takes nothing (a cable pulled); what reached it is still recorded.
  void SetSilent(bool silent) { m_silent = silent; }

  static const char* const kVersions[3];

private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& message);
  std::vector<uint8_t> DeviceMessage(uint8_t command, uint8_t parameter, const std::array<uint8_t, 7>* data) const;
  void Reset();

  uint8_t m_unitId;
  uint8_t m_model;
  bool m_graphic = true;
  int m_scene = 0;
  std::map<int, std::array<uint8_t, 7>> m_data;
  std::vector<uint8_t> m_pending;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
  int m_badChecks = 0;
  bool m_silent = false;
};

// The unit on the master side of a pseudo-terminal.
class DfrSerialUnit {
public:
  explicit DfrSerialUnit(DfrUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many replies.
  int Pump(int waitMs);

private:
  DfrUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
