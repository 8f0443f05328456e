// The socket calls of the system interface over udp_posix. This file sees only
// the system interface's declarations.
#include <win32/kernel.h>
#include <win32/sockets.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "udp_posix.h"

namespace {

std::mutex stateLock;
int startups = 0;           // WSAStartup calls not yet ended by WSACleanup
std::set<SOCKET> sockets;   // the sockets this layer created and has not closed

int Fail(int error) {
  WSASetLastError(error);
  return SOCKET_ERROR;
}

// The socket's descriptor, or -1 with the error set (no start-up, not a socket).
int DescriptorOf(SOCKET s) {
  std::lock_guard<std::mutex> hold(stateLock);
  if (startups == 0) return Fail(WSANOTINITIALISED), -1;
  if (!sockets.count(s)) return Fail(WSAENOTSOCK), -1;
  return int(s);
}

// An IPv4 address of at least the size of sockaddr_in; false with the error set.
bool ReadAddress(const struct sockaddr *name, int length, uint32_t &address, uint16_t &port) {
  if (!name || length < int(sizeof(sockaddr_in))) return Fail(WSAEFAULT), false;
  sockaddr_in in;
  std::memcpy(&in, name, sizeof in);
  if (in.sin_family != AF_INET) return Fail(WSAEAFNOSUPPORT), false;
  address = in.sin_addr.s_addr;
  port = in.sin_port;
  return true;
}

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
  const BYTE major = LOBYTE(versionRequested), minor = HIBYTE(versionRequested);
  if (major == 0) return WSAVERNOTSUPPORTED;
  if (!data) return WSAEFAULT;
  std::memset(data, 0, sizeof *data);
  // The highest version offered is 2.2; a caller asking for less gets its own.
  const bool above = major > 2 || (major == 2 && minor > 2);
  data->wVersion = above ? MAKEWORD(2, 2) : versionRequested;
  data->wHighVersion = MAKEWORD(2, 2);
  std::snprintf(data->szDescription, sizeof data->szDescription, "UDP sockets");
  std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  data->iMaxSockets = 0;      // no fixed limit
  data->iMaxUdpDg = 65507;    // the largest IPv4 datagram payload
  std::lock_guard<std::mutex> hold(stateLock);
  ++startups;
  return 0;
}

int WSACleanup() {
  std::lock_guard<std::mutex> hold(stateLock);
  if (startups == 0) return Fail(WSANOTINITIALISED);
  if (--startups == 0) {
    // The last clean-up closes what the program left open.
    for (SOCKET s : sockets) w32net::CloseSocket(int(s));
    sockets.clear();
  }
  return 0;
}

int WSAGetLastError() { return int(GetLastError()); }

void WSASetLastError(int error) { SetLastError(DWORD(error)); }

SOCKET socket(int af, int type, int protocol) {
  {
    std::lock_guard<std::mutex> hold(stateLock);
    if (startups == 0) return Fail(WSANOTINITIALISED), INVALID_SOCKET;
  }
  if (af != AF_INET) return Fail(WSAEAFNOSUPPORT), INVALID_SOCKET;
  if (type != SOCK_DGRAM) return Fail(WSAESOCKTNOSUPPORT), INVALID_SOCKET;
  if (protocol != 0 && protocol != IPPROTO_UDP) return Fail(WSAEPROTONOSUPPORT), INVALID_SOCKET;
  int fd = -1;
  if (int error = w32net::OpenUdpSocket(fd)) return Fail(error), INVALID_SOCKET;
  std::lock_guard<std::mutex> hold(stateLock);
  sockets.insert(SOCKET(fd));
  return SOCKET(fd);
}

int closesocket(SOCKET s) {
  if (DescriptorOf(s) < 0) return SOCKET_ERROR;
  std::lock_guard<std::mutex> hold(stateLock);
  sockets.erase(s);
  if (int error = w32net::CloseSocket(int(s))) return Fail(error);
  return 0;
}

int setsockopt(SOCKET s, int level, int optname, const char *optval, int optlen) {
  const int fd = DescriptorOf(s);
  if (fd < 0) return SOCKET_ERROR;
  if (level != SOL_SOCKET || (optname != SO_BROADCAST && optname != SO_REUSEADDR))
    return Fail(WSAENOPROTOOPT);
  if (!optval || optlen < 1) return Fail(WSAEFAULT);
  // A BOOL option: any non-zero value turns it on (a single byte is accepted too).
  int value = 0;
  std::memcpy(&value, optval, optlen >= int(sizeof value) ? sizeof value : size_t(optlen));
  if (int error = w32net::SetSocketFlag(fd, optname == SO_BROADCAST, value != 0)) return Fail(error);
  return 0;
}

int bind(SOCKET s, const struct sockaddr *name, int namelen) {
  const int fd = DescriptorOf(s);
  if (fd < 0) return SOCKET_ERROR;
  uint32_t address;
  uint16_t port;
  if (!ReadAddress(name, namelen, address, port)) return SOCKET_ERROR;
  if (int error = w32net::BindSocket(fd, address, port)) return Fail(error);
  return 0;
}

int sendto(SOCKET s, const char *buf, int len, int flags, const struct sockaddr *to, int tolen) {
  const int fd = DescriptorOf(s);
  if (fd < 0) return SOCKET_ERROR;
  if (flags != 0) return Fail(WSAEOPNOTSUPP);
  if (len < 0 || (len > 0 && !buf)) return Fail(WSAEFAULT);
  uint32_t address;
  uint16_t port;
  if (!ReadAddress(to, tolen, address, port)) return SOCKET_ERROR;
  size_t sent = 0;
  if (int error = w32net::SendDatagram(fd, buf, size_t(len), address, port, sent)) return Fail(error);
  return int(sent);
}

int recvfrom(SOCKET s, char *buf, int len, int flags, struct sockaddr *from, int *fromlen) {
  const int fd = DescriptorOf(s);
  if (fd < 0) return SOCKET_ERROR;
  if (flags != 0) return Fail(WSAEOPNOTSUPP);
  if (len < 0 || (len > 0 && !buf)) return Fail(WSAEFAULT);
  if (from && (!fromlen || *fromlen < int(sizeof(sockaddr_in)))) return Fail(WSAEFAULT);
  size_t length = 0;
  uint32_t address = 0;
  uint16_t port = 0;
  if (int error = w32net::ReceiveDatagram(fd, buf, size_t(len), length, address, port)) return Fail(error);
  if (from) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = port;
    in.sin_addr.s_addr = address;
    std::memcpy(from, &in, sizeof in);
    *fromlen = int(sizeof in);
  }
  if (length > size_t(len)) return Fail(WSAEMSGSIZE);  // the rest of the datagram is lost
  return int(length);
}

u_short htons(u_short v) { return u_short((v >> 8) | (v << 8)); }
u_short ntohs(u_short v) { return htons(v); }
u_long htonl(u_long v) { return __builtin_bswap32(uint32_t(v)); }
u_long ntohl(u_long v) { return htonl(v); }

u_long inet_addr(const char *text) {
  if (!text) return INADDR_NONE;
  // Up to four parts; the last one fills the remaining bytes (a.b.c.d, a.b.c, a.b, a).
  uint32_t parts[4];
  int count = 0;
  const char *p = text;
  for (;;) {
    if (*p < '0' || *p > '9') return INADDR_NONE;
    uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + uint64_t(*p++ - '0');
      if (value > 0xffffffffu) return INADDR_NONE;
    }
    parts[count++] = uint32_t(value);
    if (*p == 0) break;
    if (*p != '.' || count == 4) return INADDR_NONE;
    ++p;
  }
  uint32_t host = 0;
  for (int i = 0; i < count - 1; ++i) {
    if (parts[i] > 255) return INADDR_NONE;
    host |= parts[i] << (24 - 8 * i);
  }
  const uint32_t last = parts[count - 1];
  const int lastBits = 32 - 8 * (count - 1);
  if (lastBits < 32 && last >= (uint32_t(1) << lastBits)) return INADDR_NONE;
  host |= last;
  return htonl(host);
}
