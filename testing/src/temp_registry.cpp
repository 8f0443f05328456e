// A private registry in a temporary folder.
#include <katesting/temp_registry.h>

#include <win32/registry.h>

#include <cstdlib>
#include <filesystem>

namespace katesting {

TempRegistry::TempRegistry() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ka-registry-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
  folder_ = pattern;
  path_ = folder_ + "/registry.db";
  setenv("KA_REGISTRY", path_.c_str(), 1);
  W32RegistryClose();  // the next call opens this file
}

TempRegistry::~TempRegistry() {
  if (!made()) return;
  W32RegistryClose();
  unsetenv("KA_REGISTRY");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace katesting
