// A simulated MediaMatrix system: blocks of the types of a block-type file,
// each under a unit ID, answering the ASCII queries ("I#...") with their
// control values and taking the sets ("Z#...") as a block does. A command to
// a block or control it does not have is refused with "?". It speaks on the
// master side of a pseudo-terminal; MediaMatrixSerialUnit can answer on a
// thread of its own, as the plug-in waits for each reply inside its call.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/pty_peer.h>
#include <mm_block_types.h>
#include <mm_wire.h>

namespace kaunits {

class MediaMatrixUnit {
public:
  // A block of type answering under unit (either case); its controls start as the plug-in resets them.
  void AddBlock(const mm::BlockType& type, char unit);
  // Takes bytes from the line; the replies, in order.
  std::string Handle(const uint8_t* bytes, size_t count);

  // A control's value (-1 when the block has no such control).
  int Value(char typeByte, char unit, char control) const;
  void SetValue(char typeByte, char unit, char control, uint16_t value);
  // Every control's value, by block type, unit and control.
  std::map<std::string, uint16_t> Values() const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_values;
  }
  // Every command received, in order.
  std::vector<std::string> Received() const;
  // What each received command changed, as the device would show it (by its place in Received()).
  std::vector<std::string> Changes(size_t command) const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_changes.Of(command);
  }
  void ClearReceived();
  // A silent system answers nothing (a cable pulled).
  void SetSilent(bool silent);

private:
  std::string Answer(const std::string& command);
  static std::string Key(char typeByte, char unit, char control);
  // A control's value set, in the units of the EQ window.
  std::string ControlText(const std::string& key, uint16_t value) const;

  // Each control's block type and place in the model, by the same key as its value.
  struct Place {
    mm::BlockType type;
    mm::Control control;
    char unit;
  };
  std::map<std::string, Place> m_places;
  mutable std::mutex m_mutex;
  std::map<std::string, uint16_t> m_values;
  std::string m_pending;
  std::vector<std::string> m_received;
  ChangeLog m_changes;
  bool m_silent = false;
};

// The system on the master side of a pseudo-terminal.
class MediaMatrixSerialUnit {
public:
  explicit MediaMatrixSerialUnit(MediaMatrixUnit& unit) : m_unit(unit) {}
  ~MediaMatrixSerialUnit() { Stop(); }
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Answers everything that arrived within waitMs; how many commands were answered.
  int Pump(int waitMs);
  // Answers on a thread of its own until Stop.
  void Start();
  void Stop();
  // A system that keeps answering an earlier command: from the next command
  // on it answers nothing but reply, again and again, from a thread of its
  // own, until StopRepeating or for limitMs of real time
  // (PtyPeer::StartRepeating). Repeating tells whether it still does.
  void RepeatReplyFromNextCommand(const std::string& reply, int limitMs);
  void StopRepeating() { m_pty.StopRepeating(); }
  bool Repeating() const { return m_pty.Repeating(); }

private:
  MediaMatrixUnit& m_unit;
  PtyPeer m_pty;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_repeatLock;
  std::string m_repeatReply;  // armed for the next command
  int m_repeatLimitMs = 0;
};

}  // namespace kaunits
