// A registry file from outside: opened as the settings file, then every key of
// the tree walked, read and finally deleted. A file that is not ours must be
// set aside; one that is ours must never make a walk endless.
#include <cstdlib>
#include <string>

#include <win32/registry.h>

#include "fuzz_input_file.h"

namespace {

void Walk(HKEY key, int depth) {
  if (depth > 64) __builtin_trap();  // deeper than the file could legally hold here
  char name[1024];
  BYTE data[256];
  for (DWORD i = 0; i < 64; ++i) {
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize) == ERROR_NO_MORE_ITEMS) break;
  }
  for (DWORD i = 0; i < 64; ++i) {
    DWORD nameSize = sizeof name;
    if (RegEnumKeyEx(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
      Walk(child, depth + 1);
      RegCloseKey(child);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".db");
  setenv("KA_REGISTRY", path.c_str(), 1);
  W32RegistryClose();
  if (W32RegistryOpen() == ERROR_SUCCESS) {
    Walk(HKEY_CURRENT_USER, 0);
    Walk(HKEY_LOCAL_MACHINE, 0);
    RegDeleteTree(HKEY_CURRENT_USER, nullptr);
  }
  W32RegistryTakeStartupNotice();
  W32RegistryClose();
  return 0;
}
