// The program under the random driver: `ka` of a program folder in a process of its own, on a folder of its own
// (its registry, its user's home and print folder, its temporary files, its working folder), its standard output
// and error in files of that folder; with the simulated D26 on COM 1 beside it when asked. How it ended, and the
// sanitizer's report it left.
#pragma once

#include <sys/types.h>

#include <string>

namespace uirandom {

class ProgramRun {
 public:
  // A new folder below TMPDIR (or /tmp); made() is false when it could not be.
  explicit ProgramRun(std::string binDir);
  ~ProgramRun();
  ProgramRun(const ProgramRun &) = delete;
  ProgramRun &operator=(const ProgramRun &) = delete;
  bool made() const { return !dir_.empty(); }
  const std::string &dir() const { return dir_; }

  // The D26 on its simulated unit, configured in the program's registry with its mode on; false (with the reason in
  // *why) when the unit did not start or the registry could not be written. Before the program starts.
  bool addDevice(std::string *why);
  // Starts the program on the X server (with /jump when the device was added, so that the mode is on); false when
  // it could not be made.
  bool start(const std::string &display);
  // Whether the program runs; when it has ended, how: *text tells (exit status or signal), *orderly is true for an
  // exit with status 0.
  bool running(std::string *text = nullptr, bool *orderly = nullptr);
  // Ends the program as the desktop ends it at logout (SIGTERM), once it handles the signal, and waits for its
  // end (killed after `graceMs`); what running() told of its end.
  std::string stop(int graceMs, bool *orderly);
  pid_t pid() const { return pid_; }
  // Its resident memory in kB; -1 when it cannot be read.
  long residentKb() const;
  // The sanitizer's reports in the program's standard error (AddressSanitizer, LeakSanitizer, UndefinedBehavior
  // Sanitizer), from their first line on; empty when there is none.
  std::string sanitizerReport() const;
  // Where each of the running program's threads stands (the debugger's backtraces, at most `lines` lines of
  // them); what kept it from answering. Empty when the debugger is not installed or the program has ended.
  std::string stacks(int lines) const;
  // The last lines of the program's standard error.
  std::string errorTail(int lines) const;

 private:
  std::string binDir_, dir_;
  pid_t pid_ = -1, unit_ = -1;
  bool device_ = false;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace uirandom
