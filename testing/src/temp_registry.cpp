// A private registry in a temporary folder.
#include <katesting/temp_registry.h>

#include <win32/registry.h>

#include <cstdlib>
#include <filesystem>

namespace katesting {

TempRegistry::TempRegistry() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ka-registry-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then names the real folder. On failure the
  // environment and the open registry stay untouched.
  if (!mkdtemp(pattern.data())) return;
  folder_ = pattern;
  path_ = folder_ + "/registry.db";
  env_.emplace("KA_REGISTRY", path_);
  home_.emplace("HOME", folder_ + "/home");
  data_.emplace("XDG_DATA_HOME", nullptr);
  W32RegistryClose();  // the next call opens this file
}

TempRegistry::~TempRegistry() {
  if (!made()) return;
  // Closed while its file still exists, before the environment is restored and the folder removed.
  W32RegistryClose();
  env_.reset();  // the next call opens the registry named before
  home_.reset();
  data_.reset();
  std::error_code ignored;
  // The error_code form reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(folder_, ignored);
}

namespace {

// Lists a key's values first, then each subkey followed by its own contents. Data is appended as
// raw bytes whatever its type, so a stored terminating zero appears too.
void Dump(HKEY key, const std::string &path, std::string *out) {
  for (DWORD i = 0;; ++i) {
    char name[256];
    BYTE data[1024];
    // Set anew in each round, because the call replaces the buffer sizes with the lengths it
    // found.
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    *out += path + " [" + name + "] = " + std::string(reinterpret_cast<char *>(data), dataSize) + "\n";
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    if (RegEnumKey(key, i, name, sizeof name) != ERROR_SUCCESS) break;
    HKEY child;
    if (RegOpenKey(key, name, &child) != ERROR_SUCCESS) continue;
    *out += path + "\\" + name + "\n";
    Dump(child, path + "\\" + name, out);
    RegCloseKey(child);
  }
}

}  // namespace

// The label stands in for the root's path at the start of each line; the root gets no line of its
// own.
std::string DumpRegistryTree(void *root, const std::string &label) {
  std::string out;
  Dump(static_cast<HKEY>(root), label, &out);
  return out;
}

}  // namespace katesting
