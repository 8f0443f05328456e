// The plug-ins' serial transport: the port's refusals, the send ring's
// duplicate suppression and capacity, and the reader gathering one
// system-exclusive message across calls, on a pseudo-terminal.
#include <gtest/gtest.h>

#include <katesting/temp_registry.h>
#include <katesting/wait.h>
#include <kaunits/pty_peer.h>
#include <midi_comm.h>
#include <win32/comm.h>
#include <win32/registry.h>

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class Transport : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(registry.made());
    EnterAsCom4(peer);
  }
  // The peer's terminal entered as serial port COM 4.
  static void EnterAsCom4(const PtyPeer& line) { EnterAsCom4(line.DevicePath()); }
  static void EnterAsCom4(const std::string& path) {
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                   nullptr);
    RegSetValueEx(key, "COM4", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
  }
  // How many of this process's descriptors lead to the terminal device (also once the device is gone).
  static int DescriptorsOn(const std::string& device) {
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
      while (const dirent* entry = readdir(fds)) {
        char target[PATH_MAX];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0) continue;
        const std::string leads(target, static_cast<size_t>(length));
        if (leads == device || leads == device + " (deleted)") ++count;
      }
      closedir(fds);
    }
    return count;
  }
  // Bytes written by the peer reach the port's queue a moment later; a loaded
  // machine may take long, so the wait ends as soon as they are there.
  void AwaitInput(DWORD count) {
    katesting::WaitUntil([&] { return port.GetInQueue() >= count; }, {}, katesting::WaitLimitMs(), 1);
  }
  // Reads until a message is complete or the queue is dry; the result of the last call.
  // The reader gathers a message in its caller's buffer across calls, as its
  // real callers keep one.
  BOOL Read(Bytes* message, DWORD expected) {
    AwaitInput(expected);
    BOOL done = FALSE;
    for (int i = 0; i < 10 && !done && port.GetInQueue() > 0; ++i) done = port.ReadMIDI(buffer, &length);
    message->assign(buffer, buffer + length);
    return done;
  }
  // Calls the reader, as its callers do on every look at the line, whenever
  // bytes wait, until it completes a message (TRUE) or holds none (FALSE: the
  // message it had begun was dropped). A message longer than the port's queue
  // reaches the queue only as the reader makes room, so a dry queue means
  // "not yet", never "the end".
  BOOL ReadUntilSettled() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(katesting::WaitLimitMs());
    while (std::chrono::steady_clock::now() < end) {
      if (port.GetInQueue() == 0) {
        usleep(1000);
        continue;
      }
      if (port.ReadMIDI(buffer, &length)) return TRUE;
      if (length == 0) return FALSE;
    }
    ADD_FAILURE() << "the reader neither completed nor dropped the message; " << length << " bytes gathered";
    return FALSE;
  }
  katesting::TempRegistry registry;
  PtyPeer peer;
  CMIDIComm port;
  BYTE buffer[CMIDIComm::kMaxMessage] = {};
  DWORD length = 0;
};

TEST_F(Transport, PortRefusesWhatCannotBeOpened) {
  CSerialPort never;
  const BYTE byte = 0;
  EXPECT_FALSE(never.Write(&byte, 1));
  EXPECT_EQ(never.GetInQueue(), 0u);
  EXPECT_FALSE(never.Open(0, "19200,n,8,1"));
  EXPECT_FALSE(never.Open(10, "19200,n,8,1"));
  ASSERT_TRUE(port.Open(4, "19200,n,8,1"));
  EXPECT_FALSE(port.Open(4, "9600,n,8,1"));  // already open: only remembered
  EXPECT_TRUE(port.IsOpen());
  port.Close();
  EXPECT_EQ(port.GetInQueue(), 0u);  // no reopen for a question
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(port.Write(&byte, 1));  // a write reopens
  EXPECT_TRUE(port.IsOpen());
}

// The line controls of an RS-485 turnaround reopen a port that was closed, and
// refuse on a port that cannot be opened.
TEST_F(Transport, LineControlsReopenAndReachTheLine) {
  CSerialPort never;
  EXPECT_FALSE(never.SetRts());
  EXPECT_FALSE(never.Purge(true, true));
  ASSERT_TRUE(port.Open(4, "38400,n,8,1"));
  port.Close();
  W32CommClearLineLog(peer.DevicePath().c_str());
  ASSERT_TRUE(port.SetEventMask(EV_TXEMPTY));
  EXPECT_TRUE(port.IsOpen());
  ASSERT_TRUE(port.SetRts());
  const BYTE frame[3] = {0xF0, 0x00, 0x02};
  ASSERT_TRUE(port.Write(frame, 3));
  DWORD events = 0;
  ASSERT_TRUE(port.WaitEvent(&events));
  EXPECT_EQ(events, static_cast<DWORD>(EV_TXEMPTY));
  ASSERT_TRUE(port.ClearRts());
  W32COMMLINEEVENT log[4] = {};
  ASSERT_EQ(W32CommLineLog(peer.DevicePath().c_str(), log, 4), 4u);
  EXPECT_EQ(log[0].what, static_cast<DWORD>(SETRTS));
  EXPECT_EQ(log[3].what, static_cast<DWORD>(CLRRTS));
  peer.Send({0x06});
  AwaitInput(1);
  EXPECT_TRUE(port.Purge(false, true));
  EXPECT_EQ(port.GetInQueue(), 0u);
}

// The unit's line hangs up (its program stopped, an adapter pulled): the port keeps the gone line while its name
// leads nowhere else, and takes the line the name leads to once one opens there (the unit started again).
TEST_F(Transport, GoneLineIsReplacedByTheOneItsNameLeadsTo) {
  ASSERT_TRUE(port.Open(4, "19200,n,8,1"));
  const BYTE id[3] = {0xF0, 0x06, 0xF7};
  peer.Close();
  EXPECT_FALSE(port.Write(id, 3));
  EXPECT_EQ(port.GetInQueue(), 0u);
  EXPECT_TRUE(port.IsOpen());
  PtyPeer again;
  EnterAsCom4(again);
  // Looked for again at most every second.
  ASSERT_TRUE(katesting::WaitUntil([&] { return port.Write(id, 3) != FALSE; }, {}, katesting::WaitLimitMs(), 100));
  EXPECT_EQ(again.Receive(3, 2000), Bytes(id, id + 3));
  again.Send({0xF0, 0x07, 0xF7});
  ASSERT_TRUE(katesting::WaitUntil([&] { return port.GetInQueue() >= 3; }, {}, katesting::WaitLimitMs(), 1));
  EXPECT_EQ(port.ReadTimeout(), 500u);
}

// The line's device goes away and comes back under the same name while the port holds it (a USB adapter
// pulled and plugged in again, named by the link the system makes for it): the port lets the gone line go at
// once, so the system can give the device its number again, and opens the name again once it is back.
TEST_F(Transport, GoneLineComesBackUnderTheSameName) {
  const std::string name = registry.folder() + "/adapter";
  ASSERT_TRUE(peer.LinkAt(name));
  EnterAsCom4(name);
  ASSERT_TRUE(port.Open(4, "19200,n,8,1"));
  const std::string device = peer.DevicePath();
  const BYTE id[3] = {0xF0, 0x06, 0xF7};
  peer.Close();
  ::unlink(name.c_str());
  EXPECT_FALSE(port.Write(id, 3));
  EXPECT_TRUE(port.IsOpen());  // still the user's port, looked for again
  EXPECT_TRUE(katesting::WaitUntil([&] { return DescriptorsOn(device) == 0; }, {}, katesting::WaitLimitMs(), 20))
      << "the gone " << device << " is still held";
  PtyPeer again;
  ASSERT_TRUE(again.LinkAt(name));
  ASSERT_TRUE(katesting::WaitUntil([&] { return port.Write(id, 3) != FALSE; }, {}, katesting::WaitLimitMs(), 100));
  EXPECT_EQ(again.Receive(3, 2000), Bytes(id, id + 3));
  again.Send({0xF0, 0x07, 0xF7});
  EXPECT_TRUE(katesting::WaitUntil([&] { return port.GetInQueue() >= 3; }, {}, katesting::WaitLimitMs(), 1));
}

// The unit's line still works but answers nothing, and its name has come to lead to another terminal (the
// name's entry re-pointed, or a link on the way): once a write has gone unanswered for a second the port
// takes the line the name leads to now. While the name still leads to the line held, that one is kept.
TEST_F(Transport, UnansweredLineIsReplacedWhenItsNameLeadsElsewhere) {
  const BYTE id[3] = {0xF0, 0x06, 0xF7};
  const std::string link = registry.folder() + "/com4";
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "the link re-pointed" : "the entry re-pointed");
    PtyPeer held, next;
    if (throughLink) {
      ASSERT_TRUE(held.LinkAt(link));
    }
    EnterAsCom4(throughLink ? link : held.DevicePath());
    CSerialPort line;
    ASSERT_TRUE(line.Open(4, "19200,n,8,1"));
    ASSERT_TRUE(line.Write(id, 3));
    usleep(1500 * 1000);  // unanswered, but the name still leads here
    ASSERT_TRUE(line.Write(id, 3));
    EXPECT_EQ(held.Receive(6, 2000), Bytes({0xF0, 0x06, 0xF7, 0xF0, 0x06, 0xF7}));
    if (throughLink) {
      ASSERT_TRUE(next.LinkAt(link));
    } else {
      EnterAsCom4(next);
    }
    ASSERT_TRUE(katesting::WaitUntil([&] { return line.Write(id, 3) && !next.ReceiveAvailable(0).empty(); }, {},
                                     katesting::WaitLimitMs(), 100));
    next.Send({0xF0, 0x07, 0xF7});
    EXPECT_TRUE(katesting::WaitUntil([&] { return line.GetInQueue() >= 3; }, {}, katesting::WaitLimitMs(), 1));
    // A message of its own: bytes of the earlier writes may still be on their way to the old line.
    const BYTE after[3] = {0xF0, 0x08, 0xF7};
    ASSERT_TRUE(line.Write(after, 3));
    std::vector<uint8_t> onNext;
    EXPECT_TRUE(katesting::WaitUntil([&] {
      for (uint8_t byte : next.ReceiveAvailable(0)) onNext.push_back(byte);
      return std::search(onNext.begin(), onNext.end(), after, after + 3) != onNext.end();
    }, {}, katesting::WaitLimitMs(), 10));
    const std::vector<uint8_t> onHeld = held.ReceiveAvailable(200);
    EXPECT_EQ(std::search(onHeld.begin(), onHeld.end(), after, after + 3), onHeld.end());
  }
}

TEST_F(Transport, RingKeepsOneCopyOfAPendingMessageAndHoldsNinetyNine) {
  const BYTE a[] = {0xF0, 0x01, 0xF7}, b[] = {0xF0, 0x02, 0xF7};
  ASSERT_TRUE(port.QueueLongMessage(a, 3));
  ASSERT_TRUE(port.QueueShortMessage(2, 0xC0, 5, 0));
  ASSERT_TRUE(port.QueueLongMessage(b, 3));
  ASSERT_TRUE(port.QueueLongMessage(b, 3));  // pending already
  ASSERT_TRUE(port.QueueLongMessage(a, 3));  // equal to the head: a second copy
  int entries = 0;
  while (port.Dequeue()) ++entries;
  EXPECT_EQ(entries, 4);
  for (int i = 0; i < 99; ++i) ASSERT_TRUE(port.QueueShortMessage(0, 0xC0, static_cast<BYTE>(i), 0)) << i;
  EXPECT_TRUE(port.IsFull());
  EXPECT_FALSE(port.QueueShortMessage(0, 0xC0, 100, 0));

  ASSERT_TRUE(port.Open(4, "19200,n,8,1"));
  ASSERT_TRUE(port.SendNext());
  EXPECT_EQ(peer.Receive(2, 500), (Bytes{0xC0, 0x00}));  // a program change: two bytes
}

TEST_F(Transport, ReaderSkipsToTheStartAndGathersAcrossCalls) {
  ASSERT_TRUE(port.Open(4, "19200,n,8,1"));
  Bytes message;
  peer.Send({0x12, 0x34, 0xF0, 0x00, 0x20, 0xF7});
  ASSERT_TRUE(Read(&message, 6));
  EXPECT_EQ(message, (Bytes{0xF0, 0x00, 0x20, 0xF7}));

  length = 0;
  peer.Send({0xF0, 0x01});
  EXPECT_FALSE(Read(&message, 2));
  EXPECT_EQ(length, 2u);
  peer.Send({0xFE, 0x02, 0xF7});
  ASSERT_TRUE(Read(&message, 3));
  EXPECT_EQ(message, (Bytes{0xF0, 0x01, 0x02, 0xF7}));

  // The longest message fits the buffer whole; one byte more and it is dropped.
  length = 0;
  Bytes longest(CMIDIComm::kMaxMessage, 0x05);
  longest.front() = 0xF0;
  longest.back() = 0xF7;
  peer.Send(longest);
  ASSERT_TRUE(ReadUntilSettled());
  EXPECT_EQ(length, CMIDIComm::kMaxMessage);

  length = 0;
  Bytes endless(CMIDIComm::kMaxMessage + 1, 0x05);
  endless[0] = 0xF0;
  peer.Send(endless);
  EXPECT_FALSE(ReadUntilSettled());
  EXPECT_EQ(length, 0u);  // too long: started over
}

}  // namespace
