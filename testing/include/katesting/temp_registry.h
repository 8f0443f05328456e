// A private, empty registry for a test: while the object lives, $KA_REGISTRY
// names registry.db in a new temporary folder, which goes with the object.
#pragma once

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
};

}  // namespace katesting
