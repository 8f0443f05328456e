// A simulated dbx 480 or 240 processor on the master side of a
// pseudo-terminal: announces itself, takes the 240's handshake, polls the
// program once a second, acknowledges every command that asks for it, and
// answers the program read (block headers and words, program counts and
// names), word and block reads, writes, mutes, stores, recalls and uploads
// from its own block image and memories.
#pragma once

#include <dbx_frame.h>
#include <dbx_image.h>
#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kaunits {

class DbxUnit {
public:
  DbxUnit(bool is480, uint8_t unitId);

  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  void HangUp() { m_pty.Close(); }

  // Announces the unit (0xC0; the 240 then sends its message 2).
  void Announce();
  // Reads what arrived (waiting up to waitMs of real time for the first
  // byte: the terminal hands bytes over asynchronously), handles every
  // complete message and answers; polls once elapsedMs have added up to a
  // second. The number of messages handled.
  int Pump(int elapsedMs = 0, int waitMs = 0);

  dbx::ProgramImage& Image() { return m_image; }
  dbx::ProgramImage& Memory(int index) { return m_memories[index]; }
  std::vector<std::string>& Names() { return m_names; }
  int Overwritable() const { return m_overwritable; }
  void SetOverwritable(int count) { m_overwritable = count; }
  uint8_t Mutes() const { return m_mutes; }
  // Message 180: the unit reports its output mutes.
  void ReportMutes();
  // A silent unit answers nothing and does not poll (a cable pulled); it still records what arrives.
  void SetSilent(bool silent) { m_silent = silent; }
  // A deaf unit still polls and records what it gets but neither acknowledges nor answers.
  void SetDeaf(bool deaf) { m_deaf = deaf; }
  // Frames the program sent (commands), in order; control bytes are not kept.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // Commands (message ids) the program sent, in order.
  std::vector<int> ReceivedIds() const;
  int PollAnswers() const { return m_pollAnswers; }

  // A program with the 240's or 480's typical chains: both inputs (or the
  // first two) with graphic and parametric equalizers, outputs with
  // crossover and parametric equalizer.
  static dbx::ProgramImage MakeProgram(bool is480);

private:
  void Handle(const uint8_t* bytes, size_t count);
  void HandleCommand(const dbx::FrameView& frame);
  // Each value the EQ window shows that differs between was and the image now, as lines of the last
  // message's changes (what when none does).
  void AddDifferences(const dbx::ProgramImage& was, const std::string& what);
  void Reply(uint16_t id, std::vector<uint8_t> payload);
  void SendProgram();
  // Message 147: the words of one block.
  void SendWords(int block);

  bool m_is480;
  uint8_t m_unitId;
  PtyPeer m_pty;
  dbx::Framer m_framer;
  dbx::ProgramImage m_image;
  dbx::ProgramImage m_memories[8];
  std::vector<std::string> m_names;
  int m_overwritable = 3;
  uint8_t m_mutes = 0;
  uint8_t m_sequence = 1;
  bool m_silent = false;
  bool m_deaf = false;
  int m_sincePoll = 0;
  int m_pollAnswers = 0;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
};

}  // namespace kaunits
