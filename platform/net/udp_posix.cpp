/*
 * Wraps the C library's UDP socket calls so that each failure comes back as a returned number
 * instead of through errno. Each wrapper makes its system call, and on failure passes errno
 * straight to ErrorFromErrno before anything can overwrite it. No state is kept here: the caller
 * owns the descriptor from OpenUdpSocket until CloseSocket.
 */
#include "udp_posix.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace w32net {
namespace {

// Stores both values unswapped, since callers pass them in network order already; an htons here
// would swap the port twice.
sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = port;
  a.sin_addr.s_addr = address;
  return a;
}

}  // namespace

// The socket error codes, by value.
int ErrorFromErrno(int err) {
  switch (err) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    // On Linux EWOULDBLOCK has the same value, so a case of its own would be a duplicate label.
    case EAGAIN: return 10035;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENOBUFS: case ENOMEM: return 10055;
    case ECONNREFUSED: return 10061;
    case EHOSTUNREACH: return 10065;
    // Unlisted errors share the code of EINVAL, so 10022 does not prove an invalid argument.
    default: return 10022;
  }
}

int OpenUdpSocket(int &fd) {
  // SOCK_CLOEXEC keeps the descriptor from being inherited by a program started with exec.
  fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  return fd < 0 ? ErrorFromErrno(errno) : 0;
}

// Not repeated on EINTR: Linux has released the descriptor by then, and a retry could close one
// another thread just opened.
int CloseSocket(int fd) { return ::close(fd) == 0 ? 0 : ErrorFromErrno(errno); }

int SetSocketFlag(int fd, bool broadcast, bool on) {
  int value = on ? 1 : 0;
  const int name = broadcast ? SO_BROADCAST : SO_REUSEADDR;
  return ::setsockopt(fd, SOL_SOCKET, name, &value, sizeof value) == 0 ? 0 : ErrorFromErrno(errno);
}

int BindSocket(int fd, uint32_t address, uint16_t port) {
  const sockaddr_in a = Address(address, port);
  return ::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0 ? 0 : ErrorFromErrno(errno);
}

int SendDatagram(int fd, const void *data, size_t length, uint32_t address, uint16_t port, size_t &sent) {
  const sockaddr_in a = Address(address, port);
  // MSG_NOSIGNAL asks for an error code instead of a SIGPIPE, which would by default end the
  // process.
  ssize_t r = ::sendto(fd, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr *>(&a), sizeof a);
  if (r < 0) return ErrorFromErrno(errno);
  sent = size_t(r);
  return 0;
}

int ReceiveDatagram(int fd, void *buffer, size_t capacity, size_t &length, uint32_t &address, uint16_t &port) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  ssize_t r;
  do {
    // With MSG_TRUNC Linux returns the datagram's real length: 100 bytes into a buffer of 10 give
    // 100, which lets the caller notice the cut. A wait interrupted by a signal starts over, and
    // the output arguments are set only on success.
    r = ::recvfrom(fd, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr *>(&a), &size);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return ErrorFromErrno(errno);
  length = size_t(r);
  address = a.sin_addr.s_addr;
  port = a.sin_port;
  return 0;
}

}  // namespace w32net
