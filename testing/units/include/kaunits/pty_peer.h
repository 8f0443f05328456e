// The far end of a pseudo-terminal: a simulated unit that the port under test talks to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PtyPeer {
 public:
  PtyPeer();
  ~PtyPeer();
  PtyPeer(const PtyPeer &) = delete;
  PtyPeer &operator=(const PtyPeer &) = delete;

  // The path of the terminal side, to open as a serial port.
  const std::string &DevicePath() const { return path_; }
  void Send(const std::vector<uint8_t> &bytes);
  // Up to `n` bytes that arrive within `timeoutMs`.
  std::vector<uint8_t> Receive(size_t n, int timeoutMs);
  // What has arrived, waiting at most `timeoutMs` for the first byte.
  std::vector<uint8_t> ReceiveAvailable(int timeoutMs);
  // Makes `link` a symbolic link to the terminal side (replacing one there); false on failure.
  bool LinkAt(const std::string &link);
  // Hangs up: the terminal side sees the line drop.
  void Close();

 private:
  int master_ = -1;
  std::string path_;
};
