// A simulated WZ-DM35: answers its selection with ACK, takes blocks of
// hexadecimal text (checked, each acknowledged) and carries the command out
// at the closing EOT: byte writes, whole-image writes, memory recall and
// store; after a read it answers the poll with its image in blocks. It
// speaks on the master side of a pseudo-terminal (RamsaSerialUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>
#include <ramsa_image.h>

namespace kaunits {

class RamsaUnit {
public:
  explicit RamsaUnit(int unitId = 1);

  // Takes bytes from the line; what the unit sends back.
  std::vector<uint8_t> Handle(const uint8_t* bytes, size_t count);

  // The text of every block the unit accepted (command character and data), in order.
  const std::vector<std::string>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  int Selections() const { return m_selections; }

  ramsa::RamsaImage& Program() { return m_program; }
  ramsa::RamsaImage& Memory(int number) { return m_memories[number - 1]; }
  // A silent unit answers nothing (a cable pulled).
  void SetSilent(bool silent) { m_silent = silent; }
  bool Silent() const { return m_silent; }
  // The next image reply's first block carries a wrong check.
  void CorruptNextReply() { m_corruptReply = true; }
  // Image replies carry this many nibbles more than the image.
  void SetExtraNibbles(int count) { m_extraNibbles = count; }

private:
  void TakeBlock(std::vector<uint8_t>* out);
  void Finish();
  void SendReplyBlock(std::vector<uint8_t>* out);

  int m_unitId;
  ramsa::RamsaImage m_program;
  ramsa::RamsaImage m_memories[ramsa::kMemories];
  std::vector<uint8_t> m_pending;
  bool m_selected = false;
  std::string m_command;  // the text of the command's blocks so far
  bool m_complete = false;  // the last (ETX) block arrived
  bool m_readAsked = false;
  std::vector<std::vector<uint8_t>> m_reply;  // blocks of the image reply
  size_t m_replyNext = 0;
  std::vector<std::string> m_received;
  ChangeLog m_changes;
  int m_selections = 0;
  bool m_silent = false;
  bool m_corruptReply = false;
  int m_extraNibbles = 0;
};

// The unit on the master side of a pseudo-terminal.
class RamsaSerialUnit {
public:
  explicit RamsaSerialUnit(RamsaUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many answers were sent.
  int Pump(int waitMs);

private:
  RamsaUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
