// The built program `ka` in a process of its own, as a user starts it: headless or on an X server, with a
// registry, a home folder and a window channel of the test's own; its exit code, its files and the
// settings it wrote.
#pragma once

#include "stored_value.h"

#include <gtest/gtest.h>
#include <katesting/process_signals.h>
#include <katesting/wait.h>
#include <win32/registry.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace programtest {

class Program : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ka-program-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_EQ(mkdir((dir + "/run").c_str(), 0700), 0);
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  // Starts ka with the arguments (the built one, or a copy in another program
  // folder); its environment points at this test's folder.
  pid_t Start(const std::vector<std::string>& args, int quitAfter, std::string program = "") {
    if (program.empty()) program = std::string(std::getenv("KA_BIN_DIR")) + "/ka";
    pid_t pid = fork();
    if (pid == 0) {
      if (xServer.empty()) {
        setenv("KA_DISPLAY", "headless", 1);
      } else {
        setenv("KA_DISPLAY", "x11", 1);
        setenv("DISPLAY", xServer.c_str(), 1);
      }
      if (!errorsFile.empty() && !std::freopen(errorsFile.c_str(), "w", stderr)) _exit(126);
      if (runAs && (setgroups(0, nullptr) != 0 || setgid(runAs) != 0 || setuid(runAs) != 0)) _exit(125);
      setenv("KA_QUIT_AFTER", std::to_string(quitAfter).c_str(), 1);
      setenv("KA_SNAPSHOT", (dir + "/ka.png").c_str(), 1);
      setenv("KA_REGISTRY", (dir + "/registry.db").c_str(), 1);
      setenv("KA_RUNTIME_DIR", (dir + "/run").c_str(), 1);
      setenv("HOME", (dir + "/" + home).c_str(), 1);
      unsetenv("XDG_DATA_HOME");
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }
  // The exit code, or -1 when the program has not ended within the time.
  static int WaitFor(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A saved value of the start configuration in this test's registry file, "<missing>" when not saved.
  std::string StoredValue(const std::string& key, const char* valueName) {
    return programtest::StoredValue(dir + "/registry.db", key, valueName);
  }
  std::string StoredWaveInName() { return StoredValue("devices", "waveinname"); }
  // Stores text values of the start configuration in this test's registry
  // file, from a child process (the registry file is chosen once per process).
  void StoreSettings(const std::vector<std::array<const char*, 3>>& values) { StoreValues("Quentro1\\", values); }
  // The same below the configurations' section ("$cfg\\" for the program's own values).
  void StoreValues(const std::string& below, const std::vector<std::array<const char*, 3>>& values) {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("KA_REGISTRY", (dir + "/registry.db").c_str(), 1);
      for (const auto& [key, name, text] : values) {
        std::string path = "Software\\VEL\\VEL-Tessra\\Quentro5\\DuriRova\\" + below + key;
        HKEY h = nullptr;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) ||
            RegSetValueEx(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1)))
          _exit(1);
        RegCloseKey(h);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // How many values the program's registry key holds, below it all.
  int StoredValueCount() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      setenv("KA_REGISTRY", (dir + "/registry.db").c_str(), 1);
      int count = 0;
      auto countBelow = [&](auto& self, const std::string& path) -> void {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        DWORD keys = 0, values = 0;
        if (RegQueryInfoKey(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS)
          count += static_cast<int>(values);
        std::vector<std::string> children;
        char name[256];
        for (DWORD i = 0;; ++i) {
          DWORD size = sizeof name;
          if (RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
          children.emplace_back(name);
        }
        RegCloseKey(key);
        for (const std::string& child : children) self(self, path + "\\" + child);
      };
      countBelow(countBelow, "Software\\VEL\\VEL-Tessra\\Quentro5");
      const ssize_t put = write(fds[1], &count, sizeof count);
      _exit(put == sizeof count ? 0 : 1);
    }
    close(fds[1]);
    int count = -1;
    if (read(fds[0], &count, sizeof count) != sizeof count) count = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return count;
  }
  // Waits until the program catches SIGTERM (from early in its start on: a signal during the start closes it
  // once the start is complete).
  static bool WaitUntilItCatchesSigterm(pid_t pid) {
    return katesting::WaitUntilItCatches(pid, SIGTERM, katesting::WaitLimitMs());
  }
  // A file the program keeps for its user, below the test's folder.
  std::string UserFile(const std::string& name) const { return home + "/.local/share/quentro/" + name; }
  // Whether the program's log (its user's) holds the line within the time.
  bool Logged(const std::string& line, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      std::ifstream in(dir + "/" + UserFile("tessra.log"));
      for (std::string text; std::getline(in, text);)
        if (text.find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // A program folder of the test's own (the program, its band tables) that
  // the program's files of a run go into.
  std::filesystem::path OwnProgramFolder() {
    namespace fs = std::filesystem;
    const fs::path bin = std::getenv("KA_BIN_DIR");
    const fs::path folder = fs::path(dir) / "program";
    fs::create_directories(folder / "System");
    fs::copy_file(bin / "ka", folder / "ka");
    fs::permissions(folder / "ka", fs::perms::owner_all);
    for (const char* band : {"octave1.frq", "octave3.frq", "octave6.frq"})
      fs::copy_file(bin / "System" / band, folder / "System" / band);
    return folder;
  }
  std::string dir;
  std::string home = "home";  // the user's home folder the program runs with, below dir
  std::string xServer;     // the X server the program runs on ("" headless)
  std::string errorsFile;  // where its standard error goes ("" the test's)
  uid_t runAs = 0;         // the user (and group) the program runs as; 0 the test's own
};

}  // namespace programtest
