// A configuration file received from elsewhere, checked whole and then imported below the program's key:
// the check answers as the import does, and a file refused writes nothing.
#include <cstdlib>
#include <string>

#include <CConfig.h>
#include <win32/registry.h>

#include "fuzz_input_file.h"

namespace {

constexpr char kProduct[] = "Software\\VEL\\VEL-Tessra";
constexpr char kRoot[] = "Software\\VEL\\VEL-Tessra\\Quentro5";

bool RootExists() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string registry = fuzzing::writeInputFile(nullptr, 0, ".registry.db");
  setenv("KA_REGISTRY", registry.c_str(), 1);  // an empty file: a fresh registry is started in its place
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".reg");
  CConfig product;  // nothing of the input before stays for the next
  product.Init("", kProduct);
  product.RemoveSubKey(nullptr, "Quentro5");
  CConfig config;
  config.Init("Fuzz", kRoot);
  const int importable = config.IsImportable(path.c_str());
  const int imported = config.ImportConfig(path.c_str());
  if (importable != imported) __builtin_trap();
  if (!imported && RootExists()) __builtin_trap();  // a refused file wrote some of its keys
  return 0;
}
