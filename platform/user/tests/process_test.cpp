// Windows of another process of the same user, and unattended runs that end by themselves.
#include "peer_process.h"

#include <win32/kernel.h>
#include <win32/user.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Makes a new folder on each call. mkdtemp fills in the X's of `templ` and creates the folder with
// mode 0700; the result is copied into the string before the local array goes. On failure the
// string is empty, which callers assert against.
std::string PrivateFolder() {
  char templ[] = "/tmp/ka-user-test-XXXXXX";
  const char *d = mkdtemp(templ);
  return d ? d : "";
}

TEST(OtherProcess, FindShowAndPostReachAWindowOfAnotherProcess) {
  std::string dir = PrivateFolder();
  ASSERT_FALSE(dir.empty());
  // This process has to look in the folder the peer gets through its environment, or the two would
  // not meet.
  setenv("KA_RUNTIME_DIR", dir.c_str(), 1);
  PeerProcess peer({"find", "UserTestRemoteClass"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless"});
  ASSERT_GT(peer.pid, 0);
  // The peer prints "ready" only after its window is created, so the search below cannot come too
  // early.
  ASSERT_EQ(peer.line(), "ready");
  HWND remote = FindWindowA("UserTestRemoteClass", nullptr);
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(IsWindow(remote));
  EXPECT_TRUE(IsIconic(remote));
  EXPECT_EQ(GetLastActivePopup(remote), remote);
  ShowWindow(remote, SW_RESTORE);
  // The peer prints this from its WM_SIZE, so waiting for the line puts the IsIconic check after
  // the restore.
  EXPECT_EQ(peer.line(), "restored");
  EXPECT_FALSE(IsIconic(remote));
  EXPECT_TRUE(SetForegroundWindow(remote));
  // 42 travels as wParam and comes back in "got 42". The peer then destroys its window, which
  // posts the quit message, ends its loop and gives "closed" and exit code 0.
  EXPECT_TRUE(PostMessageA(remote, WM_USER + 5, 42, 0));
  EXPECT_EQ(peer.line(), "got 42");
  EXPECT_EQ(peer.line(), "closed");
  EXPECT_EQ(peer.wait(), 0);
  EXPECT_EQ(FindWindowA("UserTestRemoteClass", nullptr), nullptr);
  EXPECT_FALSE(PostMessageA(remote, WM_USER + 5, 1, 0));
  rmdir(dir.c_str());
}

// Clients that connect and say nothing do not keep the window from being found.
TEST(OtherProcess, IdleClientsDoNotDelayAnAnswer) {
  std::string dir = PrivateFolder();
  ASSERT_FALSE(dir.empty());
  setenv("KA_RUNTIME_DIR", dir.c_str(), 1);
  PeerProcess peer({"find", "UserTestIdleClass"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless"});
  ASSERT_GT(peer.pid, 0);
  ASSERT_EQ(peer.line(), "ready");
  std::vector<int> idle;
  for (int i = 0; i < 5; ++i) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The peer's socket is named after its process id: pid 4321 gives "<dir>/4321.sock". The copy
    // below takes size() + 1 bytes to include the ending zero.
    std::string path = dir + "/" + std::to_string(peer.pid) + ".sock";
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    idle.push_back(fd);
  }
  auto start = std::chrono::steady_clock::now();
  HWND remote = FindWindowA("UserTestIdleClass", nullptr);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_NE(remote, nullptr);
  // With five silent clients the limit leaves 300 ms for each, were they waited for in turn.
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  for (int fd : idle) close(fd);
  // A killed peer cannot tidy up after itself, so the folder is removed with whatever is in it;
  // rmdir takes only an empty one.
  kill(peer.pid, SIGKILL);
  peer.wait();
  std::system(("rm -rf " + dir).c_str());
}

// chmod undoes the 0700 of mkdtemp. The peer still starts and shows its window, but says so first,
// and the window cannot be found from here.
TEST(OtherProcess, NoChannelThroughAFolderOthersCanEnter) {
  std::string dir = PrivateFolder();
  ASSERT_FALSE(dir.empty());
  chmod(dir.c_str(), 0777);
  setenv("KA_RUNTIME_DIR", dir.c_str(), 1);
  PeerProcess peer({"find", "UserTestOpenFolderClass"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless"});
  EXPECT_NE(peer.line().find("is not private to this user"), std::string::npos);
  ASSERT_EQ(peer.line(), "ready");
  EXPECT_EQ(FindWindowA("UserTestOpenFolderClass", nullptr), nullptr);
  rmdir(dir.c_str());
}

TEST(UnattendedRun, QuitAfterClosesTheWindowsAndSnapshotShowsThem) {
  std::string dir = PrivateFolder();
  ASSERT_FALSE(dir.empty());
  std::string png = dir + "/screen.png";
  // Nothing is sent to this peer: its loop ends only through KA_QUIT_AFTER, so "closed" has to
  // come without help.
  PeerProcess peer({"run"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless", "KA_QUIT_AFTER=0.2", "KA_SNAPSHOT=" + png,
                      "KA_SCREEN=320x240"});
  ASSERT_EQ(peer.line(), "ready");
  EXPECT_EQ(peer.line(), "closed");
  EXPECT_EQ(peer.wait(), 0);
  std::ifstream f(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A PNG starts with 8 signature bytes, then 4 of length and 4 of chunk type; the width is at 16
  // and the height at 20, so the reads below need 24 bytes.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Each byte becomes unsigned before it is shifted, since a signed char of 0x80 or more would
  // spread its sign over the result. The bytes 00 00 01 40 give 256 + 64 = 320.
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 320u);  // the whole screen
  EXPECT_EQ(be32(20), 240u);
  unlink(png.c_str());
  rmdir(dir.c_str());
}

// An X display that never opens, where X11 is the choice (DISPLAY set, or KA_DISPLAY=x11), is asked for a few
// seconds and then told on the error output, and the program ends with an error rather than run unseen.
TEST(DisplayChoice, AnX11DisplayThatNeverOpensIsToldAndEndsTheProgram) {
  for (const char *choice : {"KA_DISPLAY", "KA_DISPLAY=x11"}) {
    SCOPED_TRACE(choice);
    const auto started = std::chrono::steady_clock::now();
    // The bare name takes KA_DISPLAY out of the peer's environment, so there DISPLAY alone makes
    // the choice.
    PeerProcess peer({"display"}, {choice, "DISPLAY=:987", "KA_SCREEN=800x600"});
    std::string first = peer.line(60000);
    EXPECT_NE(first.find("cannot open X display \":987\""), std::string::npos) << first;
    EXPECT_EQ(peer.line(1000), "");  // nothing headless
    EXPECT_EQ(peer.wait(60000), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));  // asked again meanwhile
  }
  // A size that cannot be read is told, yet the peer goes on with a width of 1280.
  PeerProcess bad({"display"}, {"KA_DISPLAY=headless", "KA_SCREEN=huge"});
  EXPECT_NE(bad.line().find("KA_SCREEN"), std::string::npos);
  EXPECT_EQ(bad.line(), "headless 1280");
}

}  // namespace
