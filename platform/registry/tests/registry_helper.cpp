// A second process for the registry tests. It uses the file named by
// $KA_REGISTRY, as the test process does.
//   echo            reads HKCU\Echo "question" and writes "answer" = question + " seen"
//   write <key> <n> writes n values below HKCU\<key>
//   burst <key>     writes values v0, v1 ... below HKCU\<key> without end and
//                   prints the number of each write on stdout once it returned
//   change          reads HKCU\Kept "v", writes "changed" into it and reads it again, printing
//                   "read <text>", "wrote <error>", "then <text>" and "notice <start-up notice>"
// Exits with 0 on success, else with the registry error code (capped at 255).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <win32/registry.h>

namespace {

int Fail(LONG error) { return error > 0 && error < 255 ? static_cast<int>(error) : 255; }

LONG SetText(HKEY key, const std::string &name, const std::string &text) {
  return RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

int Echo() {
  HKEY key = nullptr;
  if (LONG e = RegOpenKeyEx(HKEY_CURRENT_USER, "Echo", 0, KEY_READ | KEY_WRITE, &key)) return Fail(e);
  char question[256];
  DWORD size = sizeof question - 1;
  if (LONG e = RegQueryValueEx(key, "question", nullptr, nullptr, reinterpret_cast<BYTE *>(question), &size)) {
    return Fail(e);
  }
  question[size] = '\0';
  if (LONG e = SetText(key, "answer", std::string(question) + " seen")) return Fail(e);
  return 0;
}

int Write(const char *path, int count) {
  HKEY key = nullptr;
  if (LONG e = RegCreateKey(HKEY_CURRENT_USER, path, &key)) return Fail(e);
  for (int i = 0; i < count; ++i) {
    if (LONG e = SetText(key, "v" + std::to_string(i), "child " + std::to_string(i))) return Fail(e);
  }
  return 0;
}

int Burst(const char *path) {
  HKEY key = nullptr;
  if (LONG e = RegCreateKey(HKEY_CURRENT_USER, path, &key)) return Fail(e);
  for (long i = 0;; ++i) {
    if (LONG e = SetText(key, "v" + std::to_string(i), "burst value " + std::to_string(i) + std::string(100, '.'))) {
      return Fail(e);
    }
    std::string line = std::to_string(i) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 254;
  }
}

std::string Read(HKEY key, const char *name) {
  char text[256];
  DWORD size = sizeof text - 1;
  if (LONG e = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(text), &size)) {
    return "<error " + std::to_string(e) + ">";
  }
  text[size] = '\0';
  return text;
}

int Change() {
  HKEY key = nullptr;
  if (LONG e = RegOpenKeyEx(HKEY_CURRENT_USER, "Kept", 0, KEY_READ | KEY_WRITE, &key)) return Fail(e);
  std::printf("read %s\n", Read(key, "v").c_str());
  std::printf("wrote %ld\n", static_cast<long>(SetText(key, "v", "changed")));
  std::printf("then %s\n", Read(key, "v").c_str());
  std::printf("notice %s\n", W32RegistryTakeStartupNotice().c_str());
  RegCloseKey(key);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 2 && std::strcmp(argv[1], "echo") == 0) return Echo();
  if (argc >= 4 && std::strcmp(argv[1], "write") == 0) return Write(argv[2], std::atoi(argv[3]));
  if (argc >= 3 && std::strcmp(argv[1], "burst") == 0) return Burst(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "change") == 0) return Change();
  std::fprintf(stderr, "usage: registry_helper echo | write <key> <n> | burst <key> | change\n");
  return 253;
}
