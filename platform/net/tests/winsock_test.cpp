/*
 * Checks the socket calls end to end over real loopback datagrams, and the address and byte-order
 * helpers on fixed values. Tests that need a running socket layer use a fixture that pairs each
 * start-up with a clean-up. The start-up count is shared by the whole process, so an unbalanced
 * test would upset the one that expects calls to fail before start-up. Failing calls are followed
 * directly by a read of the last error, before another call can replace it.
 */
#include <gtest/gtest.h>

#include <win32/sockets.h>

#include <cstring>
#include <vector>

namespace {

sockaddr_in Loopback(u_short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  return a;
}

class WinsockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    // wVersion is the version agreed for this caller, while wHighVersion is the highest on offer,
    // so the two differ for a 1.1 request.
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
  }
  void TearDown() override { EXPECT_EQ(WSACleanup(), 0); }

  // A UDP socket bound to 127.0.0.1 on a free port of a private range.
  SOCKET BoundReceiver(u_short &port) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    // The caller's variable is the loop counter, so on return it holds the bound port in host
    // order. Ports in use are skipped, which lets test runs overlap.
    for (port = 47000; port < 47400; ++port) {
      sockaddr_in a = Loopback(port);
      if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) return s;
    }
    ADD_FAILURE() << "no free port";
    // Reached with the socket unbound; ADD_FAILURE marks the test as failed but does not stop it.
    return s;
  }
};

// The sequence of the RTA broadcast, aimed at the loopback address.
TEST_F(WinsockTest, BroadcastSocketSendsDatagramsWhole) {
  u_short port = 0;
  SOCKET receiver = BoundReceiver(port);

  SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(sender, INVALID_SOCKET);
  BOOL on = TRUE;
  ASSERT_EQ(setsockopt(sender, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char *>(&on), sizeof on), 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = INADDR_ANY;
  // Port 0 lets the system pick a free port for the sender.
  any.sin_port = htons(0);
  ASSERT_EQ(bind(sender, reinterpret_cast<sockaddr *>(&any), sizeof any), 0);

  std::vector<char> datagram(536);
  // The bytes run 3, 10, 17 and so on, repeating after 256, so a shifted or cut datagram would not
  // compare equal.
  for (size_t i = 0; i < datagram.size(); ++i) datagram[i] = char(i * 7 + 3);
  sockaddr_in to = Loopback(port);
  ASSERT_EQ(sendto(sender, datagram.data(), int(datagram.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to), 536);

  std::vector<char> got(2048);
  sockaddr_in from{};
  int fromLength = sizeof from;
  ASSERT_EQ(recvfrom(receiver, got.data(), int(got.size()), 0, reinterpret_cast<sockaddr *>(&from), &fromLength), 536);
  got.resize(536);
  EXPECT_EQ(got, datagram);
  EXPECT_EQ(from.sin_addr.s_addr, inet_addr("127.0.0.1"));

  // A datagram longer than the buffer arrives cut, with WSAEMSGSIZE.
  ASSERT_EQ(sendto(sender, datagram.data(), 100, 0, reinterpret_cast<sockaddr *>(&to), sizeof to), 100);
  char small[10];
  EXPECT_EQ(recvfrom(receiver, small, sizeof small, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
  // The start of the datagram is still delivered although the call reports an error.
  EXPECT_EQ(std::memcmp(small, datagram.data(), sizeof small), 0);

  EXPECT_EQ(closesocket(sender), 0);
  EXPECT_EQ(closesocket(receiver), 0);
}

TEST_F(WinsockTest, BadCallsGiveTheirErrorCodes) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  sockaddr_in a = Loopback(0);
  int one = 1;
  u_short port = 0;
  SOCKET taken = BoundReceiver(port);
  // Same address and port as the socket `taken` holds, so the bind below must collide.
  sockaddr_in busy = Loopback(port);
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAESOCKTNOSUPPORT);
  EXPECT_EQ(socket(23, SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  // A handle the layer did not create is turned away by its own table of sockets.
  EXPECT_EQ(closesocket(SOCKET(123456)), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  // A length of 8 is less than the 16 bytes of sockaddr_in, so the call fails before the address
  // is read.
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr *>(&a), 8), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr *>(&busy), sizeof busy), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x1001, reinterpret_cast<const char *>(&one), sizeof one), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  EXPECT_EQ(sendto(s, "x", 1, 0, nullptr, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  closesocket(taken);
  closesocket(s);
}

// Uses TEST rather than the fixture, whose SetUp would already have started the layer.
TEST(Winsock, CallsNeedAStartUpAndCleanUpEndsIt) {
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  WSADATA data;
  // WSAStartup returns its error directly. The low byte is the major version, so this asks for
  // 0.9. The refused call does not count as a start-up, which is why the single WSACleanup below
  // is the last one.
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
  // A request above the highest version succeeds and is lowered to 2.2.
  EXPECT_EQ(WSAStartup(MAKEWORD(3, 0), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);  // ended with the last clean-up
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(Winsock, AddressTextAndByteOrder) {
  struct Case {
    const char *text;
    u_long hostOrder;
  } cases[] = {
      {"127.0.0.1", 0x7f000001}, {"255.255.255.255", 0xffffffff}, {"10.1.2", 0x0a010002},
      {"10.65536", 0x0a010000}, {"3232235777", 0xc0a80101},
  };
  for (const Case &c : cases) EXPECT_EQ(ntohl(inet_addr(c.text)), c.hostOrder) << c.text;
  // Covers an empty text, parts too large for their bytes, a fifth part, a missing part and
  // trailing characters.
  for (const char *bad : {"", "1.2.3.256", "1.2.3.4.5", "a.b.c.d", "1..2", "1.2.3.4x", "99999999999"})
    EXPECT_EQ(inet_addr(bad), u_long(INADDR_NONE)) << bad;
  EXPECT_EQ(inet_addr(nullptr), u_long(INADDR_NONE));
  const u_short port = htons(6003);
  // 6003 is 0x1773, and network order puts the high byte 0x17 first in memory.
  EXPECT_EQ(reinterpret_cast<const unsigned char *>(&port)[0], 0x17);
  EXPECT_EQ(ntohs(port), 6003);
  EXPECT_EQ(sizeof(sockaddr_in), 16u);
}

}  // namespace
