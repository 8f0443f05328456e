// The UDP calls on the C library's sockets, behind plain types, so that the
// socket layer's own declarations and the C library's never meet in one file.
// Addresses and ports are in network byte order; every call returns 0 or the
// socket error code (WSAE...) that stands for the failure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace w32net {

int OpenUdpSocket(int &fd);
int CloseSocket(int fd);
int SetSocketFlag(int fd, bool broadcast, bool on);  // broadcast, else address reuse
int BindSocket(int fd, uint32_t address, uint16_t port);
int SendDatagram(int fd, const void *data, size_t length, uint32_t address, uint16_t port, size_t &sent);
// `length` receives the datagram's full length, which may exceed `capacity`.
int ReceiveDatagram(int fd, void *buffer, size_t capacity, size_t &length, uint32_t &address, uint16_t &port);
int ErrorFromErrno(int err);

}  // namespace w32net
