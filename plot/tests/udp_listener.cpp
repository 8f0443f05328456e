/*
 * Opens a UDP socket on a free loopback port and collects the datagrams sent to it. If the setup
 * fails, fd_ stays at -1 and Receive returns an empty list, so check ok() before using port().
 */
#include "udp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace charttest {

UdpListener::UdpListener() {
  fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0) return;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address asks for port 0, which lets the system choose; getsockname reads the choice
  // back.
  if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
}

UdpListener::~UdpListener() {
  if (fd_ >= 0) close(fd_);
}

std::vector<std::vector<uint8_t>> UdpListener::Receive(int waitMs, size_t expected) {
  std::vector<std::vector<uint8_t>> datagrams;
  pollfd watch = {fd_, POLLIN, 0};
  // The wait starts again for each datagram.
  while (fd_ >= 0 && (expected == 0 || datagrams.size() < expected) && poll(&watch, 1, waitMs) > 0) {
    std::vector<uint8_t> buffer(2048);
    ssize_t got = recv(fd_, buffer.data(), buffer.size(), 0);
    if (got < 0) break;
    buffer.resize(static_cast<size_t>(got));
    datagrams.push_back(std::move(buffer));
  }
  return datagrams;
}

}  // namespace charttest
