#include <gtest/gtest.h>

#include <katesting/temp_registry.h>
#include <katesting/wait.h>
#include <win32/comm.h>
#include <win32/handles.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>
#include <thread>

#include <kaunits/pty_peer.h>

namespace {

// A private registry that maps COM7 to a pseudo-terminal.
class CommApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.made());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string path = peer_.DevicePath();
    ASSERT_EQ(RegSetValueEx(key, "COM7", 0, REG_SZ, reinterpret_cast<const BYTE *>(path.c_str()),
                            DWORD(path.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  static HANDLE OpenPort(const char *name) {
    return CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  katesting::TempRegistry registry_;
  PtyPeer peer_;
};

// The calls a device plug-in makes, in its order, against a peer that echoes.
TEST_F(CommApiTest, PortOpensThroughTheRegistryMappingAndTalks) {
  HANDLE h = OpenPort("COM7");
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_TRUE(SetupComm(h, 4096, 4096));
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  ASSERT_TRUE(GetCommState(h, &dcb));
  ASSERT_TRUE(BuildCommDCB("38400,n,8,1", &dcb));
  dcb.fBinary = TRUE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  ASSERT_TRUE(SetCommState(h, &dcb));
  COMMTIMEOUTS t{MAXDWORD, 0, 500, 0, 500};
  ASSERT_TRUE(SetCommTimeouts(h, &t));
  COMMTIMEOUTS back{};
  ASSERT_TRUE(GetCommTimeouts(h, &back));
  EXPECT_EQ(back.ReadTotalTimeoutConstant, 500u);
  ASSERT_TRUE(PurgeComm(h, PURGE_TXCLEAR));
  ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));

  const char request[] = "\xF0\x01\x02\xF7";
  DWORD put = 0;
  ASSERT_TRUE(WriteFile(h, request, 4, &put, nullptr));
  EXPECT_EQ(put, 4u);
  std::vector<uint8_t> seen = peer_.Receive(4, katesting::WaitLimitMs());
  ASSERT_EQ(seen.size(), 4u);
  peer_.Send(seen);
  DWORD errors = 0;
  COMSTAT stat{};
  ASSERT_TRUE(katesting::WaitUntil([&] { return ClearCommError(h, &errors, &stat) && stat.cbInQue >= 4; }))
      << "the answer arrived";
  EXPECT_EQ(stat.cbInQue, 4u);
  char reply[8] = {};
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(h, reply, 8, &got, nullptr));
  EXPECT_EQ(got, 4u);  // the constant time-out ends the read with what came
  EXPECT_EQ(std::string(reply, got), std::string(request, 4));

  // The port is exclusive until closed; "\\.\COM7" names the same port.
  EXPECT_EQ(OpenPort("\\\\.\\COM7"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(CloseHandle(h));
  h = OpenPort("\\\\.\\com7");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

// Run by the test below as another program: opens COM7 of the registry it was given and says whether it could.
TEST(CommApiOtherProgram, DISABLED_OpensComSeven) {
  const HANDLE h = CreateFile("COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  std::printf("other program: %s\n", h == INVALID_HANDLE_VALUE ? "refused" : "opened");
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

// Another program's port never opens a port held here, even when the superuser runs it (the terminal's own
// exclusive mode lets the superuser in): it would take the bytes meant for this one, or flush them.
TEST_F(CommApiTest, AnotherProgramCannotOpenAPortHeldHere) {
  const auto other = [] {
    const std::string command =
        "/proc/" + std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=CommApiOtherProgram.DISABLED_OpensComSeven 2>&1";
    std::string said;
    if (FILE* out = popen(command.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, out))
        if (std::string(line).rfind("other program: ", 0) == 0) said = std::string(line + 15, std::strcspn(line + 15, "\n"));
      pclose(out);
    }
    return said;
  };
  HANDLE h = OpenPort("COM7");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(other(), "refused");
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(other(), "opened");
}

TEST_F(CommApiTest, MissingPortsAndWrongHandlesGiveTheDocumentedErrors) {
  // No SERIALCOMM value and no /dev/ttyS249: the port does not exist.
  EXPECT_EQ(OpenPort("COM250"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  DCB dcb{};
  EXPECT_FALSE(GetCommState(nullptr, &dcb));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(BuildCommDCB("19200,z,8,1", &dcb));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  HANDLE h = OpenPort("COM7");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(GetCommState(h, &dcb));
  dcb.ByteSize = 9;
  EXPECT_FALSE(SetCommState(h, &dcb));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(EscapeCommFunction(h, SETDTR));  // kept, although a pseudo-terminal has no modem lines
  CloseHandle(h);
  EXPECT_FALSE(PurgeComm(h, PURGE_RXCLEAR));  // closed handles name nothing
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// An RS-485 turnaround on a pseudo-terminal: RTS up, the frame, the wait
// until the transmitter is empty, RTS down, each in the line log in order.
TEST_F(CommApiTest, RtsChangesAndTransmitWaitsShowInTheLineLog) {
  HANDLE h = OpenPort("COM7");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const std::string path = peer_.DevicePath();
  W32CommClearLineLog(path.c_str());
  EXPECT_FALSE(SetCommMask(h, 0x8000));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(SetCommMask(h, EV_TXEMPTY));
  DWORD mask = 0;
  ASSERT_TRUE(GetCommMask(h, &mask));
  EXPECT_EQ(mask, DWORD(EV_TXEMPTY));
  ASSERT_TRUE(EscapeCommFunction(h, SETRTS));
  const BYTE frame[12] = {0xF0, 0, 10};
  DWORD put = 0;
  ASSERT_TRUE(WriteFile(h, frame, sizeof frame, &put, nullptr));
  DWORD events = 0;
  ASSERT_TRUE(WaitCommEvent(h, &events, nullptr));
  EXPECT_EQ(events, DWORD(EV_TXEMPTY));
  ASSERT_TRUE(EscapeCommFunction(h, CLRRTS));
  EXPECT_EQ(peer_.Receive(12, katesting::WaitLimitMs()).size(), 12u);

  W32COMMLINEEVENT log[8] = {};
  ASSERT_EQ(W32CommLineLog(path.c_str(), log, 8), 4u);
  EXPECT_EQ(log[0].what, DWORD(SETRTS));
  EXPECT_EQ(log[1].what, 0u);
  EXPECT_EQ(log[1].count, 12u);
  EXPECT_EQ(log[2].what, DWORD(EV_TXEMPTY));
  EXPECT_EQ(log[3].what, DWORD(CLRRTS));

  // A byte waiting to be read ends a wait for received characters.
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
  peer_.Send({0x06});
  ASSERT_TRUE(WaitCommEvent(h, &events, nullptr));
  EXPECT_EQ(events, DWORD(EV_RXCHAR));
  ASSERT_TRUE(SetCommMask(h, 0));
  EXPECT_FALSE(WaitCommEvent(h, &events, nullptr));
  CloseHandle(h);
  W32CommClearLineLog(path.c_str());
  EXPECT_EQ(W32CommLineLog(path.c_str(), nullptr, 0), 0u);
}

}  // namespace
