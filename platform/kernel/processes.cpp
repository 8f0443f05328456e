// Starting programs: always with an argument vector, never through a shell,
// and with the working folder set for the child only.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "kernel_internal.h"

extern char** environ;

namespace {

// A started program. The child is reaped when it ends, whether or not
// anybody waits for it.
class ProcessObject : public W32Object {
 public:
  explicit ProcessObject(pid_t pid) : pid_(pid) {}
  ~ProcessObject() override {
    if (!ended_) ReapLater(pid_);
  }
  // Waits up to ms (real time); true when the child has ended.
  bool Wait(DWORD ms) {
    if (ended_) return true;
    if (ms == INFINITE) return Collect(0);
    for (DWORD waited = 0;; ++waited) {
      if (Collect(WNOHANG)) return true;
      if (waited >= ms) return false;
      usleep(1000);
    }
  }
  DWORD ExitCode() {
    if (!ended_) Collect(WNOHANG);
    return ended_ ? exitCode_ : STILL_ACTIVE;
  }
  static void ReapLater(pid_t pid) {
    std::thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }

 private:
  bool Collect(int options) {
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
    }
    if (r != pid_) return false;
    ended_ = true;
    // A child ended by a signal reports 128 plus the signal number.
    exitCode_ = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 128u + WTERMSIG(status);
    return true;
  }
  pid_t pid_;
  bool ended_ = false;
  DWORD exitCode_ = 0;
};

// The child's main thread; nothing can be done with it here but closing.
class ThreadObject : public W32Object {};

bool IsProgram(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file to run for a name: as given, or without an ".exe" the name
// carries from the other system.
bool TryName(const std::string& path, std::string* found) {
  std::string mapped = W32MapPath(path.c_str());
  if (IsProgram(mapped)) {
    *found = mapped;
    return true;
  }
  if (mapped.size() > 4 && W32SameNameNoCase(mapped.substr(mapped.size() - 4), ".exe")) {
    std::string bare = W32MapPath(path.substr(0, path.size() - 4).c_str());
    if (IsProgram(bare)) {
      *found = bare;
      return true;
    }
  }
  return false;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buffer[4096];
  DWORD n = GetFullPathName(path.c_str(), sizeof buffer, buffer, nullptr);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
}

// Finds the program: a name with a folder as it stands; a bare name in the
// program folder, the current folder, then the folders of PATH. Returns an
// absolute path, or sets the last error and returns "".
std::string FindProgram(const std::string& name, bool search) {
  std::string slashed = W32SlashPath(name.c_str());
  std::string found;
  if (slashed.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return found;
  }
  if (slashed.find('/') != std::string::npos || !search) {
    if (TryName(slashed, &found)) return Absolute(found);
    SetLastError(W32PathError(ENOENT, W32MapPath(slashed.c_str())));
    return std::string();
  }
  std::vector<std::string> folders = {W32ModuleFolder(), "."};
  if (const char* path = getenv("PATH")) {
    std::string all = path;
    size_t start = 0;
    while (start <= all.size()) {
      size_t colon = all.find(':', start);
      if (colon == std::string::npos) colon = all.size();
      if (colon > start) folders.push_back(all.substr(start, colon - start));
      start = colon + 1;
    }
  }
  for (const std::string& folder : folders)
    if (TryName(folder + "/" + slashed, &found)) return Absolute(found);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return std::string();
}

// Starts the program; sets the last error and returns 0 on failure.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const char* folder,
            const std::vector<std::string>* environment) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (environment) {
    for (const std::string& e : *environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int err = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(),
                        environment ? envp.data() : environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    SetLastError(err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : W32ErrorFromErrno(err));
    return 0;
  }
  return pid;
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT) {
  std::vector<std::string> args = W32SplitCommandLine(commandLine);
  if (args.empty()) return ERROR_FILE_NOT_FOUND;
  std::string program = FindProgram(args[0], true);
  pid_t pid = program.empty() ? 0 : Spawn(program, args, nullptr, nullptr);
  if (pid == 0) {
    switch (GetLastError()) {
      case ERROR_NOT_ENOUGH_MEMORY: return 0;
      case ERROR_PATH_NOT_FOUND: return ERROR_PATH_NOT_FOUND;
      case ERROR_BAD_EXE_FORMAT: return ERROR_BAD_FORMAT;
      case ERROR_ACCESS_DENIED: return ERROR_ACCESS_DENIED;
      default: return ERROR_FILE_NOT_FOUND;
    }
  }
  ProcessObject::ReapLater(pid);
  return 33;
}

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                   DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation) {
  // Console, window and priority flags have no meaning here and are
  // accepted; anything else (suspended start, debugging ...) is not done.
  const DWORD meaningless = 0x00000008 | 0x00000010 | 0x00000020 | 0x00000200 | 0x00000400 | 0x08000000;
  const DWORD useStdHandles = 0x00000100;
  if ((!applicationName && !commandLine) || !startupInfo || !processInformation || (creationFlags & ~meaningless) ||
      (startupInfo->dwFlags & useStdHandles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::string> args = W32SplitCommandLine(commandLine);
  std::string program;
  if (applicationName) {
    program = FindProgram(applicationName, false);  // never searched
    if (args.empty()) args.push_back(applicationName);
  } else {
    if (args.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    program = FindProgram(args[0], true);
  }
  if (program.empty()) return FALSE;

  std::string folder;
  if (currentDirectory) {
    folder = W32MapPath(currentDirectory);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  std::vector<std::string> env;
  if (environment) {
    // Name=value strings, each ended by a NUL, the block by another NUL.
    for (const char* e = static_cast<const char*>(environment); *e; e += strlen(e) + 1) env.push_back(e);
  }
  pid_t pid = Spawn(program, args, currentDirectory ? folder.c_str() : nullptr, environment ? &env : nullptr);
  if (pid == 0) return FALSE;
  processInformation->hProcess = W32InsertObject(new ProcessObject(pid));
  processInformation->hThread = W32InsertObject(new ThreadObject);
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD ms) {
  auto* process = dynamic_cast<ProcessObject*>(W32LookupObject(object));
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return process->Wait(ms) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE processHandle, LPDWORD exitCode) {
  auto* process = dynamic_cast<ProcessObject*>(W32LookupObject(processHandle));
  if (!process || !exitCode) {
    SetLastError(process ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = process->ExitCode();
  return TRUE;
}
