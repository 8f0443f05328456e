// The far end of a pseudo-terminal: a simulated unit that the port under test talks to.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PtyPeer {
 public:
  // While one lives, the port on the terminal side is read in this thread
  // between the peer's calls (a test stepping a device on the manual clock):
  // Send returns only once the port can read what was sent (a second at
  // most), as the terminal hands bytes over in its own time. A port read by
  // a thread or process of its own would be kept waiting for nothing.
  class ReaderInThisThread {
   public:
    ReaderInThisThread();
    ~ReaderInThisThread();
    ReaderInThisThread(const ReaderInThisThread &) = delete;
    ReaderInThisThread &operator=(const ReaderInThisThread &) = delete;
  };

  PtyPeer();
  ~PtyPeer();
  PtyPeer(const PtyPeer &) = delete;
  PtyPeer &operator=(const PtyPeer &) = delete;

  // The path of the terminal side, to open as a serial port.
  const std::string &DevicePath() const { return path_; }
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
