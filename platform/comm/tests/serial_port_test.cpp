#include <gtest/gtest.h>

#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "../comm_definition.h"
#include "../serial_port.h"
#include <katesting/wait.h>
#include <kaunits/pty_peer.h>

namespace {

using namespace w32comm;
using Bytes = std::vector<uint8_t>;

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD error = 0;
    port = SerialPort::Open(peer.DevicePath(), error);
    ASSERT_TRUE(port) << "error " << error;
  }

  void UseTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS t{interval, multiplier, constant, 0, 0};
    ASSERT_EQ(port->SetTimeouts(t), ERROR_SUCCESS);
  }

  // How many bytes wait in the port's queue.
  size_t InQueue() {
    DWORD errors = 0;
    COMSTAT stat{};
    return port->ClearError(errors, stat) == ERROR_SUCCESS ? stat.cbInQue : 0;
  }

  // Reads and returns the bytes, with the elapsed milliseconds in `ms`.
  Bytes TimedRead(DWORD n, int64_t &ms, DWORD expectError = ERROR_SUCCESS) {
    Bytes buf(n);
    DWORD got = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(buf.data(), n, got), expectError);
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    buf.resize(got);
    return buf;
  }

  termios DeviceSettings() {
    int fd = ::open(peer.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(fd, &tio);
    ::close(fd);
    return tio;
  }

  PtyPeer peer;
  std::unique_ptr<SerialPort> port;
};

// A unit that answers every framed request (STX, length, payload, sum) with
// the payload reversed in the same framing.
TEST_F(SerialPortTest, ExchangesFramesWithAPeerAtTheConfiguredSettings) {
  DCB dcb{};
  port->GetState(dcb);
  ASSERT_TRUE(ParseCommDefinition("19200,e,8,1", dcb));
  dcb.fBinary = 1;
  ASSERT_EQ(port->SetState(dcb), ERROR_SUCCESS);
  // A pseudo-terminal keeps the rate (its driver forces 8 bits without parity).
  const termios tio = DeviceSettings();
  EXPECT_EQ(cfgetospeed(&tio), speed_t(B19200));
  DCB back{};
  port->GetState(back);
  EXPECT_EQ(back.BaudRate, 19200u);
  EXPECT_EQ(back.Parity, EVENPARITY);

  UseTimeouts(MAXDWORD, 0, 500);  // as the device plug-ins do: one byte at a time
  auto frame = [](const Bytes &payload) {
    Bytes f{0x02, uint8_t(payload.size())};
    uint8_t sum = 0;
    for (uint8_t b : payload) f.push_back(b), sum += b;
    f.push_back(sum);
    return f;
  };
  std::thread unit([&] {
    Bytes head = peer.Receive(2, katesting::WaitLimitMs());
    if (head.size() != 2 || head[0] != 0x02) return;
    Bytes rest = peer.Receive(head[1] + 1u, katesting::WaitLimitMs());
    Bytes payload(rest.begin(), rest.end() - 1);
    std::reverse(payload.begin(), payload.end());
    peer.Send(frame(payload));
  });
  const Bytes request = frame({0x10, 0x80, 0xff, 0x00, 0x7e});
  DWORD put = 0;
  ASSERT_EQ(port->Write(request.data(), DWORD(request.size()), put), ERROR_SUCCESS);
  EXPECT_EQ(put, request.size());

  Bytes reply;
  for (int i = 0; i < 8; ++i) {  // byte by byte, as a receive pump does
    uint8_t b;
    DWORD got = 0;
    ASSERT_EQ(port->Read(&b, 1, got), ERROR_SUCCESS);
    if (got == 0) break;
    reply.push_back(b);
  }
  unit.join();
  EXPECT_EQ(reply, frame({0x7e, 0x00, 0xff, 0x80, 0x10}));
}

TEST_F(SerialPortTest, ReadTimeoutsBehaveAsDocumented) {
  struct Case {
    const char *what;
    DWORD interval, multiplier, constant, n;
    Bytes waiting;       // in the queue before the read
    int laterAfterMs;    // when >= 0, the peer sends `later` after this delay
    Bytes later;
    size_t expectGot;
    int minMs, maxMs;
  } cases[] = {  // upper bounds are loose: a loaded machine must not fail them
      {"MAXDWORD interval, zero totals: returns at once, empty", MAXDWORD, 0, 0, 8, {}, -1, {}, 0, 0, 300},
      {"MAXDWORD interval, zero totals: returns what is there", MAXDWORD, 0, 0, 8, {1, 2, 3}, -1, {}, 3, 0, 300},
      {"total time-out = multiplier * n + constant", 0, 20, 100, 5, {}, -1, {}, 0, 180, 1500},
      {"total time-out keeps the partial read", 0, 20, 100, 5, {9, 8}, -1, {}, 2, 180, 1500},
      {"interval time-out after the last byte", 60, 0, 0, 10, {1, 2, 3}, -1, {}, 3, 50, 1500},
      {"MAXDWORD interval and multiplier: first byte ends the wait", MAXDWORD, MAXDWORD, 1000, 10, {}, 60, {7, 7}, 2, 40, 700},
      {"MAXDWORD interval and multiplier: constant bounds the wait", MAXDWORD, MAXDWORD, 120, 10, {}, -1, {}, 0, 100, 1500},
      {"all zero: waits for the full count", 0, 0, 0, 4, {1}, 80, {2, 3, 4}, 4, 60, 2000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(port->Purge(PURGE_RXCLEAR), ERROR_SUCCESS);
    UseTimeouts(c.interval, c.multiplier, c.constant);
    if (!c.waiting.empty()) {
      peer.Send(c.waiting);
      EXPECT_TRUE(katesting::WaitUntil([&] { return InQueue() == c.waiting.size(); })) << "the bytes waiting";
    }
    std::thread late;
    if (c.laterAfterMs >= 0) {
      late = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.laterAfterMs));
        peer.Send(c.later);
      });
    }
    int64_t ms = 0;
    Bytes got = TimedRead(c.n, ms);
    if (late.joinable()) late.join();
    EXPECT_EQ(got.size(), c.expectGot);
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
  }
}

TEST_F(SerialPortTest, GarbageOrSilenceOrHangUpNeverHangsTheReader) {
  UseTimeouts(MAXDWORD, 0, 150);
  std::atomic<bool> stop{false};
  std::thread noisy([&] {  // a peer that never stops sending noise
    Bytes noise(64);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 + 11);
    while (!stop) {
      peer.Send(noise);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  Bytes buf(4096);
  DWORD got = 0;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(port->Read(buf.data(), DWORD(buf.size()), got), ERROR_SUCCESS);
  EXPECT_LE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_GT(got, 0u);
  stop = true;
  noisy.join();

  ASSERT_EQ(port->Purge(PURGE_RXCLEAR), ERROR_SUCCESS);
  int64_t ms = 0;
  EXPECT_TRUE(TimedRead(16, ms).empty());  // silence: the time-out ends it
  EXPECT_LE(ms, 600);

  // Even a read that would wait for ever returns once the peer hangs up.
  UseTimeouts(0, 0, 0);
  std::thread hangUp([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    peer.Close();
  });
  TimedRead(16, ms, ERROR_IO_DEVICE);
  hangUp.join();
  EXPECT_LE(ms, 1000);
}

TEST_F(SerialPortTest, QueueStatusPurgeAndFlowEscapes) {
  peer.Send({1, 2, 3, 4, 5});
  ASSERT_TRUE(katesting::WaitUntil([&] { return InQueue() == 5; })) << "the bytes arrived";
  DWORD errors = 99;
  COMSTAT stat{};
  ASSERT_EQ(port->ClearError(errors, stat), ERROR_SUCCESS);
  EXPECT_EQ(stat.cbInQue, 5u);
  EXPECT_EQ(errors, 0u);
  ASSERT_EQ(port->Purge(PURGE_RXCLEAR | PURGE_TXCLEAR), ERROR_SUCCESS);
  ASSERT_EQ(port->ClearError(errors, stat), ERROR_SUCCESS);
  EXPECT_EQ(stat.cbInQue, 0u);
  EXPECT_EQ(port->Purge(0x100), ERROR_INVALID_PARAMETER);

  // SETXOFF holds transmission as if XOFF had arrived: a write ends at its
  // time-out with nothing sent. SETXON releases it.
  ASSERT_EQ(port->Escape(SETXOFF), ERROR_SUCCESS);
  const Bytes data{0x55, 0xaa};
  COMMTIMEOUTS t{0, 0, 0, 0, 200};
  ASSERT_EQ(port->SetTimeouts(t), ERROR_SUCCESS);
  DWORD put = 99;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(port->Write(data.data(), 2, put), ERROR_SUCCESS);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));
  EXPECT_EQ(put, 0u);
  EXPECT_TRUE(peer.Receive(2, 50).empty());  // nothing goes out while the flow is held: a short look
  ASSERT_EQ(port->Escape(SETXON), ERROR_SUCCESS);
  ASSERT_EQ(port->Write(data.data(), 2, put), ERROR_SUCCESS);
  EXPECT_EQ(put, 2u);
  EXPECT_EQ(peer.Receive(2, katesting::WaitLimitMs()), data);

  // A pseudo-terminal has no modem lines: it keeps what it is told in its line log.
  for (DWORD f : {SETRTS, CLRRTS, SETDTR, CLRDTR}) EXPECT_EQ(port->Escape(f), ERROR_SUCCESS);
  EXPECT_EQ(port->Escape(77), ERROR_INVALID_PARAMETER);
}

// A plug-in reads only what the queue's count shows: bytes the unit has written must be counted
// at once, not when the system gets round to moving them into the queue (which, on a busy
// machine, can be after the plug-in's answer time has run out).
TEST_F(SerialPortTest, TheQueueCountsEveryByteThePeerWroteAtOnce) {
  const Bytes answer{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
  UseTimeouts(0, 0, DWORD(katesting::WaitLimitMs()));
  int short_counts = 0;
  for (int i = 0; i < 2000; ++i) {
    peer.Send(answer);  // returns once the bytes are on the line
    if (InQueue() != answer.size()) ++short_counts;
    int64_t ms = 0;
    ASSERT_EQ(TimedRead(DWORD(answer.size()), ms), answer) << "round " << i;
  }
  EXPECT_EQ(short_counts, 0);
}

TEST_F(SerialPortTest, InvalidSettingsAreRefusedAndKeepTheOldState) {
  DCB good{};
  port->GetState(good);
  ASSERT_TRUE(ParseCommDefinition("38400,n,8,1", good));
  ASSERT_EQ(port->SetState(good), ERROR_SUCCESS);
  struct Case {
    const char *what;
    void (*change)(DCB &);
    DWORD error;
  } cases[] = {
      {"unknown rate", [](DCB &d) { d.BaudRate = 12345; }, ERROR_INVALID_PARAMETER},
      {"9 data bits", [](DCB &d) { d.ByteSize = 9; }, ERROR_INVALID_PARAMETER},
      {"parity 5", [](DCB &d) { d.Parity = 5; }, ERROR_INVALID_PARAMETER},
      {"1.5 stop bits with 8 data bits", [](DCB &d) { d.StopBits = ONE5STOPBITS; }, ERROR_INVALID_PARAMETER},
      {"2 stop bits with 5 data bits", [](DCB &d) { d.ByteSize = 5, d.StopBits = TWOSTOPBITS; }, ERROR_INVALID_PARAMETER},
      {"RTS toggling", [](DCB &d) { d.fRtsControl = RTS_CONTROL_TOGGLE; }, ERROR_NOT_SUPPORTED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DCB bad = good;
    c.change(bad);
    EXPECT_EQ(port->SetState(bad), c.error);
    DCB now{};
    port->GetState(now);
    EXPECT_EQ(now.BaudRate, 38400u);
    EXPECT_EQ(now.ByteSize, 8);
  }
  const termios tio = DeviceSettings();
  EXPECT_EQ(cfgetospeed(&tio), speed_t(B38400));
  EXPECT_FALSE(tio.c_cflag & CSTOPB);
}

// A device plug-in closes and reopens its port with even parity on every connect.
TEST_F(SerialPortTest, EvenParityIsSetAgainAfterAReopen) {
  for (int open = 0; open < 3; ++open) {
    SCOPED_TRACE(open);
    if (open > 0) {
      port.reset();
      DWORD error = 0;
      port = SerialPort::Open(peer.DevicePath(), error);
      ASSERT_TRUE(port) << "error " << error;
    }
    DCB dcb{};
    port->GetState(dcb);
    ASSERT_TRUE(ParseCommDefinition("38400,e,8,1", dcb));
    EXPECT_EQ(port->SetState(dcb), ERROR_SUCCESS);
  }
}

TEST(SerialPortOpen, MissingDevicesNonTerminalsAndSecondOpensFail) {
  DWORD error = 0;
  EXPECT_FALSE(SerialPort::Open("/dev/ttyDOES_NOT_EXIST", error));
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SerialPort::Open("/dev/null", error));
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

  PtyPeer peer;
  auto first = SerialPort::Open(peer.DevicePath(), error);
  ASSERT_TRUE(first);
  EXPECT_FALSE(SerialPort::Open(peer.DevicePath(), error));
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  first.reset();
  EXPECT_TRUE(SerialPort::Open(peer.DevicePath(), error));  // free again once closed
}

}  // namespace
