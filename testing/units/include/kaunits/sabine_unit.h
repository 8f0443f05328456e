// A simulated GRAPHI-Q: takes the frames of its serial protocol addressed to
// its device number into its state (both channel records, the slider range,
// 67 memories with names) and answers each as the protocol fixes: ACK (or NAK
// while refusing) for a setting, the Info replies for the requests, and
// "I am here." to "Who is there?". Several units may share one line
// (SabineSerialUnit on the master side of a pseudo-terminal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>
#include <sabine_channel.h>
#include <sabine_protocol.h>

namespace kaunits {

struct SabineMemory {
  std::string name;
  sabine::SabineImage setup;
  uint8_t sliderRange = 0;
};

class SabineUnit {
public:
  // The channel count a unit reports unless told otherwise: one, the count a device configured as it
  // comes is given, so that discovery finds the unit as it is configured.
  static constexpr int kDefaultChannels = 1;

  explicit SabineUnit(uint32_t unitId = 0, int channels = kDefaultChannels);

  // Takes bytes from the line; the frames it answers with, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every checked frame addressed to this unit, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // The command codes of Received().
  std::vector<int> ReceivedCodes() const;
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }

  sabine::SabineImage& Setup() { return m_setup; }
  uint8_t& SliderRange() { return m_sliderRange; }
  SabineMemory& Memory(int n) { return m_memories[n]; }
  // The memory the front panel last loaded (1: the unit is in front-panel mode).
  void SetLastLoaded(int memory) { m_lastLoaded = memory; }
  // A silent unit answers nothing (a cable pulled).
  void SetSilent(bool silent) { m_silent = silent; }
  bool Silent() const { return m_silent; }
  // A refusing unit answers every setting and request with NAK.
  void SetRefusing(bool refusing) { m_refusing = refusing; }
  uint32_t UnitId() const { return m_unitId; }

private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);
  void Apply(int code, const uint8_t* data, size_t size);
  std::vector<uint8_t> Reply(int code, std::vector<uint8_t> data) const;

  uint32_t m_unitId;
  int m_channels;
  sabine::SabineImage m_setup;
  uint8_t m_sliderRange = 0;
  SabineMemory m_memories[sabine::kMemories];
  int m_lastSaved = 2, m_lastLoaded = 2;
  sabine::SabineReceiver m_receiver;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
  bool m_silent = false;
  bool m_refusing = false;
};

// The units of one line on the master side of a pseudo-terminal.
class SabineSerialUnit {
public:
  explicit SabineSerialUnit(std::vector<SabineUnit*> units) : m_units(std::move(units)) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many replies.
  int Pump(int waitMs);
  // Checked frames on the line addressed to a device number no unit here has
  // (a device configured with another ID), and the last such number.
  size_t Unaddressed() const { return m_unaddressed; }
  uint32_t LastUnaddressedDevice() const { return m_lastUnaddressed; }

private:
  void Overhear(const std::vector<uint8_t>& bytes);

  std::vector<SabineUnit*> m_units;
  PtyPeer m_pty;
  sabine::SabineReceiver m_line;
  size_t m_unaddressed = 0;
  uint32_t m_lastUnaddressed = 0;
};

}  // namespace kaunits
