// A simulated SRP-F300: takes the ASCII frames of its serial protocol
// ("hello", "bye", parameter writes, whole-setup write and read, memory
// names, recall, store, lock and write protection) into its state and answers
// each with the reply the protocol fixes. It speaks on the master side of a
// pseudo-terminal (SonySerialUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>
#include <sony_image.h>

namespace kaunits {

struct SonyMemory {
  bool used = false;
  std::string name = std::string(21, ' ');
  uint8_t recallLock = 0;
  uint8_t writeEnabled = 1;
  sony::SonyImage setup;
};

class SonyUnit {
public:
  explicit SonyUnit(int unitId = 1);

  // Takes bytes from the line; the replies it makes, in order.
  std::vector<std::string> Handle(const uint8_t* bytes, size_t count);

  // Every complete frame addressed to this unit, in order.
  const std::vector<std::string>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }

  sony::SonyImage& Setup() { return m_setup; }
  SonyMemory& Memory(int n) { return m_memories[n - 1]; }
  // A silent unit answers nothing (a cable pulled).
  void SetSilent(bool silent) { m_silent = silent; }
  bool Silent() const { return m_silent; }
  // A refusing unit answers every command with "e" and this code (0: none).
  void SetRefusal(int code) { m_refusal = code; }

private:
  // The length of the frame that starts the pending bytes; 0 while unknown.
  size_t FrameLength() const;
  std::string Answer(const std::string& frame);
  // Puts a "$" frame's values into the setup; false when its channel or band is out of range.
  bool PutParameter(const std::string& frame, int* channel, int* band, std::vector<int>* values);
  // Every band and output filter of the setup, as lines of the last frame's changes.
  void ShowSetup();
  void ApplyParameter(const std::string& frame);
  std::string Payload(const sony::SonyImage& image) const;

  int m_unitId;
  sony::SonyImage m_setup;
  SonyMemory m_memories[50];
  std::string m_pending;
  std::vector<std::string> m_received;
  ChangeLog m_changes;
  bool m_silent = false;
  int m_refusal = 0;
};

// The unit on the master side of a pseudo-terminal.
class SonySerialUnit {
public:
  explicit SonySerialUnit(SonyUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many replies.
  int Pump(int waitMs);

private:
  SonyUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
