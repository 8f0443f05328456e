// The tests' second program (user_test_peer) run as a child process, its standard output on a pipe.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct PeerProcess {
  pid_t pid = -1;
  int out = -1;
  std::string buffer;

  // user_test_peer with `args`, in this process's environment with `env` ("NAME=value") in place; a bare "NAME"
  // leaves that variable out.
  PeerProcess(const std::vector<std::string> &args, const std::vector<std::string> &env);
  ~PeerProcess();
  PeerProcess(const PeerProcess &) = delete;
  PeerProcess &operator=(const PeerProcess &) = delete;

  // Waits up to `ms` real milliseconds for a line; empty when none came.
  std::string line(int ms = 5000);
  // Whether it said `text` among the lines come so far, without waiting; the lines up to it are read.
  bool said(const std::string &text);
  // Its exit code once it ended, within `ms`; -1 when it did not.
  int wait(int ms = 5000);
};
