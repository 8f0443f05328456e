// The far end of a pseudo-terminal: a simulated unit that the port under test talks to.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

class PtyPeer {
 public:
  PtyPeer();
  ~PtyPeer();
  PtyPeer(const PtyPeer &) = delete;
  PtyPeer &operator=(const PtyPeer &) = delete;

  // The path of the terminal side, to open as a serial port.
  const std::string &DevicePath() const { return path_; }
  // Inside kaunits::PumpLineInRealTime, returns only once the terminal side
  // counts what was sent among what it can read (as far as it holds).
  void Send(const std::vector<uint8_t> &bytes);
  // Up to `n` bytes that arrive within `timeoutMs`. Reads take what the port
  // wrote before them even when the terminal has not handed it over yet.
  std::vector<uint8_t> Receive(size_t n, int timeoutMs);
  // What has arrived, waiting at most `timeoutMs` for the first byte.
  std::vector<uint8_t> ReceiveAvailable(int timeoutMs);
  // Makes `link` a symbolic link to the terminal side (replacing one there); false on failure.
  bool LinkAt(const std::string &link);
  // Hangs up: the terminal side sees the line drop.
  void Close();
  // A line that does not fall quiet: from a thread of its own, the terminal
  // side's input is kept topped up with copies of bytes (replies to earlier
  // commands, say), however fast the port reads them, until StopRepeating or
  // until limitMs of real time have passed. Repeating tells whether it still
  // goes on (a reader that ended while it did was not held by it).
  void StartRepeating(const std::vector<uint8_t> &bytes, int limitMs);
  void StopRepeating();
  bool Repeating() const { return repeating_; }

 private:
  std::vector<uint8_t> ReadNow(size_t n);
  void StopRepeatingHeld();

  std::mutex repeaterLock_;
  std::thread repeater_;
  std::atomic<bool> repeating_{false};
  int master_ = -1;
  int slave_ = -1;  // the terminal side, only to see what it can read
  std::string path_;
};

namespace kaunits {

// How long (real time) at most a byte the unit sent may take to reach the port.
constexpr int kLineAnswerWaitMs = 3000;

// One step of real time for a simulated unit on a pseudo-terminal whose port
// the device under test reads in this thread, between the device's turns on
// the manual clock: a rig's step before the clock moves, a clock listener
// while the device sleeps, or something the unit sends by itself.
//
// pump() lets the unit take what reached it and answer (or send what it
// sends by itself); every byte sent meanwhile is in the port's queue when this
// returns, as far as the terminal holds (4,095 bytes; the rest follows as the
// port reads), so that the device finds each answer on its next look, however
// loaded the machine (kLineAnswerWaitMs at most for each send; a serial port
// counts what has arrived at once, so this costs nothing). Not for a port read
// by a thread or process of its own, which would keep the sends waiting for
// nothing. Returns what pump() returned (the unit's answers).
int PumpLineInRealTime(const std::function<int()> &pump);

// The same for a unit's line with Pump(int waitMs) (a SonySerialUnit, say):
// it answers what has reached it.
template <class Line>
  requires std::is_same_v<decltype(&Line::Pump), int (Line::*)(int)>
int PumpLineInRealTime(Line &line) {
  return PumpLineInRealTime([&line] { return line.Pump(0); });
}

}  // namespace kaunits
