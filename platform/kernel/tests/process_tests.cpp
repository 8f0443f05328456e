#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "temp_folder.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsByTheDocumentedQuotingRules) {
  struct Case {
    const char* line;
    Args args;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  \"C:\\Program Files\\x.exe\"  /r ", {"C:\\Program Files\\x.exe", "/r"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\\\\b c\\d", {"p", "a\\\\b", "c\\d"}},       // backslashes before no quote stay
      {"p a\\\"b", {"p", "a\"b"}},                         // \" is a quote
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},                 // \\" is a backslash, then a quote opens
      {"p \"x\"\"y\"", {"p", "x\"y"}},                     // "" inside quotes
      {"p \"\"", {"p", ""}},                               // an empty argument
      {"p ;rm $(x) `y` |z", {"p", ";rm", "$(x)", "`y`", "|z"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(W32SplitCommandLine(c.line), c.args) << c.line;
}

// Waits (real time) for the helper's report and returns its lines.
Args ReadReport(const std::string& file) {
  for (int i = 0; i < 1000; ++i) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() >= 4 && text.compare(text.size() - 4, 4, "END\n") == 0) {
      Args lines;
      std::istringstream s(text);
      for (std::string line; std::getline(s, line);) lines.push_back(line);
      lines.pop_back();
      return lines;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {"no report"};
}

const char* kTricky = " \"two words\" \"say \\\"hi\\\"\" semi;colon $(x) \"$HOME\" back\\\\slash";
const Args kTrickyArgs = {"two words", "say \"hi\"", "semi;colon", "$(x)", "$HOME", "back\\\\slash"};

class Processes : public ::testing::Test {
 protected:
  void SetUp() override { setenv("W32K_ECHO_OUT", (dir_ / "report.txt").c_str(), 1); }
  void TearDown() override { unsetenv("W32K_ECHO_OUT"); }
  TempFolder dir_;
};

TEST_F(Processes, CreateProcessPassesArgumentsLiterallyAndSetsTheChildsFolder) {
  std::string line = std::string("w32k_echo_args.exe") + kTricky;
  STARTUPINFO si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  char here[4096];
  GetCurrentDirectory(sizeof here, here);
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir_.path().c_str(), &si, &pi))
      << GetLastError();
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, kTrickyArgs.size() + 1);
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  EXPECT_TRUE(CloseHandle(pi.hThread));

  Args expected = {dir_.path()};
  expected.insert(expected.end(), kTrickyArgs.begin(), kTrickyArgs.end());
  EXPECT_EQ(ReadReport(dir_ / "report.txt"), expected);
  char after[4096];
  GetCurrentDirectory(sizeof after, after);
  EXPECT_STREQ(after, here);  // only the child changed folder
}

TEST_F(Processes, WinExecStartsTheProgramFromTheProgramFolder) {
  std::string line = std::string("W32K_ECHO_ARGS.EXE") + kTricky;
  EXPECT_GT(WinExec(line.c_str(), SW_SHOWNORMAL), 31u);
  char here[4096];
  GetCurrentDirectory(sizeof here, here);
  Args expected = {here};
  expected.insert(expected.end(), kTrickyArgs.begin(), kTrickyArgs.end());
  EXPECT_EQ(ReadReport(dir_ / "report.txt"), expected);
}

TEST_F(Processes, FailuresAreReported) {
  EXPECT_EQ(WinExec("no_such_program.exe /r", SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(WinExec((dir_.path() + "\\nowhere\\tool.exe").c_str(), SW_SHOWNORMAL),
            static_cast<UINT>(ERROR_PATH_NOT_FOUND));
  dir_.Write("notaprogram.exe", "just text");
  chmod((dir_ / "notaprogram.exe").c_str(), 0755);
  EXPECT_LT(WinExec((dir_ / "notaprogram.exe").c_str(), SW_SHOWNORMAL), 32u);

  STARTUPINFO si = {};
  PROCESS_INFORMATION pi = {};
  char line[] = "w32k_echo_args";
  EXPECT_FALSE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, (dir_ / "missing").c_str(), &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0x4 /* suspended */, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(12345), 0), WAIT_FAILED);
}

TEST(SystemInfo, VersionUserAndEnvironment) {
  OSVERSIONINFO v = {};
  EXPECT_FALSE(GetVersionEx(&v));  // size not set
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionEx(&v));
  EXPECT_EQ(v.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));

  char name[2];
  DWORD size = sizeof name;
  EXPECT_FALSE(GetUserName(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<char> user(size);
  ASSERT_TRUE(GetUserName(user.data(), &size));
  EXPECT_EQ(strlen(user.data()) + 1, size);

  setenv("W32K_PROBE", "value", 1);
  char small[3];
  EXPECT_EQ(GetEnvironmentVariable("W32K_PROBE", small, sizeof small), 6u);
  char big[16];
  EXPECT_EQ(GetEnvironmentVariable("W32K_PROBE", big, sizeof big), 5u);
  EXPECT_STREQ(big, "value");
  unsetenv("W32K_PROBE");
  EXPECT_EQ(GetEnvironmentVariable("W32K_PROBE", big, sizeof big), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

// Lines meant for a debugger reach the standard error stream only when
// KA_DEBUG_OUTPUT asks for them (each case in a child of its own: the choice
// is read once per process).
TEST(SystemInfo, DebuggerLinesOnlyWhenAskedFor) {
  const struct {
    const char* value;  // nullptr: not set
    const char* shown;
  } cases[] = {{nullptr, ""}, {"", ""}, {"0", ""}, {"1", "DllStart: no quentro5\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      dup2(fds[1], 2);
      if (c.value) setenv("KA_DEBUG_OUTPUT", c.value, 1);
      else unsetenv("KA_DEBUG_OUTPUT");
      OutputDebugString("DllStart: no quentro5\n");
      _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[128];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(text, c.shown);
  }
}

}  // namespace
