// Windows of another process of the same user, and unattended runs that end by themselves.
#include <win32/kernel.h>
#include <win32/user.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

extern char **environ;

namespace {

std::string PeerPath() { return std::string(TEST_BINARY_DIR) + "/user_test_peer"; }

// A child process with its standard output on a pipe.
struct Peer {
  pid_t pid = -1;
  int out = -1;
  std::string buffer;

  Peer(const std::vector<std::string> &args, const std::vector<std::string> &env) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<std::string> all{PeerPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy(env);
    for (char **e = environ; *e; ++e) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('=') + 1);
      bool overridden = false;
      for (const std::string &mine : env) overridden = overridden || mine.rfind(name, 0) == 0;
      if (!overridden) envCopy.push_back(entry);
    }
    std::vector<char *> envp;
    for (auto &e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    out = fds[0];
  }

  // Waits up to `ms` real milliseconds for a line; empty when none came.
  std::string line(int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      auto nl = buffer.find('\n');
      if (nl != std::string::npos) {
        std::string l = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        return l;
      }
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      if (left <= 0) return "";
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) return "";
      char b[256];
      ssize_t n = read(out, b, sizeof b);
      if (n <= 0) return "";
      buffer.append(b, static_cast<size_t>(n));
    }
  }

  int wait(int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  ~Peer() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
};

std::string PrivateFolder() {
  char templ[] = "/tmp/ka-user-test-XXXXXX";
  const char *d = mkdtemp(templ);
  return d ? d : "";
}

TEST(OtherProcess, FindShowAndPostReachAWindowOfAnotherProcess) {
  std::string dir = PrivateFolder();
  ASSERT_FALSE(dir.empty());
  setenv("KA_RUNTIME_DIR", dir.c_str(), 1);
  Peer peer({"find", "UserTestRemoteClass"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless"});
  ASSERT_GT(peer.pid, 0);
  ASSERT_EQ(peer.line(), "ready");
  HWND remote = FindWindowA("UserTestRemoteClass", nullptr);
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(IsWindow(remote));
  EXPECT_TRUE(IsIconic(remote));
  EXPECT_EQ(GetLastActivePopup(remote), remote);
  ShowWindow(remote, SW_RESTORE);
  EXPECT_EQ(peer.line(), "restored");
  EXPECT_FALSE(IsIconic(remote));
  EXPECT_TRUE(SetForegroundWindow(remote));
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
  Peer peer({"find", "UserTestIdleClass"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless"});
  ASSERT_GT(peer.pid, 0);
  ASSERT_EQ(peer.line(), "ready");
  std::vector<int> idle;
  for (int i = 0; i < 5; ++i) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = dir + "/" + std::to_string(peer.pid) + ".sock";
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    idle.push_back(fd);
  }
  auto start = std::chrono::steady_clock::now();
  HWND remote = FindWindowA("UserTestIdleClass", nullptr);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_NE(remote, nullptr);
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  for (int fd : idle) close(fd);
  kill(peer.pid, SIGKILL);
  peer.wait();
  std::system(("rm -rf " + dir).c_str());
}

TEST(OtherProcess, NoChannelThroughAFolderOthersCanEnter) {
  std::string dir = PrivateFolder();
  ASSERT_FALSE(dir.empty());
  chmod(dir.c_str(), 0777);
  setenv("KA_RUNTIME_DIR", dir.c_str(), 1);
  Peer peer({"find", "UserTestOpenFolderClass"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless"});
  EXPECT_NE(peer.line().find("is not private to this user"), std::string::npos);
  ASSERT_EQ(peer.line(), "ready");
  EXPECT_EQ(FindWindowA("UserTestOpenFolderClass", nullptr), nullptr);
  rmdir(dir.c_str());
}

TEST(UnattendedRun, QuitAfterClosesTheWindowsAndSnapshotShowsThem) {
  std::string dir = PrivateFolder();
  ASSERT_FALSE(dir.empty());
  std::string png = dir + "/screen.png";
  Peer peer({"run"}, {"KA_RUNTIME_DIR=" + dir, "KA_DISPLAY=headless", "KA_QUIT_AFTER=0.2", "KA_SNAPSHOT=" + png,
                      "KA_SCREEN=320x240"});
  ASSERT_EQ(peer.line(), "ready");
  EXPECT_EQ(peer.line(), "closed");
  EXPECT_EQ(peer.wait(), 0);
  std::ifstream f(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 320u);  // the whole screen
  EXPECT_EQ(be32(20), 240u);
  unlink(png.c_str());
  rmdir(dir.c_str());
}

TEST(DisplayChoice, UnreachableX11ServerFallsBackToHeadlessAndSaysSo) {
  Peer peer({"display"}, {"KA_DISPLAY=x11", "DISPLAY=:987", "KA_SCREEN=800x600"});
  std::string first = peer.line();
  EXPECT_NE(first.find("cannot open X display"), std::string::npos) << first;
  EXPECT_EQ(peer.line(), "headless 800");
  EXPECT_EQ(peer.wait(), 0);
  Peer bad({"display"}, {"KA_DISPLAY=headless", "KA_SCREEN=huge"});
  EXPECT_NE(bad.line().find("KA_SCREEN"), std::string::npos);
  EXPECT_EQ(bad.line(), "headless 1280");
}

}  // namespace
