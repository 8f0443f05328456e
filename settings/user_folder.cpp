#include "user_folder.h"

#include <tqlog.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string UserFolder() {
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty() || data.front() != '/') {
    const std::string home = Env("HOME");
    data = (home.empty() ? std::string(".") : home) + "/.local/share";
  }
  const std::string folder = data + "/quentro";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) _log(1, "UserFolder: can't make %s: %s\n", folder.c_str(), error.message().c_str());
  return folder + "/";
}

std::string UserFile(const char* name) { return UserFolder() + (name ? name : ""); }
