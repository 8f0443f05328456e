// A UDP listener on the loopback address for tests of the bar broadcast,
// on the C library's sockets (kept apart from the platform's socket header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace charttest {

class UdpListener {
 public:
  UdpListener();  // bound to 127.0.0.1, any free port
  ~UdpListener();
  UdpListener(const UdpListener&) = delete;
  UdpListener& operator=(const UdpListener&) = delete;
  bool ok() const { return fd_ >= 0; }
  uint16_t port() const { return port_; }
  // The datagrams that arrive within `waitMs`, returning early once `expected` have come.
  std::vector<std::vector<uint8_t>> Receive(int waitMs, size_t expected = 0);

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace charttest
