// A simulated Mackie DX8 mixer: takes the frames of its serial protocol
// (parameter and preset-name requests, parameter edits, preset recall and
// save, preset names) into its image and sixteen presets, and answers each
// request with the Parm Edit or Receive String the protocol fixes. It speaks
// on the master side of a pseudo-terminal (MackieSerialUnit).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>
#include <mackie_image.h>
#include <mackie_protocol.h>

namespace kaunits {

struct MackiePreset {
  std::string name;
  mackie::Image image;
};

class MackieUnit {
public:
  explicit MackieUnit(int unitId = 0);

  // Takes bytes from the line; the replies it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every complete frame addressed to this unit, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // The Parm Edits received since the last clear, as (data type, channel, parameter, value).
  std::vector<std::array<uint8_t, 4>> Edits() const;

  mackie::Image& Image() { return m_image; }
  MackiePreset& Preset(int n) { return m_presets[static_cast<size_t>(n - 1)]; }
  // A silent unit answers and takes nothing (a cable pulled); what was sent is still recorded.
  void SetSilent(bool silent) { m_silent = silent; }

private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame, size_t unitLength);

  int m_unitId;
  mackie::Image m_image;
  std::array<MackiePreset, mackie::kMemories> m_presets;
  mackie::FrameAssembler m_assembler;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
  bool m_silent = false;
};

// The unit on the master side of a pseudo-terminal.
class MackieSerialUnit {
public:
  explicit MackieSerialUnit(MackieUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many replies.
  int Pump(int waitMs);

private:
  MackieUnit& m_unit;
  PtyPeer m_pty;
};

}  // namespace kaunits
