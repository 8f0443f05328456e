// A simulated Biamp Advantage MSP: takes the pseudo-hex commands of its
// serial protocol (version request, reads of every setting and filter
// record, writes of every setting and filter with its coefficients, memory
// store and recall) into its two channel records and sixteen memories, and
// answers each with its echo and the reply data the protocol fixes. It
// speaks on the master side of a pseudo-terminal (BiampSerialUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <biamp_model.h>
#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>

namespace kaunits {

// One command as the unit took it.
struct BiampCommand {
  int id = 0;  // 32767 for the version request
  int channel = 0;
  std::string text;
};

class BiampUnit {
public:
  // unitType 0 MSP11, 1 MSP22, 2 MSP22e.
  explicit BiampUnit(int unitType = 2, int unitId = 1);

  // Takes characters from the line; the replies it makes, in order.
  std::vector<std::string> Handle(const char* bytes, size_t count);

  const std::vector<BiampCommand>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // The ids received, in order (for a test's view of the traffic).
  std::vector<int> ReceivedIds() const;

  biamp::Model& State() { return m_state; }
  biamp::Model& Memory(int n) { return m_memories[n - 1]; }
  // The last coefficient text (30 characters) written for (channel, record index).
  const std::string& Coefficients(int channel, int index) const { return m_coefficients[channel & 1][index]; }
  // A silent unit answers and takes nothing (a cable pulled); what was sent is still recorded.
  void SetSilent(bool silent) { m_silent = silent; }
  // The type the version reply reports.
  void SetReportedType(int unitType) { m_reportedType = unitType; }

private:
  std::string Answer(const std::string& command);
  void Take(int id, int channel, const std::string& payload);

  int m_reportedType;
  int m_unitId;
  biamp::Model m_state;
  biamp::Model m_memories[16];
  std::string m_coefficients[2][biamp::kRecords];
  std::string m_pending;
  std::vector<BiampCommand> m_received;
  ChangeLog m_changes;
  bool m_silent = false;
};

// The unit on the master side of a pseudo-terminal.
class BiampSerialUnit {
public:
  explicit BiampSerialUnit(BiampUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many replies.
  int Pump(int waitMs);

private:
  BiampUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
