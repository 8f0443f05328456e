/*
 * Starts the test helper program with stdout and stderr joined in one pipe, then lets a test read
 * that output by lines and collect the exit code. The constructor spawns the child; line() and
 * said() consume one buffer, so a line taken by either is gone. wait() reaps the child, and the
 * destructor kills one not yet reaped.
 */
#include "peer_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char **environ;

PeerProcess::PeerProcess(const std::vector<std::string> &args, const std::vector<std::string> &env) {
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<std::string> all{std::string(TEST_BINARY_DIR) + "/user_test_peer"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (auto &a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envCopy;
  // "A=1" replaces an inherited A; a bare "A" is not copied here but still matches below, so the
  // child runs without A.
  for (const std::string &mine : env)
    if (mine.find('=') != std::string::npos) envCopy.push_back(mine);
  for (char **e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const std::string &mine : env) overridden = overridden || mine.substr(0, mine.find('=')) == name;
    if (!overridden) envCopy.push_back(entry);
  }
  std::vector<char *> envp;
  for (auto &e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  // While the parent holds a write end, read() cannot report end of file after the child exits.
  close(fds[1]);
  out = fds[0];
}

std::string PeerProcess::line(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto nl = buffer.find('\n');
    if (nl != std::string::npos) {
      std::string l = buffer.substr(0, nl);
      buffer.erase(0, nl + 1);
      return l;
    }
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    pollfd p{out, POLLIN, 0};
    if (poll(&p, 1, left > 0 ? left : 0) <= 0) return "";
    char b[256];
    ssize_t n = read(out, b, sizeof b);
    if (n <= 0) return "";
    buffer.append(b, static_cast<size_t>(n));
  }
}

// Drops lines up to and including the match. An empty line ends the search too, since line() also
// returns "" on timeout or end of output.
bool PeerProcess::said(const std::string &text) {
  for (std::string l = line(0); !l.empty(); l = line(0))
    if (l == text) return true;
  return false;
}

int PeerProcess::wait(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // Once reaped, the number may be reused, so the destructor must not signal it.
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

PeerProcess::~PeerProcess() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (out >= 0) close(out);
}
