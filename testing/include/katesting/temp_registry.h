// A private, empty registry for a test: while the object lives, $KA_REGISTRY
// names registry.db in a new temporary folder, which goes with the object;
// then the registry named before (a process-wide test registry) is back.
// The user's own files go with it: $HOME is the folder's "home" (and
// $XDG_DATA_HOME unset), so that what one program run keeps for its user
// (the last references, the log) never reaches another test.
#pragma once

#include <katesting/scoped_env.h>

#include <optional>
#include <string>

namespace katesting {

class TempRegistry {
 public:
  TempRegistry();
  ~TempRegistry();
  TempRegistry(const TempRegistry &) = delete;
  TempRegistry &operator=(const TempRegistry &) = delete;
  // False when the folder could not be made (nothing is set then).
  bool made() const { return !folder_.empty(); }
  const std::string &folder() const { return folder_; }
  const std::string &path() const { return path_; }  // the registry file

 private:
  std::string folder_;
  std::string path_;
  std::optional<ScopedEnv> env_, home_, data_;
};

// Every key and value below root (HKEY_CLASSES_ROOT ...), one line each,
// each path starting with label.
std::string DumpRegistryTree(void *root, const std::string &label);

}  // namespace katesting
