// A simulated Symetrix 9022: takes the checked, escaped request frames of its
// serial protocol (status, settings and memory-name reads, memory recall and
// store, output bypass, parameter and whole-image writes) into its settings
// image and memories, and answers each with the reply the protocol fixes. It
// speaks on the master side of a pseudo-terminal (SymetrixSerialUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/pty_peer.h>
#include <symetrix_model.h>

namespace kaunits {

struct SymetrixMemory {
  std::string name = std::string(32, '\0');
  std::vector<uint8_t> image;
};

class SymetrixUnit {
public:
  explicit SymetrixUnit(int unitId = 1);

  // Takes bytes from the line; the replies it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every complete, checked frame addressed to this unit (unescaped), in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What a frame taken changed, as the unit shows it: each parameter's number and new value (a
  // whole settings image in rows), a memory's number and name, the output bypasses; a read says
  // what it reads.
  std::vector<std::string> Describe(const std::vector<uint8_t>& frame) const;
  void ClearReceived() { m_received.clear(); }
  // How many frames arrived with a wrong check byte.
  int BadFrames() const { return m_badFrames; }

  // The settings image (wire values by parameter number) and the output bypass bits.
  std::vector<uint8_t>& Image() { return m_image; }
  uint8_t& Bypass() { return m_bypass; }
  SymetrixMemory& Memory(int n) { return m_memories[n - 1]; }
  // A silent unit answers nothing (a cable pulled).
  void SetSilent(bool silent) { m_silent = silent; }
  bool Silent() const { return m_silent; }
  // Replies with a wrong status length (the plug-in must not take them).
  void SetShortStatus(bool shortStatus) { m_shortStatus = shortStatus; }

private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);
  std::vector<uint8_t> Reply(std::vector<uint8_t> data) const;

  int m_unitId;
  std::vector<uint8_t> m_image;
  uint8_t m_bypass = 0;
  std::string m_editName = std::string(32, '\0');
  SymetrixMemory m_memories[8];
  std::vector<uint8_t> m_pending;
  std::vector<std::vector<uint8_t>> m_received;
  int m_badFrames = 0;
  bool m_silent = false;
  bool m_shortStatus = false;
};

// Parameter p of the settings as the plug-in's windows show it ("EQ A: band 18 (1600 Hz): gain =
// -6.0 dB", "output 1: gain = 0.0 dB"); empty for a number that is no setting.
std::string SymetrixParameterText(const symetrix::Model& model, int p);

// The unit on the master side of a pseudo-terminal.
class SymetrixSerialUnit {
public:
  explicit SymetrixSerialUnit(SymetrixUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many replies.
  int Pump(int waitMs);

private:
  SymetrixUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
