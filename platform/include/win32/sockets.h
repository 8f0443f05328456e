// Declarations of the UDP subset of sockets.
//
// The calls carry their usual names (socket, bind, sendto ...) with C++
// linkage, so they never meet the C library's functions of the same names at
// link time. A source file uses either this header or the C library's socket
// headers, never both: the compiler then reports the clash instead of mixing
// the two. The address structures are renamed by macro for the same reason;
// their layout is the usual 16-byte IPv4 address.
#pragma once

#include <win32/types.h>

typedef UINT_PTR SOCKET;
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef unsigned long u_long;  // as the C library has it; addresses use 32-bit fields

#define INVALID_SOCKET ((SOCKET)(~0))
#define SOCKET_ERROR (-1)

#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define IPPROTO_IP 0
#define IPPROTO_UDP 17

#define SOL_SOCKET 0xffff
#define SO_REUSEADDR 0x0004
#define SO_BROADCAST 0x0020

#define INADDR_ANY ((u_long)0x00000000)
#define INADDR_LOOPBACK ((u_long)0x7f000001)
#define INADDR_BROADCAST ((u_long)0xffffffff)
#define INADDR_NONE 0xffffffff

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

// Error codes (WSAGetLastError, and the result of WSAStartup).
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093

#define in_addr W32InAddr
#define sockaddr W32SockAddr
#define sockaddr_in W32SockAddrIn

struct in_addr {
  union {
    struct { u_char s_b1, s_b2, s_b3, s_b4; } S_un_b;
    struct { u_short s_w1, s_w2; } S_un_w;
    uint32_t S_addr;
  } S_un;
};
#define s_addr S_un.S_addr

struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  u_short sin_port;  // network byte order
  struct in_addr sin_addr;
  char sin_zero[8];
};

typedef struct in_addr IN_ADDR, *PIN_ADDR, *LPIN_ADDR;
typedef struct sockaddr SOCKADDR, *PSOCKADDR, *LPSOCKADDR;
typedef struct sockaddr_in SOCKADDR_IN, *PSOCKADDR_IN, *LPSOCKADDR_IN;

typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char *lpVendorInfo;
} WSADATA, *LPWSADATA;

// Versions 1.0 to 2.2; returns 0 or the error code (WSAVERNOTSUPPORTED below
// 1.0, WSAEFAULT without data). Every successful call needs a WSACleanup.
W32_API int WSAStartup(WORD versionRequested, LPWSADATA data);
// SOCKET_ERROR with WSANOTINITIALISED when there was no WSAStartup to end.
W32_API int WSACleanup();
// The last error of the calling thread (the same value GetLastError reports).
W32_API int WSAGetLastError();
W32_API void WSASetLastError(int error);

// Only IPv4 datagram sockets: other families give WSAEAFNOSUPPORT, other
// types WSAESOCKTNOSUPPORT, other protocols WSAEPROTONOSUPPORT.
W32_API SOCKET socket(int af, int type, int protocol);
W32_API int closesocket(SOCKET s);
// SOL_SOCKET with SO_BROADCAST or SO_REUSEADDR (a BOOL or int value);
// other options give WSAENOPROTOOPT.
W32_API int setsockopt(SOCKET s, int level, int optname, const char *optval, int optlen);
W32_API int bind(SOCKET s, const struct sockaddr *name, int namelen);
// Sends one datagram; returns its length or SOCKET_ERROR.
W32_API int sendto(SOCKET s, const char *buf, int len, int flags, const struct sockaddr *to, int tolen);
// Receives one datagram (waits for one); a datagram longer than `len` is cut
// and the call fails with WSAEMSGSIZE, as documented.
W32_API int recvfrom(SOCKET s, char *buf, int len, int flags, struct sockaddr *from, int *fromlen);

W32_API u_short htons(u_short v);
W32_API u_short ntohs(u_short v);
W32_API u_long htonl(u_long v);
W32_API u_long ntohl(u_long v);
// Dotted decimal ("a.b.c.d", also the shorter forms a.b.c, a.b, a) in network
// byte order; INADDR_NONE for text that is not an address.
W32_API u_long inet_addr(const char *text);
