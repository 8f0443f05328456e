// Top-level windows of the user's other processes: found by class name, shown, brought to the front and
// posted to, through Unix-domain sockets in a folder only the user can enter. Each process that has a
// top-level window listens on "<pid>.sock" there; the folder is $KA_RUNTIME_DIR, else
// $XDG_RUNTIME_DIR/ka, else /tmp/ka-<uid>. Both ends check that the peer runs as the same user.
//
// A window of another process is named here by a handle with bit 62 set, the process id in bits 32-61
// and the window's own handle value in the low 32 bits.
#include "internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace w32u;

namespace {

constexpr uint64_t kRemoteBit = 1ull << 62;
// A request is answered at once, or the peer is given up; a window brought to the front waits up to 5 s for
// the desktop to settle on it before its answer.
constexpr int kTimeoutMs = 2000;
constexpr int kForegroundAnswerMs = 10000;

std::string ChannelFolder() {
  if (const char *d = std::getenv("KA_RUNTIME_DIR"); d && *d) return d;
  if (const char *x = std::getenv("XDG_RUNTIME_DIR"); x && *x) return std::string(x) + "/ka";
  return "/tmp/ka-" + std::to_string(getuid());
}

// The folder exists, is ours, is no symbolic link and only we may enter it.
bool FolderIsSafe(const std::string &dir, bool create) {
  if (create) mkdir(dir.c_str(), 0700);
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 0077) != 0) return false;
  return true;
}

bool PeerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

std::string Hex(const char *s) {
  if (!s) return "-";
  std::string out;
  char b[3];
  for (const char *p = s; *p; ++p) {
    std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(*p));
    out += b;
  }
  return out.empty() ? "=" : out;
}

bool Unhex(const std::string &h, std::string *out, bool *null) {
  *null = h == "-";
  out->clear();
  if (*null || h == "=") return true;
  if (h.size() % 2 || h.size() > 1024) return false;
  for (size_t i = 0; i < h.size(); i += 2) {
    char *end = nullptr;
    std::string two = h.substr(i, 2);
    long v = std::strtol(two.c_str(), &end, 16);
    if (*end) return false;
    out->push_back(static_cast<char>(v));
  }
  return true;
}

bool ReadLine(int fd, std::string *line, int timeoutMs = kTimeoutMs) {
  line->clear();
  char c;
  while (line->size() < 4096) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    ssize_t n = read(fd, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    line->push_back(c);
  }
  return false;
}

bool WriteAll(int fd, const std::string &s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

HWND Local(unsigned long long value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

// A window of this process that the other side may name: a live top-level window.
std::shared_ptr<Window> TopLevel(unsigned long long value) {
  auto w = FindWindowRecord(Local(value));
  if (!w || !IsTopLevel(w.get())) return nullptr;
  return w;
}

std::string Answer(const std::string &request) {
  char verb[16] = {};
  char a[1100] = {}, b[1100] = {};
  unsigned long long h = 0, m = 0, wp = 0;
  long long lp = 0;
  if (std::sscanf(request.c_str(), "%15s", verb) != 1) return "FAIL\n";
  std::string v = verb;
  if (v == "FIND") {
    if (std::sscanf(request.c_str(), "FIND %1099s %1099s", a, b) != 2) return "FAIL\n";
    std::string cls, name;
    bool clsNull, nameNull;
    if (!Unhex(a, &cls, &clsNull) || !Unhex(b, &name, &nameNull)) return "FAIL\n";
    HWND found = FindWindowExA(nullptr, nullptr, clsNull ? nullptr : cls.c_str(), nameNull ? nullptr : name.c_str());
    return found ? "OK " + std::to_string(reinterpret_cast<uintptr_t>(found)) + "\n" : "NONE\n";
  }
  if (v == "POST") {
    if (std::sscanf(request.c_str(), "POST %llu %llu %llu %lld", &h, &m, &wp, &lp) != 4 || !TopLevel(h)) return "FAIL\n";
    return PostMessageA(Local(h), static_cast<UINT>(m), static_cast<WPARAM>(wp), static_cast<LPARAM>(lp)) ? "OK 1\n" : "FAIL\n";
  }
  if (v == "SHOW") {
    if (std::sscanf(request.c_str(), "SHOW %llu %llu", &h, &m) != 2 || !TopLevel(h)) return "FAIL\n";
    return "OK " + std::to_string(ShowWindow(Local(h), static_cast<int>(m))) + "\n";
  }
  if (v == "FORE") {
    if (std::sscanf(request.c_str(), "FORE %llu", &h) != 1 || !TopLevel(h)) return "FAIL\n";
    return "OK " + std::to_string(SetForegroundWindow(Local(h))) + "\n";
  }
  if (v == "STYLE") {
    auto w = std::sscanf(request.c_str(), "STYLE %llu", &h) == 1 ? TopLevel(h) : nullptr;
    if (!w) return "FAIL\n";
    return "OK " + std::to_string(w->style) + "\n";
  }
  if (v == "POPUP") {
    if (std::sscanf(request.c_str(), "POPUP %llu", &h) != 1 || !TopLevel(h)) return "FAIL\n";
    return "OK " + std::to_string(reinterpret_cast<uintptr_t>(GetLastActivePopup(Local(h)))) + "\n";
  }
  return "FAIL\n";
}

std::string g_socketPath;

void RemoveSocket() {
  if (!g_socketPath.empty()) unlink(g_socketPath.c_str());
}

// Clients answered at once; each has its own thread, so one that connects and
// says nothing holds up no other (it is dropped after the time-out).
constexpr int kMaxClients = 16;
std::atomic<int> g_clients{0};

void ServeClient(int fd) {
  std::string line;
  if (PeerIsUs(fd) && ReadLine(fd, &line)) WriteAll(fd, Answer(line));
  close(fd);
  --g_clients;
}

void Serve(int listener) {
  for (;;) {
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (g_clients.load() >= kMaxClients) {
      close(fd);  // the asker sees no answer and goes on
      continue;
    }
    ++g_clients;
    std::thread(ServeClient, fd).detach();
  }
}

int Connect(const std::string &path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) {
    close(fd);
    return -1;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || !PeerIsUs(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

// One request to process `pid`; false when it cannot be reached or answers with a failure.
bool Ask(pid_t pid, const std::string &request, std::string *reply, int answerMs = kTimeoutMs) {
  std::string dir = ChannelFolder();
  if (!FolderIsSafe(dir, false)) return false;
  int fd = Connect(dir + "/" + std::to_string(pid) + ".sock");
  if (fd < 0) return false;
  bool ok = WriteAll(fd, request + "\n") && ReadLine(fd, reply, answerMs);
  close(fd);
  return ok && reply->rfind("OK", 0) == 0;
}

bool Split(HWND h, pid_t *pid, unsigned long long *value) {
  uint64_t v = reinterpret_cast<uintptr_t>(h);
  if (!(v & kRemoteBit)) return false;
  *pid = static_cast<pid_t>((v >> 32) & 0x3FFFFFFF);
  *value = v & 0xFFFFFFFFull;
  return true;
}

bool AskAbout(HWND h, const std::string &verb, const std::string &rest, long long *number,
              int answerMs = kTimeoutMs) {
  pid_t pid;
  unsigned long long value;
  if (!Split(h, &pid, &value)) return false;
  std::string reply;
  std::string req = verb + " " + std::to_string(value) + (rest.empty() ? "" : " " + rest);
  if (!Ask(pid, req, &reply, answerMs)) return false;
  if (number) *number = std::strtoll(reply.c_str() + 2, nullptr, 10);
  return true;
}

}  // namespace

namespace w32u {

void RemoteChannelStart() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::string dir = ChannelFolder();
    if (!FolderIsSafe(dir, true)) {
      std::fprintf(stderr, "window channel folder %s is not private to this user; other instances cannot find this one\n", dir.c_str());
      return;
    }
    std::string path = dir + "/" + std::to_string(getpid()) + ".sock";
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof addr.sun_path) {
      if (fd >= 0) close(fd);
      return;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
      close(fd);
      return;
    }
    chmod(path.c_str(), 0600);
    g_socketPath = path;
    std::atexit(RemoveSocket);
    std::thread(Serve, fd).detach();
  });
}

bool IsRemoteHandle(HWND h) { return (reinterpret_cast<uintptr_t>(h) & kRemoteBit) != 0; }

HWND RemoteFindWindow(const char *className, const char *windowName) {
  std::string dir = ChannelFolder();
  if (!FolderIsSafe(dir, false)) return nullptr;
  DIR *d = opendir(dir.c_str());
  if (!d) return nullptr;
  HWND found = nullptr;
  std::string request = "FIND " + Hex(className) + " " + Hex(windowName);
  while (dirent *e = readdir(d)) {
    int pid = 0;
    char tail[8] = {};
    if (std::sscanf(e->d_name, "%d.%7s", &pid, tail) != 2 || std::strcmp(tail, "sock") != 0) continue;
    if (pid <= 0 || pid == getpid()) continue;
    if (kill(pid, 0) != 0 && errno == ESRCH) {
      unlink((dir + "/" + e->d_name).c_str());  // left behind by a process that ended
      continue;
    }
    std::string reply;
    if (!Ask(pid, request, &reply)) continue;
    unsigned long long value = std::strtoull(reply.c_str() + 3, nullptr, 10);
    if (!value || value > 0xFFFFFFFFull) continue;
    found = reinterpret_cast<HWND>(static_cast<uintptr_t>(kRemoteBit | (static_cast<uint64_t>(pid) << 32) | value));
    break;
  }
  closedir(d);
  return found;
}

BOOL RemotePostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::string rest = std::to_string(msg) + " " + std::to_string(static_cast<unsigned long long>(wParam)) + " " +
                     std::to_string(static_cast<long long>(lParam));
  if (AskAbout(h, "POST", rest, nullptr)) return TRUE;
  SetError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

BOOL RemoteShowWindow(HWND h, int command) {
  long long was = 0;
  if (AskAbout(h, "SHOW", std::to_string(command), &was)) return was ? TRUE : FALSE;
  SetError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

BOOL RemoteSetForeground(HWND h) {
  long long ok = 0;
  return AskAbout(h, "FORE", "", &ok, kForegroundAnswerMs) && ok ? TRUE : FALSE;
}

BOOL RemoteQueryStyle(HWND h, DWORD *style) {
  long long s = 0;
  if (!AskAbout(h, "STYLE", "", &s)) return FALSE;
  *style = static_cast<DWORD>(s);
  return TRUE;
}

HWND RemoteLastActivePopup(HWND h) {
  long long popup = 0;
  pid_t pid;
  unsigned long long value;
  if (!Split(h, &pid, &value) || !AskAbout(h, "POPUP", "", &popup) || popup <= 0) return nullptr;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(kRemoteBit | (static_cast<uint64_t>(pid) << 32) |
                                                       (static_cast<uint64_t>(popup) & 0xFFFFFFFFull)));
}

}  // namespace w32u
