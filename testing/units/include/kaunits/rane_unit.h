// A simulated RPE 228: two channels, each with its working program and
// sixteen memories in the plug-in's 34-byte image layout. It wakes when its
// address is called, answers each request of the serial protocol (read,
// query, write, memory recall, mute) with its reply, and keeps every
// request and every byte it received. It speaks on the master side of a
// pseudo-terminal (RaneSerialUnit).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>
#include <rpe_image.h>
#include <rpe_wire.h>

namespace kaunits {

class RaneUnit {
public:
  explicit RaneUnit(int address = 1, int hardware = 2, int firmware = 13);

  // Takes bytes from the line; what the unit answers, in order.
  std::vector<uint8_t> Handle(const uint8_t* bytes, size_t count);

  // The requests addressed to this unit (without their checksums), and every byte the line brought.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  const std::vector<uint8_t>& Line() const { return m_line; }
  // What each received request changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived();
  int BadChecksums() const { return m_badChecksums; }

  // Channel 0 or 1: its working program, and memory 1..16.
  rpe::Image& Working(int channel) { return m_working[channel & 1]; }
  rpe::Image& Memory(int channel, int memory) { return m_memories[channel & 1][(memory - 1) & 15]; }
  // A silent unit answers nothing (a cable pulled); a refusing one answers every request with result 1.
  void SetSilent(bool silent) { m_silent = silent; }
  void SetRefusing(bool refusing) { m_refusing = refusing; }

private:
  std::vector<uint8_t> Answer(const rpe::RequestParser::Frame& frame);

  uint8_t m_address;
  uint8_t m_hardware, m_firmware;
  rpe::Image m_working[2] = {};
  rpe::Image m_memories[2][16] = {};
  rpe::RequestParser m_parser;
  bool m_awake = false;
  bool m_silent = false, m_refusing = false;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
  std::vector<uint8_t> m_line;
  int m_badChecksums = 0;
};

// The unit on the master side of a pseudo-terminal.
class RaneSerialUnit {
public:
  explicit RaneSerialUnit(RaneUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many answers went out.
  int Pump(int waitMs);
  // A unit that keeps answering an earlier request: reply goes out again and
  // again, from a thread of its own, until StopRepeating or for limitMs of
  // real time (PtyPeer::StartRepeating).
  void RepeatReply(const std::vector<uint8_t>& reply, int limitMs) { m_pty.StartRepeating(reply, limitMs); }
  void StopRepeating() { m_pty.StopRepeating(); }
  bool Repeating() const { return m_pty.Repeating(); }

private:
  RaneUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
