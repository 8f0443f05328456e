// Several processes (and threads) on one registry file: what one writes the
// other reads, writers do not lose each other's values, and a process killed
// in the middle of its writes loses none that had returned.
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "registry_fixture.h"

// Runs the registry from several processes and threads on a single file and checks what ends up in
// it. StartHelper launches the helper program with this process's environment, from which the
// child learns the file to use, and WaitExit turns its end into one number to compare. Tests that
// start a child wait for it before they judge its values, since only then are its writes known to
// be finished. Two tests also go past the registry calls and open the file, or a copy of it, with
// SQLite directly.
extern char **environ;

namespace {

// Starts the helper with `args`; its stdout goes to *output when given.
pid_t StartHelper(std::vector<std::string> args, int *output = nullptr) {
  args.insert(args.begin(), REGISTRY_HELPER);
  std::vector<char *> argv;
  // The pointers refer to the strings inside args, so they are taken only after the program name
  // is inserted; changing args later could leave them dangling.
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (output) {
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // If the child kept the read end, its writes to the pipe would not fail once the parent had
    // stopped reading.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, REGISTRY_HELPER, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    // While this process held a write end, a loop reading the pipe would never see its end, even
    // after the child had died. The read end passes to the caller, who closes it.
    close(pipeFds[1]);
    *output = pipeFds[0];
  }
  return pid;
}

int WaitExit(pid_t pid) {
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  // An exit code is zero or more and a death by signal is negative, so the two cannot be confused:
  // a child killed with SIGKILL gives -9.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(RegistryTest, ValuesPassBetweenProcesses) {
  HKEY key = Create("Echo");
  SetText(key, "question", "ping");
  ASSERT_EQ(WaitExit(StartHelper({"echo"})), 0);
  EXPECT_EQ(GetText(key, "answer"), "ping seen");  // through the same open connection
  RegCloseKey(key);
}

// The file itself, read without its log, holds what a process that ended
// normally wrote: a copy of the file alone is a complete settings file.
TEST_F(RegistryTest, SettingsStandInTheFileAfterTheWriterEnds) {
  W32RegistryClose();  // this process keeps no connection open
  ASSERT_EQ(WaitExit(StartHelper({"write", "Kept", "5"})), 0);
  std::error_code ec;
  // A log that is absent and one that is empty are both accepted, as neither holds values that the
  // main file lacks.
  EXPECT_FALSE(std::filesystem::exists(path_ + "-wal") && std::filesystem::file_size(path_ + "-wal") > 0);
  std::string copy = folder_ + "/copy.db";
  ASSERT_TRUE(std::filesystem::copy_file(path_, copy, ec)) << ec.message();
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt *stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM vals", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // Only the main file was copied, so a value still in the log would be missing here. The helper
  // wrote v0 to v4, one row each.
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 5);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(RegistryTest, ConcurrentWritersKeepEveryValue) {
  constexpr int kCount = 200;
  // The file is opened before the child starts, so the two compete over writing only and not over
  // who opens it first.
  ASSERT_EQ(W32RegistryOpen(), ERROR_SUCCESS);
  pid_t child = StartHelper({"write", "Both\\Child", std::to_string(kCount)});
  HKEY mine = Create("Both\\Parent");
  // Both sides write the names v0 to v199 but under sibling keys, so a lost write shows as a count
  // below 200.
  for (int i = 0; i < kCount; ++i) SetText(mine, ("v" + std::to_string(i)).c_str(), "parent");
  ASSERT_EQ(WaitExit(child), 0);

  HKEY theirs = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Both\\Child", 0, KEY_READ, &theirs), ERROR_SUCCESS);
  for (HKEY key : {mine, theirs}) {
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, (DWORD)kCount);
  }
  EXPECT_EQ(GetText(theirs, "v199"), "child 199");
  RegCloseKey(mine);
  RegCloseKey(theirs);
}

TEST_F(RegistryTest, WriteWaitsWhileAnotherWriterHoldsTheFile) {
  HKEY key = Create("Waiting");
  sqlite3 *other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would wait for the first
  // write to take it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Timed from before the other writer's 300 ms begin: a late start of the write cannot shorten them.
  auto start = std::chrono::steady_clock::now();
  // SetText blocks this thread, so the lock has to be released from another. After that the
  // connection is used here again only once the thread is joined.
  std::thread holder([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  SetText(key, "after", "the other writer");
  auto waited = std::chrono::steady_clock::now() - start;
  holder.join();
  sqlite3_close(other);
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  EXPECT_EQ(GetText(key, "after"), "the other writer");
  RegCloseKey(key);
}

TEST_F(RegistryTest, ThreadsShareTheRegistry) {
  constexpr int kThreads = 4, kCount = 50;
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start and each thread touches only its own
  // element, so no lock is needed.
  std::vector<LONG> failures(kThreads, ERROR_SUCCESS);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      std::string path = "Threads\\T" + std::to_string(t);
      for (int i = 0; i < kCount && failures[t] == ERROR_SUCCESS; ++i) {
        HKEY key = nullptr;
        failures[t] = RegCreateKey(HKEY_CURRENT_USER, path.c_str(), &key);
        if (failures[t] != ERROR_SUCCESS) break;
        // The numbers differ between threads: thread 2 stores 2009 at i = 9. A value that landed
        // under another thread's key would be noticed.
        DWORD number = t * 1000 + i;
        failures[t] = RegSetValueEx(key, ("n" + std::to_string(i)).c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE *>(&number), sizeof number);
        RegCloseKey(key);
      }
    });
  }
  // All threads are joined before the first ASSERT, because one that returned early would destroy
  // joinable threads and end the process.
  for (auto &thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(failures[t], ERROR_SUCCESS) << t;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, ("Threads\\T" + std::to_string(t)).c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD number = 0, size = sizeof number;
    ASSERT_EQ(RegQueryValueEx(key, "n49", nullptr, nullptr, reinterpret_cast<BYTE *>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, (DWORD)(t * 1000 + 49));
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, KilledWriterLosesNoCompletedWrite) {
  constexpr int kBeforeKill = 150;
  int output = -1;
  pid_t child = StartHelper({"burst", "Burst"}, &output);
  std::set<long> done;
  std::string pending;
  bool killed = false;
  char buffer[512];
  ssize_t got;
  while ((got = read(output, buffer, sizeof buffer)) > 0) {
    pending.append(buffer, got);
    // One read may bring several lines or part of one. Only text up to a newline is taken: "14\n1"
    // gives 14 and keeps "1" until the rest arrives.
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      done.insert(std::stol(pending.substr(0, end)));
    }
    if (!killed && done.size() >= kBeforeKill) {
      // Reading goes on to the end of the pipe after the kill, so numbers already printed by then
      // also count as finished writes.
      kill(child, SIGKILL);
      killed = true;
    }
  }
  close(output);
  ASSERT_EQ(WaitExit(child), -SIGKILL);
  ASSERT_GE(done.size(), (size_t)kBeforeKill);

  // The file opens without being taken for damaged, and every reported write is there.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Burst", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(W32RegistryTakeStartupNotice(), "");
  for (long i : done) {
    ASSERT_EQ(GetText(key, ("v" + std::to_string(i)).c_str()),
              "burst value " + std::to_string(i) + std::string(100, '.'));
  }
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_GE(values, done.size());
  EXPECT_LE(values, done.size() + 1);  // at most the write the kill interrupted
  RegCloseKey(key);
}

}  // namespace
